/*
 * Implements the string lists. TStrings builds searching, name=value access, comma and line-break
 * text, file loading and update brackets on the primitives Get, Put, GetObject, PutObject,
 * InsertObject and Delete. TStringList supplies those primitives over a vector of text-and-object
 * items. It adds sorting with binary search, duplicate handling, optional ownership of the
 * objects, and OnChanging and OnChange events. The events fire around a change only while no
 * update bracket is open. Bulk operations open a bracket with a ScopeExit so it closes even when a
 * step raises.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/CharClass.h"
#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace rtl {

namespace {

[[noreturn]] void IndexError(int index)
{
    throw EStringListError(Format(msg::ListIndexError, { index }));
}

} // namespace

// --- TStrings ---

void TStrings::Exchange(int index1, int index2)
{
    // The bracket turns four changes into one pair of change events, and the guard ends it even if
    // an index check raises.
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    // Both lines and both objects are read before any write, so neither is lost when Put
    // overwrites.
    std::string s1 = Get(index1);
    std::string s2 = Get(index2);
    TObject* o1 = GetObject(index1);
    TObject* o2 = GetObject(index2);
    Put(index1, std::move(s2));
    Put(index2, std::move(s1));
    PutObject(index1, o2);
    PutObject(index2, o1);
}

int TStrings::AddObject(std::string s, TObject* object)
{
    // Appends at Count(); TStringList overrides this to place lines in sorted position.
    const int index = Count();
    InsertObject(index, std::move(s), object);
    return index;
}

void TStrings::AddStrings(const TStrings& strings)
{
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    // Each line is added with its object pointer, so both lists then refer to the same objects.
    for (int i = 0; i < strings.Count(); ++i)
        AddObject(strings.Get(i), strings.GetObject(i));
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    // Get checks curIndex. newIndex is checked against the count before the line is removed, so a
    // valid newIndex is still in range for the insertion after Delete.
    std::string s = Get(curIndex);
    TObject* object = GetObject(curIndex);
    if (newIndex < 0 || newIndex >= Count())
        IndexError(newIndex);
    PutObject(curIndex, nullptr); // the object travels with the line, not freed on the way
    Delete(curIndex);
    InsertObject(newIndex, std::move(s), object);
}

int TStrings::IndexOf(std::string_view s) const
{
    // The search is linear and uses CompareStrings, so matches follow the list's comparison rule;
    // -1 when absent.
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = Get(i);
        // The name is the part before the first '=', so "a=b=c" has name "a" and value "b=c";
        // lines without '=' never match.
        const size_t eq = line.find('=');
        if (eq != std::string::npos && CompareStrings(std::string_view(line).substr(0, eq), name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

std::string TStrings::Names(int index) const
{
    const std::string& line = Get(index);
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStrings::Values(std::string_view name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(std::string_view name, std::string_view value)
{
    int index = IndexOfName(name);
    // An empty value removes the line: SetValues(name, "") deletes an existing name=... line and
    // otherwise does nothing.
    if (!value.empty()) {
        // A new name is appended; an existing line is replaced whole, with the name spelled as
        // passed.
        std::string line = std::string(name) + "=" + std::string(value);
        if (index < 0)
            Add(std::move(line));
        else
            Put(index, std::move(line));
    } else if (index >= 0) {
        Delete(index);
    }
}

std::string TStrings::ValueFromIndex(int index) const
{
    const std::string& line = Get(index);
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

std::string TStrings::CommaText() const
{
    // A single empty line is written as "" so that SetCommaText reads it back as one line rather
    // than none.
    if (Count() == 1 && Get(0).empty())
        return "\"\"";
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = Get(i);
        if (i > 0)
            out += ',';
        // Lines with blanks, control characters, commas or quotes are quoted with inner quotes
        // doubled: he said "hi" becomes "he said ""hi""".
        const bool quote = std::any_of(
            s.begin(), s.end(), [](char c) { return IsBlankOrControl(c) || c == ',' || c == '"'; });
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

void TStrings::SetCommaText(std::string_view text)
{
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    size_t p = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] {
        while (p < n && IsBlankOrControl(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string s;
        // A quoted item runs to a lone closing quote, taking a doubled quote as one; an
        // unterminated quote takes the rest of the text.
        if (text[p] == '"') {
            ++p;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        s += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            const size_t start = p;
            // An unquoted item ends at a blank or comma, so "a b" gives two lines, just as "a,b"
            // does.
            while (p < n && !IsBlankOrControl(text[p]) && text[p] != ',')
                ++p;
            s.assign(text.substr(start, p - start));
        }
        Add(std::move(s));
        skipBlanks();
        if (p < n && text[p] == ',') {
            // A comma ending the text adds a final empty line, so "a," gives "a" and "".
            if (p + 1 == n)
                Add(std::string());
            ++p;
            skipBlanks();
        }
    }
}

std::string TStrings::Text() const
{
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        // Every line, the last included, ends with CR LF; an empty list gives empty text.
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(std::string_view text)
{
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    size_t p = 0;
    while (p < text.size()) {
        // Lines end at CR, LF or CR LF, and a final break adds no empty line: "a\r\nb\n" gives "a"
        // and "b", while "a\n\nb" keeps the empty middle line.
        const size_t end = text.find_first_of("\r\n", p);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(p)));
            break;
        }
        Add(std::string(text.substr(p, end - p)));
        p = end + 1;
        if (text[end] == '\r' && p < text.size() && text[p] == '\n')
            ++p;
    }
}

void TStrings::LoadFromStream(TStream& stream)
{
    std::string data = stream.ReadRest();
    // A leading three-byte marker is dropped so it does not become part of the first line.
    if (data.size() >= 3 && data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        data.erase(0, 3);
    SetText(data);
}

void TStrings::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TStrings::SaveToStream(TStream& stream) const
{
    stream.WriteText(Text());
}

void TStrings::SaveToFile(const std::string& fileName) const
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

void TStrings::BeginUpdate()
{
    // SetUpdateState is called before the count rises here, and in EndUpdate after it falls back
    // to zero, so only the outermost bracket reaches it.
    if (updateCount_ == 0)
        SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate()
{
    // An EndUpdate with no open bracket is ignored.
    if (updateCount_ > 0 && --updateCount_ == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) { }

void TStrings::Assign(const TPersistent* source)
{
    if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
        // Assigning a list to itself would clear the source before copying it.
        if (strings == this)
            return;
        BeginUpdate();
        {
            // The inner block closes the bracket before the return, so one pair of change events
            // covers the whole replacement.
            rtl::ScopeExit endUpdate([&] { EndUpdate(); });
            Clear();
            AddStrings(*strings);
        }
        return;
    }
    TPersistent::Assign(source);
}

bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count())
        return false;
    // Compares the text exactly, whatever the comparison rule, and ignores the objects.
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const
{
    // TStringList overrides this to choose the comparison by its CaseSensitive setting.
    return AnsiCompareText(a, b);
}

// --- TStringList ---

TStringList::~TStringList()
{
    // No change events while dying: the handlers may belong to the list's owner, already half gone.
    OnChange = nullptr;
    OnChanging = nullptr;
    // Owned objects are freed; std::exchange nulls each item's pointer while passing the old value
    // on.
    if (ownsObjects_)
        for (Item& item : items_)
            FreeObject(std::exchange(item.object, nullptr));
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        IndexError(index);
}

const std::string& TStringList::Get(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::Put(int index, std::string s)
{
    // A sorted list takes new lines only through AddObject, which keeps the order, so placing text
    // directly is refused.
    if (sorted_)
        throw EStringListError(msg::SortedListError);
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].text = std::move(s);
    Changed();
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* object)
{
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].object = object;
    Changed();
}

void TStringList::InsertObject(int index, std::string s, TObject* object)
{
    if (sorted_)
        throw EStringListError(msg::SortedListError);
    // Count() itself is a valid position and appends.
    if (index < 0 || index > Count())
        IndexError(index);
    InsertItem(index, std::move(s), object);
}

void TStringList::InsertItem(int index, std::string s, TObject* object)
{
    // Skips the sorted and range checks, so AddObject can insert at the index Find gave.
    Changing();
    items_.insert(items_.begin() + index, Item { std::move(s), object });
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    // The object is freed only after its item has left the vector, inside the change bracket.
    TObject* object = items_[static_cast<size_t>(index)].object;
    items_.erase(items_.begin() + index);
    FreeObject(object);
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty())
        return;
    Changing();
    // Items are moved out first, so the list is already empty when owned objects are freed.
    std::vector<Item> old;
    old.swap(items_);
    for (Item& item : old)
        FreeObject(item.object);
    Changed();
}

void TStringList::FreeObject(TObject* object)
{
    // Objects are deleted only when the list owns them; a null pointer is passed over.
    if (ownsObjects_ && object)
        delete object; // NOLINT(cppcoreguidelines-owning-memory): the list owns its objects by request
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    // Text and object move together in a single change, instead of the base's four Put calls.
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex)
{
    // Checked before the line leaves its place, so a refused move loses nothing.
    if (sorted_ && curIndex != newIndex)
        throw EStringListError(msg::SortedListError);
    TStrings::Move(curIndex, newIndex);
}

int TStringList::AddObject(std::string s, TObject* object)
{
    int index = Count();
    // For a sorted list Find leaves index at the insertion point whether or not it matched; an
    // unsorted list appends at Count().
    if (sorted_ && Find(s, index)) {
        switch (duplicates_) {
        case TDuplicates::dupIgnore:
            // The existing match's index is answered and nothing is inserted.
            return index;
        case TDuplicates::dupError:
            throw EStringListError(msg::DuplicateString);
        case TDuplicates::dupAccept:
            break;
        }
    }
    InsertItem(index, std::move(s), object);
    return index;
}

int TStringList::IndexOf(std::string_view s) const
{
    if (!sorted_)
        return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(std::string_view s, int& index) const
{
    int lo = 0;
    // With duplicates accepted, a match keeps the search going left, so it ends at the first equal
    // item. Otherwise lo = mid with hi = mid - 1 ends the loop at that match. Without a match lo
    // ends at the insertion point: ["a","c"] and "b" gives mid 0, "a" < "b", lo 1; mid 1, "c" >
    // "b", hi 0; index 1.
    int hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(items_[static_cast<size_t>(mid)].text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (duplicates_ != TDuplicates::dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort()
{
    // Uses the list's own comparison, so the order follows CaseSensitive.
    CustomSort([](TStringList& list, int a, int b) { return list.CompareStrings(list.Get(a), list.Get(b)); });
}

void TStringList::CustomSort(int (*compare)(TStringList& list, int index1, int index2))
{
    // Fewer than two lines need no sorting and fire no events.
    if (Count() < 2)
        return;
    Changing();
    // Indexes are sorted rather than items, so compare can read the unmoved list by index
    // throughout; the items are then moved into the new order. stable_sort keeps equal lines in
    // their earlier order.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order)
        sorted.push_back(std::move(items_[static_cast<size_t>(i)]));
    items_ = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted_ == sorted)
        return;
    // Turning sorting on sorts the existing lines first; turning it off keeps their current order.
    if (sorted)
        Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive_ == caseSensitive)
        return;
    caseSensitive_ = caseSensitive;
    // A new case rule can change the order, so a sorted list is sorted again to keep Find's binary
    // search valid.
    if (sorted_)
        Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::SetUpdateState(bool updating)
{
    // Given the order of calls in BeginUpdate and EndUpdate, the outer BeginUpdate sends
    // OnChanging and the last EndUpdate sends OnChange. Changes inside the bracket are muted by
    // the UpdateCount test in Changing and Changed.
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed()
{
    // Events are sent only outside update brackets, and only when a handler is set.
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

} // namespace rtl
