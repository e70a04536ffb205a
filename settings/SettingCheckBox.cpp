/*
 * A check box bound to a coil or a holding register. A toggle is taken when the box loses the
 * focus and is written according to the register type. A coil gets 0 or 1. A holding register gets
 * the definition's checked or unchecked value plus the offset, or sets and clears only its mask
 * bits, or gets the raw encoded value. Reads with explicit values compare the word with
 * checked_value, and every other read goes to the base. While unread, a "-" label replaces the
 * box.
 */
#include "settings/CsvLine.h"
#include "settings/SettingCheckBox.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/StringList.h"
#include "platform/classes/Create.h"
#include "settings/Group.h"
#include "settings/SettingValueLabel.h"
#include "settings/Xmlutil.h"

namespace settings {

TSettingCheckBox::TSettingCheckBox(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

TSettingCheckBox::~TSettingCheckBox()
{
    TSettingCheckBox::DestroyControls();
}

void TSettingCheckBox::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    TSetting::CreateControls(parent, tag, rowTop);
    // Frees a box left from an earlier layout.
    DestroyBox();
    auto* box = vcl::Create<skin::TsuiCheckBox>(parent);
    box->SetVisible(false);
    box->SetParent(parent);
    box->SetLeft((HasLabel() ? kCaptionWidth : 0) + GetXOffset());
    box->SetTop(rowTop + GetYOffset());
    box->SetUIStyle(skin::WinXP);
    box->SetWidth(kBoxWidth);
    box->SetTag(tag);
    box->SetVisible(true);
    // The change is taken when the box loses the focus, not on the click.
    box->OnExit = RowHandler(*this, [this](rtl::TObject*) {
        // The box is reached through the weak link, so a box already freed is not touched.
        if (skin::TsuiCheckBox* b = box_.Get())
            AcceptChecked(b->Checked());
    });
    box->SetEnabled(IsEnabled());
    box_ = box;
    // A box can only be on or off: a value not read shows as "-" in its place.
    NewValueLabel(unreadMark_, parent, box->Left(), box->Top(), kBoxWidth, "-", IsEnabled(), false)
        ->SetTag(tag);
    CreateCopyButtons(parent, tag, 350, rowTop);
    ShowValue(true);
}

void TSettingCheckBox::DestroyBox()
{
    skin::TsuiCheckBox* box = box_.Get();
    // The link is cleared before the free, so nothing reaches the freed box through it.
    box_.Reset();
    if (box)
        vcl::Free(box);
}

void TSettingCheckBox::DestroyControls()
{
    TSetting::DestroyControls();
    DestroyBox();
    FreeLabel(unreadMark_);
}

void TSettingCheckBox::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    if (skin::TsuiCheckBox* box = box_.Get())
        box->SetEnabled(IsEnabled());
    if (vcl::TLabel* mark = unreadMark_.Get())
        mark->SetEnabled(IsEnabled());
}

void TSettingCheckBox::ShowValue(bool)
{
    // A toggle the user made and has not left yet stays as it is, like text being typed.
    if (IsBeingEdited())
        return;
    const bool unread = IsUnread();
    if (skin::TsuiCheckBox* box = box_.Get()) {
        // Unread means unchecked and hidden, with the "-" mark shown in its place.
        box->SetChecked(!unread && GetValue() != 0);
        box->SetVisible(!unread);
    }
    if (vcl::TLabel* mark = unreadMark_.Get())
        mark->SetVisible(unread);
}

bool TSettingCheckBox::IsBeingEdited() const
{
    const skin::TsuiCheckBox* box = box_.Get();
    // Counts as edited only while the box has a handle and the focus and its check differs from
    // the stored value.
    return box && box->HandleAllocated() && box->Focused() && box->Checked() != (GetValue() != 0);
}

void TSettingCheckBox::CommitPendingEntry()
{
    if (skin::TsuiCheckBox* box = box_.Get())
        AcceptChecked(box->Checked());
}

void TSettingCheckBox::LoadFromXml(const io::IXMLNode& node)
{
    // The default is 1 only for exactly "checked".
    defaultValue_ = GetXmlAttribute(node, "default") == "checked" ? 1 : 0;
    if (node.HasAttribute("unchecked_value")) {
        useValues_ = true;
        uncheckedValue_ = rtl::AttributeToInt(node.GetAttribute("unchecked_value"));
        // checked_value is read only alongside unchecked_value; without it, checkedValue_ keeps
        // its earlier value.
        if (node.HasAttribute("checked_value"))
            checkedValue_ = rtl::AttributeToInt(node.GetAttribute("checked_value"));
    }
    TSetting::LoadFromXml(node);
}

int TSettingCheckBox::RegisterSpan() const
{
    // A box on any other register type spans no registers.
    return GetRegisterType() == TRegisterType::Coil || GetRegisterType() == TRegisterType::HoldingRegister ? 1 : 0;
}

void TSettingCheckBox::RequestRegisters()
{
    devicelink::TRegisterDataStore* store = GetStore();
    if (!store)
        return;
    // Other register types request nothing.
    if (GetRegisterType() == TRegisterType::Coil)
        store->AddCoil(GetRegister());
    else if (GetRegisterType() == TRegisterType::HoldingRegister)
        store->AddHoldingRegister(GetRegister());
}

void TSettingCheckBox::ProcessRead()
{
    // A coil has no words to compare: it reads as without values.
    if (!useValues_ || GetRegisterType() != TRegisterType::HoldingRegister) {
        TSetting::ProcessRead();
        return;
    }
    if (!TakeReadPending())
        return;
    devicelink::TRegisterDataStore* store = GetStore();
    uint16_t word = 0;
    bool have = false;
    if (store) {
        try {
            // If the store throws, the error flag is set and the value stays as it was, yet it
            // still counts as read.
            store->GetHoldingRegisters(GetRegister(), std::span<uint16_t>(&word, 1));
            have = true;
        } catch (const std::exception&) {
            SetError(true);
        }
    }
    MarkStatusReading();
    SetValueRead(true);
    if (have) {
        // Compared with the same offset that writing adds.
        const auto w = static_cast<uint16_t>(word - GetValueOffset());
        SetValue(w == static_cast<uint16_t>(checkedValue_) ? 1 : 0);
    }
    MarkModified(false);
}

void TSettingCheckBox::WriteValue()
{
    if (IsUnitsSelector())
        return;
    devicelink::TRegisterDataStore* store = GetStore();
    if (!store)
        return;
    if (GetRegisterType() == TRegisterType::Coil) {
        store->SetCoil(GetRegister(), GetValue() != 0 ? 1 : 0);
    } else if (GetRegisterType() == TRegisterType::HoldingRegister) {
        if (useValues_) {
            // With checked_value 5 and offset 100, checking writes 105.
            const int word = (GetValue() != 0 ? checkedValue_ : uncheckedValue_) + GetValueOffset();
            store->SetHoldingRegister(GetRegister(), static_cast<uint16_t>(word & 0xFFFF));
        } else if (GetBitmask() != 0) {
            // A box on some bits of a word sets or clears those bits only.
            store->SetHoldingRegisterMasked(GetRegister(), GetValue() != 0 ? GetBitmask() : 0, GetBitmask());
        } else {
            store->SetHoldingRegister(GetRegister(), static_cast<uint16_t>(EncodeRaw(GetValue()) & 0xFFFF));
        }
    }
}

bool TSettingCheckBox::TakesValue(int value) const
{
    if (IsUnitsSelector() || GetRegisterType() != TRegisterType::HoldingRegister)
        return TSetting::TakesValue(value);
    // With explicit values only 0 and 1 are taken.
    if (useValues_)
        return value == 0 || value == 1;
    if (GetBitmask() == 0)
        return TSetting::TakesValue(value);
    // With a mask, the encoded value must fit 16 bits, set no bits outside the mask, and decode
    // back to the same value.
    const int64_t raw = EncodeRaw(value);
    return raw >= 0 && raw <= 0xFFFF && (raw & ~static_cast<int64_t>(GetBitmask())) == 0
        && DecodeRaw(raw) == value;
}

void TSettingCheckBox::AcceptChecked(bool checked)
{
    const int v = checked ? 1 : 0;
    // An unchanged state writes and marks nothing.
    if (v == GetValue())
        return;
    SetValue(v);
    WriteValue();
    if (useValues_)
        GetOwner().RereadAll();
    MarkModified(true);
}

void TSettingCheckBox::AddCsvLine(rtl::TStrings& list)
{
    // The CSV shows "Enabled" for any nonzero value, else "Disabled".
    list.Add(CsvLine(GetName(), (GetValue() != 0 ? "Enabled" : "Disabled")));
}

} // namespace settings
