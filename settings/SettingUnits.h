#pragma once

// A velocity or pressure word ("units") shown and typed in the device's display unit, which the
// units selector chooses. Value, limits and default are raw words (UnitsConversion.h).

#include "settings/Setting.h"
#include "settings/SettingEdit.h"
#include "settings/UnitsConversion.h"
#include "skin/SUIEdit.h"

namespace settings {

class TSettingUnits : public TSetting {
public:
    static constexpr int kEditWidth = 140;
    static constexpr int kCaptionWidth = 100;
    TSettingUnits(TGroup& owner, int groupIndex);
    ~TSettingUnits() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    bool IsBeingEdited() const override;
    void CommitPendingEntry() override;
    skin::TsuiEdit* GetEdit() const noexcept { return edit_.Get(); }

    void LoadFromXml(const io::IXMLNode& node) override;
    void AddCsvLine(rtl::TStrings& list) override;
    bool TakesValue(int value) const override;
    // Bounds between settings compare in whole metres per second or whole pascal.
    double ToDisplayValue(int value) const override;

    // The value in the display unit ("%0.2f" for m/sec and ins Wg, a whole number for ft/min and
    // Pa), with " <unit>" when full; without a display unit the word itself.
    std::string FormatUnitsValue(bool full) const;
    // The typed text is a number whose word lies within the limits quantised to the display unit.
    // A negative velocity has no word and is refused.
    bool CheckInput(const std::string& text);
    // As the int kind: false refuses (the focus goes back); an accepted entry is stored.
    bool AcceptText(const std::string& text);

    TDisplayUnit GetDisplayUnit() const;

private:
    // The text as a number in the unit: floating for m/sec and ins Wg, integer otherwise.
    double ParseEntry(const std::string& text, TDisplayUnit unit) const;
    TRowEdit edit_;
};

} // namespace settings
