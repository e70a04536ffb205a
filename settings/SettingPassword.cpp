/*
 * A four-digit numeric code edited in a TRowEdit limited to kMaxLength characters. The only rule
 * is accept, so the text is checked only when the edit is left. CheckPassword shows an error and
 * refuses text that does not parse, exceeds 9999, or is not a full length of digits. AcceptText
 * then stores, marks and writes the value.
 */
#include "settings/CsvLine.h"
#include "settings/SettingPassword.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/StringList.h"
#include "settings/SettingEdit.h"

namespace settings {

TSettingPassword::TSettingPassword(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

std::string TSettingPassword::FormatPassword() const
{
    // Zero-padded: a stored 42 shows as "0042", both in the edit and in the CSV line.
    return rtl::Format("%04d", { GetValue() });
}

bool TSettingPassword::CheckPassword(const std::string& text)
{
    int32_t n = 0;
    if (!ParseIntEntry(text, n))
        return false;
    // Tested before the length, so "12345" gets the "only 4 digits" message rather than the
    // general one.
    if (n > 9999) {
        ShowError("The password must contain only 4 digits");
        return false;
    }
    // Four characters that are not four digits ("-123", "+123") are no password either.
    if (text.size() < kMaxLength || n < 0 || text.find_first_not_of("0123456789") != std::string::npos) {
        ShowError("The password must contain 4 digits");
        return false;
    }
    return true;
}

bool TSettingPassword::AcceptText(const std::string& text)
{
    if (!CheckPassword(text))
        return false;
    // Unlike the int kind, an unchanged code is still marked modified and written.
    SetValue(rtl::StrToInt(text));
    MarkModified(true);
    WriteValue();
    ShowValue(true);
    return true;
}

void TSettingPassword::AddCsvLine(rtl::TStrings& list)
{
    list.Add(CsvLine(GetName(), FormatPassword()));
}

TSettingPassword::~TSettingPassword()
{
    TSettingPassword::DestroyControls();
}

void TSettingPassword::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    TSetting::CreateControls(parent, tag, rowTop);
    // The edit stays at the caption's width whatever XOffset moves the caption to.
    skin::TsuiEdit* edit = edit_.Create(*this, parent, HasLabel() ? kCaptionWidth : 0, rowTop + GetYOffset(),
        kEditWidth, IsEnabled(), { {}, [this](const std::string& t) { return AcceptText(t); }, {} });
    edit->SetMaxLength(kMaxLength);
    CreateCopyButtons(parent, tag, 350, rowTop);
    ShowValue(true);
    edit->SetTag(tag);
}

void TSettingPassword::DestroyControls()
{
    TSetting::DestroyControls();
    edit_.Free();
}

void TSettingPassword::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    // readOnlyToo is false, so only enabled state and colour change; the read-only flag set at
    // creation is left as it was.
    edit_.SetEnabled(enabled, false);
}

void TSettingPassword::ShowValue(bool)
{
    // full is ignored: the code has no units text.
    edit_.SetText(IsUnread() ? "-" : FormatPassword());
}

bool TSettingPassword::IsBeingEdited() const
{
    return edit_.IsEditing();
}

void TSettingPassword::CommitPendingEntry()
{
    edit_.CommitPendingEntry();
}

} // namespace settings
