/*
 * A numeric bar edit item with up and down buttons keeps its value as text, prefix included, and
 * parses it back on every read. Values, limits and increments pass through PrepareValue and
 * GetCheckedValue: integers are rounded half to even and held to 32 bits, and numbers are clamped
 * into range when CheckRange is on. Non-finite numbers are refused. While a resource is read,
 * every number is treated as floating, and ReadState rounds them once the value type is known. The
 * control draws the buttons beside the edit and steps on clicks, arrow keys and the wheel,
 * repeating a held button on timers.
 */
#include "barsextra/dxBarSpinEdit.h"

#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarSpinEdit)

namespace {

// Timer ids on the control's window: the first waits out the initial delay, then the repeat timer
// steps every 100 ms.
constexpr win::UINT_PTR kSpinFirstTimer = 1;
constexpr win::UINT_PTR kSpinRepeatTimer = 2;
constexpr win::UINT kSpinRepeatInterval = 100;
// A double-click time of 100 ms or less must not make the first delay wrap to weeks.
constexpr win::UINT kSpinShortestFirstDelay = 10;

// Registers an object link for the control, so that code after a reentrant call can ask Alive
// whether the control still exists; the link is removed when the guard leaves scope.
class SpinControlGuard {
public:
    explicit SpinControlGuard(TdxBarSpinEditControl* control)
        : link_(lookandfeel::cxAddObjectLink(control))
    {
    }
    ~SpinControlGuard() { lookandfeel::cxRemoveObjectLink(link_); }
    // Not copyable, so the link is removed exactly once.
    SpinControlGuard(const SpinControlGuard&) = delete;
    SpinControlGuard& operator=(const SpinControlGuard&) = delete;
    bool Alive() const { return link_ && link_->Ref; }

private:
    lookandfeel::TcxObjectLink* link_;
};

TdxBarItemControl* CreateSpinEditControl(TdxBarItemLink* link)
{
    auto* control = new TdxBarSpinEditControl(link);
    // The window is made at once, because capture, timers and point mapping all need the control's
    // Handle.
    control->CreateWindowHandle();
    return control;
}

const TdxBarItemControlClassInfo kSpinEditControl { "TdxBarSpinEditControl", &CreateSpinEditControl };

// Halves go to the even neighbour whatever rounding mode the thread runs in.
long double SpinRoundHalfEven(long double v)
{
    // The thread's mode is saved and restored around the rounding: 2.5 gives 2, 3.5 gives 4 and
    // -2.5 gives -2.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyint(v);
    std::fesetround(mode);
    return r;
}

long double SpinInt32(long double v)
{
    // Clamped after rounding: 3e9 becomes 2147483647.
    return std::clamp<long double>(SpinRoundHalfEven(v), INT32_MIN, INT32_MAX);
}

bool SpinIsNumber(const std::string& text, TdxBarSpinEditValueType type)
{
    // Integer text must parse as an int32; float text must parse and be finite.
    if (type == svtInteger) {
        int32_t i = 0;
        return rtl::TryStrToInt(text, i);
    }
    double d = 0;
    return rtl::TryStrToFloat(text, d) && std::isfinite(d);
}

} // namespace

// ---------------------------------------------------------------- TdxBarSpinEdit

TdxBarSpinEdit::TdxBarSpinEdit(vcl::TComponent* owner)
    : TdxBarEdit(owner)
{
    // The base setter puts the initial text without the checks of this class's SetText.
    TdxBarEdit::SetText("0");
}

void TdxBarSpinEdit::Publish(vcl::TPublisher<TdxBarSpinEdit>& p)
{
    using C = TdxBarSpinEdit;
    p.Property("Increment", &C::Increment, &C::SetIncrement).Stored([](const C& c) { return c.IsIncrementStored(); });
    p.Property("MaxValue", &C::MaxValue, &C::SetMaxValue).Stored([](const C& c) { return c.IsMaxValueStored(); });
    p.Property("MinValue", &C::MinValue, &C::SetMinValue).Stored([](const C& c) { return c.IsMinValueStored(); });
    p.Property("Prefix", &C::Prefix, &C::SetPrefix);
    p.Property("PrefixPlace", &C::PrefixPlace, &C::SetPrefixPlace).Default(ppEnd);
    p.Property("ValueType", &C::ValueType, &C::SetValueType).Default(svtInteger);
    p.Property("Value", &C::GetValue, &C::SetValue).Stored([](const C& c) { return c.IsValueStored(); });
    // Text is never stored; Value carries the number.
    p.Property("Text", &C::Text, [](C& c, const std::string& v) { c.SetText(v); }).Stored([](const C&) {
        return false;
    });
    p.Event(
        "OnButtonClick", [](const C& c) { return c.OnButtonClick; },
        [](C& c, TdxBarSpinEditButtonClickEvent e) { c.OnButtonClick = std::move(e); });
}

void TdxBarSpinEdit::PrepareValue(long double& v) const
{
    // Only the integer type rounds; floating values keep their fractions.
    if (NumberType() == svtInteger)
        v = SpinInt32(v);
}

long double TdxBarSpinEdit::GetCheckedValue(long double v) const
{
    PrepareValue(v);
    // Rounding comes before clamping, so no bound is rounded past: with range 0..10, 10.6 rounds
    // to 11 and then clamps to 10.
    if (CheckRange()) {
        if (v < minValue_)
            v = minValue_;
        if (v > maxValue_)
            v = maxValue_;
    }
    return v;
}

void TdxBarSpinEdit::AddPrefix(std::string& s) const
{
    // ppEnd appends the prefix; any other place puts it in front.
    if (prefixPlace_ == ppEnd)
        s += prefix_;
    else
        s.insert(0, prefix_);
}

void TdxBarSpinEdit::RemovePrefix(std::string& s) const
{
    // Strips only a prefix present at its place: with " %" at the end, "15 %" becomes "15" and
    // "15" stays as it is.
    if (prefix_.empty() || s.size() < prefix_.size())
        return;
    if (prefixPlace_ == ppEnd) {
        if (s.compare(s.size() - prefix_.size(), prefix_.size(), prefix_) == 0)
            s.erase(s.size() - prefix_.size());
    } else if (s.compare(0, prefix_.size(), prefix_) == 0) {
        s.erase(0, prefix_.size());
    }
}

std::string TdxBarSpinEdit::ValueToText(long double v) const
{
    // Floats are written through double, so any long double precision beyond it is lost in the
    // text.
    std::string s = NumberType() == svtFloat ? rtl::FloatToStr(static_cast<double>(v))
                                           : rtl::IntToStr(static_cast<int64_t>(SpinInt32(v)));
    AddPrefix(s);
    return s;
}

long double TdxBarSpinEdit::TextToValue(const std::string& text) const
{
    std::string s = text;
    RemovePrefix(s);
    try {
        // Unparsable text reads as the minimum, as does an infinite or NaN float.
        if (NumberType() == svtInteger)
            return rtl::StrToInt(s);
        const double d = rtl::StrToFloat(s);
        return std::isfinite(d) ? d : minValue_;
    } catch (const rtl::EConvertError&) {
        return minValue_;
    }
}

long double TdxBarSpinEdit::GetValue() const
{
    return TextToValue(Text());
}

long double TdxBarSpinEdit::GetCurValue() const
{
    return TextToValue(GetCurText());
}

int TdxBarSpinEdit::GetIntValue() const
{
    // Rounded and held to int32 like any integer value.
    return static_cast<int>(SpinInt32(GetValue()));
}

int TdxBarSpinEdit::GetIntCurValue() const
{
    return static_cast<int>(SpinInt32(GetCurValue()));
}

void TdxBarSpinEdit::SetValue(long double v)
{
    if (!std::isfinite(v))
        return; // no number to show: the text stays as it is
    v = GetCheckedValue(v);
    // Nothing is rewritten when the checked number equals the number the text already holds.
    if (v != GetValue())
        SetText(ValueToText(v));
}

void TdxBarSpinEdit::SetCurValue(long double v)
{
    if (!std::isfinite(v))
        return;
    v = GetCheckedValue(v);
    if (v != GetCurValue())
        SetCurText(ValueToText(v));
}

void TdxBarSpinEdit::SetText(const std::string& v)
{
    std::string bare = v;
    RemovePrefix(bare);
    // Text that is not a number of the current type once the prefix is removed is ignored, and the
    // text stays as it was.
    if (!SpinIsNumber(bare, NumberType()))
        return;
    // The number is checked and rewritten: with integer type, prefix "px" at the end and range
    // 0..10 with CheckRange on, "12px" becomes "10px".
    TdxBarEdit::SetText(ValueToText(GetCheckedValue(TextToValue(v))));
}

void TdxBarSpinEdit::SetIncrement(long double v)
{
    // NaN and the infinities are refused for either value type: no step or limit could use them.
    if (!std::isfinite(v))
        return;
    PrepareValue(v);
    // The step must be positive: an integer 0.4 rounds to 0 and becomes 1; a float step of -0.5 or
    // 0 also becomes 1.
    if (NumberType() == svtInteger ? v < 1 : !(v > 0))
        v = 1;
    increment_ = v;
}

void TdxBarSpinEdit::RecheckValues()
{
    // The weak link stops the second call if the item was freed during the first.
    const vcl::TWeakLink<TdxBarSpinEdit> self(this);
    SetValue(GetCheckedValue(GetValue()));
    if (self)
        SetCurValue(GetCheckedValue(GetCurValue()));
}

void TdxBarSpinEdit::SetMaxValue(long double v)
{
    if (!std::isfinite(v))
        return;
    PrepareValue(v);
    // Compared after rounding, so an integer limit of 9.6 equals an existing 10 and changes
    // nothing.
    if (v == maxValue_)
        return;
    maxValue_ = v;
    // A maximum below the minimum drags the minimum down to it; both values are then rechecked
    // against the new limits.
    if (maxValue_ < minValue_)
        minValue_ = maxValue_;
    RecheckValues();
}

void TdxBarSpinEdit::SetMinValue(long double v)
{
    if (!std::isfinite(v))
        return;
    PrepareValue(v);
    if (v == minValue_)
        return;
    minValue_ = v;
    // Likewise, a minimum above the maximum raises the maximum.
    if (minValue_ > maxValue_)
        maxValue_ = minValue_;
    RecheckValues();
}

void TdxBarSpinEdit::SetPrefix(const std::string& v)
{
    // Read under the old prefix, which GetValue strips; after the change the old prefix would no
    // longer be recognised.
    const long double value = GetValue();
    if (v == prefix_)
        return;
    prefix_ = v;
    SetText(ValueToText(value));
}

void TdxBarSpinEdit::SetPrefixPlace(TdxBarSpinEditPrefixPlace v)
{
    const long double value = GetValue();
    if (v == prefixPlace_)
        return;
    prefixPlace_ = v;
    // The same value, rewritten with the prefix at its new place.
    SetText(ValueToText(value));
}

void TdxBarSpinEdit::SetValueType(TdxBarSpinEditValueType v)
{
    if (v == valueType_)
        return;
    if (readingResource_) {
        valueType_ = v; // the numbers are held to it once the whole resource is read
        return;
    }
    // Both values are parsed under the old type before switching; a switch to float keeps every
    // number as it is.
    const long double value = GetValue();
    const long double curValue = GetCurValue();
    valueType_ = v;
    if (v == svtInteger)
        HoldIntegers(value, curValue);
}

void TdxBarSpinEdit::HoldIntegers(long double value, long double curValue)
{
    // Re-applied so that the increment is rounded and held to at least 1 under the integer type.
    SetIncrement(increment_);
    // Rounding keeps the limits in order; the values follow once both are whole, so that the
    // text is not read as an integer (and found wanting) in between.
    PrepareValue(minValue_);
    // Set directly, bypassing the setters and their rechecks.
    PrepareValue(maxValue_);
    const vcl::TWeakLink<TdxBarSpinEdit> self(this);
    SetValue(value);
    if (self)
        SetCurValue(curValue);
}

TdxBarSpinEditValueType TdxBarSpinEdit::NumberType() const
{
    // While a resource is read, every number is parsed and stored as floating.
    return readingResource_ ? svtFloat : valueType_;
}

void TdxBarSpinEdit::ReadState(vcl::TFormReader& reader)
{
    // A resource may give the value type after the increment, the limits and the value: until
    // all of them are read they are taken as written, with their fractions, and only then held
    // to whole numbers when the type is integer.
    long double value = 0, curValue = 0;
    {
        readingResource_ = true;
        // The flag is reset even if reading throws.
        const rtl::ScopeExit read([this] { readingResource_ = false; });
        TdxBarEdit::ReadState(reader);
        // Parsed while still floating, so fractions read from the resource survive until
        // HoldIntegers.
        value = GetValue();
        curValue = GetCurValue();
    }
    if (valueType_ == svtInteger)
        HoldIntegers(value, curValue);
}

TdxBarSpinEditControl* TdxBarSpinEdit::FocusedSpinControl() const
{
    TdxBarItemLink* link = GetFocusedItemLink();
    return link ? dynamic_cast<TdxBarSpinEditControl*>(link->Control()) : nullptr;
}

void TdxBarSpinEdit::DoButtonClick(TdxBarSpinEditButton button)
{
    const vcl::TWeakLink<TdxBarSpinEdit> self(this);
    // Steps go through SetCurValue, so they are rounded and clamped: with range 0..10, increment 3
    // and current value 9, up gives 10.
    if (button == sbUp)
        SetCurValue(GetCurValue() + increment_);
    else if (button == sbDown)
        SetCurValue(GetCurValue() - increment_);
    // The event fires for any button, sbNone included, unless the step freed the item.
    if (self && OnButtonClick)
        OnButtonClick(this, button);
}

void TdxBarSpinEdit::KeyDown(win::WORD& key, vcl::TShiftState shift)
{
    const vcl::TWeakLink<TdxBarSpinEdit> self(this);
    TdxBarEdit::KeyDown(key, shift);
    // Only arrow keys on an editable item with a focused spin control become steps.
    if (!self || (key != win::VK_UP && key != win::VK_DOWN) || ReadOnly())
        return;
    TdxBarSpinEditControl* control = FocusedSpinControl();
    if (!control)
        return;
    const TdxBarSpinEditButton button = key == win::VK_UP ? sbUp : sbDown;
    // The key is consumed whether or not a step follows.
    key = 0;
    // While the mouse holds a button, an arrow key adds no step.
    if (control->RepeatRunning())
        return;
    // The button shows pressed until KeyUp.
    control->SetActiveButton(button);
    DoButtonClick(button);
}

void TdxBarSpinEdit::KeyUp(win::WORD& key, vcl::TShiftState shift)
{
    const vcl::TWeakLink<TdxBarSpinEdit> self(this);
    TdxBarEdit::KeyUp(key, shift);
    if (!self || (key != win::VK_UP && key != win::VK_DOWN))
        return;
    // Releasing the arrow clears the pressed look, unless a mouse repeat owns it.
    if (TdxBarSpinEditControl* control = FocusedSpinControl(); control && !control->RepeatRunning())
        control->SetActiveButton(sbNone);
}

void TdxBarSpinEdit::KeyPress(char& key)
{
    TdxBarEdit::KeyPress(key);
    const auto allowed = [this](char c) {
        // Digits and the control codes 3, 8, 22 and 24 (copy, backspace, paste, cut) always pass.
        if (c == 3 || c == 8 || c == 22 || c == 24 || (c >= '0' && c <= '9'))
            return true;
        // A minus passes only when the minimum is negative.
        if (c == '-')
            return minValue_ < 0;
        const std::string& separator = rtl::CurrentLocale()->decimalSeparator;
        // The locale's decimal separator passes only for floats, and only when it is a single
        // character; every other key is dropped.
        return valueType_ == svtFloat && separator.size() == 1 && c == separator[0];
    };
    if (!allowed(key))
        key = 0;
}

// ---------------------------------------------------------------- TdxBarSpinEditControl

TdxBarItemControlClass TdxBarSpinEditControl::StaticControlClass()
{
    return &kSpinEditControl;
}

TdxBarSpinEditControl::~TdxBarSpinEditControl()
{
    // Stops any repeat before the control goes.
    KillRepeat();
}

TdxBarSpinEdit* TdxBarSpinEditControl::GetItem() const
{
    return dynamic_cast<TdxBarSpinEdit*>(Item());
}

void TdxBarSpinEditControl::SetActiveButton(TdxBarSpinEditButton b)
{
    if (b == activeButton_)
        return;
    activeButton_ = b;
    // Pressed follows active: any button shows pressed, and sbNone releases it.
    SetButtonPressed(b != sbNone);
}

void TdxBarSpinEditControl::SetButtonPressed(bool p)
{
    if (p == buttonPressed_)
        return;
    buttonPressed_ = p;
    // Repaints only on a change.
    Repaint();
}

TdxBarSpinEditButton TdxBarSpinEditControl::ButtonFromPoint(win::POINT p) const
{
    TdxBarSpinEdit* item = GetItem();
    TCustomdxBarControl* bar = Parent();
    // No button is hit on a read-only item or without both windows.
    if (!item || item->ReadOnly() || !bar || !bar->HandleAllocated() || !Handle())
        return sbNone;
    // The point arrives in the control's coordinates; buttonsRect_ is in the bar window's, as
    // Paint recorded it.
    win::MapWindowPoints(Handle(), bar->WindowHandle(), &p, 1);
    if (!win::PtInRect(&buttonsRect_, p))
        return sbNone;
    // The middle row goes to the down button: with top 10 and bottom 30, y 19 is up and y 20 is
    // down.
    return p.y < (buttonsRect_.top + buttonsRect_.bottom) / 2 ? bars::sbUp : bars::sbDown;
}

void TdxBarSpinEditControl::KillRepeat()
{
    // Both ids are killed, whichever one runs; timer_ is cleared even without a window.
    if (timer_ != 0 && Handle()) {
        win::KillTimer(Handle(), kSpinFirstTimer);
        win::KillTimer(Handle(), kSpinRepeatTimer);
    }
    timer_ = 0;
}

void TdxBarSpinEditControl::BreakProcess()
{
    SpinControlGuard guard(this);
    // ReleaseCapture sends WM_CAPTURECHANGED back to this control, re-entering WndProc, which may
    // free the control; the guard tells whether to go on.
    if (Handle() && win::GetCapture() == Handle())
        win::ReleaseCapture();
    if (!guard.Alive())
        return;
    SetActiveButton(sbNone);
    KillRepeat();
}

void TdxBarSpinEditControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    auto* self = const_cast<TdxBarSpinEditControl*>(this);
    // Cleared first, so a paint without buttons leaves no stale hit area.
    self->buttonsRect_ = {};
    // Button sizes come from the row height: 22 gives a = (11 - 2) / 2 = 4, arrow size b = 7 and
    // strip width w = 19.
    const int a = ((r.bottom - r.top) / 2 - 2) / 2;
    const int b = 2 * a - 1;
    int w = 4 * a + 3;
    win::RECT edit = r;
    // Buttons appear only when half the width exceeds the strip: a width of 100 leaves 81 for the
    // edit, and narrower edits get no buttons.
    if ((r.right - r.left) / 2 > w)
        edit.right -= w;
    else
        w = 0;
    TdxBarEditControl::Paint(canvas, edit, type, selected);
    TCustomdxBarControl* bar = Parent();
    if (w <= 0 || !bar)
        return;
    const bool drawSelected = DrawSelected();
    const win::HDC dc = canvas->Handle();
    win::RECT strip { edit.right, r.top, edit.right + w, r.bottom };
    TdxBarPainterClass painter = bar->Painter();
    painter->SpinEditControlDrawFrame(self, dc, strip);
    self->buttonsRect_ = strip;
    // Each button takes half the strip's height.
    const int hh = (strip.bottom - strip.top) / 2;
    for (TdxBarSpinEditButton button : { bars::sbUp, bars::sbDown })
        painter->SpinEditControlDrawButton(
            self, dc, strip, b, a, hh, drawSelected, button, activeButton_, buttonPressed_);
}

void TdxBarSpinEditControl::WndProc(vcl::TMessage& m)
{
    SpinControlGuard guard(this);
    // The base handles the message first and may free the control, hence the check.
    TdxBarEditControl::WndProc(m);
    if (!guard.Alive() || !Handle())
        return;
    // Read for every message, but meaningful only for the mouse messages.
    const win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN: {
        // While a button is already held, for example by an arrow key, further clicks are ignored.
        if (activeButton_ != sbNone)
            return;
        const TdxBarSpinEditButton button = ButtonFromPoint(p);
        SetActiveButton(button);
        if (button == sbNone)
            return;
        // Capture delivers the button-up and the moves even outside the window.
        win::SetCapture(Handle());
        if (TdxBarSpinEdit* item = GetItem())
            item->DoButtonClick(button);
        // The click may have freed the control or ended the press.
        if (!guard.Alive() || !Handle() || activeButton_ == sbNone)
            return;
        const win::UINT doubleClick = win::GetDoubleClickTime();
        // The double-click time less 100 ms, at least 10: 500 gives 400, and 105 gives 10.
        const win::UINT delay
            = doubleClick > kSpinRepeatInterval + kSpinShortestFirstDelay ? doubleClick - kSpinRepeatInterval
                                                                          : kSpinShortestFirstDelay;
        timer_ = win::SetTimer(Handle(), kSpinFirstTimer, delay, nullptr);
        return;
    }
    case win::WM_TIMER:
        // Stray timer messages after KillRepeat are ignored.
        if (timer_ == 0)
            return;
        if (m.WParam == kSpinFirstTimer) {
            win::KillTimer(Handle(), kSpinFirstTimer);
            // The first timer fires once and is replaced by the repeat timer.
            timer_ = win::SetTimer(Handle(), kSpinRepeatTimer, kSpinRepeatInterval, nullptr);
        } else if (m.WParam != kSpinRepeatTimer) {
            return;
        }
        // The second step comes with the first delay, the others every 100 ms.
        if (buttonPressed_)
            if (TdxBarSpinEdit* item = GetItem())
                item->DoButtonClick(activeButton_);
        return;
    case win::WM_MOUSEMOVE:
        // Leaving the button pauses the steps without stopping the timers; coming back resumes
        // them.
        if (timer_ != 0 && activeButton_ != sbNone)
            SetButtonPressed(ButtonFromPoint(p) == activeButton_);
        return;
    case win::WM_LBUTTONUP:
    case win::WM_CAPTURECHANGED:
        // Either message ends a mouse repeat.
        if (timer_ != 0)
            BreakProcess();
        return;
    case win::WM_KILLFOCUS:
        // Losing focus also ends a press held by an arrow key.
        if (activeButton_ != sbNone)
            BreakProcess();
        return;
    case win::WM_MOUSEWHEEL: {
        TdxBarSpinEdit* item = GetItem();
        if (!item || item->ReadOnly())
            return;
        // The signed high word of WParam: a positive delta steps up, zero or negative steps down,
        // one step per message whatever its size.
        const auto delta = static_cast<int16_t>(win::HIWORD(static_cast<uintptr_t>(m.WParam)));
        item->DoButtonClick(delta < 1 ? bars::sbDown : bars::sbUp);
        return;
    }
    default:
        return;
    }
}

} // namespace barsextra
