#pragma once

// A value chosen from a list of named values ("drop_down"); it may show the chosen item's picture
// instead of the list, and it may be the device's units selector, which sets the container's
// display unit instead of storing its value.
//
// The units selector
// ------------------
// Until a unit is chosen in the program, the selector shows the unit's own word and every read of
// it decides the display unit. A unit picked by the user, loaded from a settings file or restored
// as the default is the program's from then on: later reads leave it (the register image, which
// never holds it, still gets the unit's word), so the selector, the rows it governs and the files
// all name the same unit, across re-reads and new connections.

#include "settings/Setting.h"

#include <atomic>
#include <string>
#include <vector>

namespace vcl {
class TImage;
}
namespace skin {
class TsuiComboBox;
}

namespace settings {

// One item of a choice list.
struct _DDType {
    std::string text;
    int32_t value = 0;
    std::string imagePath; // relative to the program's folder; empty for none
};

class TSettingDropDown : public TSetting {
public:
    static constexpr int kComboWidth = 140;
    static constexpr int kCaptionWidth = 100;

    TSettingDropDown(TGroup& owner, int groupIndex);
    ~TSettingDropDown() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;

    void LoadFromXml(const io::IXMLNode& node) override;
    void RestoreDefault() override;
    void LoadValueFromNode(const io::IXMLNode& node) override;
    void AddCsvLine(rtl::TStrings& list) override;
    void ReportStatus() override;
    // A units selector whose unit was chosen in the program keeps it; otherwise the base's decode.
    void ProcessRead() override;
    // A value of the list (any value the registers take back when the list is empty).
    bool TakesValue(int value) const override;

    // Reads one "ddvalue" element into an item; its "default" of "true" sets the default value.
    void AddItemFromXml(const io::IXMLNode& node);
    // The first item with the value; 0 when none has it.
    int IndexOfValue(int value) const;
    // The first item's text or picture with the value; empty when none has it.
    std::string TextOfValue(int value) const;
    std::string ImagePathOfValue(int value) const;
    // The text of the item that IndexOfValue picks; empty for an empty list.
    std::string ShownText() const;

    // What a choice of the item at index does: refused by the exclusion group (false, the shown
    // selection goes back) or taken (the units selector sets the display unit, any other setting
    // stores the value).
    bool Choose(int index);

    // The units selector hands the text of its value's item to the container when it differs
    // from the display unit (user-interface thread); nothing while the value was not read and
    // no unit was chosen.
    void ApplyUnits();

    const std::vector<_DDType>& GetItems() const noexcept { return items_; }
    vcl::TImage* GetPicture() const noexcept;
    skin::TsuiComboBox* GetCombo() const noexcept;
    bool UsesImages() const noexcept { return useImages_; }

protected:
    // The row's picture, made for the value's item.
    void SetPicture(vcl::TImage* picture);
    // The picture follows the value: its item's picture, none while the value is not read.
    void ShowPicture();
    // The list stays hidden (the drop-down label shows the text instead).
    void HideCombo();
    // The row shows no choice: the value was not read, and for a units selector no unit was
    // chosen either.
    bool ShowsNotRead() const noexcept { return IsUnread() && !unitChosen_.load(); }

private:
    // The item picture the row's image holds.
    std::string picturePath_;
    // A units selector's value is the program's own from now on.
    void HoldUnit() noexcept;

    std::vector<_DDType> items_;
    vcl::TWeakLink<vcl::TImage> picture_;
    vcl::TWeakLink<skin::TsuiComboBox> combo_;
    bool useImages_ = false;
    // Set on the user-interface thread, read by the worker's decode.
    std::atomic<bool> unitChosen_ { false };
};

} // namespace settings
