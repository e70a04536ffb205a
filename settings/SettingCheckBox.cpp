#include "settings/SettingCheckBox.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/StringList.h"
#include "settings/Group.h"
#include "settings/Xmlutil.h"

namespace settings {

TSettingCheckBox::TSettingCheckBox(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

void TSettingCheckBox::LoadFromXml(const io::IXMLNode& node)
{
    defaultValue_ = GetXmlAttribute(node, "default") == "checked" ? 1 : 0;
    if (node.HasAttribute("unchecked_value")) {
        useValues_ = true;
        uncheckedValue_ = rtl::AttributeToInt(node.GetAttribute("unchecked_value"));
        if (node.HasAttribute("checked_value"))
            checkedValue_ = rtl::AttributeToInt(node.GetAttribute("checked_value"));
    }
    TSetting::LoadFromXml(node);
}

void TSettingCheckBox::RequestRegisters()
{
    devicelink::TRegisterDataStore* store = GetStore();
    if (!store)
        return;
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

void TSettingCheckBox::AcceptChecked(bool checked)
{
    const int v = checked ? 1 : 0;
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
    list.Add(GetName() + "," + (GetValue() != 0 ? "Enabled" : "Disabled"));
}

} // namespace settings
