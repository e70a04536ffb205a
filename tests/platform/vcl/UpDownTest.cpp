#include "platform/vcl/UpDown.h"
#include "platform/classes/ClassFactory.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/stdwin/UpDownWindow.h"
#include "platform/win/Caret.h"
#include "platform/base/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/UpDownControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

namespace {

using namespace vcl;

// A windowed control over the standard edit class, to be an up-down's associate.
class TBuddyEdit : public TWinControl {
    VCL_DECLARE_CLASS(TBuddyEdit, TWinControl)
    explicit TBuddyEdit(TComponent* owner)
        : TWinControl(owner)
    {
        SetBounds(0, 0, 80, 21);
        SetTabStop(true);
    }
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == win::WM_PAINT)
            DefaultHandler(m); // the standard class draws the field
        else
            TWinControl::Dispatch(m);
    }

protected:
    void CreateParams(TCreateParams& params) override
    {
        TWinControl::CreateParams(params);
        CreateSubClass(params, "EDIT");
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
    }
    void CreateWnd() override
    {
        TWinControl::CreateWnd();
        win::SendMessage(handle_, win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 0);
    }
};

VCL_IMPLEMENT_CLASS(TBuddyEdit)

class UpDownTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        win::UseVirtualClock(1000);
        edit = Create<TBuddyEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(20, 20, 80, 21);
        upDown = Create<TUpDown>(form);
        upDown->SetParent(form);
        upDown->SetBounds(100, 20, 17, 21);
        upDown->SetAssociate(edit);
        upDown->OnClick = [this](rtl::TObject*, TUDBtnType b) { clicks.push_back(b); };
        ShowForm();
    }
    void TearDown() override
    {
        CommonControlTest::TearDown();
        win::UseRealClock();
    }
    void Wait(uint64_t ms)
    {
        win::AdvanceClock(ms);
        Pump();
    }
    std::string Text() { return win::GetWindowTextOf(edit->Handle()); }
    // A point on the upper (or lower) arrow in the up-down's client coordinates.
    win::POINT Arrow(bool up) { return At(upDown, upDown->Width() / 2, up ? 3 : upDown->Height() - 3); }

    TBuddyEdit* edit = nullptr;
    TUpDown* upDown = nullptr;
    std::vector<TUDBtnType> clicks;
};

TEST_F(UpDownTest, HeldArrowRepeatsOnTheClockIntoTheBuddysText)
{
    // The up-down sits against the right edge of its associate, which gave up the room.
    EXPECT_EQ(upDown->Left() + upDown->Width(), 100);
    EXPECT_EQ(Text(), "0");
    display->Press(win::MouseButton::Left, Arrow(true));
    Pump();
    EXPECT_EQ(Text(), "1");
    Wait(kUpDownFirstDelay - 1);
    EXPECT_EQ(Text(), "1");
    Wait(1);
    EXPECT_EQ(Text(), "2");
    for (int i = 0; i < 3; ++i)
        Wait(kUpDownRepeatDelay);
    EXPECT_EQ(Text(), "5");
    // Off the arrow it waits; back on it, it goes on.
    display->MoveMouse(At(upDown, 200, 200));
    Pump();
    Wait(kUpDownRepeatDelay * 2);
    EXPECT_EQ(Text(), "5");
    display->MoveMouse(Arrow(true));
    Pump();
    Wait(kUpDownRepeatDelay);
    display->Release(win::MouseButton::Left, Arrow(true));
    Pump();
    Wait(kUpDownRepeatDelay * 5);
    EXPECT_EQ(Text(), "6");
    EXPECT_EQ(upDown->Position(), 6);
    EXPECT_EQ(clicks, std::vector<TUDBtnType>(6, btNext));
    // The text typed into the buddy is where the next step starts.
    win::SetWindowText(edit->Handle(), "40");
    display->Click(Arrow(false));
    Pump();
    EXPECT_EQ(Text(), "39");
    EXPECT_EQ(clicks.back(), btPrev);
}

TEST_F(UpDownTest, RangeWrapChangingAndArrowKeys)
{
    upDown->SetMin(-2);
    upDown->SetMax(2);
    upDown->SetPosition(2);
    display->Click(Arrow(true));
    Pump();
    EXPECT_EQ(upDown->Position(), 2); // stops at the end
    upDown->SetWrap(true);
    display->Click(Arrow(true));
    Pump();
    EXPECT_EQ(upDown->Position(), -2);
    EXPECT_EQ(Text(), "-2");
    // A refused change leaves everything as it was.
    upDown->OnChanging = [](rtl::TObject*, bool& allow) { allow = false; };
    const size_t before = clicks.size();
    display->Click(Arrow(true));
    Pump();
    EXPECT_EQ(upDown->Position(), -2);
    EXPECT_EQ(clicks.size(), before);
    upDown->OnChanging = nullptr;
    // Up and Down in the focused buddy step too.
    edit->SetFocus();
    Pump();
    display->PressKey(win::VK_UP);
    display->PressKey(win::VK_UP);
    Pump();
    EXPECT_EQ(upDown->Position(), 0);
    display->PressKey(win::VK_DOWN);
    Pump();
    EXPECT_EQ(Text(), "-1");
}

TEST_F(UpDownTest, TheStandardClassAcceleratesAndFormatsThousands)
{
    upDown->SetMax(100000);
    upDown->SetPosition(999);
    EXPECT_EQ(Text(), "999");
    const win::HWND h = upDown->Handle();
    // The class's own accelerations: 1, then 5 after two seconds, then 20 after five.
    win::UDACCEL accel[] = { { 0, 1 }, { 2, 5 }, { 5, 20 } };
    win::SendMessage(h, win::UDM_SETACCEL, 3, reinterpret_cast<win::LPARAM>(accel));
    display->Press(win::MouseButton::Left, Arrow(true));
    Pump();
    EXPECT_EQ(Text(), "1,000");
    Wait(kUpDownFirstDelay); // 0.5 s
    for (int i = 0; i < 15; ++i) // to 2.0 s
        Wait(kUpDownRepeatDelay);
    display->Release(win::MouseButton::Left, Arrow(true));
    Pump();
    // 1 at the press, 15 steps of 1 before two seconds, 1 step of 5 at two seconds.
    EXPECT_EQ(upDown->Position(), 999 + 1 + 15 + 5);
    int error = 0;
    win::SetWindowText(edit->Handle(), "abc");
    win::SendMessage(h, win::UDM_GETPOS32, 0, reinterpret_cast<win::LPARAM>(&error));
    EXPECT_TRUE(error);
}

// The associated edit with its up-down (the upper arrow held), a horizontal one and a disabled one.
TEST_F(UpDownTest, LooksClassic)
{
    form->SetColor(clBtnFace);
    upDown->SetPosition(42);
    auto* horizontal = Create<TUpDown>(form);
    horizontal->SetParent(form);
    horizontal->SetOrientation(udHorizontal);
    horizontal->SetBounds(110, 20, 32, 16);
    auto* disabled = Create<TUpDown>(form);
    disabled->SetParent(form);
    disabled->SetBounds(150, 20, 17, 21);
    disabled->SetEnabled(false);
    display->Press(win::MouseButton::Left, Arrow(true));
    Pump();
    // The press gave the buddy the focus; its caret blinks on its own clock.
    win::HideCaret(edit->Handle());
    Pump();
    EXPECT_GOLDEN(*Crop({ 10, 10, 180, 50 }), "vcl/updown-states");
    display->Release(win::MouseButton::Left, Arrow(true));
    Pump();
}

} // namespace
