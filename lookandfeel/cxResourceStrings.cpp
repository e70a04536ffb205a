/*
 * Holds the application's text replacements in three parallel vectors that share one index: the
 * source text, the string-table record and the replacement text. The first set call fixes the mode
 * and creates the vectors, and cxResetResourceStrings drops both. Lookups made when there are no
 * replacements fall back to the original text.
 */
#include "lookandfeel/cxResourceStrings.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lookandfeel {

namespace {

// None means no set call has happened since start or since the last reset; replacements is then
// null.
enum class TMode { ByText = 0, ByResource = 1, None = 2 };

struct TReplacements {
    std::vector<std::string> sources; // case-sensitive
    std::vector<rtl::PResStringRec> records; // same index, by-resource mode only
    std::vector<std::string> texts; // same index
};

TMode mode = TMode::None;
std::unique_ptr<TReplacements> replacements;

void CheckMode(TMode wanted)
{
    // A call in the other mode throws before anything is changed.
    if (mode != TMode::None && mode != wanted)
        throw rtl::Exception("You cannot mix cxSetResourceString and cxSetResourceStringNet calls");
    if (mode == TMode::None) {
        mode = wanted;
        replacements = std::make_unique<TReplacements>();
    }
}

int IndexOfText(const std::string& text)
{
    if (!replacements)
        return -1;
    auto& s = replacements->sources;
    // The first entry with an exactly equal source text wins.
    auto it = std::find(s.begin(), s.end(), text);
    return it == s.end() ? -1 : static_cast<int>(it - s.begin());
}

// In by-resource mode records are matched by pointer. In by-text mode the record's string-table
// text is loaded and looked up, so a text-keyed replacement also covers every record with that
// text. With no mode the lookup returns -1 without touching the null replacements.
int IndexOfRecord(rtl::PResStringRec rec)
{
    switch (mode) {
    case TMode::ByResource: {
        auto& r = replacements->records;
        auto it = std::find(r.begin(), r.end(), rec);
        return it == r.end() ? -1 : static_cast<int>(it - r.begin());
    }
    case TMode::ByText:
        return IndexOfText(rtl::LoadResString(rec));
    case TMode::None:
        break;
    }
    return -1;
}

} // namespace

std::string cxGetResourceString(rtl::PResStringRec rec)
{
    const int index = IndexOfRecord(rec);
    // A non-negative index can only come from existing replacements, so the pointer is not null
    // here.
    return index >= 0 ? replacements->texts[index] : rtl::LoadResString(rec);
}

std::string cxGetResourceString(const std::string& text)
{
    return cxGetResourceStringNet(text);
}

std::string cxGetResourceStringNet(const std::string& text)
{
    const int index = IndexOfText(text);
    // Entries added by record also store their source text, so a text lookup finds them as well.
    return index >= 0 ? replacements->texts[index] : text;
}

void cxSetResourceString(rtl::PResStringRec rec, const std::string& text)
{
    CheckMode(TMode::ByResource);
    const int index = IndexOfRecord(rec);
    if (index >= 0) {
        // Replacing in place keeps a single entry per record.
        replacements->texts[index] = text;
        return;
    }
    replacements->sources.push_back(rtl::LoadResString(rec));
    replacements->records.push_back(rec);
    replacements->texts.push_back(text);
}

void cxSetResourceStringNet(const std::string& sourceText, const std::string& text)
{
    CheckMode(TMode::ByText);
    const int index = IndexOfText(sourceText);
    if (index >= 0) {
        replacements->texts[index] = text;
        return;
    }
    replacements->sources.push_back(sourceText);
    // The null record keeps the three vectors the same length.
    replacements->records.push_back(nullptr);
    replacements->texts.push_back(text);
}

void cxResetResourceStrings()
{
    mode = TMode::None;
    replacements.reset();
}

} // namespace lookandfeel
