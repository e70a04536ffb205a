/*
 * Parses the text form of a form resource into a tree of TFormObject records and formats such a
 * tree back into text. A recursive-descent Parser walks the text once, keeping a byte position and
 * a line count that every error message quotes. ParseObject reads an object header, then children
 * and properties until "end", and ParseValue handles each kind of property value. FormatObject,
 * FormatProps and FormatValue mirror the parser, indenting two spaces per level. Nesting of
 * objects and values is capped at kMaxDepth, so deep input raises an error instead of exhausting
 * the stack.
 */
#include "platform/classes/FormText.h"

#include "platform/rtl/CharClass.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vcl {

// Every parse failure goes through here, so each rtl::EReadError message ends with " on line N".
void FormReadError(const std::string& message, int line)
{
    throw rtl::EReadError(message + " on line " + std::to_string(line));
}

namespace {

// One cap for objects and values: ParseObject passes its own depth to ParseProperty, so values
// inside a deep object start at that object's depth.
constexpr int kMaxDepth = 64;

// ASCII only, so letters outside A-Z and a-z (including any UTF-8 byte) can neither start nor
// continue an identifier.
bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
class Parser {
public:
    explicit Parser(std::string_view text)
        : s_(text)
    {
    }

    TFormObject ParseRoot()
    {
        TFormObject root = ParseObject(0);
        SkipBlanks();
        if (pos_ < s_.size())
            FormReadError("Text after the end of the root object", line_);
        return root;
    }

private:
    // Only line feeds are counted, so CR LF and LF line endings give the same line numbers.
    void SkipBlanks()
    {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\n')
                ++line_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++pos_;
            else
                break;
        }
    }
    // Returns '\0' at the end of the text, so loops that wait for a closing character must test
    // pos_ themselves, as the list branch does.
    char Peek()
    {
        SkipBlanks();
        return pos_ < s_.size() ? s_[pos_] : '\0';
    }
    // On a match exactly one character is consumed; otherwise the error reads `what` followed by "
    // expected".
    void Expect(char c, const char* what)
    {
        if (Peek() != c)
            FormReadError(std::string(what) + " expected", line_);
        ++pos_;
    }
    std::string Ident()
    {
        SkipBlanks();
        if (pos_ >= s_.size() || !IsIdentStart(s_[pos_]))
            FormReadError("Identifier expected", line_);
        const size_t start = pos_;
        while (pos_ < s_.size() && (IsIdentStart(s_[pos_]) || IsDigit(s_[pos_])))
            ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }
    // A property name: identifiers joined by dots.
    std::string DottedIdent()
    {
        std::string name = Ident();
        while (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            name += '.';
            name += Ident();
        }
        return name;
    }
    // Case-insensitive and non-consuming; the keyword must not be followed by an identifier
    // character, so "endless" is not "end". Callers advance pos_ by the keyword's length.
    bool AtKeyword(std::string_view kw)
    {
        SkipBlanks();
        if (s_.size() - pos_ < kw.size() || !rtl::SameText(s_.substr(pos_, kw.size()), kw))
            return false;
        const size_t end = pos_ + kw.size();
        return end == s_.size() || !(IsIdentStart(s_[end]) || IsDigit(s_[end]));
    }

    // Keywords are tested before properties, so a property named end, object or inherited (in any
    // case) cannot be read.
    TFormObject ParseObject(int depth)
    {
        if (depth > kMaxDepth)
            FormReadError("Objects nested too deeply", line_);
        TFormObject obj;
        // Blanks are skipped first so the recorded line is the one holding the keyword, not the
        // line where the previous item ended.
        obj.line = (SkipBlanks(), line_);
        if (AtKeyword("object"))
            pos_ += 6;
        else if (AtKeyword("inherited")) {
            pos_ += 9;
            obj.inherited = true;
        } else
            FormReadError("'object' expected", line_);
        obj.name = Ident();
        // With no colon the single identifier is the class name and the name stays empty, as in
        // "object TForm1".
        if (Peek() == ':') {
            ++pos_;
            obj.className = Ident();
        } else {
            obj.className = obj.name;
            obj.name.clear();
        }
        for (;;) {
            if (AtKeyword("end")) {
                pos_ += 3;
                return obj;
            }
            if (AtKeyword("object") || AtKeyword("inherited")) {
                obj.children.push_back(ParseObject(depth + 1));
                continue;
            }
            // Reached only when no keyword matched, so running out of text reports the missing
            // "end" rather than "Identifier expected".
            if (pos_ >= s_.size())
                FormReadError("'end' expected", line_);
            obj.props.push_back(ParseProperty(depth));
        }
    }

    TFormProperty ParseProperty(int depth)
    {
        TFormProperty prop;
        prop.line = (SkipBlanks(), line_);
        prop.name = DottedIdent();
        Expect('=', "'='");
        prop.value = ParseValue(depth);
        return prop;
    }

    TFormValue ParseValue(int depth)
    {
        if (depth > kMaxDepth)
            FormReadError("Values nested too deeply", line_);
        TFormValue v;
        // The first non-blank character picks the value kind; v.line is taken after Peek so it is
        // the line where the value starts.
        const char c = Peek();
        v.line = line_;
        // Pieces may be joined with '+', each one quoted text or a #code: 'ab' + #13 + 'c' gives
        // "ab\rc".
        if (c == '\'' || c == '#') {
            v.type = TFormValue::Type::String;
            v.text = StringValue();
            while (Peek() == '+') {
                ++pos_;
                const char n = Peek();
                if (n != '\'' && n != '#')
                    FormReadError("String expected", line_);
                v.text += StringValue();
            }
        } else if (c == '-' || c == '+' || IsDigit(c) || c == '$') {
            NumberValue(v);
        } else if (IsIdentStart(c)) {
            v.type = TFormValue::Type::Ident;
            v.text = DottedIdent();
        } else if (c == '[') {
            ++pos_;
            v.type = TFormValue::Type::Set;
            if (Peek() != ']') {
                for (;;) {
                    v.set.push_back(Ident());
                    if (Peek() == ',') {
                        ++pos_;
                        continue;
                    }
                    break;
                }
            }
            Expect(']', "']'");
        } else if (c == '{') {
            ++pos_;
            v.type = TFormValue::Type::Binary;
            int pending = -1;
            for (;;) {
                const char h = Peek();
                if (h == '}') {
                    ++pos_;
                    break;
                }
                const int d = rtl::HexDigitValue(h);
                if (d < 0)
                    FormReadError("Invalid binary value", line_);
                ++pos_;
                if (pending < 0)
                    pending = d;
                else {
                    v.binary.push_back(static_cast<uint8_t>(pending * 16 + d));
                    pending = -1;
                }
            }
            if (pending >= 0)
                FormReadError("Invalid binary value", line_);
        } else if (c == '(') {
            ++pos_;
            v.type = TFormValue::Type::List;
            while (Peek() != ')') {
                if (pos_ >= s_.size())
                    FormReadError("')' expected", line_);
                v.list.push_back(ParseValue(depth + 1));
            }
            ++pos_;
        } else if (c == '<') {
            ++pos_;
            v.type = TFormValue::Type::Collection;
            while (Peek() != '>') {
                if (!AtKeyword("item"))
                    FormReadError("'item' expected", line_);
                TFormItem item;
                item.line = line_;
                pos_ += 4;
                while (!AtKeyword("end")) {
                    if (pos_ >= s_.size())
                        FormReadError("'end' expected", line_);
                    item.props.push_back(ParseProperty(depth + 1));
                }
                pos_ += 3;
                v.items.push_back(std::move(item));
            }
            ++pos_;
        } else {
            FormReadError(pos_ >= s_.size() ? "Unexpected end of file" : "Invalid property value", line_);
        }
        return v;
    }

    // Adjacent quoted runs and #codes join without '+': 'It''s'#10 gives "It's\n". A quoted run
    // may not cross a line break, and its bytes are copied unchanged.
    std::string StringValue()
    {
        std::string out;
        for (;;) {
            if (pos_ < s_.size() && s_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= s_.size() || s_[pos_] == '\n' || s_[pos_] == '\r')
                        FormReadError("Unterminated string", line_);
                    if (s_[pos_] == '\'') {
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                            out += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    out += s_[pos_++];
                }
            } else if (pos_ < s_.size() && s_[pos_] == '#') {
                ++pos_;
                uint32_t cp = 0;
                const size_t start = pos_;
                // At most 8 decimal digits are read, so cp (at most 99999999) cannot overflow;
                // codes above 0x10FFFF are rejected before rtl::AppendChar adds them.
                while (pos_ < s_.size() && IsDigit(s_[pos_]) && pos_ - start < 8)
                    cp = cp * 10 + static_cast<uint32_t>(s_[pos_++] - '0');
                if (pos_ == start || cp > 0x10FFFF)
                    FormReadError("Invalid character code", line_);
                rtl::AppendChar(out, cp);
            } else {
                return out;
            }
        }
    }

    void NumberValue(TFormValue& v)
    {
        const size_t start = pos_;
        bool negative = false;
        if (s_[pos_] == '-' || s_[pos_] == '+') {
            negative = s_[pos_] == '-';
            ++pos_;
        }
        // Hexadecimal: at most 16 digits, so the value fits in uint64_t; the sign is applied
        // afterwards, so -$10 gives -16.
        if (pos_ < s_.size() && s_[pos_] == '$') {
            ++pos_;
            uint64_t value = 0;
            const size_t digits = pos_;
            while (pos_ < s_.size() && rtl::HexDigitValue(s_[pos_]) >= 0 && pos_ - digits < 16)
                value = value * 16 + static_cast<uint64_t>(rtl::HexDigitValue(s_[pos_++]));
            if (pos_ == digits)
                FormReadError("Invalid number", line_);
            v.type = TFormValue::Type::Integer;
            v.integer = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
            return;
        }
        size_t end = pos_;
        bool isFloat = false;
        // A sign is accepted only right after e or E, and any '.', e or E makes the value a Float:
        // 1.5e-3 is a Float, 42 an Integer.
        while (end < s_.size()
            && (IsDigit(s_[end]) || s_[end] == '.' || s_[end] == 'e' || s_[end] == 'E'
                || ((s_[end] == '-' || s_[end] == '+') && (s_[end - 1] == 'e' || s_[end - 1] == 'E')))) {
            if (!IsDigit(s_[end]))
                isFloat = true;
            ++end;
        }
        // std::from_chars rejects a leading '+', so it is skipped, while a '-' is left for
        // from_chars to read. A lone "+" leaves an empty range and fails.
        const char* first = s_.data() + start + (s_[start] == '+' ? 1 : 0);
        const char* last = s_.data() + end;
        if (isFloat) {
            v.type = TFormValue::Type::Float;
            auto r = std::from_chars(first, last, v.number);
            // r.ptr != last rejects text the loop above accepted but that is not one number, such
            // as "1.2.3" or "1e"; infinities from overflow are rejected as well.
            if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v.number))
                FormReadError("Invalid number", line_);
        } else {
            v.type = TFormValue::Type::Integer;
            auto r = std::from_chars(first, last, v.integer);
            // An integer beyond int64_t sets r.ec and is reported as an invalid number.
            if (r.ec != std::errc() || r.ptr != last)
                FormReadError("Invalid number", line_);
        }
        pos_ = end;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Bytes below 32 are written as #N outside quotes and all others inside quotes, with ' doubled, so
// StringValue reads the text back unchanged: "a\nb" gives 'a'#10'b', and an empty string gives ''.
std::string Quote(const std::string& s)
{
    std::string out;
    bool inQuote = false;
    for (unsigned char c : s) {
        if (c < 32) {
            if (inQuote)
                out += '\'';
            inQuote = false;
            out += '#' + std::to_string(c);
        } else {
            if (!inQuote)
                out += '\'';
            inQuote = true;
            out += static_cast<char>(c);
            if (c == '\'')
                out += '\'';
        }
    }
    if (inQuote)
        out += '\'';
    return out.empty() ? std::string("''") : out;
}

// ".0" is added when the shortest form has no '.', e or E, so 2.0 is written "2.0" and parses back
// as a Float, not an Integer.
std::string FormatFloat(double d)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".eE") == std::string::npos)
        s += ".0";
    return s;
}

// Declared ahead because FormatProps and FormatValue call each other through collection items.
void FormatValue(std::string& out, const TFormValue& v, const std::string& indent);

void FormatProps(std::string& out, const std::vector<TFormProperty>& props, const std::string& indent)
{
    for (const TFormProperty& p : props) {
        out += indent + p.name + " = ";
        FormatValue(out, p.value, indent);
        out += '\n';
    }
}

void FormatValue(std::string& out, const TFormValue& v, const std::string& indent)
{
    static const char hex[] = "0123456789ABCDEF";
    switch (v.type) {
    case TFormValue::Type::Integer:
        out += std::to_string(v.integer);
        break;
    case TFormValue::Type::Float:
        out += FormatFloat(v.number);
        break;
    case TFormValue::Type::String:
        out += Quote(v.text);
        break;
    case TFormValue::Type::Ident:
        out += v.text;
        break;
    case TFormValue::Type::Set:
        out += '[';
        for (size_t i = 0; i < v.set.size(); ++i)
            out += (i ? ", " : "") + v.set[i];
        out += ']';
        break;
    case TFormValue::Type::Binary:
        out += '{';
        // Every 32 bytes begin a new line two spaces deeper, the first byte included, so non-empty
        // data starts on the line after '{'; empty data is "{}".
        for (size_t i = 0; i < v.binary.size(); ++i) {
            if (i % 32 == 0)
                out += '\n' + indent + "  ";
            out += hex[v.binary[i] >> 4];
            out += hex[v.binary[i] & 15];
        }
        out += '}';
        break;
    case TFormValue::Type::List:
        out += '(';
        for (const TFormValue& item : v.list) {
            // Each element goes on its own line two spaces deeper, and ')' follows the last
            // element directly.
            out += '\n' + indent + "  ";
            FormatValue(out, item, indent + "  ");
        }
        out += ')';
        break;
    case TFormValue::Type::Collection:
        out += '<';
        for (const TFormItem& item : v.items) {
            out += '\n' + indent + "  item\n";
            FormatProps(out, item.props, indent + "    ");
            out += indent + "  end";
        }
        out += '>';
        break;
    }
}

// All properties are written before any child, because the tree keeps them in separate vectors;
// text that interleaves them comes back in this order. The name is written only when non-empty,
// matching how ParseObject reads a lone identifier.
void FormatObject(std::string& out, const TFormObject& obj, const std::string& indent)
{
    out += indent + (obj.inherited ? "inherited " : "object ");
    out += obj.name.empty() ? obj.className : obj.name + ": " + obj.className;
    out += '\n';
    FormatProps(out, obj.props, indent + "  ");
    for (const TFormObject& child : obj.children)
        FormatObject(out, child, indent + "  ");
    out += indent + "end\n";
}

} // namespace

// Parser keeps a string_view, so `text` must stay alive during the parse; the returned tree holds
// its own std::string copies.
TFormObject ParseFormText(std::string_view text)
{
    // A UTF-8 byte-order mark is allowed before the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return Parser(text).ParseRoot();
}

std::string FormatFormText(const TFormObject& root)
{
    std::string out;
    FormatObject(out, root, "");
    return out;
}

} // namespace vcl
