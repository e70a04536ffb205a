/*
 * A drop-down of a filter's descriptions. Mask maps the selected row back to its pair's patterns
 * joined with ";".
 */
#include "platform/vcl/FilterComboBox.h"

#include "platform/classes/ClassFactory.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TFilterComboBox)

namespace {

constexpr const char* kAllFiles = "All files (*.*)|*.*";

} // namespace

TFilterComboBox::TFilterComboBox(TComponent* owner)
    : TCustomComboBox(owner)
{
    SetStyle(csDropDownList);
    SetFilter(kAllFiles);
}

void TFilterComboBox::Publish(TPublisher<TFilterComboBox>& p)
{
    // The filter is written to a form resource only when it differs from the constructor's "All
    // files" default.
    p.Property("Filter", &TFilterComboBox::Filter, &TFilterComboBox::SetFilter)
        .Stored([](const TFilterComboBox& c) { return c.Filter() != kAllFiles; });
}

void TFilterComboBox::SetFilter(const std::string& filter)
{
    filter_ = filter;
    entries_ = ParseFileFilter(filter);
    Items()->BeginUpdate();
    Items()->Clear();
    for (const TFileFilterEntry& e : entries_)
        Items()->Add(e.description);
    Items()->EndUpdate();
    // The first pair is selected, or none when the filter parses to no pairs.
    SetItemIndex(entries_.empty() ? -1 : 0);
}

std::string TFilterComboBox::Mask() const
{
    const int index = ItemIndex();
    if (index < 0 || index >= Items()->Count())
        return "*.*";
    // The rows follow the pairs unless the list was sorted; the description finds the pair then.
    const std::string& shown = Items()->Get(index);
    // When two pairs share a description, the first one's patterns are returned.
    for (const TFileFilterEntry& e : entries_) {
        if (e.description != shown)
            continue;
        std::string mask;
        for (const std::string& pattern : e.patterns)
            mask += (mask.empty() ? "" : ";") + pattern;
        return mask;
    }
    return "*.*";
}

} // namespace vcl
