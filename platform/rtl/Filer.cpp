/*
 * Encodes values into a stream as a one-byte TValueType tag followed by a payload in host byte
 * order (TWriter), and reads them back while checking each tag (TReader). The writer picks the
 * narrowest integer width and string form that fits. The reader accepts every integer width,
 * several float widths including 80-bit extended, and byte, UTF-8 and UTF-16 strings, converting
 * as needed. A typed read that meets the wrong tag mostly steps back onto it before raising
 * EReadError "Invalid property value". Lists and collections end with a null tag and sets with an
 * empty short string; SkipValue walks any value, with nesting bounded by kMaxDepth.
 */
#include "platform/rtl/Filer.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace rtl {

namespace {

// Payloads are copied as raw host bytes, so the stream is little-endian only because builds for
// other hosts are refused.
static_assert(std::endian::native == std::endian::little, "the codec writes the host's byte order");

// Nesting deeper than this is no stream we wrote: a bound on recursion for hostile input.
constexpr int kMaxDepth = 256;

// Converts an 80-bit extended value (as older writers stored floating-point numbers).
double FromExtended(const uint8_t bytes[10])
{
    // Bytes 0..7 hold the 64-bit mantissa with its explicit integer bit; bytes 8..9 hold the sign
    // and the 15-bit exponent.
    uint64_t mantissa = 0;
    std::memcpy(&mantissa, bytes, 8);
    const uint16_t se = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
    const bool negative = (se & 0x8000) != 0;
    const int exponent = se & 0x7FFF;
    // A zero mantissa stays 0 before the sign is applied. A finite value scales the integer
    // mantissa by 2^(exponent-16383-63): 1.0 is mantissa 0x8000000000000000 with exponent 16383,
    // that is 2^63 times 2^-63, and the double keeps 53 of the 64 bits.
    double value = 0;
    // An all-ones exponent is infinity when nothing but the integer bit is set, since the shift
    // drops that bit; otherwise it is NaN.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    else if (mantissa != 0)
        value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return negative ? -value : value;
}

} // namespace

// --- TWriter ---

void TWriter::WriteBytes(const void* data, int64_t size)
{
    stream_.WriteBuffer(data, size);
}

void TWriter::WriteValue(TValueType type)
{
    const auto b = static_cast<uint8_t>(type);
    WriteBytes(&b, 1);
}

void TWriter::WriteInteger(int64_t value)
{
    // The narrowest width that holds the value is used: 100 takes vaInt8 and one byte, 300 vaInt16
    // and two, and 70000 vaInt32 and four.
    if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteValue(TValueType::vaInt8);
        const auto v = static_cast<int8_t>(value);
        WriteBytes(&v, 1);
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteValue(TValueType::vaInt16);
        const auto v = static_cast<int16_t>(value);
        WriteBytes(&v, 2);
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteValue(TValueType::vaInt32);
        const auto v = static_cast<int32_t>(value);
        WriteBytes(&v, 4);
    } else {
        WriteValue(TValueType::vaInt64);
        WriteBytes(&value, 8);
    }
}

void TWriter::WriteBoolean(bool value)
{
    WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteFloat(double value)
{
    WriteValue(TValueType::vaDouble);
    WriteBytes(&value, 8);
}

void TWriter::WriteSingle(float value)
{
    WriteValue(TValueType::vaSingle);
    WriteBytes(&value, 4);
}

void TWriter::WriteDate(double value)
{
    WriteValue(TValueType::vaDate);
    WriteBytes(&value, 8);
}

void TWriter::WriteString(std::string_view value)
{
    if (value.size() > static_cast<size_t>(INT32_MAX))
        throw EWriteError(msg::WriteError);
    // A single byte of 0x80 or above makes the whole text vaUTF8String with a four-byte length,
    // even when short. Pure ASCII up to 255 bytes gets vaString with a one-byte length, and longer
    // ASCII gets vaLString.
    const bool ascii = std::all_of(
        value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && value.size() <= 255) {
        WriteValue(TValueType::vaString);
        const auto n = static_cast<uint8_t>(value.size());
        WriteBytes(&n, 1);
    } else {
        WriteValue(ascii ? TValueType::vaLString : TValueType::vaUTF8String);
        const auto n = static_cast<int32_t>(value.size());
        WriteBytes(&n, 4);
    }
    WriteBytes(value.data(), static_cast<int64_t>(value.size()));
}

void TWriter::WriteIdent(std::string_view ident)
{
    // The four reserved words, in any case, get their own tags and carry no text. ReadIdent
    // returns them in this spelling, so "true" reads back as "True".
    if (SameText(ident, "False"))
        WriteValue(TValueType::vaFalse);
    else if (SameText(ident, "True"))
        WriteValue(TValueType::vaTrue);
    else if (SameText(ident, "nil"))
        WriteValue(TValueType::vaNil);
    else if (SameText(ident, "Null"))
        WriteValue(TValueType::vaNull);
    else {
        WriteValue(TValueType::vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteSet(const std::vector<std::string>& members)
{
    WriteValue(TValueType::vaSet);
    for (const std::string& m : members) {
        // An empty member would read back as the end marker, so it is refused.
        if (m.empty())
            throw EWriteError(msg::WriteError);
        WriteStr(m);
    }
    WriteStr("");
}

void TWriter::WriteListBegin()
{
    WriteValue(TValueType::vaList);
}

// A null tag closes a list; ReadListEnd and the skip routines expect it.
void TWriter::WriteListEnd()
{
    WriteValue(TValueType::vaNull);
}

void TWriter::WriteCollectionBegin()
{
    WriteValue(TValueType::vaCollection);
}

void TWriter::WriteBinary(const std::function<void(TStream&)>& writeData)
{
    // The callback's output is buffered first because its length has to precede the bytes.
    TMemoryStream block;
    writeData(block);
    if (block.Size() > INT32_MAX)
        throw EWriteError(msg::WriteError);
    WriteValue(TValueType::vaBinary);
    const auto n = static_cast<int32_t>(block.Size());
    WriteBytes(&n, 4);
    WriteBytes(block.Memory(), block.Size());
}

void TWriter::WriteBinary(const void* data, int64_t size)
{
    if (size < 0 || size > INT32_MAX)
        throw EWriteError(msg::WriteError);
    WriteValue(TValueType::vaBinary);
    const auto n = static_cast<int32_t>(size);
    WriteBytes(&n, 4);
    WriteBytes(data, size);
}

void TWriter::WriteStr(std::string_view s)
{
    // This is the untagged short form used for identifiers and set members: one length byte, so at
    // most 255 bytes.
    if (s.size() > 255)
        throw EWriteError(msg::WriteError);
    const auto n = static_cast<uint8_t>(s.size());
    WriteBytes(&n, 1);
    WriteBytes(s.data(), static_cast<int64_t>(s.size()));
}

// --- TReader ---

void TReader::PropValueError()
{
    throw EReadError(msg::InvalidPropertyValue);
}

void TReader::ReadBytes(void* data, int64_t size)
{
    stream_.ReadBuffer(data, size);
}

void TReader::CheckAvailable(int64_t size)
{
    // The size is compared with the bytes left in the stream, so a corrupt length cannot make the
    // reader allocate a huge buffer.
    if (size < 0 || size > stream_.Size() - stream_.Position())
        throw EReadError(msg::ReadError);
}

TValueType TReader::ReadValue()
{
    uint8_t b = 0;
    ReadBytes(&b, 1);
    // Any byte above vaDouble's value is not a known tag.
    if (b > static_cast<uint8_t>(TValueType::vaDouble))
        PropValueError();
    return static_cast<TValueType>(b);
}

TValueType TReader::NextValue()
{
    const TValueType t = ReadValue();
    // Peeks: the tag is read and the stream steps back over it.
    stream_.Seek(-1, TSeekOrigin::soCurrent);
    return t;
}

void TReader::CheckValue(TValueType expected)
{
    if (ReadValue() != expected) {
        // Stepping back leaves the stream at the offending tag when the error is raised.
        stream_.Seek(-1, TSeekOrigin::soCurrent);
        PropValueError();
    }
}

int64_t TReader::ReadInt64()
{
    switch (ReadValue()) {
    case TValueType::vaInt8: {
        int8_t v = 0;
        ReadBytes(&v, 1);
        return v;
    }
    case TValueType::vaInt16: {
        int16_t v = 0;
        ReadBytes(&v, 2);
        return v;
    }
    case TValueType::vaInt32: {
        int32_t v = 0;
        ReadBytes(&v, 4);
        return v;
    }
    case TValueType::vaInt64: {
        int64_t v = 0;
        ReadBytes(&v, 8);
        return v;
    }
    default:
        stream_.Seek(-1, TSeekOrigin::soCurrent);
        PropValueError();
    }
}

int32_t TReader::ReadInteger()
{
    const int64_t position = stream_.Position();
    const int64_t v = ReadInt64();
    // A 64-bit payload outside int32, such as vaInt64 holding 2^31, restores the position to
    // before its tag.
    if (v < INT32_MIN || v > INT32_MAX) {
        stream_.SetPosition(position);
        PropValueError();
    }
    return static_cast<int32_t>(v);
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case TValueType::vaTrue:
        return true;
    case TValueType::vaFalse:
        return false;
    default:
        stream_.Seek(-1, TSeekOrigin::soCurrent);
        PropValueError();
    }
}

double TReader::ReadFloat()
{
    switch (ReadValue()) {
    // Accepts any float width and the integer tags too; the integer tags step back so ReadInt64
    // rereads the tag and converts the value.
    case TValueType::vaExtended: {
        uint8_t bytes[10];
        ReadBytes(bytes, 10);
        return FromExtended(bytes);
    }
    case TValueType::vaDouble:
    case TValueType::vaDate: {
        double v = 0;
        ReadBytes(&v, 8);
        return v;
    }
    case TValueType::vaSingle: {
        float v = 0;
        ReadBytes(&v, 4);
        return v;
    }
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
        stream_.Seek(-1, TSeekOrigin::soCurrent);
        return static_cast<double>(ReadInt64());
    default:
        stream_.Seek(-1, TSeekOrigin::soCurrent);
        PropValueError();
    }
}

float TReader::ReadSingle()
{
    // The value is narrowed from double, so a vaDouble value may lose precision.
    return static_cast<float>(ReadFloat());
}

double TReader::ReadDate()
{
    return ReadFloat();
}

std::string TReader::ReadString()
{
    const TValueType t = ReadValue();
    int64_t length = 0;
    switch (t) {
    case TValueType::vaString: {
        uint8_t n = 0;
        ReadBytes(&n, 1);
        length = n;
        break;
    }
    case TValueType::vaLString:
    case TValueType::vaUTF8String: {
        int32_t n = 0;
        ReadBytes(&n, 4);
        length = n;
        break;
    }
    // The length counts 16-bit units, and the bound keeps the byte count n*2 within int32.
    case TValueType::vaWString: {
        int32_t n = 0;
        ReadBytes(&n, 4);
        if (n < 0 || n > INT32_MAX / 2)
            throw EReadError(msg::ReadError);
        CheckAvailable(static_cast<int64_t>(n) * 2);
        std::vector<uint16_t> units(static_cast<size_t>(n));
        ReadBytes(units.data(), static_cast<int64_t>(n) * 2);
        std::string out;
        for (size_t i = 0; i < units.size(); ++i) {
            char32_t c = units[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
                && units[i + 1] <= 0xDFFF) {
                // A high surrogate followed by a low one combines: D83D DE00 gives 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
                ++i;
            }
            AppendChar(out, c); // a lone surrogate becomes U+FFFD
        }
        return out;
    }
    default:
        stream_.Seek(-1, TSeekOrigin::soCurrent);
        PropValueError();
    }
    // Only the byte-string forms reach this point, and a negative four-byte length fails here.
    CheckAvailable(length);
    std::string out(static_cast<size_t>(length), '\0');
    ReadBytes(out.data(), length);
    return out;
}

std::string TReader::ReadStr()
{
    uint8_t n = 0;
    ReadBytes(&n, 1);
    // Reads the untagged form that WriteStr writes.
    std::string out(n, '\0');
    ReadBytes(out.data(), n);
    return out;
}

std::string TReader::ReadIdent()
{
    switch (ReadValue()) {
    case TValueType::vaIdent:
        return ReadStr();
    case TValueType::vaFalse:
        return "False";
    case TValueType::vaTrue:
        return "True";
    case TValueType::vaNil:
        return "nil";
    case TValueType::vaNull:
        return "Null";
    default:
        stream_.Seek(-1, TSeekOrigin::soCurrent);
        PropValueError();
    }
}

std::vector<std::string> TReader::ReadSet()
{
    CheckValue(TValueType::vaSet);
    std::vector<std::string> members;
    for (;;) {
        // The first empty string ends the set.
        std::string m = ReadStr();
        if (m.empty())
            return members;
        members.push_back(std::move(m));
    }
}

void TReader::ReadListBegin()
{
    CheckValue(TValueType::vaList);
}

void TReader::ReadListEnd()
{
    CheckValue(TValueType::vaNull);
}

void TReader::ReadCollectionBegin()
{
    CheckValue(TValueType::vaCollection);
}

std::vector<uint8_t> TReader::ReadBinary()
{
    CheckValue(TValueType::vaBinary);
    int32_t n = 0;
    ReadBytes(&n, 4);
    // The four-byte size, negatives included, is checked against the remaining bytes before
    // anything is allocated.
    CheckAvailable(n);
    std::vector<uint8_t> data(static_cast<size_t>(n));
    ReadBytes(data.data(), n);
    return data;
}

void TReader::ReadBinary(const std::function<void(TStream&)>& readData)
{
    const std::vector<uint8_t> data = ReadBinary();
    // The block is copied into its own stream and rewound to 0, so the callback sees only this
    // value and the outer stream is already past it.
    TMemoryStream block;
    block.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    block.SetPosition(0);
    readData(block);
}

void TReader::SkipCollection()
{
    // Items: an optional order value, then name/value pairs up to a null; a null ends the collection.
    while (!EndOfList()) {
        // An integer before the item's list is its order value, which is read and dropped.
        const TValueType t = NextValue();
        if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32)
            ReadInt64();
        ReadListBegin();
        while (!EndOfList()) {
            ReadStr();
            SkipValue();
        }
        ReadListEnd();
    }
    ReadListEnd();
}

void TReader::SkipValue()
{
    // The count is reset before raising. The outer calls' Leave guards then clamp at 0 as they
    // unwind, so the reader is left at depth 0.
    if (++depth_ > kMaxDepth) {
        depth_ = 0;
        PropValueError();
    }
    // Decrements on every exit, including exceptions thrown by the nested reads.
    struct Leave {
        int& depth;
        ~Leave() { depth = depth > 0 ? depth - 1 : 0; }
    } leave { depth_ };
    // NextValue only peeks, so each case reads its own tag or hands it to a reader that does.
    const TValueType t = NextValue();
    switch (t) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        ReadValue();
        return;
    case TValueType::vaList:
        ReadValue();
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
        ReadInt64();
        return;
    case TValueType::vaExtended:
    case TValueType::vaDouble:
    case TValueType::vaDate:
    case TValueType::vaSingle:
        ReadFloat();
        return;
    // The tag and its eight-byte payload are read and discarded.
    case TValueType::vaCurrency: {
        ReadValue();
        int64_t v = 0;
        ReadBytes(&v, 8);
        return;
    }
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
    case TValueType::vaWString:
        ReadString();
        return;
    case TValueType::vaIdent:
        ReadIdent();
        return;
    case TValueType::vaSet:
        ReadSet();
        return;
    case TValueType::vaBinary:
        ReadBinary();
        return;
    // The tag is consumed first, then SkipCollection reads items up to the closing null.
    case TValueType::vaCollection:
        ReadValue();
        SkipCollection();
        return;
    }
    // A tag not listed raises with the stream still at that tag.
    PropValueError();
}

} // namespace rtl
