#pragma once

// The date combo: an edit item whose value is a date shown as text (optionally after the short day
// name), optionally limited to a range. It drops a date navigator; its click (without an OnClick
// handler) opens the modal dialog "Select the date" with an edit field, a navigator, OK, Cancel,
// Today and Clear. The date is always read back from the text; a text that is no date becomes the
// empty text (no date), a date outside the range the nearest limit. In the item's field "+" and
// "-" step the date by a day.
//
// DateOnStart decides the text a streamed item starts with: today, no date, or the stored text
// (stored only then). Any text set from outside the item's own re-setting makes it bdsCustom.
//
// User-interface thread only. The item owns its drop-down navigator; the dialog's controls live
// only while the dialog is open, and a handler may free the item while it is.

#include "barsextra/dxBarDateRoutines.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"
#include "platform/classes/Create.h"

#include <string>

namespace vcl {
class TEdit;
class TForm;
} // namespace vcl

namespace barsextra {

class TdxBarDateNavigator;

enum TdxBarDateOnStart { bdsToday, bdsNullDate, bdsCustom };

class TdxBarDateCombo : public bars::TCustomdxBarCombo {
    VCL_DECLARE_CLASS(TdxBarDateCombo, bars::TCustomdxBarCombo)
    explicit TdxBarDateCombo(vcl::TComponent* owner);
    ~TdxBarDateCombo() override;
    static void Publish(vcl::TPublisher<TdxBarDateCombo>& p);

    TdxBarDateOnStart DateOnStart() const { return dateOnStart_; }
    void SetDateOnStart(TdxBarDateOnStart v);
    TDateTime MinDate() const { return minDate_; }
    void SetMinDate(TDateTime v);
    TDateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime v);
    bool ShowDayText() const { return showDayText_; }
    void SetShowDayText(bool v);
    bool ShowTodayButton() const { return showTodayButton_; }
    void SetShowTodayButton(bool v) { showTodayButton_ = v; }
    bool ShowClearButton() const { return showClearButton_; }
    void SetShowClearButton(bool v) { showClearButton_ = v; }

    // The item's date, from its text; NullDate for none.
    TDateTime GetDate() const;
    void SetDate(TDateTime date);
    // The date the user sees: of the edited text while a link is edited.
    TDateTime GetCurDate() const;
    void SetCurDate(TDateTime date);
    // The date's text: "ddd " (with ShowDayText) and the locale's short date; empty for NullDate.
    std::string GetDateText(TDateTime date) const;
    // A leading short day name of the locale is dropped, the rest read as a date.
    TDateTime GetDateOfText(const std::string& text) const;
    // The date clamped into the range (unchanged without one).
    TDateTime CheckDate(TDateTime date) const;

    bool IsMinDateStored() const { return minDate_ != 0; }
    bool IsMaxDateStored() const { return maxDate_ != 0; }
    bool IsTextStored() const { return dateOnStart_ == bdsCustom; }

    TdxBarDateNavigator* Navigator() const { return navigator_.get(); }
    // The open date dialog and its parts; null while no dialog is open.
    vcl::TForm* DialogForm() const { return dialog_; }
    TdxBarDateNavigator* DialogNavigator() const { return dialogNavigator_; }
    vcl::TEdit* DialogEdit() const { return dialogEdit_; }

    // Normalises the text to a date's text.
    void SetText(const std::string& v) override;
    bool CheckKeyForDropDownWindow(win::WPARAM key, vcl::TShiftState shift) override;
    win::HWND GetDropDownWindow() override;
    void DropDown(int x, int y) override;
    void CloseUp() override;
    void DoClick() override;
    void Loaded() override;

protected:
    void CheckRange();
    void CheckDateOnStart();
    // Re-formats the text.
    void Changed();
    void DateChanged(rtl::TObject* sender);
    void DialogClick(rtl::TObject* sender);
    void DialogDateChanged(rtl::TObject* sender);
    void DialogDateEditChange(rtl::TObject* sender);

private:
    void RunDialog();

    TdxBarDateOnStart dateOnStart_ = bdsToday;
    vcl::TOwned<TdxBarDateNavigator> navigator_;
    TdxBarDateNavigator* dialogNavigator_ = nullptr;
    vcl::TEdit* dialogEdit_ = nullptr;
    vcl::TForm* dialog_ = nullptr;
    bool settingDate_ = false;
    TDateTime minDate_ = 0;
    TDateTime maxDate_ = 0;
    bool showDayText_ = false;
    bool showTodayButton_ = true;
    bool showClearButton_ = true;
};

class TdxBarDateComboControl : public bars::TCustomdxBarComboControl {
public:
    using bars::TCustomdxBarComboControl::TCustomdxBarComboControl;

    TdxBarDateCombo* GetItem() const;
    // The date in the editor; NullDate for none.
    TDateTime GetDate() const;
    void SetDate(TDateTime date);

    void WndProc(vcl::TMessage& message) override;

    static bars::TdxBarItemControlClass StaticControlClass();
};

} // namespace barsextra

VCL_ENUM_NAMES(barsextra::TdxBarDateOnStart, "bdsToday", "bdsNullDate", "bdsCustom")
