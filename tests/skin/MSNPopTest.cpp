#include "skin/SUIMSNPopForm.h"

#include "skin/SUIPublic.h"
#include "skin/SUIToolBar.h"
#include "skin/frmMSNPop.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Font.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Timer.h"
#include "platform/base/Clock.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/skin/SkinFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skin;
using vcltest::ColorAt;

class MSNPopTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
        win::UseVirtualClock(100000);
        // A task bar of 30 pixels at the bottom of the screen.
        win::RECT work { 0, 0, 640, 450 };
        win::SystemParametersInfo(win::SPI_SETWORKAREA, 0, &work, 0);
        form->SetColor(vcl::clWhite);
        ShowForm();
    }
    void TearDown() override
    {
        CommonControlTest::TearDown();
        vcl::SetFormResourceDir("");
        win::UseRealClock();
    }
    // A pop-up whose events are written down with their sender.
    TsuiMSNPopForm* MakePopup()
    {
        auto* p = vcl::Create<TsuiMSNPopForm>(form);
        p->SetTitle("Unit 1");
        p->SetMessageText("Connected");
        auto note = [this, p](const char* what) {
            return [this, p, what](rtl::TObject* sender) {
                events.push_back(what);
                EXPECT_EQ(sender, p) << what;
            };
        };
        p->OnShow = note("show");
        p->OnClose = note("close");
        p->OnClick = note("click");
        p->OnTitleClick = note("title");
        return p;
    }
    // Moves the clock on in timer-sized steps, letting the timers run.
    void Tick(int ms)
    {
        for (int done = 0; done < ms; done += 50) {
            win::AdvanceClock(50);
            Pump();
        }
    }
    static bool Shows(TsuiMSNPopForm* p) { return win::IsWindowVisible(p->Form()->Handle()); }
    void ClickPopup(TsuiMSNPopForm* p, int x, int y)
    {
        display->Click(p->Form()->ClientToScreen({ x, y }));
        Pump();
    }
    std::vector<std::string> events;
};

TEST_F(MSNPopTest, ItShowsAboveTheTaskBarWithoutTakingTheFocusAndGoesAfterItsStay)
{
    TsuiMSNPopForm* p = MakePopup();
    TfrmMSNPopForm* w = p->Form();
    EXPECT_EQ(p->AnimateTime(), 400);
    EXPECT_EQ(p->StayTime(), 2000);
    EXPECT_TRUE(p->AutoPosition());
    EXPECT_EQ(p->TitleFont()->Color(), 0x800000);
    EXPECT_EQ(p->MessageFont()->Color(), 0x800000);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Timer1->Interval(), 100u);
    EXPECT_FALSE(w->Timer1->Enabled());

    const uint64_t before = win::GetTickCount64();
    p->Popup();
    EXPECT_EQ(events, std::vector<std::string> { "show" });
    ASSERT_TRUE(Shows(p));
    EXPECT_EQ(win::GetTickCount64() - before, 400u) << "the slide in took the animate time";
    EXPECT_EQ(w->ShowTime(), static_cast<win::DWORD>(win::GetTickCount64()));
    EXPECT_EQ(win::GetActiveWindow(), form->Handle()) << "the notification takes no focus";

    const win::RECT work = GetWorkAreaRect();
    win::RECT r;
    win::GetWindowRect(w->Handle(), &r);
    EXPECT_EQ(r.right - r.left, 195);
    EXPECT_EQ(r.bottom - r.top, 120);
    EXPECT_EQ(r.left, work.right - 195 - 18);
    EXPECT_EQ(r.bottom, work.bottom);
    EXPECT_EQ(work.bottom, 450) << "above the task bar";
    // The window system adds clip-siblings to every top-level window.
    EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLong(w->Handle(), win::GWL_STYLE))
            & ~(win::WS_VISIBLE | win::WS_CLIPSIBLINGS),
        win::WS_POPUP);
    EXPECT_EQ(win::GetAncestor(w->Handle(), win::GA_PARENT), win::GetDesktopWindow());
    EXPECT_TRUE(win::GetWindowLong(w->Handle(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST);
    EXPECT_EQ(w->lbl_title->Caption(), "Unit 1");
    EXPECT_EQ(w->lbl_text->Caption(), "Connected");
    EXPECT_EQ(w->lbl_title->Font()->Color(), 0x800000);
    EXPECT_TRUE(w->Timer1->Enabled());

    Tick(1900);
    EXPECT_TRUE(Shows(p));
    Tick(200);
    EXPECT_FALSE(Shows(p));
    EXPECT_FALSE(w->Timer1->Enabled());
    EXPECT_EQ(events, (std::vector<std::string> { "show", "close" }));

    // Placed where it is told.
    p->SetAutoPosition(false);
    p->SetPositionX(30);
    p->SetPositionY(40);
    p->Popup();
    win::GetWindowRect(w->Handle(), &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    p->Close();
    EXPECT_FALSE(Shows(p));
    EXPECT_EQ(events.back(), "close");
}

TEST_F(MSNPopTest, TheStayRunsOnTheSignedTickDifference)
{
    TsuiMSNPopForm* p = MakePopup();
    // No stay: gone at the first tick of the timer.
    p->SetStayTime(0);
    p->Popup();
    Tick(100);
    EXPECT_FALSE(Shows(p));

    // The 32-bit tick count wraps meanwhile: the stay is still 2000 ms.
    win::UseVirtualClock(0xFFFFFFFFull - 1000);
    p->SetStayTime(2000);
    p->Popup();
    Tick(1900);
    EXPECT_TRUE(Shows(p));
    EXPECT_LT(win::GetTickCount(), p->Form()->ShowTime()) << "the count wrapped";
    Tick(200);
    EXPECT_FALSE(Shows(p));

    // A tick count that went back: the window goes.
    p->Popup();
    win::UseVirtualClock(win::GetTickCount64() - 50);
    p->Form()->Timer1Timer(p->Form()->Timer1);
    EXPECT_FALSE(Shows(p));
}

TEST_F(MSNPopTest, PopupWhileShowingStartsTheStayOverWithoutASecondSlide)
{
    TsuiMSNPopForm* p = MakePopup();
    p->Popup();
    Tick(1500);
    p->SetMessageText("Disconnected");
    const uint64_t before = win::GetTickCount64();
    p->Popup();
    EXPECT_EQ(win::GetTickCount64(), before) << "no slide";
    EXPECT_EQ(p->Form()->ShowTime(), static_cast<win::DWORD>(before));
    EXPECT_EQ(p->Form()->lbl_text->Caption(), "Disconnected");
    Tick(1500);
    EXPECT_TRUE(Shows(p)) << "the stay started over";
    Tick(600);
    EXPECT_FALSE(Shows(p));
    EXPECT_EQ(events, (std::vector<std::string> { "show", "show", "close" }));
}

TEST_F(MSNPopTest, ClicksOnTheWindowTheTitleAndTheCloseGlyph)
{
    TsuiMSNPopForm* p = MakePopup();
    p->Popup();
    ClickPopup(p, 20, 10);
    ClickPopup(p, 90, 60);
    ClickPopup(p, 5, 115);
    EXPECT_EQ(events, (std::vector<std::string> { "show", "title", "click", "click" }));
    EXPECT_TRUE(Shows(p)) << "click-hide is off";

    // The close glyph: hidden at once, no slide, OnClose all the same.
    events.clear();
    const uint64_t before = win::GetTickCount64();
    ClickPopup(p, 168, 12);
    EXPECT_FALSE(Shows(p));
    EXPECT_EQ(win::GetTickCount64(), before);
    EXPECT_EQ(events, std::vector<std::string> { "close" });
    EXPECT_FALSE(p->Form()->Timer1->Enabled());

    // Next time the window slides out again; with click-hide a click reports and hides.
    events.clear();
    p->SetClickHide(true);
    p->Popup();
    const uint64_t shown = win::GetTickCount64();
    ClickPopup(p, 5, 115);
    EXPECT_FALSE(Shows(p));
    EXPECT_EQ(win::GetTickCount64() - shown, 400u) << "slid out";
    EXPECT_EQ(events, (std::vector<std::string> { "show", "click", "close" }));
}

TEST_F(MSNPopTest, HandlersMayFreeTheComponent)
{
    struct Case {
        const char* how;
        bool clickHide;
        int x, y; // where to click; (0, 0): wait for the stay to end
        rtl::TNotifyEvent TsuiMSNPopForm::*event;
    };
    const Case cases[] = {
        { "OnClose after the stay", false, 0, 0, &TsuiMSNPopForm::OnClose },
        { "OnClose after the close glyph", false, 168, 12, &TsuiMSNPopForm::OnClose },
        { "OnClose after a click-hide click", true, 5, 115, &TsuiMSNPopForm::OnClose },
        { "OnClick of the window", true, 5, 115, &TsuiMSNPopForm::OnClick },
        { "OnClick of the message", false, 90, 60, &TsuiMSNPopForm::OnClick },
        { "OnTitleClick", false, 20, 10, &TsuiMSNPopForm::OnTitleClick },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        vcl::TWeakLink<TsuiMSNPopForm> link(MakePopup());
        link->SetClickHide(c.clickHide);
        int calls = 0;
        link.Get()->*c.event = [&](rtl::TObject* sender) {
            ++calls;
            vcl::Free(sender);
        };
        link->Popup();
        if (c.x)
            ClickPopup(link.Get(), c.x, c.y);
        else
            Tick(2100);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(link);
        Tick(300); // nothing left runs
    }
}

TEST_F(MSNPopTest, FreeingTheComponentWhileItShowsStopsEverything)
{
    TsuiMSNPopForm* p = MakePopup();
    p->Popup();
    const win::HWND hwnd = p->Form()->Handle();
    events.clear();
    vcl::Free(p);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(win::IsWindow(hwnd));
    Tick(3000);
    EXPECT_TRUE(events.empty());
}

TEST_F(MSNPopTest, PrintClientGivesTheBackgroundAndTheTexts)
{
    TsuiMSNPopForm* p = MakePopup();
    p->Popup();
    TfrmMSNPopForm* w = p->Form();
    auto into = vcl::MakeOwned<vcl::TBitmap>();
    into->SetSize(195, 120);
    const win::HDC dc = into->Canvas()->Handle();
    w->Perform(win::WM_PRINTCLIENT, static_cast<win::WPARAM>(dc.raw()), win::PRF_CLIENT);
    // The close glyph and the frame as the background has them.
    for (auto [x, y] : { std::pair { 168, 12 }, std::pair { 0, 0 }, std::pair { 100, 100 } })
        EXPECT_EQ(into->Canvas()->Pixels(x, y), w->Background()->Canvas()->Pixels(x, y)) << x << "," << y;
    // The title's navy ink.
    bool navy = false;
    for (int y = 5; y < 23 && !navy; ++y)
        for (int x = 10; x < 80 && !navy; ++x)
            navy = into->Canvas()->Pixels(x, y) == 0x800000;
    EXPECT_TRUE(navy);
}

TEST_F(MSNPopTest, AWindowWithoutItsFormResourceIsRefused)
{
    vcl::SetFormResourceDir("");
    EXPECT_THROW(vcl::Create<TsuiMSNPopForm>(form), rtl::Exception);
}

// One sheet: a WinXP tool bar with a hot, a pressed and a drop-down button (each captured while
// the mouse makes it so), and the notification window with a title and a two-line message.
TEST_F(MSNPopTest, WinXPToolBarAndNotificationSheet)
{
    auto* images = vcl::Create<vcl::TImageList>(form);
    const vcl::TColor colours[] = { vcl::clTeal, vcl::clMaroon, vcl::clNavy, vcl::clOlive };
    for (vcl::TColor colour : colours) {
        auto bmp = vcl::MakeOwned<vcl::TBitmap>();
        bmp->SetSize(16, 16);
        bmp->Canvas()->Brush()->SetColor(vcl::clFuchsia);
        bmp->Canvas()->FillRect({ 0, 0, 16, 16 });
        bmp->Canvas()->Brush()->SetColor(colour);
        bmp->Canvas()->Pen()->SetColor(colour);
        bmp->Canvas()->RoundRect(1, 1, 15, 15, 5, 5);
        images->AddMasked(bmp.get(), vcl::clFuchsia);
    }
    auto* bar = vcl::Create<TsuiToolBar>(form);
    bar->SetParent(form);
    bar->SetUIStyle(WinXP);
    bar->SetShowCaptions(true);
    bar->SetList(true);
    bar->SetImages(images);
    bar->SetButtonWidth(70);
    bar->SetButtonHeight(24);
    std::vector<vcl::TToolButton*> buttons;
    for (const char* caption : { "&Open", "Save", "Print", "Units" }) {
        auto* b = vcl::Create<vcl::TToolButton>(form);
        b->SetCaption(caption);
        b->SetImageIndex(static_cast<int>(buttons.size()));
        b->SetLeft(10000);
        b->SetParent(bar);
        buttons.push_back(b);
    }
    buttons[3]->SetStyle(vcl::tbsDropDown);
    Pump();
    const win::RECT barRect { 0, 0, buttons[3]->BoundsRect().right + 4, bar->Height() };
    auto mid = [&](vcl::TToolButton* b) {
        return bar->ClientToScreen({ b->Left() + b->Width() / 2 - 6, b->Top() + b->Height() / 2 });
    };
    std::vector<std::unique_ptr<gdi::Surface>> shots;
    auto shoot = [&] {
        Pump();
        const auto whole = Pixels(bar->Handle());
        auto part = std::make_unique<gdi::Surface>(barRect.right, barRect.bottom);
        for (int y = 0; y < barRect.bottom; ++y)
            for (int x = 0; x < barRect.right; ++x)
                part->At(x, y) = whole->At(x, y);
        shots.push_back(std::move(part));
    };
    display->MoveMouse(mid(buttons[0]));
    shoot(); // hot
    display->Press(win::MouseButton::Left, mid(buttons[1]));
    shoot(); // pressed
    display->Release(win::MouseButton::Left, mid(buttons[1]));
    display->MoveMouse(mid(buttons[3]));
    shoot(); // drop-down, hot

    TsuiMSNPopForm* p = MakePopup();
    p->SetTitle("Tavrinox Live Status");
    p->SetMessageText("Unit 2 answered again on COM1 after 3 retries.");
    auto bold = vcl::MakeOwned<vcl::TFont>();
    bold->Assign(p->TitleFont());
    bold->SetStyle(vcl::TFontStyles { vcl::fsBold });
    p->SetTitleFont(bold.get());
    p->Popup();
    display->MoveMouse({ 0, 479 });
    const auto window = Pixels(p->Form()->Handle());

    skintest::Sheet sheet(420, 1, 0xFFFFFFFF);
    for (const auto& shot : shots) {
        sheet.Add(*shot);
        sheet.Break();
    }
    sheet.Add(*window);
    EXPECT_GOLDEN(*sheet.Render(), "skin/toolbar-and-notification-winxp");
}

} // namespace
