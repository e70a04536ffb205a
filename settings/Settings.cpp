/*
 * Owns a device's setting groups and serves both their screens and the polling worker. Groups are
 * built from the definition XML, either one group or, for a repeated group, one copy per
 * controller and group number, and are appended under groupsMutex_. The worker walks them one
 * setting per call through NextSetting and PollNext, while the user-interface side builds rows,
 * selector buttons and pages from the same list. ClearGroups empties the list under the lock
 * before the groups themselves are destroyed.
 */
#include "settings/Settings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/ScrollBox.h"
#include "settings/Group.h"
#include "settings/Setting.h"
#include "settings/SettingDropDown.h"
#include "settings/SettingsFile.h"
#include "settings/Xmlutil.h"

#include <array>
#include <stdexcept>

namespace settings {

namespace {

// Repeated copies are named with this prefix plus the controller number: controller 3 gives "Q70
// 3".
constexpr const char* kControllerPrefix = "Q70 ";

} // namespace

TSettings::TSettings(TDevice& owner)
    : owner_(owner)
{
}

TSettings::~TSettings()
{
    ClearGroups();
}

void TSettings::LoadDefinitionFromXml(const io::IXMLNode& settingsNode)
{
    definitionNode_ = settingsNode;
    const io::IXMLNodeList children = settingsNode.GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode child = children.GetNode(i);
        // Only element children named group are read; text, comments and other elements are
        // skipped.
        if (child.GetNodeType() == io::ntElement && child.GetNodeName() == "group")
            AddGroupFromXml(child);
    }
}

TGroup& TSettings::AppendGroup(std::unique_ptr<TGroup> group)
{
    // Appending under the lock keeps the worker's walk from seeing groups_ change midway.
    const std::lock_guard lock(groupsMutex_);
    return *groups_.emplace_back(std::move(group));
}

TGroup& TSettings::AddGroupFromXml(const io::IXMLNode& groupNode)
{
    // A throwaway group with the same port index decides whether the node is repeated; it is never
    // appended.
    TGroup probe(*this);
    probe.SetPortIndex(portIndex_);
    const bool repeated = probe.IsRepeatedGroup(groupNode);

    // A group is published to the worker only once it is whole (or as far as it got).
    auto build = [this, &groupNode](int controller, int number) -> TGroup& {
        auto group = std::make_unique<TGroup>(*this);
        group->SetPortIndex(portIndex_);
        group->SetControllerNumber(controller);
        group->SetGroupNumber(number);
        try {
            // On a throw the partly loaded group is still appended, so the list owns it, before
            // the exception goes on.
            group->LoadFromXml(groupNode);
        } catch (...) {
            AppendGroup(std::move(group));
            throw;
        }
        return AppendGroup(std::move(group));
    };

    if (!repeated) {
        // A plain group keeps the initial numbers (controller 0, group 1).
        return build(0, 1);
    }
    TGroup* first = nullptr;
    // A repeated group yields kControllers times kGroupsPerController copies, each named after its
    // controller and numbered within it; the first copy is returned.
    for (int c = 1; c <= TGroup::kControllers; ++c) {
        for (int g = 1; g <= TGroup::kGroupsPerController; ++g) {
            TGroup& copy = build(c, g);
            copy.SetName(kControllerPrefix + std::to_string(c));
            copy.SetCopyNumber(g);
            copy.SetDescription(copy.GetName());
            if (!first)
                first = &copy;
        }
    }
    return *first;
}

void TSettings::ClearGroups()
{
    // The worker's current setting is cleared first, so ReportCurrentStatus stops pointing into
    // groups about to go.
    currentSetting_.store(nullptr);
    std::vector<std::unique_ptr<TGroup>> doomed;
    {
        const std::lock_guard lock(groupsMutex_);
        // The groups are swapped out under the lock and destroyed when doomed leaves scope, after
        // the lock has been released.
        doomed.swap(groups_);
        groupCursor_ = 0;
        settingCursor_ = 0;
    }
}

TGroup& TSettings::GetGroup(int index) const
{
    // A negative index would wrap in the size_t cast, so it is refused here; at() refuses indexes
    // that are too large.
    if (index < 0)
        throw std::out_of_range("TSettings::GetGroup: negative position");
    return *groups_.at(static_cast<std::size_t>(index));
}

TGroup* TSettings::FindGroup(const std::string& name) const
{
    for (const auto& group : groups_) {
        // The first group whose base name matches is returned; nullptr when none does.
        if (group->GetBaseName() == name)
            return group.get();
    }
    return nullptr;
}

void TSettings::RequestAllRegisters()
{
    const std::lock_guard lock(groupsMutex_);
    for (const auto& group : groups_)
        group->RequestRegisters();
}

void TSettings::CancelAllPending()
{
    const std::lock_guard lock(groupsMutex_);
    for (const auto& group : groups_)
        group->CancelPendingIo();
}

// Steps through every setting of every group, one per call. Finishing a group returns nullptr and
// moves on; passing the last group returns nullptr and starts over. Groups of 2 and 1 settings
// give s0, s1, null, s2, null, null, then s0 again.
TSetting* TSettings::NextSetting()
{
    const std::lock_guard lock(groupsMutex_);
    if (groupCursor_ < groups_.size()) {
        TGroup& group = *groups_[groupCursor_];
        if (settingCursor_ < group.GetSettingCount())
            return &group.GetSetting(settingCursor_++);
        ++groupCursor_;
        settingCursor_ = 0;
        return nullptr;
    }
    // settingCursor_ is already 0 here, since leaving the last group reset it.
    groupCursor_ = 0;
    return nullptr;
}

bool TSettings::PollNext(int slaveAddress, devicelink::MbusMasterFunctions* master)
{
    if (TSetting* setting = NextSetting()) {
        // Kept so ReportCurrentStatus can report on the setting last handed to the worker.
        currentSetting_.store(setting);
        setting->ProcessWrite(slaveAddress, master);
    }
    // The result tells whether transfers are still pending, whether or not a setting was processed
    // on this call.
    return pendingTransfers_.load() > 0;
}

void TSettings::ReportCurrentStatus()
{
    if (TSetting* setting = currentSetting_.load())
        setting->ReportStatus();
}

void TSettings::ReloadFromStore()
{
    // All values are reloaded before any selector applies its units, so every row already holds
    // its word when its unit changes.
    for (const auto& group : groups_)
        group->ReloadFromStore();
    // The units selector's word came with the other values: the rows name the unit it names.
    for (const auto& group : groups_) {
        for (int i = 0; i < group->GetSettingCount(); ++i) {
            TSetting& setting = group->GetSetting(i);
            // Settings that report being a units selector but are not drop-downs are passed over.
            auto* selector = setting.IsUnitsSelector() ? dynamic_cast<TSettingDropDown*>(&setting) : nullptr;
            if (selector)
                selector->ApplyUnits();
        }
    }
}

void TSettings::LayoutGroupRows(int controllerNumber)
{
    vcl::TScrollBox* rowArea = GetRowArea();
    if (!rowArea)
        return;
    // Rows start at kFirstRowTop and sit kRowStep apart, one per group, in groups_ order.
    int rowTop = TGroup::kFirstRowTop;
    for (TGroup* group : RowGroups(controllerNumber)) {
        group->CreateRow(rowArea, GetDeviceWideArea(), rowTop);
        rowTop += TGroup::kRowStep;
    }
}

std::vector<TGroup*> TSettings::RowGroups(int controllerNumber) const
{
    std::vector<TGroup*> rows;
    for (const auto& group : groups_) {
        // A controller's rows are its groups that are enabled on the device or whose row is in
        // use.
        if (group->GetControllerNumber() == controllerNumber
            && (group->IsDeviceEnabled() || group->IsRowInUse()))
            rows.push_back(group.get());
    }
    return rows;
}

namespace {

// Cleared once the first selector of the program's run has been clicked.
bool firstSelection = true;

} // namespace

void TSettings::CreateGroupSelectors(vcl::TWinControl* parent)
{
    int position = 0;
    // The pictures are read for the first selector and copied for the others.
    const skin::TsuiImageButton* model = nullptr;
    for (const auto& group : groups_) {
        // Only groups whose copy number is 1 get a selector button; other copies are skipped.
        if (group->GetCopyNumber() != 1)
            continue;
        group->CreateButton(parent, position, model);
        model = group->GetButton();
        // Only the first selector made in the run is clicked, once, until ResetFirstSelection;
        // later rebuilds, such as after a prefix, leave the shown group alone.
        if (position == 0 && firstSelection) {
            firstSelection = false;
            group->ButtonClick();
        }
        ++position;
    }
}

void TSettings::ResetFirstSelection() noexcept
{
    firstSelection = true;
}

void TSettings::DestroyGroupSelectors()
{
    for (const auto& group : groups_)
        group->DestroyButton();
}

namespace {

// Holds back the areas' alignment while a page's controls go: they align what is left and work out
// their scroll range once, when this goes, not after each of a page's few hundred controls.
class TAlignedOnce {
public:
    explicit TAlignedOnce(std::array<vcl::TScrollBox*, 2> areas)
        : areas_(areas)
    {
        for (vcl::TScrollBox* area : areas_)
            if (area)
                area->DisableAlign();
    }
    ~TAlignedOnce()
    {
        for (vcl::TScrollBox* area : areas_)
            if (area)
                area->EnableAlign();
    }
    TAlignedOnce(const TAlignedOnce&) = delete;
    TAlignedOnce& operator=(const TAlignedOnce&) = delete;

private:
    std::array<vcl::TScrollBox*, 2> areas_;
};

} // namespace

void TSettings::ReleaseDisplayedPage(TGroup* group, bool keepEdited)
{
    if (!group)
        return;
    // The page number combines controller and port: controller 2 on port 1 is 2 + kControllers.
    // Every group with the same number is released.
    const int page = group->GetControllerNumber() + TGroup::kControllers * group->GetPortIndex();
    // aligned lives to the end of the function, so alignment returns only after the last group's
    // controls are released.
    const TAlignedOnce aligned({ GetRowArea(), GetDeviceWideArea() });
    for (const auto& g : groups_) {
        if (g->GetControllerNumber() + TGroup::kControllers * g->GetPortIndex() == page)
            g->ReleaseControls(keepEdited ? TGroup::TEditedRow::Keep : TGroup::TEditedRow::Take);
    }
}

void TSettings::ReleasePages()
{
    // The shown group is cleared only when it belongs to this device.
    if (const TGroup* shown = TGroup::CurrentGroup(); shown && &shown->GetOwner() == this)
        TGroup::ClearCurrentGroup();
    const TAlignedOnce aligned({ GetRowArea(), GetDeviceWideArea() });
    for (const auto& group : groups_) {
        // What the user typed and did not leave is not taken: the unit is gone, and a refusal of
        // it would come up after the user has confirmed the disconnect.
        group->ReleaseControls(TGroup::TEditedRow::Drop);
        for (int i = 0; i < group->GetSettingCount(); ++i)
            if (TSetting& setting = group->GetSetting(i); setting.IsHandlerRunning())
                setting.SetEnabled(false);
    }
    // Releasing the pages reopens input, clearing what CloseInput set.
    inputClosed_ = false;
}

void TSettings::CloseInput()
{
    SetGroupsEnabled(false);
    inputClosed_ = true;
}

bool TSettings::IsAnySettingEdited() const
{
    for (const auto& group : groups_) {
        if (group->IsAnySettingEdited())
            return true;
    }
    return false;
}

void TSettings::SelectFirstGroup()
{
    if (!groups_.empty())
        groups_.front()->ButtonClick();
}

void TSettings::SetGroupsEnabled(bool enabled)
{
    for (const auto& group : groups_)
        group->SetEnabled(enabled);
}

void TSettings::SetCurrentUnits(const std::string& unitText)
{
    // Every group redraws its values, so units rows show the new unit.
    currentUnits_ = unitText;
    for (const auto& group : groups_)
        group->ShowValues();
}

void TSettings::RestoreDefaults()
{
    for (const auto& group : groups_)
        group->RestoreDefaults();
}

void TSettings::PrefixGroupNames(const std::string& prefix)
{
    for (const auto& group : groups_) {
        group->PrefixName(prefix);
        group->PrefixSectionLabels(prefix);
    }
    // Selectors are made again so their captions take the new prefix.
    if (vcl::TWinControl* area = GetSelectorArea())
        CreateGroupSelectors(area);
}

bool TSettings::CheckExclusion(const TSetting& setting, int candidate, bool showMessage)
{
    // A candidate equal to the setting's allowed exclude value is accepted without checking any
    // group.
    if (candidate == setting.GetExcludeAllowed())
        return true;
    bool result = true;
    for (const auto& group : groups_) {
        // Stops at the first group that refuses; the message then lists partners from every group.
        if (!group->CheckExclusion(setting, candidate)) {
            result = false;
            break;
        }
    }
    if (!result && showMessage) {
        std::string partners;
        for (const auto& group : groups_)
            partners += group->ExclusionPartnerNames(setting);
        vcl::MessageDlg("This setting is mutually exclusive and can not share the same value\nas the following "
                        "settings:\n\n"
                + partners + "\nPlease choose another value that is not being used.",
            vcl::mtError, vcl::TMsgDlgButtons { vcl::mbOK }, 0);
    }
    return result;
}

TSetting& TSettings::FindSettingByName(const std::string& name) const
{
    for (const auto& group : groups_) {
        if (TSetting* setting = group->FindSettingByName(name))
            return *setting;
    }
    throw rtl::Exception("Could not find setting with name '" + name
        + "'.\nThe most likely cause is a problem in the devices.xml file");
}

void TSettings::SaveToFile(const std::string& path)
{
    SaveSettingsFile(*this, path);
}

std::vector<std::string> TSettings::LoadFromFile(const std::string& path)
{
    std::vector<std::string> report = LoadSettingsFile(*this, path);
    // Lines that could not be loaded are shown in one warning and also returned; an empty report
    // shows nothing.
    if (!report.empty()) {
        std::string text = "Some values of the settings file were not loaded:\n";
        for (const std::string& line : report)
            text += "\n" + line;
        vcl::MessageDlg(text, vcl::mtWarning, vcl::TMsgDlgButtons { vcl::mbOK }, 0);
    }
    return report;
}

void TSettings::ExportCsv(const std::string& path)
{
    ExportSettingsCsv(*this, path);
}

void TSettings::SetRowArea(vcl::TScrollBox* area)
{
    rowArea_ = area;
}

void TSettings::SetDeviceWideArea(vcl::TScrollBox* area)
{
    deviceWideArea_ = area;
}

void TSettings::SetSelectorArea(vcl::TWinControl* area)
{
    selectorArea_ = area;
}

} // namespace settings
