#pragma once

// The settings container of one device definition: the groups of the device's <settings>
// element (a repeated group expanded into 5 x 50 copies), bound to the device's port.
//
// Threads
// -------
// Port worker (under the device list's lock): PollNext, RequestAllRegisters, CancelAllPending.
// User-interface thread: everything else, among it ReportCurrentStatus (synchronised refresh) and
// AddGroupFromXml (a button may add a group while the worker polls).
// The group list is appended to only on the user-interface thread, under groupsMutex_, which the
// worker's operations hold while they walk it; the user-interface thread reads it without the
// lock (no other thread changes it). The poll cursors are this container's own and only the
// worker's. The current setting is an atomic pointer: the worker sets it, the refresh reads it.

#include "devicelink/DeviceSettings.h"
#include "devicelink/ProgressBarUpdateStruct.h"
#include "platform/io/XmlNode.h"
#include "platform/rtl/Object.h"
#include "platform/classes/WeakLink.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devicelink {
class MbusMasterFunctions;
}

namespace vcl {
class TScrollBox;
class TWinControl;
} // namespace vcl

namespace settings {

class TDevice;
class TGroup;
class TSetting;

class TSettings : public rtl::TObject, public devicelink::IDeviceSettings {
public:
    explicit TSettings(TDevice& owner);
    ~TSettings() override;

    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // Keeps the device's <settings> element and builds a group (or 250 copies) for each <group>
    // child. The exceptions of a failing group leave it; the groups before it stay.
    void LoadDefinitionFromXml(const io::IXMLNode& settingsNode);
    // Builds the group (or its 250 copies) and appends it; returns the first group added. A group
    // that fails part-way is appended as far as it was built, and the exception leaves.
    TGroup& AddGroupFromXml(const io::IXMLNode& groupNode);
    void ClearGroups();

    // Worker: every setting registers its coil or registers with the port's store.
    void RequestAllRegisters() override;
    void CancelAllPending();
    // Worker: processes the next setting in turn (one per call; a null step after each group and
    // one at the end of the list). Answers whether a setting still has a transfer pending, so that
    // the worker can sleep until one is queued (queuing wakes it).
    bool PollNext(int slaveAddress, devicelink::MbusMasterFunctions* master) override;
    TSetting* NextSetting();
    // Reports the status of the setting processed last and redisplays its value.
    void ReportCurrentStatus() override;
    TSetting* GetCurrentSetting() const noexcept { return currentSetting_.load(); }
    // The pending store and read flags set among the settings (kept by the settings themselves).
    int PendingTransfers() const noexcept { return pendingTransfers_.load(); }
    void CountPending(int change) noexcept { pendingTransfers_.fetch_add(change); }

    void ReloadFromStore();
    void LayoutGroupRows(int controllerNumber);
    // The groups that have a row on the controller's page (its copies whose device is enabled,
    // and those whose row is in use until it is free), in list order.
    std::vector<TGroup*> RowGroups(int controllerNumber) const;
    // A selector button for the first copy of each page (copy number 1), in list order; the
    // first selector of the program's run is clicked at once.
    void CreateGroupSelectors(vcl::TWinControl* parent);
    void DestroyGroupSelectors();
    // The program's start state: the next selectors made are the run's first (tests).
    static void ResetFirstSelection() noexcept;
    // Frees the controls of the shown page (every group of the given group's controller); with
    // keepEdited a control the user is editing stays.
    void ReleaseDisplayedPage(TGroup* group, bool keepEdited = false);
    // The unit is taken off: the controls of all its pages go (an entry the user has not left
    // goes with them, untaken: the row and the register image keep the unit's value), and the
    // shown page is forgotten when it is one of them. A row whose handler runs keeps its controls
    // until it returns, disabled. The pages of the next connection take input again.
    void ReleasePages();
    // The unit stopped answering: its pages go on showing the values read last, but neither they
    // nor the pages its selectors open take input until ReleasePages.
    void CloseInput();
    bool TakesInput() const noexcept { return !inputClosed_; }
    void SelectFirstGroup() override;
    bool IsAnySettingEdited() const;
    void SetGroupsEnabled(bool enabled);
    // The display unit chosen by the units selector; every group shows its values again.
    void SetCurrentUnits(const std::string& unitText);
    const std::string& GetCurrentUnits() const noexcept { return currentUnits_; }
    void RestoreDefaults();
    // Puts "<prefix> " before every group's name and section label (replacing an earlier prefix).
    void PrefixGroupNames(const std::string& prefix) override;

    // False when another member of the setting's exclusion group already holds the candidate
    // (the shared value excludeallowed always passes); with showMessage the refusal is shown.
    bool CheckExclusion(const TSetting& setting, int candidate, bool showMessage);
    // The first setting with that name, in group order; raises rtl::Exception when there is none.
    TSetting& FindSettingByName(const std::string& name) const;

    // The settings file and the CSV export (SettingsFile.h). LoadFromFile shows what it could
    // not match in a warning message box and answers the same lines.
    void SaveToFile(const std::string& path);
    std::vector<std::string> LoadFromFile(const std::string& path);
    void ExportCsv(const std::string& path);

    TDevice& GetOwner() const noexcept { return owner_; }
    int GetPortIndex() const noexcept { return portIndex_; }
    void SetPortIndex(int portIndex) noexcept { portIndex_ = portIndex; }
    // The <settings> element of the definition (null before the load).
    const io::IXMLNode& GetDefinitionNode() const noexcept { return definitionNode_; }
    int GetGroupCount() const noexcept { return static_cast<int>(groups_.size()); }
    TGroup& GetGroup(int index) const;
    // The first group whose name, before any prefix, is name; null when none is.
    TGroup* FindGroup(const std::string& name) const;

    const devicelink::TSettingProgressEvent& GetStatusEvent() const noexcept { return statusEvent_; }
    void SetStatusEvent(devicelink::TSettingProgressEvent event) { statusEvent_ = std::move(event); }
    // The main window's areas: the live-status rows (sbMainArea), the shown group's settings that
    // have no offset (sbGlobalArea) and the group selectors (sbSettingsGroups).
    vcl::TScrollBox* GetRowArea() const noexcept { return rowArea_.Get(); }
    void SetRowArea(vcl::TScrollBox* area);
    vcl::TScrollBox* GetDeviceWideArea() const noexcept { return deviceWideArea_.Get(); }
    void SetDeviceWideArea(vcl::TScrollBox* area);
    vcl::TWinControl* GetSelectorArea() const noexcept { return selectorArea_.Get(); }
    void SetSelectorArea(vcl::TWinControl* area);

private:
    TGroup& AppendGroup(std::unique_ptr<TGroup> group);

    devicelink::TSettingProgressEvent statusEvent_;
    vcl::TWeakLink<vcl::TScrollBox> rowArea_;
    vcl::TWeakLink<vcl::TScrollBox> deviceWideArea_;
    vcl::TWeakLink<vcl::TWinControl> selectorArea_;
    io::IXMLNode definitionNode_;
    int portIndex_ = 0;
    mutable std::mutex groupsMutex_;
    std::vector<std::unique_ptr<TGroup>> groups_;
    std::string currentUnits_;
    // Set by CloseInput: nothing enables a setting (user-interface thread).
    bool inputClosed_ = false;
    TDevice& owner_;
    std::atomic<TSetting*> currentSetting_ { nullptr };
    std::atomic<int> pendingTransfers_ { 0 };
    // The poll's place: the worker's only.
    std::size_t groupCursor_ = 0;
    int settingCursor_ = 0;
};

} // namespace settings
