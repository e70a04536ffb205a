#include "settings/CsvLine.h"
#include "settings/SettingName.h"

#include "platform/rtl/StringList.h"
#include "settings/SettingEdit.h"

namespace settings {

TSettingName::TSettingName(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

void TSettingName::AddCsvLine(rtl::TStrings& list)
{
    list.Add(CsvLine(GetName(), text_));
}

TSettingName::~TSettingName()
{
    TSettingName::DestroyControls();
}

void TSettingName::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    TSetting::CreateControls(parent, tag, rowTop);
    FreeRowEdit(edit_);
    skin::TsuiEdit* edit = NewRowEdit(
        parent, (HasLabel() ? kCaptionWidth : 0) + GetXOffset(), rowTop + GetYOffset(), kEditWidth, IsEnabled(), {});
    edit_ = edit;
    CreateCopyButtons(parent, tag, 350, rowTop);
    ShowValue(true);
    edit->SetTag(tag);
}

void TSettingName::DestroyControls()
{
    TSetting::DestroyControls();
    FreeRowEdit(edit_);
}

void TSettingName::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    if (skin::TsuiEdit* edit = edit_.Get()) {
        edit->SetReadOnly(!enabled);
        edit->SetEnabled(enabled);
    }
}

void TSettingName::ShowValue(bool)
{
    if (skin::TsuiEdit* edit = edit_.Get())
        edit->SetText(text_);
}

bool TSettingName::IsBeingEdited() const
{
    return IsEditing(edit_);
}

void TSettingName::CommitPendingEntry()
{
    // What the user types into a name is not taken.
}

} // namespace settings
