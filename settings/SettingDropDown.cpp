/*
 * Holds a value picked from items read out of the setting's XML and shows it either as a skinned
 * list or as the picture of the value's item. Choose asks the container's exclusion check and
 * stores the value. It then writes the value, or for the units selector hands the item's text to
 * the container as the display unit. HoldUnit sets a flag that ProcessRead consults, so later
 * reads keep a chosen unit. ApplyUnits runs after a read status, a restored default or a loaded
 * value.
 */
#include "settings/SettingDropDown.h"
#include "settings/CsvLine.h"

#include "platform/classes/Create.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Image.h"
#include "settings/ItemPicture.h"
#include "settings/SettingCombo.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"

#include <algorithm>

namespace settings {

TSettingDropDown::TSettingDropDown(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

TSettingDropDown::~TSettingDropDown()
{
    TSettingDropDown::DestroyControls();
}

void TSettingDropDown::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    if (useImages_) {
        // The picture of the value at the time the row is made, at the setting's own place.
        DestroyControls();
        SetPicture(NewItemPicture(parent, ImagePathOfValue(GetValue()), GetXOffset(), GetYOffset()));
        ShowValue(true);
        return;
    }
    TSetting::CreateControls(parent, tag, rowTop);
    FreeRowCombo(combo_);
    combo_ = NewRowCombo(*this, parent, (HasLabel() ? kCaptionWidth : 0) + GetXOffset(),
        rowTop + GetYOffset(), kComboWidth, tag, IsEnabled(), items_, [this](int index) { Choose(index); });
    CreateCopyButtons(parent, tag, 350, rowTop);
    ShowValue(true);
}

void TSettingDropDown::DestroyControls()
{
    TSetting::DestroyControls();
    vcl::TImage* picture = picture_.Get();
    picture_.Reset();
    if (picture)
        vcl::Free(picture);
    FreeRowCombo(combo_);
}

void TSettingDropDown::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    if (skin::TsuiComboBox* combo = combo_.Get())
        combo->SetEnabled(enabled);
}

void TSettingDropDown::ShowValue(bool)
{
    if (skin::TsuiComboBox* combo = combo_.Get()) {
        // Nothing chosen: a value not read is none of the list's.
        combo->SetItemIndex(ShowsNotRead() ? -1 : IndexOfValue(GetValue()));
        combo->SetVisible(true);
    }
    ShowPicture();
}

void TSettingDropDown::ShowPicture()
{
    vcl::TImage* picture = picture_.Get();
    if (!picture)
        return;
    const std::string path = ShowsNotRead() ? std::string() : ImagePathOfValue(GetValue());
    // The image is reloaded only for a new, non-empty path; an empty path just hides the picture
    // and keeps the loaded image.
    if (path != picturePath_ && !path.empty())
        LoadItemPicture(picture, path);
    picturePath_ = path;
    picture->SetVisible(!path.empty());
}

void TSettingDropDown::HideCombo()
{
    if (skin::TsuiComboBox* combo = combo_.Get())
        combo->SetVisible(false);
}

skin::TsuiComboBox* TSettingDropDown::GetCombo() const noexcept
{
    return combo_.Get();
}

void TSettingDropDown::SetPicture(vcl::TImage* picture)
{
    picture_ = picture;
    picturePath_ = ImagePathOfValue(GetValue());
}

vcl::TImage* TSettingDropDown::GetPicture() const noexcept
{
    return picture_.Get();
}

void TSettingDropDown::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    if (node.HasAttribute("UseImages"))
        useImages_ = rtl::AttributeToBool(node.GetAttribute("UseImages"));
    items_.clear();
    const io::IXMLNodeList children = node.GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode child = children.GetNode(i);
        // Only element children named ddvalue become items, in document order.
        if (child.GetNodeType() == io::ntElement && child.GetNodeName() == "ddvalue")
            AddItemFromXml(child);
    }
}

void TSettingDropDown::AddItemFromXml(const io::IXMLNode& node)
{
    _DDType item;
    item.text = GetXmlAttribute(node, "name");
    item.value = rtl::AttributeToInt(GetXmlAttribute(node, "value"));
    if (node.HasAttribute("ImagePath"))
        item.imagePath = node.GetAttribute("ImagePath");
    // When several items say default, the last one read wins.
    if (node.HasAttribute("default") && node.GetAttribute("default") == "true")
        defaultValue_ = item.value;
    // While loading, the selector's item of value 0 names the container's unit.
    if (IsUnitsSelector() && item.value == 0)
        GetContainer().SetCurrentUnits(item.text);
    items_.push_back(std::move(item));
}

int TSettingDropDown::IndexOfValue(int value) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].value == value)
            return static_cast<int>(i);
    }
    // Falls back to index 0, so an unlisted value shows and exports as the first item's text.
    return 0;
}

std::string TSettingDropDown::TextOfValue(int value) const
{
    for (const _DDType& item : items_) {
        if (item.value == value)
            return item.text;
    }
    return {};
}

std::string TSettingDropDown::ImagePathOfValue(int value) const
{
    for (const _DDType& item : items_) {
        if (item.value == value)
            return item.imagePath;
    }
    return {};
}

std::string TSettingDropDown::ShownText() const
{
    if (items_.empty())
        return {};
    return items_[static_cast<std::size_t>(IndexOfValue(GetValue()))].text;
}

void TSettingDropDown::ApplyUnits()
{
    // A selector without items has no unit to offer, and one that was not read has no word of
    // the unit's: the display unit stays.
    if (!IsUnitsSelector() || items_.empty() || ShowsNotRead())
        return;
    const std::string text = ShownText();
    if (text != GetContainer().GetCurrentUnits())
        GetContainer().SetCurrentUnits(text);
}

void TSettingDropDown::HoldUnit() noexcept
{
    if (IsUnitsSelector())
        unitChosen_.store(true);
}

void TSettingDropDown::ProcessRead()
{
    if (!IsUnitsSelector() || !unitChosen_.load()) {
        TSetting::ProcessRead();
        return;
    }
    // The read completes as any other, but the unit's word does not replace the chosen unit.
    if (!TakeReadPending())
        return;
    MarkStatusReading();
    SetValueRead(true);
    MarkModified(false);
}

bool TSettingDropDown::Choose(int index)
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return false;
    const int v = items_[static_cast<std::size_t>(index)].value;
    // The exclusion check receives the item's value, not its index.
    if (!GetContainer().CheckExclusion(*this, v, true)) {
        ShowValue(true);
        return false;
    }
    // MarkModified compares against the old value, so it runs before SetValue; picking the shown
    // item again still stores it and writes it.
    if (v != GetValue())
        MarkModified(true);
    SetValue(v);
    if (IsUnitsSelector()) {
        HoldUnit();
        GetContainer().SetCurrentUnits(items_[static_cast<std::size_t>(index)].text);
    } else {
        WriteValue();
    }
    return true;
}

void TSettingDropDown::RestoreDefault()
{
    // HoldUnit runs before the restore, so the restored value stays the program's unit, and
    // ApplyUnits then passes its text on.
    HoldUnit();
    TSetting::RestoreDefault();
    ApplyUnits();
}

void TSettingDropDown::LoadValueFromNode(const io::IXMLNode& node)
{
    HoldUnit();
    TSetting::LoadValueFromNode(node);
    ApplyUnits();
}

void TSettingDropDown::ReportStatus()
{
    // The read flag is taken before the base reports, and units are applied only if the value had
    // already been read by then.
    const bool read = IsValueRead();
    TSetting::ReportStatus();
    if (read)
        ApplyUnits();
}

bool TSettingDropDown::TakesValue(int value) const
{
    if (items_.empty())
        return TSetting::TakesValue(value);
    // A non-empty list narrows the base check: the value must be listed and also accepted by the
    // base.
    const bool listed = std::any_of(
        items_.begin(), items_.end(), [value](const _DDType& item) { return item.value == value; });
    return listed && TSetting::TakesValue(value);
}

void TSettingDropDown::AddCsvLine(rtl::TStrings& list)
{
    list.Add(CsvLine(GetName(), ShownText()));
}

} // namespace settings
