/*
 * A text setting shown in a TRowEdit built with empty rules. There is no accept, check or entry
 * text, so leaving the edit or pressing Enter takes nothing, and typed text never becomes text_.
 * ShowValue ignores the full flag and shows text_, or "-" while the setting is unread.
 */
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
    skin::TsuiEdit* edit = edit_.Create(*this, parent, (HasLabel() ? kCaptionWidth : 0) + GetXOffset(),
        rowTop + GetYOffset(), kEditWidth, IsEnabled(), {});
    CreateCopyButtons(parent, tag, 350, rowTop);
    ShowValue(true);
    edit->SetTag(tag);
}

void TSettingName::DestroyControls()
{
    TSetting::DestroyControls();
    edit_.Free();
}

void TSettingName::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    edit_.SetEnabled(enabled);
}

void TSettingName::ShowValue(bool)
{
    // TRowEdit::SetText keeps what the user is typing while they are in the edit.
    edit_.SetText(IsUnread() ? "-" : text_);
}

bool TSettingName::IsBeingEdited() const
{
    return edit_.IsEditing();
}

void TSettingName::CommitPendingEntry()
{
    // What the user types into a name is not taken.
}

} // namespace settings
