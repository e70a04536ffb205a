#pragma once

// One group of settings of a device definition, shown as a selector button and a page. A group
// element named "Group" is a repeated group: the container makes 5 x 50 copies of it, one per
// controller (1 to 5) and group number (1 to 50); each copy starts with a section label
// "Group <n>" and its settings address their own registers through the copy's group index.
//
// Threads: everything runs on the user-interface thread, except RequestRegisters (the worker's
// collect step) and CancelPendingIo (also on port 0's worker when a block read starts), which
// touch only the settings' atomic flags and the thread-safe register store. The settings list
// changes only while the group is built, before the container publishes it to the worker.

#include "platform/classes/WeakLink.h"
#include "platform/io/XmlNode.h"
#include "platform/io/XmlNodeList.h"
#include "platform/rtl/Object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rtl {
class TStrings;
}

namespace vcl {
class TLabel;
class TWinControl;
class TControl;
} // namespace vcl

namespace skin {
class TsuiImageButton;
}

namespace settings {

class TSetting;

// A name shown for the unit of one port: "<device name> <name>". A port whose device name is empty
// (a USB converter answers none) leaves the name as it is rather than giving it a leading blank.
std::string PrefixedName(const std::string& prefix, const std::string& name);

// The name padded with blanks until it is at least 140 pixels wide in the selector's font.
std::string FitCaption(const std::string& name);
class TSettings;

class TGroup : public rtl::TObject {
public:
    static constexpr int kControllers = 5;
    static constexpr int kGroupsPerController = 50;
    static constexpr int kHeaderCount = 8;
    static constexpr int kFirstRowTop = 70;
    static constexpr int kRowStep = 40;

    // The program-wide group ID that LoadFromXml hands out next (never reset).
    static int NextGroupId() noexcept;
    // The group whose page is shown (null when none).
    static TGroup* CurrentGroup() noexcept;
    // Forgets the shown page (a new set of device definitions is created).
    static void ClearCurrentGroup() noexcept;

    explicit TGroup(TSettings& owner);
    ~TGroup() override;

    TGroup(const TGroup&) = delete;
    TGroup& operator=(const TGroup&) = delete;

    // Reads the required "name"; true when it names a repeated group ("Group").
    bool IsRepeatedGroup(const io::IXMLNode& node);
    // Reads "name" and "description", takes the next group ID and builds the settings (a copy of a
    // repeated group first gets its section label). A failing setting leaves the ones before it.
    void LoadFromXml(const io::IXMLNode& node);
    // The factory: the kind named by "value_type" ("Unknown setting type <value>" otherwise),
    // bound to the group's port, loaded from the element and appended.
    TSetting& CreateSetting(const io::IXMLNode& node, int groupIndex);
    TSetting& AddSetting(std::unique_ptr<TSetting> setting);
    // Raises std::out_of_range outside the list.
    TSetting& GetSetting(int index) const;
    int GetSettingCount() const noexcept { return static_cast<int>(settings_.size()); }

    // The selector list shows a vertical scroll bar once the buttons overflow it: the buttons fit
    // beside the bar, so that none lies partly under it (and the list does not scroll sideways to
    // bring a focused button into view).
    static constexpr int kSelectorLeft = 4;
    static constexpr int kSelectorWidth = 200;
    static constexpr int kSelectorHeight = 32;

    // The selector button of the page (copies with copy number 1), at the position-th place of
    // its port's column. An earlier button of the group in the same parent is kept (it takes the
    // caption and place anew); one in another parent is freed first. A new button takes its
    // pictures from `model` (another selector) when given, else from the files; raises the
    // picture's exception when "images\group_normal.bmp" or "images\group_down.bmp" does not load.
    void CreateButton(vcl::TWinControl* parent, int position, const skin::TsuiImageButton* model = nullptr);
    void DestroyButton();
    skin::TsuiImageButton* GetButton() const noexcept;
    // Shows this group's page and makes it the current group.
    void ButtonClick();
    // Shows the current page again with fresh values, in place: the controls stay, and so do the
    // scroll position, the focus and what the user is typing. Only a page whose rows changed (a
    // copy enabled or disabled) is laid out again, back at the same scroll position, with the
    // rows in use moved to their places (on the page and in the tab order) and the focus back in
    // the same row's control.
    void Redisplay();
    void ShowSettings();
    void CreateStatusHeader(vcl::TWinControl* parent);
    void CreateRow(vcl::TWinControl* rowArea, vcl::TWinControl* deviceWideArea, int rowTop);
    // What a release does with the controls of a row the user is in (TSetting::IsBeingEdited).
    enum class TEditedRow {
        Take, // takes what the user entered, as leaving the row would, and frees them
        Keep, // leaves them as they are, with the focus and what the user entered
        Drop, // frees them without taking the entry: the row keeps the value it had
    };
    // Frees the header and every setting's controls but those of a row the user is in, which
    // `edited` decides. A row whose handler runs always keeps its controls. What stays moves with
    // its row when the page is laid out again.
    void ReleaseControls(TEditedRow edited);

    bool IsDeviceEnabled() const;
    // True while one of its settings is in use (TSetting::IsInUse).
    bool IsAnySettingEdited() const;
    // True while one of the settings of its live-status row (not of the strip) is in use: the row
    // stays on its page, even once its unit is no longer enabled, until it is free.
    bool IsRowInUse() const;
    void SetEnabled(bool enabled);
    void ShowValues();
    void QueueReadAll();
    void ReloadFromStore();
    void RereadAll();
    void StoreAll();
    void RequestRegisters();
    void CancelPendingIo();
    void RestoreDefaults();
    void AddCsvLines(rtl::TStrings& list);
    io::IXMLNode SaveToXml(io::IXMLNode deviceNode);
    void LoadValuesFromXml(const io::IXMLNode& deviceNode);

    bool CheckExclusion(const TSetting& setting, int value) const;
    std::string ExclusionPartnerNames(const TSetting& setting) const;
    TSetting* FindSettingByName(const std::string& name) const;
    // Puts "<prefix> " before the caption of every section label (replacing an earlier prefix).
    void PrefixSectionLabels(const std::string& prefix);

    TSettings& GetOwner() const noexcept { return owner_; }
    const std::string& GetName() const noexcept { return name_; }
    // The name without the port's prefix.
    const std::string& GetBaseName() const noexcept { return baseName_; }
    // Sets the name that prefixes are put before.
    void SetName(std::string name);
    // name := PrefixedName(prefix, the name set last) (so a second prefix replaces the first).
    void PrefixName(const std::string& prefix);
    const std::string& GetDescription() const noexcept { return description_; }
    void SetDescription(std::string description) { description_ = std::move(description); }
    int GetControllerNumber() const noexcept { return controllerNumber_; }
    void SetControllerNumber(int number) noexcept { controllerNumber_ = number; }
    int GetGroupNumber() const noexcept { return groupNumber_; }
    void SetGroupNumber(int number) noexcept { groupNumber_ = number; }
    int GetGroupId() const noexcept { return groupId_; }
    int GetPortIndex() const noexcept { return portIndex_; }
    void SetPortIndex(int portIndex) noexcept { portIndex_ = portIndex; }
    int GetCopyNumber() const noexcept { return copyNumber_; }
    void SetCopyNumber(int number) noexcept { copyNumber_ = number; }
    vcl::TLabel* GetHeaderLabel(int index) const;

private:
    // The controls that PlaceControls made for one setting, in the order the kind made them, and
    // the row top they were made for.
    struct TPlacement {
        int rowTop = 0;
        std::vector<vcl::TWeakLink<vcl::TControl>> controls;
    };
    // A control of the page that had the focus: its setting, and which of the setting's windowed
    // controls it was (a row may have several: a date's two lists, an address's four edits).
    struct TRowFocus {
        const TSetting* setting = nullptr;
        std::size_t windowed = 0;
    };

    void ShowPage(bool keepEdited);
    TPlacement& PlacementOf(const TSetting& setting);
    // The placed control of this group's page (every group of its controller) that has the focus.
    TRowFocus FocusOnPage() const;
    // Gives the focus back to the same control of the same setting when the page laid out again
    // has made it anew; a control that kept the focus, or a row that is gone, is left alone.
    static void RestoreFocus(const TRowFocus& focus);
    // The page this group showed is on the screen still, with the same rows as the values now
    // give.
    bool IsPageAsShown() const;
    // The values of every row and strip setting of the shown page put into their controls.
    void RefreshPage();
    // The port's store holds a finished read: reloading takes the page's values at once.
    bool StoreHoldsRead() const;
    // The page's rows made read-only take input once the read that follows its display is over.
    void EnableShownRowsIfRead();
    void PlaceControls(TSetting& setting, vcl::TWinControl* parent, int rowTop);
    void PlaceUnitsSelectorsOfThePage(vcl::TWinControl* deviceWideArea);

    std::string name_;
    std::string baseName_;
    std::string description_;
    int controllerNumber_ = 0;
    int groupNumber_ = 1;
    TSettings& owner_;
    int groupId_ = 0;
    int portIndex_ = 0;
    int copyNumber_ = 0;
    std::vector<std::unique_ptr<TSetting>> settings_;
    std::array<vcl::TWeakLink<vcl::TLabel>, kHeaderCount> headers_ {};
    vcl::TWeakLink<skin::TsuiImageButton> selector_;
    // The page this group laid out last, while its controls are there: the groups whose rows it
    // has, in order.
    bool pageShown_ = false;
    std::vector<TGroup*> pageRows_;
    // By index in group; filled while the group's controls are on a page.
    std::vector<TPlacement> placements_;
};

} // namespace settings
