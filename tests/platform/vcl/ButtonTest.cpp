/*
 * Tests push buttons, check boxes, radio buttons and owner-drawn controls under simulated mouse
 * and keyboard input. Standard button windows sit on a plain parent window, which logs each
 * WM_COMMAND so the tests can check which notifications arrive and in what order. Other tests use
 * the VCL controls on the fixture's form, covering default and Cancel buttons, caption
 * accelerators on a changed keyboard layout, modal results and check box states. One golden
 * picture records how the standard buttons draw in each state.
 */
#include "platform/vcl/Button.h"
#include "platform/gdi/Brush.h"
#include "platform/stdwin/ButtonWindow.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/KeyboardLayout.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// What a plain parent window hears from its buttons: (id, notification code).
std::vector<std::pair<int, int>> heard;

// Logs each WM_COMMAND as (control id from the low word, notification code from the high word) and
// leaves every other message to DefWindowProc.
win::LRESULT RecordingParent(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_COMMAND) {
        heard.push_back({ win::LOWORD(wParam), win::HIWORD(wParam) });
        return 0;
    }
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

class ButtonTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        heard.clear();
        // Needed before Raw can create WC_BUTTON windows.
        RegisterStdClasses();
        win::WNDCLASS wc;
        wc.lpfnWndProc = &RecordingParent;
        wc.lpszClassName = "ButtonTestParent";
        // Gives the parent the button face colour as its background.
        wc.hbrBackground = win::SysColorPseudoBrush(win::COLOR_BTNFACE);
        win::RegisterClass(&wc);
        // A visible 300 x 200 popup at the screen origin with no owner, so the raw buttons' screen
        // and parent coordinates agree.
        parent = win::CreateWindowEx(0, "ButtonTestParent", "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 300,
            200, win::HWND(), win::HMENU(), win::HINSTANCE(), nullptr);
    }
    // A standard button on the plain parent; each one is placed below the ones before it in
    // z-order, the order in which dialogs lay out their controls.
    win::HWND Raw(win::DWORD style, int id, int x, int y, int w = 80, int ht = 24, const char* text = "Raw")
    {
        // The id goes in the HMENU argument, as for any child window, and comes back in the low
        // word of each WM_COMMAND.
        const win::HWND h
            = win::CreateWindowEx(0, win::WC_BUTTON, text, win::WS_CHILD | win::WS_VISIBLE | style, x, y, w,
                ht, parent, win::HMENU(static_cast<uintptr_t>(id)), win::HINSTANCE(), nullptr);
        // HWND_BOTTOM puts each new button under the earlier ones; the flags keep its position and
        // size and do not activate it.
        win::SetWindowPos(
            h, win::HWND_BOTTOM, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
        return h;
    }
    win::POINT Center(win::HWND h)
    {
        win::RECT r;
        win::GetWindowRect(h, &r);
        // The centre in screen coordinates, which is what the display's input calls take.
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }
    // Drains the whole queue for every window; TranslateMessage turns key presses into WM_CHAR
    // messages for the buttons.
    void RawPump()
    {
        win::MSG m;
        while (win::PeekMessage(&m, win::HWND(), 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&m);
            win::DispatchMessage(&m);
        }
    }
    // A control on the form with a caption and a position; its size stays at the class default.
    template<class T> T* Make(const std::string& caption, int x, int y)
    {
        auto* c = Create<T>(form);
        c->SetParent(form);
        c->SetCaption(caption);
        c->SetLeft(x);
        c->SetTop(y);
        return c;
    }
    win::HWND parent;
};

TEST_F(ButtonTest, PressFollowsTheMouseAndClicksOnlyWhenReleasedOver)
{
    const win::HWND b = Raw(win::BS_PUSHBUTTON, 7, 10, 10);
    const win::POINT in = Center(b);
    const win::POINT out { in.x + 100, in.y };
    display->Press(win::MouseButton::Left, in);
    RawPump();
    // A press captures the mouse, gives the button focus and shows it pushed.
    EXPECT_EQ(win::GetCapture(), b);
    EXPECT_EQ(win::GetFocus(), b);
    EXPECT_EQ(win::SendMessage(b, win::BM_GETSTATE, 0, 0) & win::BST_PUSHED, win::BST_PUSHED);
    display->MoveMouse(out);
    RawPump();
    // Moved off while the mouse is still captured, the button shows unpushed.
    EXPECT_EQ(win::SendMessage(b, win::BM_GETSTATE, 0, 0) & win::BST_PUSHED, 0);
    display->Release(win::MouseButton::Left, out);
    RawPump();
    // Released away from the button: no BN_CLICKED, and the capture ends.
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(win::GetCapture(), win::HWND());

    display->Click(in);
    RawPump();
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>> { { 7, win::BN_CLICKED } }));
    heard.clear();
    // Space presses and clicks on release; BM_CLICK clicks at once.
    display->KeyDown(win::VK_SPACE);
    RawPump();
    EXPECT_EQ(win::SendMessage(b, win::BM_GETSTATE, 0, 0) & win::BST_PUSHED, win::BST_PUSHED);
    // The key going down only pushes the button.
    EXPECT_TRUE(heard.empty());
    display->KeyUp(win::VK_SPACE);
    RawPump();
    // The space release gave one BN_CLICKED and BM_CLICK adds the second.
    win::SendMessage(b, win::BM_CLICK, 0, 0);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>> { { 7, win::BN_CLICKED }, { 7, win::BN_CLICKED } }));
    heard.clear();
    win::EnableWindow(b, false);
    // A disabled button ignores BM_CLICK.
    win::SendMessage(b, win::BM_CLICK, 0, 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ButtonTest, NotifyStyleReportsDoubleClicksAndFocus)
{
    const win::HWND b = Raw(win::BS_PUSHBUTTON | win::BS_NOTIFY, 3, 10, 10);
    // With BS_NOTIFY one double click gives a focus notice, a click for the first press and
    // BN_DOUBLECLICKED for the second.
    display->DoubleClick(Center(b));
    RawPump();
    EXPECT_EQ(heard,
        (std::vector<std::pair<int, int>> {
            { 3, win::BN_SETFOCUS }, { 3, win::BN_CLICKED }, { 3, win::BN_DOUBLECLICKED } }));
}

TEST_F(ButtonTest, AutomaticBoxesCycleThroughTheirStates)
{
    struct Case {
        win::DWORD style;
        std::vector<win::LRESULT> after; // BM_GETCHECK after each click
    };
    // An auto check box toggles 1, 0, 1; an auto three-state box cycles 1, 2, 0, 1; a plain check
    // box never changes itself; an auto radio button stays checked.
    const Case cases[] = {
        { win::BS_AUTOCHECKBOX, { 1, 0, 1 } },
        { win::BS_AUTO3STATE, { 1, 2, 0, 1 } },
        { win::BS_CHECKBOX, { 0, 0 } }, // the parent decides
        { win::BS_AUTORADIOBUTTON, { 1, 1 } },
    };
    int id = 1;
    for (const Case& c : cases) {
        // WS_GROUP makes each button a group of its own, and it is destroyed after its case so the
        // next one, in the same place, stands alone.
        const win::HWND b = Raw(c.style | win::WS_GROUP, id++, 10, 10);
        std::vector<win::LRESULT> got;
        for (size_t i = 0; i < c.after.size(); ++i) {
            win::SendMessage(b, win::BM_CLICK, 0, 0);
            got.push_back(win::SendMessage(b, win::BM_GETCHECK, 0, 0));
        }
        EXPECT_EQ(got, c.after) << "style " << c.style;
        win::DestroyWindow(b);
    }
    // A two-state box shows "indeterminate" as checked.
    const win::HWND two = Raw(win::BS_CHECKBOX, 9, 10, 10);
    win::SendMessage(two, win::BM_SETCHECK, win::BST_INDETERMINATE, 0);
    EXPECT_EQ(win::SendMessage(two, win::BM_GETCHECK, 0, 0), static_cast<win::LRESULT>(win::BST_CHECKED));
    // A state past the last one is the last one.
    const win::HWND three = Raw(win::BS_3STATE, 10, 10, 40);
    // 3 is past BST_INDETERMINATE, which is 2, and reads back as 2.
    win::SendMessage(three, win::BM_SETCHECK, 3, 0);
    EXPECT_EQ(
        win::SendMessage(three, win::BM_GETCHECK, 0, 0), static_cast<win::LRESULT>(win::BST_INDETERMINATE));
    // On the two-state box, 4 reads back as BST_CHECKED.
    win::SendMessage(two, win::BM_SETCHECK, 4, 0);
    EXPECT_EQ(win::SendMessage(two, win::BM_GETCHECK, 0, 0), static_cast<win::LRESULT>(win::BST_CHECKED));
}

TEST_F(ButtonTest, AutomaticRadioButtonsExcludeEachOtherWithinTheirGroup)
{
    const win::DWORD radio = win::BS_AUTORADIOBUTTON;
    // WS_GROUP on a and on d makes two groups, a b c and d e, in creation order, which Raw keeps
    // as z-order.
    const win::HWND a = Raw(radio | win::WS_GROUP, 1, 10, 10);
    const win::HWND b = Raw(radio, 2, 10, 40);
    const win::HWND c = Raw(radio, 3, 10, 70);
    const win::HWND d = Raw(radio | win::WS_GROUP, 4, 120, 10);
    const win::HWND e = Raw(radio, 5, 120, 40);
    win::SendMessage(a, win::BM_SETCHECK, win::BST_CHECKED, 0);
    win::SendMessage(d, win::BM_SETCHECK, win::BST_CHECKED, 0);
    // Clicking c unchecks a in its own group and leaves d in the other.
    display->Click(Center(c));
    RawPump();
    auto checks = [&] {
        std::vector<win::LRESULT> v;
        for (win::HWND h : { a, b, c, d, e })
            v.push_back(win::SendMessage(h, win::BM_GETCHECK, 0, 0));
        return v;
    };
    EXPECT_EQ(checks(), (std::vector<win::LRESULT> { 0, 0, 1, 1, 0 }));
    display->Click(Center(e));
    RawPump();
    EXPECT_EQ(checks(), (std::vector<win::LRESULT> { 0, 0, 1, 0, 1 }));
    // The last notice is e's click.
    EXPECT_EQ(heard.back(), (std::pair<int, int> { 5, win::BN_CLICKED }));
}

TEST_F(ButtonTest, ButtonClicksOnlyOnAReleaseOverIt)
{
    auto* button = Make<TButton>("&Go", 20, 20);
    int clicks = 0;
    button->OnClick = [&](rtl::TObject*) { ++clicks; };
    ShowForm();
    // Press and release at the same point inside the button.
    Click(button, 10, 10);
    EXPECT_EQ(clicks, 1);
    display->Press(win::MouseButton::Left, At(button, 10, 10));
    Pump();
    display->MoveMouse(At(button, 200, 10));
    Pump();
    // Released far to the right of the button, so no click.
    display->Release(win::MouseButton::Left, At(button, 200, 10));
    Pump();
    EXPECT_EQ(clicks, 1);
    // The press left the focus on the button, so the space key goes to it.
    EXPECT_TRUE(button->Focused());
    display->PressKey(win::VK_SPACE);
    Pump();
    EXPECT_EQ(clicks, 2);
    button->SetEnabled(false);
    // A disabled button takes no click.
    Click(button, 10, 10);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, EnterClicksTheDefaultOrFocusedButtonAndEscapeTheCancelOne)
{
    auto* ok = Make<TButton>("&OK", 20, 20);
    auto* cancel = Make<TButton>("Cancel", 120, 20);
    auto* box = Make<TCheckBox>("Box", 20, 60);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    std::vector<std::string> clicked;
    ok->OnClick = [&](rtl::TObject*) { clicked.push_back("ok"); };
    cancel->OnClick = [&](rtl::TObject*) { clicked.push_back("cancel"); };
    box->OnClick = [&](rtl::TObject*) { clicked.push_back("box"); };
    ShowForm();
    box->SetFocus();
    Pump();
    // Reads only the button type bits of the window style.
    const auto style
        = [](TWinControl* c) { return win::GetWindowLong(c->Handle(), win::GWL_STYLE) & win::BS_TYPEMASK; };
    // The default button shows BS_DEFPUSHBUTTON even though the check box has the focus.
    EXPECT_EQ(style(ok), static_cast<win::LONG>(win::BS_DEFPUSHBUTTON));
    // With the check box focused, Enter clicks the default button and Escape the cancel button.
    display->PressKey(win::VK_RETURN);
    Pump();
    display->PressKey(win::VK_ESCAPE);
    Pump();
    EXPECT_EQ(clicked, (std::vector<std::string> { "ok", "cancel" }));
    // The focused button takes the default frame and Enter.
    cancel->SetFocus();
    Pump();
    // Focus on another button takes the default frame away from ok.
    EXPECT_EQ(style(ok), static_cast<win::LONG>(win::BS_PUSHBUTTON));
    EXPECT_EQ(style(cancel), static_cast<win::LONG>(win::BS_DEFPUSHBUTTON));
    clicked.clear();
    display->PressKey(win::VK_RETURN);
    Pump();
    EXPECT_EQ(clicked, std::vector<std::string> { "cancel" });
    // The accelerator of a caption clicks its button.
    box->SetFocus();
    Pump();
    clicked.clear();
    // A plain "o" with no Alt matches &OK's accelerator while the check box has the focus.
    display->TypeText("o");
    Pump();
    EXPECT_EQ(clicked, std::vector<std::string> { "ok" });
}

TEST_F(ButtonTest, AnAcceleratorOutsideAsciiAnswersItsKeyOnTheLayoutThatHasIt)
{
    // "ö" (Shift: "Ö") where the US ";" is.
    std::vector<win::KeyboardLayoutKey> layout(win::UsKeyboardLayout().begin(), win::UsKeyboardLayout().end());
    // Keeps the key's scan code and changes only the characters it types.
    for (win::KeyboardLayoutKey& k : layout)
        if (k.vk == win::VK_OEM_1)
            k = { win::VK_OEM_1, k.scan, U'\u00F6', U'\u00D6' };
    win::SetKeyboardLayout(layout);
    // Gives back an empty layout when the scope ends, however the test leaves it.
    const rtl::ScopeExit usAgain([] { win::SetKeyboardLayout({}); });
    // A caption whose accelerator is a non-ASCII character, written as UTF-8 bytes.
    const std::string openCaption = "&\xC3\x96" "ffnen";

    struct Kind {
        const char* name;
        std::function<TControl*(const std::string&)> make;
    };
    const Kind kinds[] = {
        { "button", [this](const std::string& c) { return Make<TButton>(c, 20, 60); } },
        { "check box", [this](const std::string& c) { return Make<TCheckBox>(c, 20, 60); } },
        { "speed button", [this](const std::string& c) { return Make<TSpeedButton>(c, 20, 60); } },
    };
    struct Case {
        std::string caption;
        int vk;
        bool shift, clicks;
    };
    // The non-ASCII accelerator answers VK_OEM_1 with or without Shift and not 'O'; the ASCII
    // "&Offen" answers 'O' and not VK_OEM_1.
    const Case cases[] = {
        { openCaption, win::VK_OEM_1, false, true },
        { openCaption, win::VK_OEM_1, true, true },
        { openCaption, 'O', false, false },
        { "&Offen", win::VK_OEM_1, false, false },
        { "&Offen", 'O', false, true },
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.caption + " vk " + std::to_string(c.vk)
                + (c.shift ? " shifted" : ""));
            // Holds the focus, so the tested control is reached only through its accelerator.
            auto* other = Make<TButton>("Other", 20, 20);
            TControl* control = kind.make(c.caption);
            int clicks = 0;
            control->OnClick = [&](rtl::TObject*) { ++clicks; };
            ShowForm();
            other->SetFocus();
            Pump();
            // Alt is held around the key, with Shift pressed inside it when asked.
            display->KeyDown(win::VK_MENU);
            if (c.shift)
                display->KeyDown(win::VK_SHIFT);
            display->PressKey(c.vk);
            if (c.shift)
                display->KeyUp(win::VK_SHIFT);
            display->KeyUp(win::VK_MENU);
            Pump();
            EXPECT_EQ(clicks, c.clicks ? 1 : 0);
            // Both controls are freed, so each case starts with a form free of the last one's
            // controls.
            Free(control);
            Free(other);
        }
    }
}

TEST_F(ButtonTest, ModalResultOfAButtonEndsAModalForm)
{
    TForm* dialog = Create<TForm>(Application());
    dialog->SetBounds(50, 50, 200, 120);
    dialog->SetBorderStyle(bsNone);
    auto* ok = Create<TButton>(dialog);
    ok->SetParent(dialog);
    ok->SetBounds(10, 10, 75, 25);
    ok->SetModalResult(mrOk);
    auto* cancel = Create<TButton>(dialog);
    cancel->SetParent(dialog);
    cancel->SetBounds(100, 10, 75, 25);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    int step = 0;
    // Only the first idle call (step 0) acts, clicking ok inside the running modal loop, so
    // ShowModal returns ok's modal result.
    Application()->OnIdle = [&](rtl::TObject*) {
        if (step++ == 0)
            display->Click(ok->ClientToScreen({ 5, 5 }));
    };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    step = 0;
    // Escape reaches the Cancel button, whose modal result is mrCancel.
    Application()->OnIdle = [&](rtl::TObject*) {
        if (step++ == 0)
            display->PressKey(win::VK_ESCAPE);
    };
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // Cleared because the handler refers to this test's locals.
    Application()->OnIdle = nullptr;
}

TEST_F(ButtonTest, CheckBoxCyclesThroughGreyedOnlyWhenAllowed)
{
    auto* box = Make<TCheckBox>("Box", 20, 20);
    int clicks = 0;
    box->OnClick = [&](rtl::TObject*) { ++clicks; };
    ShowForm();
    std::vector<TCheckBoxState> seen;
    // Without AllowGrayed two clicks go checked, then unchecked.
    for (int i = 0; i < 2; ++i) {
        Click(box, 5, 8);
        seen.push_back(box->State());
    }
    box->SetAllowGrayed(true);
    // With AllowGrayed three clicks go grayed, checked, unchecked.
    for (int i = 0; i < 3; ++i) {
        Click(box, 5, 8);
        seen.push_back(box->State());
    }
    EXPECT_EQ(
        seen, (std::vector<TCheckBoxState> { cbChecked, cbUnchecked, cbGrayed, cbChecked, cbUnchecked }));
    EXPECT_EQ(clicks, 5);
    // The window's check state matches: 0 for unchecked.
    EXPECT_EQ(win::SendMessage(box->Handle(), win::BM_GETCHECK, 0, 0), 0);
    // Setting the state from code also fires OnClick, raising clicks to 6.
    box->SetState(cbGrayed);
    EXPECT_EQ(win::SendMessage(box->Handle(), win::BM_GETCHECK, 0, 0),
        static_cast<win::LRESULT>(win::BST_INDETERMINATE));
    EXPECT_EQ(clicks, 6);
    display->PressKey(win::VK_SPACE);
    Pump();
    // Space from grayed moves on to checked, as a click does.
    EXPECT_TRUE(box->Checked());
}

// One picture of push buttons, check boxes and radio buttons in their states.
TEST_F(ButtonTest, StatesLookClassic)
{
    form->SetColor(clBtnFace);
    struct Item {
        win::DWORD style;
        const char* text;
        win::WPARAM check;
        bool pushed, focused, disabled;
    };
    const Item items[] = {
        { win::BS_PUSHBUTTON, "Normal", 0, false, false, false },
        { win::BS_PUSHBUTTON, "Pressed", 0, true, false, false },
        { win::BS_PUSHBUTTON, "Focused", 0, false, true, false },
        { win::BS_DEFPUSHBUTTON, "Default", 0, false, false, false },
        { win::BS_PUSHBUTTON, "Disabled", 0, false, false, true },
        { win::BS_AUTOCHECKBOX, "Unchecked", 0, false, false, false },
        { win::BS_AUTOCHECKBOX, "Checked", 1, false, false, false },
        { win::BS_AUTO3STATE, "Grayed", 2, false, false, false },
        { win::BS_AUTOCHECKBOX, "Disabled", 1, false, false, true },
        { win::BS_AUTORADIOBUTTON | win::WS_GROUP, "Radio off", 0, false, false, false },
        { win::BS_AUTORADIOBUTTON | win::WS_GROUP, "Radio on", 1, false, false, false },
        { win::BS_AUTORADIOBUTTON | win::WS_GROUP, "Disabled", 1, false, false, true },
    };
    // Shrinks the parent to 300 x 150 for the picture, keeping its z-order.
    win::SetWindowPos(parent, win::HWND(), 0, 0, 300, 150, win::SWP_NOZORDER);
    int i = 0;
    win::HWND focus;
    for (const Item& it : items) {
        // Items 0 to 4 go to column 0, 5 to 8 to column 1 and 9 to 11 to column 2; for example, i
        // = 7 gives column 1, row 2.
        const int col = i < 5 ? 0 : i < 9 ? 1 : 2;
        const int row = i < 5 ? i : i < 9 ? i - 5 : i - 9;
        // Columns 96 pixels apart and rows 28 apart, with ids from 100.
        const win::HWND h = Raw(it.style, 100 + i, 8 + col * 96, 8 + row * 28, 88, 24, it.text);
        // A check of 2 makes the three-state box show grayed.
        win::SendMessage(h, win::BM_SETCHECK, it.check, 0);
        // BM_SETSTATE with 1 draws the button pushed without clicking it.
        if (it.pushed)
            win::SendMessage(h, win::BM_SETSTATE, 1, 0);
        if (it.disabled)
            win::EnableWindow(h, false);
        if (it.focused)
            focus = h;
        ++i;
    }
    // A group box to the right of the radio buttons, at (200,92), 92 x 52.
    Raw(win::BS_GROUPBOX, 200, 200, 92, 92, 52, "Group");
    // Focus is set after every button exists, so only the Focused item shows it.
    win::SetFocus(focus);
    RawPump();
    // Paints now so the captured pixels show every button.
    win::UpdateWindow(parent);
    EXPECT_GOLDEN(*display->WindowPixels(parent), "vcl/button-states");
}

// A custom-drawn control that takes clicks, as owner-drawn buttons do.
class TClickBox : public TCustomControl {
public:
    explicit TClickBox(TComponent* owner)
        : TCustomControl(owner)
    {
        // csCaptureMouse holds the mouse from the press on, and csClickEvents makes a release
        // inside call Click.
        SetControlStyle(TControlStyle { csCaptureMouse, csClickEvents });
    }
    void Click() override
    {
        // Counts the click, then calls the base so OnClick still fires.
        ++clicks;
        TCustomControl::Click();
    }
    int clicks = 0;
};

TEST_F(ButtonTest, CustomControlsClickWhenPressAndReleaseAreBothInside)
{
    auto* box = Create<TClickBox>(form);
    box->SetBounds(20, 20, 60, 30);
    box->SetParent(form);
    auto* other = Create<TClickBox>(form);
    other->SetBounds(120, 20, 60, 30);
    other->SetParent(form);
    ShowForm();
    const win::POINT inside = At(box, 30, 15), outside = At(box, 200, 100), elsewhere = At(other, 30, 15);

    // Out and released outside: no click, and the press is over.
    display->Press(win::MouseButton::Left, inside);
    display->MoveMouse(outside);
    display->Release(win::MouseButton::Left, outside);
    // The queued press, move and release are all handled in a single Pump.
    Pump();
    EXPECT_EQ(box->clicks, 0);
    EXPECT_FALSE(win::GetCapture());
    // A later press elsewhere released over the box does not click the box either.
    display->Press(win::MouseButton::Left, elsewhere);
    display->MoveMouse(inside);
    display->Release(win::MouseButton::Left, inside);
    Pump();
    EXPECT_EQ(box->clicks, 0);
    EXPECT_EQ(other->clicks, 0);

    // Out and back in before the release: a click.
    display->Press(win::MouseButton::Left, inside);
    display->MoveMouse(outside);
    display->MoveMouse(inside);
    display->Release(win::MouseButton::Left, inside);
    Pump();
    // Leaving and coming back before the release still counts as a click.
    EXPECT_EQ(box->clicks, 1);
    EXPECT_FALSE(win::GetCapture());
}

} // namespace
