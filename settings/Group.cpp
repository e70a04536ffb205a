#include "settings/Group.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/classes/Create.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "settings/DefinitionIds.h"
#include "settings/ProgramFolder.h"
#include "settings/RegisterStores.h"
#include "settings/Setting.h"
#include "settings/SettingFactory.h"
#include "settings/SettingSectionLabel.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"
#include "skin/SUIButton.h"

#include <atomic>
#include <stdexcept>
#include <utility>

namespace settings {

namespace {

TGroup* currentGroup = nullptr;

struct THeader {
    int left;
    const char* caption;
};

constexpr std::array<THeader, TGroup::kHeaderCount> kHeaders { {
    { 35, "Group" },
    { 155, "Drive" },
    { 255, "Mode" },
    { 355, "Inlet Temp" },
    { 455, "Setpoint" },
    { 555, "Comms Status" },
    { 675, "Setback" },
    { 810, "Unit Flags" },
} };

constexpr int kHeaderTop = 30;
constexpr int kDeviceWideRowTop = 5;

// Holds back a scrolling area's alignment and range computation and hides it while a page is
// built (unless a control in it keeps the focus: hiding the area would take the focus away).
// Aligned once at the end, a page of a few hundred controls costs what it costs to make them;
// aligned as each control arrives, it costs their number squared.
void BeginPage(vcl::TScrollBox* area, bool hide)
{
    if (!area)
        return;
    if (hide)
        area->SetVisible(false);
    area->DisableAlign();
    area->BeginScrollRangeUpdate();
}

void EndPage(vcl::TScrollBox* area)
{
    if (!area)
        return;
    area->SetVisible(true);
    area->EnableAlign();
    area->EndScrollRangeUpdate();
}

// Where the user scrolled a page's areas to. A page laid out again is built from the areas'
// origin (the controls' places are the page's own) and then goes back there; the rows in use,
// which stay, move with the areas.
class TScrollPlace {
public:
    explicit TScrollPlace(std::array<vcl::TScrollBox*, 2> areas)
        : areas_(areas)
    {
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            if (vcl::TScrollBox* area = areas_[i]) {
                places_[i] = { area->HorzScrollBar()->Position(), area->VertScrollBar()->Position() };
                area->HorzScrollBar()->SetPosition(0);
                area->VertScrollBar()->SetPosition(0);
            }
        }
    }

    void Restore() const
    {
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            if (vcl::TScrollBox* area = areas_[i]) {
                area->HorzScrollBar()->SetPosition(places_[i].first);
                area->VertScrollBar()->SetPosition(places_[i].second);
            }
        }
    }

private:
    std::array<vcl::TScrollBox*, 2> areas_;
    std::array<std::pair<int, int>, 2> places_ {};
};

// Set while a redisplay runs: a message box inside it (a picture that does not load) runs the
// timers, and a second redisplay from there would lay out the page the first one is filling.
bool redisplaying = false;

constexpr int kCaptionWidth = 140;
// Blanks are a few pixels wide: a caption never needs more than this many.
constexpr int kMaxPadding = 200;

} // namespace

std::string PrefixedName(const std::string& prefix, const std::string& name)
{
    return prefix.empty() ? name : prefix + " " + name;
}

std::string FitCaption(const std::string& name)
{
    const auto measure = vcl::MakeOwned<vcl::TBitmap>();
    vcl::TCanvas* canvas = measure->Canvas();
    canvas->Font()->SetName("MS Sans Serif");
    std::string caption = name;
    for (int i = 0; i < kMaxPadding && canvas->TextWidth(caption) < kCaptionWidth; ++i)
        caption += ' ';
    return caption;
}

int TGroup::NextGroupId() noexcept
{
    return NextDefinitionIds().groups;
}

TGroup* TGroup::CurrentGroup() noexcept
{
    return currentGroup;
}

void TGroup::ClearCurrentGroup() noexcept
{
    currentGroup = nullptr;
}

TGroup::TGroup(TSettings& owner)
    : owner_(owner)
{
}

TGroup::~TGroup()
{
    if (currentGroup == this)
        currentGroup = nullptr;
    // What the user typed and did not leave goes with the program: taking it now could only raise
    // a refusal box while the window is being freed.
    ReleaseControls(TEditedRow::Drop);
    DestroyButton();
}

void TGroup::CreateButton(vcl::TWinControl* parent, int position, const skin::TsuiImageButton* model)
{
    // Made again once the port's name is known: the button there keeps its pictures and only takes
    // the new caption and place. One left hidden by a picture that did not load is made anew.
    skin::TsuiImageButton* button = selector_.Get();
    if (button && (button->Parent() != parent || !button->Visible())) {
        DestroyButton();
        button = nullptr;
    }
    const bool made = button == nullptr;
    if (made) {
        button = vcl::Create<skin::TsuiImageButton>(parent);
        selector_ = button;
        button->SetVisible(false);
    }
    button->SetBounds(kSelectorLeft, position * 40 + portIndex_ * 200 + 32, kSelectorWidth, kSelectorHeight);
    button->SetParent(parent);
    button->SetCaption(FitCaption(name_));
    button->SetTag(position);
    if (!made)
        return;
    button->SetDrawFocused(true);
    button->OnClick = [this](rtl::TObject*) { ButtonClick(); };
    if (model) {
        button->PicNormal()->Assign(model->PicNormal());
        button->PicMouseDown()->Assign(model->PicMouseDown());
    } else {
        button->PicNormal()->LoadFromFile(ProgramFile("images\\group_normal.bmp"));
        button->PicMouseDown()->LoadFromFile(ProgramFile("images\\group_down.bmp"));
    }
    // The hot look is the pressed one.
    button->PicMouseOn()->Assign(button->PicMouseDown());
    button->SetVisible(true);
}

void TGroup::DestroyButton()
{
    skin::TsuiImageButton* button = selector_.Get();
    selector_.Reset();
    if (button)
        vcl::Free(button);
}

skin::TsuiImageButton* TGroup::GetButton() const noexcept
{
    return selector_.Get();
}

bool TGroup::IsRepeatedGroup(const io::IXMLNode& node)
{
    SetName(GetXmlAttribute(node, "name"));
    return name_ == "Group";
}

void TGroup::LoadFromXml(const io::IXMLNode& node)
{
    SetName(GetXmlAttribute(node, "name"));
    description_ = GetXmlAttribute(node, "description");
    groupId_ = TakeGroupId();

    int groupIndex = 0;
    if (name_ == "Group") {
        auto label = std::make_unique<TSettingSectionLabel>(*this, "Group " + std::to_string(groupNumber_));
        label->SetDeviceIndex(portIndex_);
        AddSetting(std::move(label));
        groupIndex = groupNumber_ + (controllerNumber_ - 1) * kGroupsPerController - 1;
    }
    const io::IXMLNodeList children = node.GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode child = children.GetNode(i);
        if (child.GetNodeType() == io::ntElement && child.GetNodeName() == "setting")
            CreateSetting(child, groupIndex);
    }
}

TSetting& TGroup::CreateSetting(const io::IXMLNode& node, int groupIndex)
{
    const std::string valueType = GetXmlAttribute(node, "value_type");
    std::unique_ptr<TSetting> setting = NewSettingOfKind(valueType, *this, groupIndex);
    if (!setting)
        throw rtl::Exception("Unknown setting type " + valueType);
    setting->SetDeviceIndex(portIndex_);
    setting->LoadFromXml(node);
    setting->CheckRegisterRange();
    return AddSetting(std::move(setting));
}

TSetting& TGroup::AddSetting(std::unique_ptr<TSetting> setting)
{
    setting->SetIndexInGroup(GetSettingCount());
    return *settings_.emplace_back(std::move(setting));
}

TSetting& TGroup::GetSetting(int index) const
{
    if (index < 0)
        throw std::out_of_range("TGroup::GetSetting: negative position");
    return *settings_.at(static_cast<std::size_t>(index));
}

void TGroup::SetName(std::string name)
{
    baseName_ = name;
    name_ = std::move(name);
}

void TGroup::PrefixName(const std::string& prefix)
{
    name_ = PrefixedName(prefix, baseName_);
}

vcl::TLabel* TGroup::GetHeaderLabel(int index) const
{
    return headers_.at(static_cast<std::size_t>(index)).Get();
}

void TGroup::ButtonClick()
{
    if (TGroup* current = currentGroup)
        current->GetOwner().ReleaseDisplayedPage(current);
    QueueReadAll();
    owner_.ReloadFromStore();
    SetEnabled(true);
    currentGroup = this;
    ShowSettings();
    EnableShownRowsIfRead();
}

void TGroup::Redisplay()
{
    if (redisplaying)
        return;
    redisplaying = true;
    const rtl::ScopeExit done([] { redisplaying = false; });
    QueueReadAll();
    owner_.ReloadFromStore();
    SetEnabled(true);
    if (currentGroup == this && IsPageAsShown()) {
        RefreshPage();
    } else {
        const TScrollPlace place({ owner_.GetRowArea(), owner_.GetDeviceWideArea() });
        const TRowFocus focus = currentGroup ? currentGroup->FocusOnPage() : TRowFocus {};
        if (TGroup* current = currentGroup)
            current->GetOwner().ReleaseDisplayedPage(current, true);
        ShowPage(true);
        // The rows kept through the layout (the user is in them) take the values too.
        RefreshPage();
        place.Restore();
        RestoreFocus(focus);
    }
    EnableShownRowsIfRead();
}

bool TGroup::IsPageAsShown() const
{
    return pageShown_ && pageRows_ == owner_.RowGroups(controllerNumber_);
}

void TGroup::RefreshPage()
{
    // The rows are every copy of the controller's; the strip holds this group's settings and the
    // units selectors of the page's other groups.
    for (int i = 0; i < owner_.GetGroupCount(); ++i) {
        TGroup& group = owner_.GetGroup(i);
        if (group.controllerNumber_ == controllerNumber_)
            group.ShowValues();
    }
}

void TGroup::EnableShownRowsIfRead()
{
    // With a finished read in the store the reload above was the read that follows the display:
    // no transfer is left to report its end, so nothing else would let the rows take input.
    // Otherwise the end of the read in progress enables them (the main window's progress).
    if (StoreHoldsRead())
        SetEnabled(true);
}

void TGroup::ShowSettings()
{
    ShowPage(false);
}

void TGroup::ShowPage(bool keepEdited)
{
    vcl::TScrollBox* rowArea = owner_.GetRowArea();
    vcl::TScrollBox* deviceWideArea = owner_.GetDeviceWideArea();
    // The headings name the columns of a controller's live-status rows; a plain group's page has
    // no such rows, so headings there would head nothing.
    if (rowArea && controllerNumber_ != 0)
        CreateStatusHeader(rowArea);
    const bool hide = !(keepEdited && owner_.IsAnySettingEdited());
    BeginPage(rowArea, hide);
    BeginPage(deviceWideArea, hide);

    owner_.LayoutGroupRows(controllerNumber_);
    if (deviceWideArea) {
        for (const auto& setting : settings_) {
            if (setting->IsNotIndexed())
                PlaceControls(*setting, deviceWideArea, kDeviceWideRowTop);
        }
        PlaceUnitsSelectorsOfThePage(deviceWideArea);
    }

    for (const auto& header : headers_) {
        if (vcl::TLabel* label = header.Get())
            label->SetVisible(true);
    }
    EndPage(rowArea);
    EndPage(deviceWideArea);
    pageShown_ = true;
    pageRows_ = owner_.RowGroups(controllerNumber_);
}

void TGroup::PlaceUnitsSelectorsOfThePage(vcl::TWinControl* deviceWideArea)
{
    // Another group of the same page (the "Nodes" group beside the unit's own) still has its rows
    // on the page, and the values in them follow the units selector: it stays within reach.
    for (int i = 0; i < owner_.GetGroupCount(); ++i) {
        TGroup& other = owner_.GetGroup(i);
        if (&other == this || other.controllerNumber_ != controllerNumber_ || other.portIndex_ != portIndex_)
            continue;
        for (const auto& setting : other.settings_) {
            if (setting->IsUnitsSelector() && setting->IsNotIndexed())
                PlaceControls(*setting, deviceWideArea, kDeviceWideRowTop);
        }
    }
}

void TGroup::CreateStatusHeader(vcl::TWinControl* parent)
{
    for (std::size_t i = 0; i < headers_.size(); ++i) {
        if (vcl::TLabel* old = headers_[i].Get())
            vcl::Free(old);
        auto* label = vcl::Create<vcl::TLabel>(parent);
        label->SetVisible(false);
        label->SetParent(parent);
        label->Font()->SetStyle(vcl::TFontStyles { vcl::fsBold });
        label->SetLeft(kHeaders[i].left);
        label->SetTop(kHeaderTop);
        label->SetCaption(kHeaders[i].caption);
        headers_[i] = label;
    }
}

void TGroup::CreateRow(vcl::TWinControl* rowArea, vcl::TWinControl*, int rowTop)
{
    for (const auto& setting : settings_) {
        if (!setting->IsNotIndexed())
            PlaceControls(*setting, rowArea, rowTop);
    }
}

TGroup::TPlacement& TGroup::PlacementOf(const TSetting& setting)
{
    const auto index = static_cast<std::size_t>(setting.GetIndexInGroup());
    if (placements_.size() <= index)
        placements_.resize(settings_.size());
    return placements_.at(index);
}

void TGroup::PlaceControls(TSetting& setting, vcl::TWinControl* parent, int rowTop)
{
    TPlacement& placed = PlacementOf(setting);
    // A control the user is editing stays, with what it holds and the focus, and goes where its
    // row now is: left where it was, it would lie on another row's control and take its clicks.
    // It takes its row's place in the tab order too. It kept the place it had among the controls
    // that went, and the rows made anew come after it; the page is laid out in row order, each
    // new control added last, so the row's place is last at this point.
    if (setting.IsInUse()) {
        const int shift = rowTop - placed.rowTop;
        placed.rowTop = rowTop;
        for (const auto& link : placed.controls) {
            vcl::TControl* control = link.Get();
            if (!control)
                continue;
            if (shift != 0)
                control->SetTop(control->Top() + shift);
            if (auto* windowed = dynamic_cast<vcl::TWinControl*>(control); windowed && windowed->Parent() == parent)
                windowed->SetTabOrder(-1);
        }
        return;
    }
    // The kinds only add controls to the parent, after those it has.
    const int first = parent->ControlCount();
    setting.CreateControls(parent, setting.GetIndexInGroup(), rowTop);
    placed.rowTop = rowTop;
    placed.controls.clear();
    for (int i = first; i < parent->ControlCount(); ++i)
        placed.controls.emplace_back(parent->Controls(i));
}

TGroup::TRowFocus TGroup::FocusOnPage() const
{
    const win::HWND focus = win::GetFocus();
    if (!focus)
        return {};
    for (int i = 0; i < owner_.GetGroupCount(); ++i) {
        const TGroup& group = owner_.GetGroup(i);
        if (group.controllerNumber_ != controllerNumber_)
            continue;
        for (std::size_t index = 0; index < group.placements_.size(); ++index) {
            std::size_t windowed = 0;
            for (const auto& link : group.placements_[index].controls) {
                auto* control = dynamic_cast<vcl::TWinControl*>(link.Get());
                if (!control)
                    continue;
                const win::HWND handle = control->WindowHandle();
                if (handle && (handle == focus || win::IsChild(handle, focus)))
                    return { group.settings_[index].get(), windowed };
                ++windowed;
            }
        }
    }
    return {};
}

void TGroup::RestoreFocus(const TRowFocus& focus)
{
    if (!focus.setting)
        return;
    const TGroup& group = focus.setting->GetOwner();
    const auto index = static_cast<std::size_t>(focus.setting->GetIndexInGroup());
    if (index >= group.placements_.size())
        return;
    std::size_t windowed = 0;
    for (const auto& link : group.placements_[index].controls) {
        auto* control = dynamic_cast<vcl::TWinControl*>(link.Get());
        if (!control || windowed++ != focus.windowed)
            continue;
        // Freeing the focused control left the focus with its window; anywhere else it went on
        // purpose, and a control kept in use has it still.
        const vcl::TCustomForm* form = control->GetParentForm();
        const win::HWND now = win::GetFocus();
        const bool released = !now || (form && now == form->WindowHandle());
        if (released && control->CanFocus())
            control->SetFocus();
        return;
    }
}

void TGroup::ReleaseControls(TEditedRow edited)
{
    pageShown_ = false;
    for (auto& header : headers_) {
        vcl::TLabel* label = header.Get();
        header.Reset();
        if (label)
            vcl::Free(label);
    }
    for (const auto& setting : settings_) {
        // The handler is still at work with its controls (in a message box, say).
        if (setting->IsHandlerRunning())
            continue;
        if (setting->IsBeingEdited()) {
            if (edited == TEditedRow::Keep)
                continue;
            if (edited == TEditedRow::Take)
                setting->CommitPendingEntry();
        }
        setting->DestroyControls();
        PlacementOf(*setting).controls.clear();
    }
}

bool TGroup::IsAnySettingEdited() const
{
    for (const auto& setting : settings_) {
        if (setting->IsInUse())
            return true;
    }
    return false;
}

bool TGroup::IsRowInUse() const
{
    for (const auto& setting : settings_) {
        if (!setting->IsNotIndexed() && setting->IsInUse())
            return true;
    }
    return false;
}

bool TGroup::IsDeviceEnabled() const
{
    for (const auto& setting : settings_) {
        if (setting->GetName() == "Device Enabled" && setting->GetValue() == 0)
            return false;
    }
    return true;
}

void TGroup::SetEnabled(bool enabled)
{
    // The values of a unit that stopped answering stay on show for reading only.
    const bool takesInput = enabled && owner_.TakesInput();
    for (const auto& setting : settings_)
        setting->SetEnabled(takesInput);
}

void TGroup::ShowValues()
{
    // A row being typed into follows too: its edit keeps what the user typed (TRowEdit::SetText).
    for (const auto& setting : settings_) {
        if (!setting->IsHandlerRunning())
            setting->ShowValue(true);
    }
}

void TGroup::QueueReadAll()
{
    for (const auto& setting : settings_)
        setting->QueueRead();
}

bool TGroup::StoreHoldsRead() const
{
    const devicelink::TRegisterDataStore* store = RegisterStoreOf(portIndex_);
    return store && (store->IsTransferComplete() || store->IsReadComplete());
}

void TGroup::ReloadFromStore()
{
    if (StoreHoldsRead())
        RereadAll();
}

void TGroup::RereadAll()
{
    for (const auto& setting : settings_) {
        setting->QueueRead();
        setting->ProcessRead();
        setting->NoteWhetherRead();
    }
}

void TGroup::StoreAll()
{
    for (const auto& setting : settings_) {
        setting->QueueRead();
        setting->WriteValue();
    }
}

void TGroup::RequestRegisters()
{
    for (const auto& setting : settings_)
        setting->RequestRegisters();
}

void TGroup::CancelPendingIo()
{
    for (const auto& setting : settings_)
        setting->CancelPendingIo();
}

void TGroup::RestoreDefaults()
{
    for (const auto& setting : settings_)
        setting->RestoreDefault();
}

void TGroup::AddCsvLines(rtl::TStrings& list)
{
    for (const auto& setting : settings_)
        setting->AddCsvLine(list);
}

io::IXMLNode TGroup::SaveToXml(io::IXMLNode deviceNode)
{
    io::IXMLNode node = deviceNode.AddChild("group");
    node.SetAttribute("name", name_);
    node.SetAttribute("ID", groupId_);
    for (const auto& setting : settings_)
        setting->SaveValueToXml(node);
    return node;
}

void TGroup::LoadValuesFromXml(const io::IXMLNode& deviceNode)
{
    bool found = false;
    const io::IXMLNodeList children = deviceNode.GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode child = children.GetNode(i);
        if (child.GetNodeType() != io::ntElement || child.GetNodeName() != "group"
            || !child.HasAttribute("ID"))
            continue;
        if (rtl::AttributeToInt(child.GetAttribute("ID")) != groupId_)
            continue;
        found = true;
        for (const auto& setting : settings_)
            setting->LoadValueFromXml(child);
    }
    if (!found)
        throw rtl::Exception("Could not find settings group '" + name_ + "' in the XML document");
}

bool TGroup::CheckExclusion(const TSetting& setting, int value) const
{
    const int group = setting.GetExclusionGroup();
    if (group == -1)
        return true;
    for (const auto& other : settings_) {
        if (other.get() != &setting && other->GetExclusionGroup() == group && other->GetValue() == value)
            return false;
    }
    return true;
}

std::string TGroup::ExclusionPartnerNames(const TSetting& setting) const
{
    std::string names;
    const int group = setting.GetExclusionGroup();
    if (group == -1)
        return names;
    for (const auto& other : settings_) {
        if (other.get() != &setting && other->GetExclusionGroup() == group)
            names += " \u2022 " + other->GetName() + "\n";
    }
    return names;
}

TSetting* TGroup::FindSettingByName(const std::string& name) const
{
    for (const auto& setting : settings_) {
        if (setting->GetName() == name)
            return setting.get();
    }
    return nullptr;
}

void TGroup::PrefixSectionLabels(const std::string& prefix)
{
    for (const auto& setting : settings_) {
        if (auto* label = dynamic_cast<TSettingSectionLabel*>(setting.get()))
            label->Prefix(prefix);
    }
}

} // namespace settings
