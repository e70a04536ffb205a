// The spin edit: its value held in the text (rounding, range, prefix, value type, the keys it
// lets through), its control's press-and-hold repeat on the virtual clock and the wheel, and
// what the control looks like.

#include "barsextra/dxBarSpinEdit.h"
#include "platform/rtl/Locale.h"
#include "platform/base/Clock.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/VirtualKeys.h"
#include "tests/barsextra/ExtItemsFixture.h"
#include "tests/support/golden/Golden.h"

#include <limits>
#include <string>
#include <vector>

namespace barsextra::testing {
namespace {

// Tests the spin edit's value rules on a bare item and, through SpinEditControlTest, its control
// on a shown bar. The base fixture fixes the locale so numbers use a decimal point, and Spin
// creates each item on the fixture's form. The control fixture shows an 80-pixel item in a fixed
// font, then sends mouse, wheel and key messages straight to the control's window. Wait advances
// the virtual clock in 10 ms steps and pumps messages after each step so the repeat timer can
// fire. TearDown resets the double-click time and goes back to the real clock, both of which the
// repeat test changes.
class SpinEditTest : public ExtItemsFixture {
protected:
    // Texts here are written with a decimal point, whatever the machine's locale says.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
    // Each call makes a new item owned by form_.
    TdxBarSpinEdit* Spin() { return vcl::Create<TdxBarSpinEdit>(form_); }
    static void Pump()
    {
        win::MSG msg;
        // Dispatches queued messages but stops after 100, even if the queue keeps refilling.
        for (int i = 0; i < 100 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
    }
};

TEST_F(SpinEditTest, ValuesAreRoundedAndHeldInTheRange)
{
    struct Case {
        const char* what;
        TdxBarSpinEditValueType type;
        long double min, max, set;
        const char* text;
    };
    // Limits of 0 and 0 mean no range, but 3 and 3 force the value to 3. Integers round half to
    // even: 2.5 gives 2, 3.5 gives 4, −2.5 gives −2. Values beyond 32 bits saturate to the int
    // limits.
    const Case cases[] = {
        { "no range", svtInteger, 0, 0, -123456, "-123456" },
        { "above the range", svtInteger, -5, 5, 7, "5" },
        { "below the range", svtInteger, -5, 5, -9, "-5" },
        { "half to even, down", svtInteger, 0, 0, 2.5L, "2" },
        { "half to even, up", svtInteger, 0, 0, 3.5L, "4" },
        { "negative half", svtInteger, 0, 0, -2.5L, "-2" },
        { "beyond 32 bits", svtInteger, 0, 0, 5e9L, "2147483647" },
        { "beyond 32 bits, negative", svtInteger, 0, 0, -5e9L, "-2147483648" },
        { "float kept", svtFloat, 0, 0, 2.25L, "2.25" },
        { "float range", svtFloat, 0.5L, 1.5L, 1.75L, "1.5" },
        { "range only above zero", svtInteger, 3, 3, 0, "3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TdxBarSpinEdit* spin = Spin();
        // The value type is set first, then the maximum, the minimum and finally the value.
        spin->SetValueType(c.type);
        spin->SetMaxValue(c.max);
        spin->SetMinValue(c.min);
        spin->SetValue(c.set);
        EXPECT_EQ(spin->Text(), c.text);
    }
}

TEST_F(SpinEditTest, LimitsPushEachOtherAndReclampTheValue)
{
    TdxBarSpinEdit* spin = Spin();
    // The value 20 is kept because there is no range yet.
    spin->SetValue(20);
    // With the maximum at 0, a minimum of 10 raises the maximum to 10 and clamps the value to 10.
    spin->SetMinValue(10);
    EXPECT_EQ(spin->MaxValue(), 10) << "a minimum above the maximum raises it";
    EXPECT_EQ(spin->Text(), "10") << "the value follows the new range";
    spin->SetMaxValue(3);
    EXPECT_EQ(spin->MinValue(), 3) << "a maximum below the minimum lowers it";
    EXPECT_EQ(spin->Text(), "3");
    // For integers, an increment of 0.4 becomes 1.
    spin->SetIncrement(0.4L);
    EXPECT_EQ(spin->Increment(), 1) << "an integer increment below 1";
    spin->SetValueType(svtFloat);
    spin->SetIncrement(0);
    EXPECT_EQ(spin->Increment(), 1) << "a float increment that is not above 0";
}

TEST_F(SpinEditTest, SwitchingToIntegersRoundsEveryNumber)
{
    TdxBarSpinEdit* spin = Spin();
    spin->SetValueType(svtFloat);
    spin->SetMaxValue(9.6L);
    spin->SetIncrement(0.5L);
    // 7.6 lies inside the maximum of 9.6 and is kept as a float.
    spin->SetValue(7.6L);
    ASSERT_EQ(spin->Text(), "7.6");
    int changes = 0;
    spin->OnChange = [&](rtl::TObject*) { ++changes; };
    // The switch rounds the value 7.6 to 8, the maximum 9.6 to 10 and the increment 0.5 to 0,
    // which is then raised to 1.
    spin->SetValueType(svtInteger);
    EXPECT_EQ(spin->Text(), "8");
    EXPECT_EQ(spin->Increment(), 1) << "0.5 rounds to 0, below 1";
    EXPECT_EQ(spin->MaxValue(), 10);
    EXPECT_EQ(changes, 1) << "one change, no detour through the minimum";
    spin->SetValueType(svtFloat);
    EXPECT_EQ(spin->Text(), "8") << "switching to floats changes no number";
}

// A form resource gives back the numbers it was written with, wherever the value type stands
// among them; an integer item still holds what it reads to whole numbers.
TEST_F(SpinEditTest, NumbersComeBackFromAResourceWhereverTheValueTypeStands)
{
    TdxBarSpinEdit* spin = Spin();
    spin->SetName("Spin");
    spin->SetValueType(svtFloat);
    spin->SetMinValue(-1.5L);
    spin->SetMaxValue(2.5L);
    spin->SetIncrement(0.25L);
    spin->SetValue(0.75L);
    // Writes the float item to form text, then cuts out its object block.
    const std::string written = vcl::WriteComponentResText(form_);
    const size_t from = written.find("  object Spin: TdxBarSpinEdit\n");
    ASSERT_NE(from, std::string::npos) << written;
    // Adding 6, the length of "  end\n", keeps the object's closing line in the block.
    const size_t to = written.find("  end\n", from) + 6;
    const std::string object = written.substr(from, to - from);
    const std::string typeLine = "    ValueType = svtFloat\n";
    const size_t typeAt = object.find(typeLine);
    ASSERT_NE(typeAt, std::string::npos) << object;
    std::string typeFirst = object;
    typeFirst.erase(typeAt, typeLine.size());
    // Moves the ValueType line to just after the object header, making it the first property.
    typeFirst.insert(typeFirst.find('\n') + 1, typeLine);
    std::string typeLast = typeFirst;
    typeLast.erase(typeLast.find(typeLine), typeLine.size());
    // Moves it to just before the object's end line, making it the last property.
    typeLast.insert(typeLast.rfind("  end\n"), typeLine);
    // Both moves must really change the order, or those cases would only repeat the block as
    // written.
    ASSERT_NE(typeFirst, object) << object;
    ASSERT_NE(typeLast, object) << object;

    struct Case {
        const char* name;
        std::string object;
        TdxBarSpinEditValueType type;
        long double increment, minValue, maxValue, value;
        const char* text;
    };
    // The integer case has no ValueType line, so the default integer type rounds what it reads.
    // Increment 2.5 becomes 2, maximum 9.6 becomes 10, minimum −1.5 becomes −2 (half to even) and
    // value 7.6 becomes 8.
    const Case cases[] = {
        { "as written", object, svtFloat, 0.25L, -1.5L, 2.5L, 0.75L, "0.75" },
        { "type first", typeFirst, svtFloat, 0.25L, -1.5L, 2.5L, 0.75L, "0.75" },
        { "type last", typeLast, svtFloat, 0.25L, -1.5L, 2.5L, 0.75L, "0.75" },
        { "integer item with fractions",
            "  object Spin: TdxBarSpinEdit\n    Increment = 2.5\n    MaxValue = 9.6\n    MinValue = -1.5\n"
            "    Value = 7.6\n  end\n",
            svtInteger, 2, -2, 10, 8, "8" },
    };
    for (const Case& c : cases) {
        vcl::TForm* holder = nullptr;
        vcl::Application()->CreateForm(holder);
        vcl::ReadComponentResText(holder, "object Holder: TForm\n" + c.object + "end\n");
        auto* loaded = dynamic_cast<TdxBarSpinEdit*>(holder->FindComponent("Spin"));
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(loaded->ValueType(), c.type) << c.name;
        EXPECT_EQ(loaded->Increment(), c.increment) << c.name << "\n" << c.object;
        EXPECT_EQ(loaded->MinValue(), c.minValue) << c.name << "\n" << c.object;
        EXPECT_EQ(loaded->MaxValue(), c.maxValue) << c.name << "\n" << c.object;
        EXPECT_EQ(loaded->GetValue(), c.value) << c.name << "\n" << c.object;
        EXPECT_EQ(loaded->Text(), c.text) << c.name;
        vcl::Free(holder);
    }
}

TEST_F(SpinEditTest, TextsThatAreNoNumberAreRefused)
{
    TdxBarSpinEdit* spin = Spin();
    EXPECT_EQ(spin->Text(), "0") << "initial text";
    spin->SetText("42");
    // A rejected text leaves the previous text "42" in place.
    spin->SetText("4x2");
    EXPECT_EQ(spin->Text(), "42");
    spin->SetText("2147483648");
    EXPECT_EQ(spin->Text(), "42") << "no 32-bit integer";
    spin->SetValueType(svtFloat);
    spin->SetText("1.5");
    EXPECT_EQ(spin->Text(), "1.5");
    spin->SetText("1e999");
    EXPECT_EQ(spin->Text(), "1.5") << "no finite number";
}

// NaN and the infinities change no limit, step or value, whatever the value type.
TEST_F(SpinEditTest, NumbersThatAreNotFiniteAreRefused)
{
    // NaN, +∞ and −∞, each tried for both value types.
    const long double notFinite[] = { std::numeric_limits<long double>::quiet_NaN(),
        std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity() };
    for (const TdxBarSpinEditValueType type : { svtInteger, svtFloat }) {
        for (const long double v : notFinite) {
            SCOPED_TRACE(
                std::to_string(static_cast<double>(v)) + (type == svtInteger ? " integer" : " float"));
            TdxBarSpinEdit* spin = Spin();
            spin->SetValueType(type);
            spin->SetMinValue(-5);
            spin->SetMaxValue(5);
            spin->SetIncrement(2);
            spin->SetValue(3);
            // Each setter gets the non-finite value after finite ones were set; all of them must
            // be ignored.
            spin->SetIncrement(v);
            spin->SetMaxValue(v);
            spin->SetMinValue(v);
            spin->SetValue(v);
            spin->SetCurValue(v);
            EXPECT_EQ(spin->Increment(), 2);
            EXPECT_EQ(spin->MaxValue(), 5);
            EXPECT_EQ(spin->MinValue(), -5);
            EXPECT_EQ(spin->Text(), "3");
            // One up step of 2 from 3 reaches the maximum, 5.
            spin->DoButtonClick(bars::sbUp);
            EXPECT_EQ(spin->GetCurValue(), 5) << "the step still works and stops at the maximum";
        }
    }
}

TEST_F(SpinEditTest, TheTopIntegerSteppedUpStaysOnTop)
{
    TdxBarSpinEdit* spin = Spin();
    // At INT_MAX an up step leaves the value unchanged.
    spin->SetValue(2147483647);
    spin->DoButtonClick(bars::sbUp);
    EXPECT_EQ(spin->Text(), "2147483647");
    EXPECT_EQ(spin->GetIntValue(), 2147483647);
    // The same holds for a down step at INT_MIN.
    spin->SetValue(-2147483647.0L - 1);
    spin->DoButtonClick(bars::sbDown);
    EXPECT_EQ(spin->Text(), "-2147483648");
}

TEST_F(SpinEditTest, PrefixGoesAndComesBackWhereItBelongs)
{
    TdxBarSpinEdit* spin = Spin();
    spin->SetValue(51);
    // By default the prefix goes at the end, so 51 shows as "515". GetValue strips it from the
    // end.
    spin->SetPrefix("5");
    EXPECT_EQ(spin->Text(), "515");
    EXPECT_EQ(spin->GetValue(), 51) << "the suffix comes off the end, not the first 5";
    spin->DoButtonClick(bars::sbUp);
    EXPECT_EQ(spin->Text(), "525");
    // Moved to the start, the prefix "5" gives "552", which still reads back as 52.
    spin->SetPrefixPlace(ppStart);
    EXPECT_EQ(spin->Text(), "552");
    EXPECT_EQ(spin->GetValue(), 52);
    spin->SetPrefix(" mm");
    spin->SetPrefixPlace(ppEnd);
    EXPECT_EQ(spin->Text(), "52 mm");
    spin->SetText("7 mm");
    EXPECT_EQ(spin->Text(), "7 mm");
    spin->SetText("8");
    EXPECT_EQ(spin->Text(), "8 mm") << "a bare number gets its prefix";
}

TEST_F(SpinEditTest, KeyPressLetsOnlyNumbersThrough)
{
    // The saved locale is restored at the end of the test.
    rtl::LocaleInfo saved = *rtl::CurrentLocale();
    rtl::LocaleInfo comma = saved;
    comma.decimalSeparator = ",";
    rtl::SetLocale(comma);
    struct Case {
        char key;
        TdxBarSpinEditValueType type;
        long double min;
        bool passes;
    };
    // '-' passes only when the minimum is negative. The locale's comma passes only for floats, and
    // '.' is refused under this locale. The control codes 8, 22, 3 and 24 pass.
    const Case cases[] = {
        { '7', svtInteger, 0, true },
        { 'a', svtInteger, 0, false },
        { '-', svtInteger, 0, false },
        { '-', svtInteger, -1, true },
        { ',', svtInteger, 0, false },
        { ',', svtFloat, 0, true },
        { '.', svtFloat, 0, false },
        { 8, svtInteger, 0, true },
        { 22, svtInteger, 0, true },
        { 3, svtInteger, 0, true },
        { 24, svtInteger, 0, true },
        { ' ', svtFloat, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key ") + std::to_string(c.key));
        TdxBarSpinEdit* spin = Spin();
        spin->SetValueType(c.type);
        spin->SetMinValue(c.min);
        char key = c.key;
        spin->KeyPress(key);
        // A refused key is set to 0 in place; a passed key comes back unchanged.
        EXPECT_EQ(key, c.passes ? c.key : 0);
    }
    rtl::SetLocale(saved);
}

class SpinEditControlTest : public SpinEditTest {
protected:
    void SetUp() override
    {
        SpinEditTest::SetUp();
        // A fixed font keeps the drawn pixels in line with the stored golden pictures.
        manager_->Font()->SetName("DejaVu Sans");
        manager_->Font()->SetSize(8);
        spin_ = Spin();
        spin_->SetWidth(80);
        OnBar(spin_);
        bar_ = ShowBar();
        control_ = dynamic_cast<TdxBarSpinEditControl*>(links_->Items(0)->Control());
        ASSERT_TRUE(control_);
        bar_->Update();
        // At 80 pixels the control has room for its buttons, unlike the 20-pixel case at the end.
        ASSERT_FALSE(win::IsRectEmpty(&control_->ButtonsRect()));
    }
    void TearDown() override
    {
        win::SetDoubleClickTime(0);
        win::UseRealClock();
        SpinEditTest::TearDown();
    }
    // A point on a button (up: upper half) in the control's edit window.
    win::LPARAM OnButton(bool up) const
    {
        // A point centred across the buttons, 2 pixels inside the top for up or the bottom for
        // down. It is mapped from bar-window to control-window coordinates.
        const win::RECT& r = control_->ButtonsRect();
        win::POINT p { (r.left + r.right) / 2, up ? r.top + 2 : r.bottom - 2 };
        win::MapWindowPoints(bar_->WindowHandle(), control_->Handle(), &p, 1);
        return win::MAKELPARAM(p.x, p.y);
    }
    void Send(win::UINT msg, win::LPARAM at, win::WPARAM w = 0)
    {
        win::SendMessage(control_->Handle(), msg, w, at);
    }
    // Moves the clock in steps of 10 ms and gives the timers their turn.
    void Wait(int ms)
    {
        // The wait is rounded up to a multiple of 10 ms.
        for (int t = 0; t < ms; t += 10) {
            win::AdvanceClock(10);
            Pump();
        }
    }

    TdxBarSpinEdit* spin_ = nullptr;
    TRowBar* bar_ = nullptr;
    TdxBarSpinEditControl* control_ = nullptr;
};

TEST_F(SpinEditControlTest, HoldingAButtonRepeatsWhileThePointerStaysOnIt)
{
    struct Case {
        unsigned doubleClick;
        unsigned firstDelay;
    };
    // With a double-click time of 500 the first repeat comes after 400 ms; with 100 or 50 it comes
    // after 10 ms. After that the value steps every 100 ms, so 300 ms takes it from 2 to 5.
    for (const Case c : { Case { 500, 400 }, Case { 100, 10 }, Case { 50, 10 } }) {
        SCOPED_TRACE(c.doubleClick);
        // Starts the virtual clock at 1000.
        win::UseVirtualClock(1000);
        win::SetDoubleClickTime(c.doubleClick);
        spin_->SetValue(0);
        Send(win::WM_LBUTTONDOWN, OnButton(true), win::MK_LBUTTON);
        EXPECT_EQ(spin_->Text(), "1") << "the first step at once";
        EXPECT_EQ(control_->ActiveButton(), bars::sbUp);
        EXPECT_EQ(win::GetCapture(), control_->Handle());
        Wait(static_cast<int>(c.firstDelay) - 10);
        EXPECT_EQ(spin_->Text(), "1") << "not before the first delay";
        Wait(10);
        EXPECT_EQ(spin_->Text(), "2") << "after the first delay";
        Wait(300);
        EXPECT_EQ(spin_->Text(), "5") << "then every 100 ms";
        // Moving off the button clears ButtonPressed but keeps capture, so the repeat only pauses.
        Send(win::WM_MOUSEMOVE, win::MAKELPARAM(1, 1), win::MK_LBUTTON);
        EXPECT_FALSE(control_->ButtonPressed());
        Wait(300);
        EXPECT_EQ(spin_->Text(), "5") << "paused off the button";
        Send(win::WM_MOUSEMOVE, OnButton(true), win::MK_LBUTTON);
        Wait(100);
        EXPECT_EQ(spin_->Text(), "6") << "resumed on it";
        // Release ends the repeat, the active button and the capture.
        Send(win::WM_LBUTTONUP, OnButton(true));
        EXPECT_FALSE(control_->RepeatRunning());
        EXPECT_EQ(control_->ActiveButton(), bars::sbNone);
        EXPECT_NE(win::GetCapture(), control_->Handle());
        Wait(300);
        EXPECT_EQ(spin_->Text(), "6") << "released";
        win::UseRealClock();
    }
}

TEST_F(SpinEditControlTest, WheelStepsUnlessReadOnly)
{
    // The wheel delta of ±120 goes in the high word. Two steps up and one down leave 1.
    const win::WPARAM up = win::MAKEWPARAM(0, 120);
    const win::WPARAM down = win::MAKEWPARAM(0, static_cast<win::WORD>(-120));
    Send(win::WM_MOUSEWHEEL, 0, up);
    Send(win::WM_MOUSEWHEEL, 0, up);
    Send(win::WM_MOUSEWHEEL, 0, down);
    EXPECT_EQ(spin_->Text(), "1");
    // Once read-only, neither the wheel nor a button press steps the value, and no button becomes
    // active.
    spin_->SetReadOnly(true);
    Send(win::WM_MOUSEWHEEL, 0, up);
    EXPECT_EQ(spin_->Text(), "1") << "a read-only item keeps its value";
    Send(win::WM_LBUTTONDOWN, OnButton(true), win::MK_LBUTTON);
    EXPECT_EQ(spin_->Text(), "1");
    EXPECT_EQ(control_->ActiveButton(), bars::sbNone);
}

TEST_F(SpinEditControlTest, UpAndDownKeysStepTheFieldUnlessReadOnly)
{
    // The control must be active and focused before key messages reach its field.
    control_->ControlActivate(true);
    control_->SetFocused(true);
    ASSERT_TRUE(control_->Focused());
    spin_->SetIncrement(5);
    const auto key = [&](win::UINT msg, int vk) { Send(msg, 1, static_cast<win::WPARAM>(vk)); };
    key(win::WM_KEYDOWN, win::VK_UP);
    // An up key steps the control's text by the increment of 5 and holds the up button until
    // key-up.
    EXPECT_EQ(control_->GetText(), "5");
    EXPECT_EQ(control_->ActiveButton(), bars::sbUp) << "held";
    key(win::WM_KEYUP, win::VK_UP);
    EXPECT_EQ(control_->ActiveButton(), bars::sbNone);
    key(win::WM_KEYDOWN, win::VK_DOWN);
    key(win::WM_KEYDOWN, win::VK_DOWN);
    EXPECT_EQ(control_->GetText(), "-5");
    // Down steps change only the control's text; the item keeps 0.
    EXPECT_EQ(spin_->Text(), "0") << "the item's value waits for Return";
    key(win::WM_KEYUP, win::VK_DOWN);
    spin_->SetReadOnly(true);
    key(win::WM_KEYDOWN, win::VK_UP);
    // A read-only item leaves the text as it was when the up key comes.
    EXPECT_EQ(control_->GetText(), "-5") << "a read-only item lets the keys pass on";
}

TEST_F(SpinEditControlTest, LooksPlainPressedAndDisabled)
{
    manager_->SetStyle(bmsFlat);
    spin_->SetValue(57600);
    bar_->Layout();
    bar_->Update();
    const auto plain = Picture(bar_->WindowHandle(), 0);
    EXPECT_GOLDEN(*plain, "barsextra/spin-edit-plain");
    // Pressed as the mouse presses it: the control selected on its bar, the down button held.
    bar_->hot = { 0 };
    bar_->SetSelectedLink(links_->Items(0));
    ASSERT_TRUE(control_->GetIsSelected());
    control_->SetActiveButton(bars::sbDown);
    bar_->Invalidate();
    bar_->Update();
    const auto pressed = Picture(bar_->WindowHandle(), 0);
    EXPECT_GOLDEN(*pressed, "barsextra/spin-edit-pressed");
    // Counts pixels that differ between the two shots, to prove the pressed picture is not the
    // plain one.
    int differing = 0;
    for (int y = 0; y < pressed->Height(); ++y)
        for (int x = 0; x < pressed->Width(); ++x)
            differing += pressed->At(x, y) != plain->At(x, y);
    EXPECT_GT(differing, 0) << "the pressed button looks pressed";
    // Undoes the selection and the pressed button before the disabled shot.
    control_->SetActiveButton(bars::sbNone);
    bar_->SetSelectedLink(nullptr);
    bar_->hot = {};
    spin_->SetEnabled(false);
    bar_->Update();
    EXPECT_GOLDEN(*Picture(bar_->WindowHandle(), 0), "barsextra/spin-edit-disabled");
}

TEST_F(SpinEditControlTest, NarrowControlHasNoButtons)
{
    // At 20 pixels there is no room for buttons, so ButtonsRect is empty.
    spin_->SetWidth(20);
    bar_->Layout();
    bar_->Update();
    EXPECT_TRUE(win::IsRectEmpty(&control_->ButtonsRect()));
}

} // namespace
} // namespace barsextra::testing
