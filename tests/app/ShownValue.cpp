/*
 * Reads what a setting's row shows of its value, straight from its on-screen controls, and turns
 * it into one text per kind of row. ShownValue tries each row kind in turn by dynamic cast and
 * stops at the first that matches. It returns false when a control it needs is absent, and false
 * for any kind it does not list. NotReadText gives the text the same row shows in every part when
 * no read got its value.
 */
#include "tests/app/ShownValue.h"

#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "settings/Setting4PartID.h"
#include "settings/SettingBit.h"
#include "settings/SettingCheckBox.h"
#include "settings/SettingDate.h"
#include "settings/SettingDropDownLabel.h"
#include "settings/SettingInt.h"
#include "settings/SettingLabel.h"
#include "settings/SettingName.h"
#include "settings/SettingPassword.h"
#include "settings/SettingTime.h"
#include "settings/SettingUnits.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIComboBox.h"
#include "skin/SUIEdit.h"

namespace apptest {

namespace {

std::string Choice(const skin::TsuiComboBox& combo)
{
    // An index below zero means nothing is chosen, so the box reads "-" whatever its text holds.
    return combo.ItemIndex() < 0 ? "-" : combo.Text();
}

std::string Box(const skin::TsuiCheckBox& box)
{
    return box.Checked() ? "[x]" : "[ ]";
}

// False only when there is no picture control at all. A hidden picture still counts and reads "-",
// so the caller stops there and never falls back to its combo or label.
bool Picture(const vcl::TImage* picture, std::string& text)
{
    if (!picture)
        return false;
    text = picture->Visible() ? "(picture)" : "-";
    return true;
}

} // namespace

bool ShownValue(const settings::TSetting& s, std::string& text)
{
    using namespace settings;
    // The appending for the 4-part address starts from empty.
    text.clear();
    if (auto* row = dynamic_cast<const TSettingInt*>(&s))
        return row->GetEdit() && (text = row->GetEdit()->Text(), true);
    if (auto* row = dynamic_cast<const TSettingUnits*>(&s))
        return row->GetEdit() && (text = row->GetEdit()->Text(), true);
    if (auto* row = dynamic_cast<const TSettingPassword*>(&s))
        return row->GetEdit() && (text = row->GetEdit()->Text(), true);
    if (auto* row = dynamic_cast<const TSettingName*>(&s))
        return row->GetEdit() && (text = row->GetEdit()->Text(), true);
    if (auto* row = dynamic_cast<const TSetting4PartID*>(&s)) {
        for (int i = 0; i < TSetting4PartID::kParts; ++i) {
            if (!row->GetEdit(i))
                return false;
            text += (i ? "." : "") + row->GetEdit(i)->Text();
        }
        return true;
    }
    if (auto* row = dynamic_cast<const TSettingTime*>(&s)) {
        if (!row->GetEdit(0) || !row->GetEdit(1))
            return false;
        text = row->GetEdit(0)->Text() + ":" + row->GetEdit(1)->Text();
        // The enable box adds " [x]" or " [ ]" only while it is visible.
        if (const skin::TsuiCheckBox* box = row->GetEnableBox(); box && box->Visible())
            text += " " + Box(*box);
        return true;
    }
    if (auto* row = dynamic_cast<const TSettingDate*>(&s)) {
        if (!row->GetCombo(0) || !row->GetCombo(1))
            return false;
        text = Choice(*row->GetCombo(0)) + " " + Choice(*row->GetCombo(1));
        return true;
    }
    if (auto* row = dynamic_cast<const TSettingCheckBox*>(&s)) {
        const skin::TsuiCheckBox* box = row->GetBox();
        if (!box)
            return false;
        const vcl::TLabel* mark = row->GetUnreadMark();
        // When the box is hidden, the unread mark's caption stands in if it shows, else
        // "(nothing)".
        text = box->Visible() ? Box(*box) : mark && mark->Visible() ? mark->Caption() : "(nothing)";
        return true;
    }
    if (auto* row = dynamic_cast<const TSettingDropDownLabel*>(&s)) {
        if (Picture(row->GetPicture(), text))
            return true;
        return row->GetValueLabel() && (text = row->GetValueLabel()->Caption(), true);
    }
    if (auto* row = dynamic_cast<const TSettingDropDown*>(&s)) {
        if (Picture(row->GetPicture(), text))
            return true;
        return row->GetCombo() && (text = Choice(*row->GetCombo()), true);
    }
    if (auto* row = dynamic_cast<const TSettingBit*>(&s))
        return row->GetValueLabel() && (text = row->GetValueLabel()->Caption(), true);
    if (auto* row = dynamic_cast<const TSettingLabel*>(&s))
        return !row->IsLabelOnly() && row->GetValueLabel() && (text = row->GetValueLabel()->Caption(), true);
    return false;
}

// Each placeholder has the shape ShownValue gives that kind, with "-" in every part and the same
// separators.
std::string NotReadText(const settings::TSetting& s)
{
    using namespace settings;
    if (dynamic_cast<const TSetting4PartID*>(&s))
        return "-.-.-.-";
    if (dynamic_cast<const TSettingTime*>(&s))
        return "-:-";
    if (dynamic_cast<const TSettingDate*>(&s))
        return "- -";
    return "-";
}

} // namespace apptest
