#pragma once

// The spin edit: an edit item that holds a number, integer or floating point, shown as its text
// with an optional prefix before or after it, held within a range, and stepped by an increment
// through two arrow buttons at the right end of its control, the Up and Down keys and the wheel.
// The value is never kept apart from the text: it is read back from it each time, and every text
// the item stores is the normalised number with its prefix. Integer values are held within 32
// bits, so that a stored value always reads back. A form resource gives back the numbers it
// holds whatever the order of their properties: they are read as written and held to the value
// type once all of them are in.
//
// The control runs the press-and-hold repeat on window timers of its edit window: one step at
// once, the next after the double-click time less 100 ms (at least 10 ms), then one every 100 ms
// while the pointer stays on the button.
//
// User-interface thread only. A handler may free the item or the control: the steps after a call
// out test a weak link first.

#include "bars/ItemRegistry.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarPainter.h"
#include "bars/dxBarWinControl.h"

#include <functional>
#include <string>

namespace barsextra {

using bars::TdxBarSpinEditButton;

enum TdxBarSpinEditValueType { svtInteger, svtFloat };
enum TdxBarSpinEditPrefixPlace { ppStart, ppEnd };

using TdxBarSpinEditButtonClickEvent = std::function<void(rtl::TObject* sender, TdxBarSpinEditButton button)>;

class TdxBarSpinEditControl;

class TdxBarSpinEdit : public bars::TdxBarEdit {
    VCL_DECLARE_CLASS(TdxBarSpinEdit, bars::TdxBarEdit)
    explicit TdxBarSpinEdit(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarSpinEdit>& p);

    long double Increment() const { return increment_; }
    // Rounded for integers; below 1 (integers) or not above 0 (floats) it becomes 1.
    void SetIncrement(long double v);
    long double MaxValue() const { return maxValue_; }
    // A maximum below the minimum lowers the minimum to it; the value is clamped again.
    void SetMaxValue(long double v);
    long double MinValue() const { return minValue_; }
    // A minimum above the maximum raises the maximum to it; the value is clamped again.
    void SetMinValue(long double v);
    const std::string& Prefix() const { return prefix_; }
    void SetPrefix(const std::string& v);
    TdxBarSpinEditPrefixPlace PrefixPlace() const { return prefixPlace_; }
    void SetPrefixPlace(TdxBarSpinEditPrefixPlace v);
    TdxBarSpinEditValueType ValueType() const { return valueType_; }
    // Switching to integers rounds and clamps the increment, the limits and the values again.
    void SetValueType(TdxBarSpinEditValueType v);

    long double GetValue() const;
    void SetValue(long double v);
    // The value the user sees: of the edited text while a link is edited.
    long double GetCurValue() const;
    void SetCurValue(long double v);
    int GetIntValue() const;
    void SetIntValue(int v) { SetValue(v); }
    int GetIntCurValue() const;
    void SetIntCurValue(int v) { SetCurValue(v); }

    // The range holds unless both limits are 0.
    bool CheckRange() const { return maxValue_ != minValue_ || minValue_ != 0; }
    // Integers are rounded to the nearest (halves to even) and held within 32 bits.
    void PrepareValue(long double& v) const;
    long double GetCheckedValue(long double v) const;
    std::string ValueToText(long double v) const;
    // The number of a text (prefix and all); the minimum for a text that is no number.
    long double TextToValue(const std::string& text) const;
    void AddPrefix(std::string& s) const;
    // Takes the prefix off where AddPrefix puts it; a text without it there stays as it is.
    void RemovePrefix(std::string& s) const;

    // A text that is no number of the value type is refused; the item keeps its text.
    void SetText(const std::string& v) override;
    void KeyDown(win::WORD& key, vcl::TShiftState shift) override;
    void KeyUp(win::WORD& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;
    void ReadState(vcl::TFormReader& reader) override;
    // One step up or down of the current value, then OnButtonClick.
    virtual void DoButtonClick(TdxBarSpinEditButton button);

    bool IsIncrementStored() const { return increment_ != 1; }
    bool IsMaxValueStored() const { return maxValue_ != 0; }
    bool IsMinValueStored() const { return minValue_ != 0; }
    bool IsValueStored() const { return GetValue() != 0; }

    TdxBarSpinEditButtonClickEvent OnButtonClick;

private:
    TdxBarSpinEditControl* FocusedSpinControl() const;
    // After a limit moved: the value and the current value into the range again.
    void RecheckValues();
    // The rules the numbers follow: floating point while a resource is read.
    TdxBarSpinEditValueType NumberType() const;
    // The increment, the limits and the given values rounded and clamped as integers.
    void HoldIntegers(long double value, long double curValue);

    long double increment_ = 1;
    long double maxValue_ = 0;
    long double minValue_ = 0;
    std::string prefix_;
    TdxBarSpinEditPrefixPlace prefixPlace_ = ppEnd;
    TdxBarSpinEditValueType valueType_ = svtInteger;
    bool readingResource_ = false;
};

class TdxBarSpinEditControl : public bars::TdxBarEditControl {
public:
    using bars::TdxBarEditControl::TdxBarEditControl;
    ~TdxBarSpinEditControl() override;

    TdxBarSpinEdit* GetItem() const;
    TdxBarSpinEditButton ActiveButton() const { return activeButton_; }
    void SetActiveButton(TdxBarSpinEditButton b);
    bool ButtonPressed() const { return buttonPressed_; }
    void SetButtonPressed(bool p);
    // The arrow buttons in bar window coordinates, as last painted; empty without them.
    const win::RECT& ButtonsRect() const { return buttonsRect_; }
    bool RepeatRunning() const { return timer_ != 0; }
    // The button under a point of the control's own window; sbNone off the buttons and for a
    // read-only item.
    TdxBarSpinEditButton ButtonFromPoint(win::POINT p) const;
    // Ends a press: the capture, the active button and the repeat.
    void BreakProcess();

    void Paint(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarPaintType type, bool selected) const override;
    void WndProc(vcl::TMessage& message) override;

    static bars::TdxBarItemControlClass StaticControlClass();

private:
    void KillRepeat();

    TdxBarSpinEditButton activeButton_ = bars::sbNone;
    bool buttonPressed_ = false;
    win::RECT buttonsRect_ {};
    win::UINT_PTR timer_ = 0;
};

} // namespace barsextra

VCL_ENUM_NAMES(barsextra::TdxBarSpinEditValueType, "svtInteger", "svtFloat")
VCL_ENUM_NAMES(barsextra::TdxBarSpinEditPrefixPlace, "ppStart", "ppEnd")
