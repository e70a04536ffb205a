/*
 * Exercises the control services on a headless display. The fixture installs the display, a
 * virtual clock and a handler that collects reports, initialises the controls library, and undoes
 * all of it in reverse order. Time moves only through Run, which advances the clock in 5 ms steps
 * and pumps messages, so timer-driven services such as TcxTimer and mouse tracking are checked at
 * exact tick counts. Pure helpers for text, numeric input and geometry run without the fixture.
 * The other tests create forms, controls and GDI objects, then inspect the pixels, cursor, capture
 * or reports these leave behind.
 */
#include "lookandfeel/cxControlServices.h"
#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxControlsInit.h"
#include "lookandfeel/cxDragArrow.h"
#include "lookandfeel/cxMessageWindow.h"
#include "lookandfeel/cxMouseTracking.h"
#include "lookandfeel/cxOSFlags.h"
#include "lookandfeel/cxParentBackground.h"
#include "lookandfeel/cxPopupMenus.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Screen.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/Version.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lookandfeel;

namespace {

class ControlServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        // Windows and pixels go to a 640 by 480 headless display, installed before the application
        // is initialised; TearDown detaches it before destroying it.
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display_.get());
        // Time comes only from the virtual clock, so timers fire only when Run advances it.
        win::UseVirtualClock(1000);
        vcl::Application()->Initialize();
        // Reports from the controls library are collected, so a test can assert on their text. The
        // lambda captures this, which is why TearDown removes the handler before the fixture goes
        // away.
        SetControlsReportHandler([this](const std::string& text) { reports_.push_back(text); });
        // The library is initialised after the application and report handler exist, and TearDown
        // finalises it before either is removed.
        cxControlsInitialize();
    }
    void TearDown() override
    {
        cxControlsFinalize();
        SetControlsReportHandler(nullptr);
        vcl::DoneApplication();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
    }
    void Run(uint64_t ms)
    {
        // The clock moves in 5 ms steps with a message pump after each, so a timer fires within 5
        // ms of falling due. Run(350) is 70 steps, and a span that is not a multiple of 5 is
        // rounded up, e.g. 352 runs 71 steps.
        for (uint64_t t = 0; t < ms; t += 5) {
            win::AdvanceClock(5);
            vcl::Application()->ProcessMessages();
        }
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    std::vector<std::string> reports_;
};

TEST(ControlText, AcceleratorsAndNumericCharacters)
{
    const struct {
        const char* text;
        bool underscore;
        const char* expected;
    } accel[] = { { "&File", true, "File" }, { "Save && Exit", true, "Save & Exit" },
        { "Tail&", true, "Tail_" }, { "Tail&", false, "Tail" }, { "&&&x", true, "&x" }, { "", true, "" } };
    // An "&" before a character is dropped and "&&" gives one "&". A trailing "&" becomes "_" only
    // when underscore is true, and "&&&x" gives "&x": the pair collapses and the third "&" marks
    // x.
    for (const auto& c : accel)
        EXPECT_EQ(RemoveAccelChars(c.text, c.underscore), c.expected) << c.text;

    // The third argument is the decimal separator. '.' is rejected for integers, and ',' is
    // accepted for floats when it is the separator. The exponent letter is rejected for ntFloat
    // and accepted, as 'E', for ntExponent.
    EXPECT_TRUE(IsNumericChar('7', ntInteger));
    EXPECT_TRUE(IsNumericChar('-', ntInteger));
    EXPECT_FALSE(IsNumericChar('.', ntInteger, '.'));
    EXPECT_TRUE(IsNumericChar(',', ntFloat, ','));
    EXPECT_FALSE(IsNumericChar('e', ntFloat, '.'));
    EXPECT_TRUE(IsNumericChar('E', ntExponent, '.'));
    EXPECT_FALSE(IsTextChar('\t'));
    EXPECT_TRUE(IsTextChar(' '));
    // The high word 0x7ABC has its top four bits masked off, leaving 0xABC.
    EXPECT_EQ(GET_APPCOMMAND_LPARAM(0x7ABC0000), 0xABC);
    // ssAlt has no MK_ counterpart and is dropped; shift and the middle button map to their flags.
    EXPECT_EQ(ShiftStateToKeys(vcl::TShiftState { vcl::ssShift, vcl::ssAlt, vcl::ssMiddle }),
        win::MK_SHIFT | win::MK_MBUTTON);
}

TEST(ControlGeometry, PointPositionAgainstTheDiagonals)
{
    const win::RECT square { 0, 0, 100, 100 };
    // The centre (50,50), lying on both diagonals, counts as top, while (49,50) is left. With only
    // one direction allowed the split is by the centre line alone: x 49 is left, x 50 right, y 51
    // bottom. With neither allowed the result is posNone.
    EXPECT_EQ(GetPointPosition(square, { 50, 50 }, true, true), posTop);
    EXPECT_EQ(GetPointPosition(square, { 49, 50 }, true, true), posLeft);
    EXPECT_EQ(GetPointPosition(square, { 90, 50 }, true, true), posRight);
    EXPECT_EQ(GetPointPosition(square, { 50, 90 }, true, true), posBottom);
    EXPECT_EQ(GetPointPosition(square, { 50, 10 }, true, true), posTop);
    EXPECT_EQ(GetPointPosition(square, { 49, 0 }, true, false), posLeft);
    EXPECT_EQ(GetPointPosition(square, { 50, 0 }, true, false), posRight);
    EXPECT_EQ(GetPointPosition(square, { 0, 51 }, false, true), posBottom);
    EXPECT_EQ(GetPointPosition(square, { 0, 0 }, false, false), posNone);
}

TEST(ControlGeometry, DragArrowBoundsPointsAndPixels)
{
    const win::RECT area { 20, 20, 60, 40 };
    const win::RECT client { 0, 0, 50, 100 };
    // Each arrow is 9 wide and 11 tall; for apLeft its right edge touches area.left, 20.
    EXPECT_EQ(GetDragAndDropArrowBounds(area, client, apLeft), (win::RECT { 11, 15, 20, 26 }));
    // The right edge is clamped into the client area first.
    EXPECT_EQ(GetDragAndDropArrowBounds(area, client, apRight), (win::RECT { 49, 15, 58, 26 }));
    // For apBottom the rectangle turns to 11 wide and 9 tall, with its top at area.bottom, 40.
    EXPECT_EQ(GetDragAndDropArrowBounds(area, client, apBottom), (win::RECT { 15, 40, 26, 49 }));
    // The points are taken from a 9 by 11 rectangle; point 6 sits at (8,5) and moves one pixel
    // right, to (9,5), when the last argument is true.
    const auto p = GetDragAndDropArrowPoints(win::RECT { 0, 0, 9, 11 }, apLeft, false);
    EXPECT_EQ(p[6], (win::POINT { 8, 5 }));
    EXPECT_EQ(GetDragAndDropArrowPoints(win::RECT { 0, 0, 9, 11 }, apLeft, true)[6], (win::POINT { 9, 5 }));

    const win::HDC dc = win::CreateCompatibleDC({});
    const win::HBITMAP bmp = win::CreateBitmap(20, 20, 1, 32, nullptr);
    const win::HGDIOBJ old = win::SelectObject(dc, bmp);
    DrawDragAndDropArrow(dc, win::RECT { 5, 5, 14, 16 }, apLeft);
    // Drawn at (5,5) into a 20 by 20 surface: inside, at (6,10), the fill is green, and on the
    // edge, at (5,8), the outline is black.
    EXPECT_EQ(win::GetPixel(dc, 6, 10), win::RGB(0, 255, 0)); // the shaft
    EXPECT_EQ(win::GetPixel(dc, 5, 8), win::RGB(0, 0, 0)); // its outline

    win::SelectObject(dc, old);
    win::DeleteObject(bmp);
    win::DeleteDC(dc);
}

TEST_F(ControlServicesTest, WorkAreaAndKeepingRectanglesOnTheDesktop)
{
    // The work area is taken for the monitor under (10,10). A rectangle wider than that area is
    // moved so its left edge meets area.left. One hanging 20 pixels below the area is moved up
    // whole, keeping its height of 25.
    const win::RECT area = GetDesktopWorkArea(win::POINT { 10, 10 });
    EXPECT_GT(area.right, area.left);
    win::RECT wide { area.right - 50, 10, area.right - 50 + (area.right - area.left) + 100, 60 };
    MakeVisibleOnDesktop(wide, win::POINT { 10, 10 });
    EXPECT_EQ(wide.left, area.left);
    win::RECT low { 10, area.bottom - 5, 60, area.bottom + 20 };
    MakeVisibleOnDesktop(low, win::POINT { 10, 10 });
    EXPECT_EQ(low.bottom, area.bottom);
    EXPECT_EQ(low.top, area.bottom - 25);
}

TEST_F(ControlServicesTest, RegisteredMessagesAndCursors)
{
    // 0xC000 is where the range RegisterWindowMessage hands out starts. The get and set messages
    // differ, and the get message is the one registered under the string below.
    EXPECT_GE(dxWMGetSkinnedMessage(), 0xC000u);
    EXPECT_NE(dxWMGetSkinnedMessage(), dxWMSetSkinnedMessage());
    EXPECT_EQ(dxWMGetSkinnedMessage(), win::RegisterWindowMessage("{B2CE3777-44D8-4998-9701-47BBBC10B656}"));
    // Every cursor id from crDragCopy to crcxColorPicker, and crcxHandPoint, must have a loaded
    // handle once the controls are initialised.
    for (int id = crDragCopy; id <= crcxColorPicker; ++id)
        EXPECT_TRUE(vcl::Screen()->Cursors(id)) << id;
    EXPECT_TRUE(vcl::Screen()->Cursors(crcxHandPoint));
    EXPECT_TRUE(cxSetLayeredWindowAttributes());
}

TEST_F(ControlServicesTest, OperatingSystemFlagsFollowTheReportedVersion)
{
    // The default reported version counts as NT and XP but not Vista. Version 4.10 on the WINDOWS
    // platform turns IsWin95X on and IsWinNT off. Version 6.0 on NT counts as Vista, while
    // IsWin2KOrXP stays true.
    EXPECT_TRUE(IsWinNT());
    EXPECT_TRUE(IsWinXP());
    EXPECT_FALSE(IsWin95X());
    EXPECT_FALSE(IsWinVista());
    win::SetReportedVersion(win::VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0);
    EXPECT_TRUE(IsWin95X());
    EXPECT_FALSE(IsWinNT());
    win::SetReportedVersion(win::VER_PLATFORM_WIN32_NT, 6, 0, 6000);
    EXPECT_TRUE(IsWinVista());
    EXPECT_TRUE(IsWin2KOrXP());
}

TEST_F(ControlServicesTest, TimerStartsOnlyWithAHandlerAndRunsOnTheVirtualClock)
{
    // The timer is enabled from creation but runs only once an OnTimer handler is set.
    vcl::TOwned<TcxTimer> timer(vcl::Create<TcxTimer>(nullptr));
    EXPECT_TRUE(timer->Enabled());
    EXPECT_FALSE(timer->Running()); // no handler
    // An interval of 0 is replaced by 1000.
    timer->SetInterval(0);
    EXPECT_EQ(timer->Interval(), 1000u);
    int ticks = 0;
    timer->SetInterval(100);
    timer->SetOnTimer([&](rtl::TObject*) { ++ticks; });
    EXPECT_TRUE(timer->Running());
    // With a 100 ms interval, 350 ms of virtual time holds three full intervals, so three ticks.
    Run(350);
    EXPECT_EQ(ticks, 3);
    // Disabling stops the timer, so 300 ms more adds no tick.
    timer->SetEnabled(false);
    Run(300);
    EXPECT_EQ(ticks, 3);
}

// Tracker lets the caller decide what is inside: a point counts only while its x is below limit,
// and leaves counts notifications.
class Tracker : public IcxMouseTrackingCaller2 {
public:
    void MouseLeave() override { ++leaves; }
    bool PtInCaller(const win::POINT& p) override { return p.x < limit; }
    int leaves = 0;
    int limit = 1000;
};

// PlainTracker counts leaves. With again set, it starts tracking from inside its own notification
// and moves the cursor back within the bounds, so the new tracking does not end at once.
class PlainTracker : public IcxMouseTrackingCaller {
public:
    void MouseLeave() override
    {
        ++leaves;
        if (again) {
            BeginMouseTracking(nullptr, win::RECT { 0, 0, 50, 50 }, this);
            win::SetCursorPos(10, 10);
        }
    }
    int leaves = 0;
    bool again = false;
};

TEST_F(ControlServicesTest, MouseTrackingTellsOnceWhenTheMouseLeavesTheBounds)
{
    PlainTracker caller;
    win::SetCursorPos(10, 10);
    BeginMouseTracking(nullptr, win::RECT { 0, 0, 50, 50 }, &caller);
    // A second start for a caller already tracked is ignored; had the 5 by 5 bounds been taken,
    // (10,10) would already lie outside.
    BeginMouseTracking(nullptr, win::RECT { 0, 0, 5, 5 }, &caller); // tracked already: ignored
    EXPECT_TRUE(IsMouseTracking(&caller));
    Run(100);
    EXPECT_EQ(caller.leaves, 0);
    // (70,10) is outside the 50 by 50 bounds, so one notification follows within 10 ms and
    // tracking ends. No second notification comes.
    win::SetCursorPos(70, 10);
    Run(10); // within one tick
    EXPECT_EQ(caller.leaves, 1);
    EXPECT_FALSE(IsMouseTracking(&caller));
    Run(100);
    EXPECT_EQ(caller.leaves, 1);

    // A caller may start again from its own notification.
    caller.again = true;
    win::SetCursorPos(10, 10);
    BeginMouseTracking(nullptr, win::RECT { 0, 0, 50, 50 }, &caller);
    win::SetCursorPos(70, 10);
    // The notification restarts tracking and moves the cursor back, so there is one more leave and
    // the caller is tracked again; EndMouseTracking then removes the last entry.
    Run(20);
    EXPECT_EQ(caller.leaves, 2);
    EXPECT_TRUE(IsMouseTracking(&caller));
    EndMouseTracking(&caller);
    EXPECT_EQ(MouseTrackingCount(), 0);
}

TEST_F(ControlServicesTest, HitTestingCallerDecidesAndTheControlHearsMouseLeave)
{
    vcl::TForm* form = vcl::Create<vcl::TForm>(vcl::Application());
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(100, 100, 200, 100);
    form->Show();
    vcl::Application()->ProcessMessages();
    Tracker caller;
    caller.limit = 150; // the caller's area ends at client x 150, inside the form
    win::SetCursorPos(120, 120);
    BeginMouseTracking(form, win::RECT { 0, 0, 10, 10 }, &caller); // the bounds do not count here
    Run(50);
    EXPECT_EQ(caller.leaves, 0);
    // Screen x 260 is client x 160 on the form at 100, past limit 150. The leave therefore comes
    // from PtInCaller, even though the cursor was never inside the 10 by 10 bounds.
    win::SetCursorPos(100 + 160, 120);
    Run(20);
    EXPECT_EQ(caller.leaves, 1);
}

TEST_F(ControlServicesTest, TrackingLeftAtShutDownIsReportedNotThrown)
{
    PlainTracker caller;
    BeginMouseTracking(nullptr, win::RECT { 0, 0, 50, 50 }, &caller);
    // Finalising with a caller still tracked goes to the report handler rather than throwing, and
    // the tracking is dropped.
    cxControlsFinalize();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("MouseTrackingTimerList.Count <> 0"), std::string::npos);
    EXPECT_FALSE(IsMouseTracking(&caller));
    cxControlsInitialize(); // for TearDown
}

TEST_F(ControlServicesTest, HourglassIsCounted)
{
    vcl::Screen()->SetCursor(vcl::crCross);
    // Shows are counted: after two shows one hide keeps the hourglass, and the second restores the
    // cursor set before, crCross.
    ShowHourglassCursor();
    ShowHourglassCursor();
    HideHourglassCursor();
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crHourGlass);
    HideHourglassCursor();
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crCross);
    HideHourglassCursor(); // one too many changes nothing
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crCross);
}

TEST_F(ControlServicesTest, CanAllocateHandle)
{
    vcl::TForm* form = vcl::Create<vcl::TForm>(vcl::Application());
    EXPECT_TRUE(CanAllocateHandle(form)); // a form of a running application
    // A control with no parent cannot get a handle until it is given a parent window; a child
    // parented to the form can.
    vcl::TOwned<vcl::TWinControl> orphan(vcl::Create<vcl::TWinControl>(nullptr));
    EXPECT_FALSE(CanAllocateHandle(orphan.get()));
    orphan->SetParentWindow(form->Handle());
    EXPECT_TRUE(CanAllocateHandle(orphan.get()));
    vcl::TWinControl* child = vcl::Create<vcl::TWinControl>(form);
    child->SetParent(form);
    EXPECT_TRUE(CanAllocateHandle(child));
}

// OwnMenu answers the library's own pop-up interface: Popup records where it was asked to open,
// and only 'K' in WParam counts as a short cut.
class OwnMenu : public vcl::TComponent, public IcxPopupMenu {
public:
    using vcl::TComponent::TComponent;
    bool IsShortCutKey(vcl::TMessage& m) override { return m.WParam == 'K'; }
    void Popup(int x, int y) override { at = { x, y }; }
    win::POINT at { -1, -1 };
};

TEST_F(ControlServicesTest, PopupMenusOfBothKinds)
{
    vcl::TOwned<OwnMenu> own(vcl::Create<OwnMenu>(nullptr));
    // ShowPopupMenu calls Popup with the given coordinates, and the cursor variant passes the
    // cursor position (7,8).
    EXPECT_TRUE(ShowPopupMenu(nullptr, own.get(), 30, 40));
    EXPECT_EQ(own->at, (win::POINT { 30, 40 }));
    win::SetCursorPos(7, 8);
    EXPECT_TRUE(ShowPopupMenuFromCursorPos(nullptr, own.get()));
    EXPECT_EQ(own->at, (win::POINT { 7, 8 }));
    vcl::TMessage key { 0, 'K', 0, 0 };
    EXPECT_TRUE(IsPopupMenuShortCut(own.get(), key));

    vcl::TOwned<vcl::TComponent> plain(vcl::Create<vcl::TComponent>(nullptr));
    // A component that is neither kind of menu is refused. A TPopupMenu with AutoPopup off is not
    // shown either, and an empty one measures 4 pixels high.
    EXPECT_FALSE(ShowPopupMenu(nullptr, plain.get(), 0, 0));
    EXPECT_FALSE(IsPopupMenuShortCut(plain.get(), key));
    vcl::TOwned<vcl::TPopupMenu> menu(vcl::Create<vcl::TPopupMenu>(nullptr));
    menu->SetAutoPopup(false);
    EXPECT_FALSE(ShowPopupMenu(nullptr, menu.get(), 0, 0));
    EXPECT_EQ(GetPopupMenuHeight(menu.get()), 4);
}

TEST_F(ControlServicesTest, TransparentControlShowsItsParentsBackground)
{
    // The red panel fills the form, and the 30 by 30 paint box sits on it at (20,10). Drawing the
    // parent background into a separate bitmap of the box's size must reproduce the panel's red.
    vcl::TForm* form = vcl::Create<vcl::TForm>(vcl::Application());
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(0, 0, 200, 100);
    vcl::TPanel* panel = vcl::Create<vcl::TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 200, 100);
    panel->SetBevelOuter(vcl::bvNone);
    panel->SetColor(vcl::clRed);
    vcl::TPaintBox* box = vcl::Create<vcl::TPaintBox>(form);
    box->SetParent(panel);
    box->SetBounds(20, 10, 30, 30);
    form->Show();
    vcl::Application()->ProcessMessages();

    auto target = vcl::MakeOwned<vcl::TBitmap>();
    target->SetPixelFormat(vcl::pf32bit);
    target->SetSize(30, 30);
    cxDrawTransparentControlBackground(box, target->Canvas(), win::RECT { 0, 0, 30, 30 });
    EXPECT_EQ(target->ScanLine(15)[15] & 0xFFFFFF, 0xFF0000u); // red, as the surface stores it
    // The box must not be left in the csPaintCopy state after its parent has drawn.
    EXPECT_FALSE(box->ControlState().Contains(vcl::csPaintCopy));
    auto themed = vcl::MakeOwned<vcl::TBitmap>();
    themed->SetPixelFormat(vcl::pf32bit);
    themed->SetSize(30, 30);
    cxDrawThemeParentBackground(box, themed->Canvas(), win::RECT { 0, 0, 30, 30 });
    EXPECT_EQ(themed->ScanLine(5)[5] & 0xFFFFFF, 0xFF0000u);
    // The same through the library's canvas.
    for (const bool theme : { false, true }) {
        auto drawn = vcl::MakeOwned<vcl::TBitmap>();
        drawn->SetPixelFormat(vcl::pf32bit);
        drawn->SetSize(30, 30);
        // TcxCanvas wraps the bitmap's canvas; both drawing routines must give the same red
        // through it.
        TcxCanvas canvas(drawn->Canvas());
        if (theme)
            cxDrawThemeParentBackground(box, &canvas, win::RECT { 0, 0, 30, 30 });
        else
            cxDrawTransparentControlBackground(box, &canvas, win::RECT { 0, 0, 30, 30 });
        EXPECT_EQ(drawn->ScanLine(15)[15] & 0xFFFFFF, 0xFF0000u) << theme;
    }
}

TEST_F(ControlServicesTest, DragDetectEndsOnAMoveOutOfTheThresholdAReleaseOrEscape)
{
    vcl::TForm* form = vcl::Create<vcl::TForm>(vcl::Application());
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(100, 100, 200, 100);
    form->Show();
    vcl::Application()->ProcessMessages();
    const win::HWND w = form->Handle();
    // Packs client coordinates as mouse messages carry them: y in the high word, x in the low
    // word.
    auto at = [](int x, int y) { return static_cast<win::LPARAM>((y << 16) | (x & 0xFFFF)); };
    win::SetCursorPos(150, 150); // client (50, 50)

    win::PostMessage(w, win::WM_MOUSEMOVE, 0, at(52, 51)); // inside the threshold: goes on
    win::PostMessage(w, win::WM_MOUSEMOVE, 0, at(70, 50));
    // The second move, 20 pixels right of the start, leaves the threshold. DragDetect reports a
    // drag and must not keep the capture.
    EXPECT_EQ(DragDetect(w), ddDrag);
    EXPECT_NE(win::GetCapture(), w); // the capture is given back

    win::PostMessage(w, win::WM_LBUTTONUP, 0, at(50, 50));
    // A release before any move past the threshold ends with no drag; Escape cancels.
    EXPECT_EQ(DragDetect(w), ddNone);

    win::PostMessage(w, win::WM_KEYDOWN, win::VK_ESCAPE, 0);
    EXPECT_EQ(DragDetect(w), ddCancel);
    // (14,6) lies inside the area around (10,10), while (15,10) does not.
    EXPECT_TRUE(IsPointInDragDetectArea(win::POINT { 10, 10 }, 14, 6));
    EXPECT_FALSE(IsPointInDragDetectArea(win::POINT { 10, 10 }, 15, 10));
}

// MetricsListener counts DXM_NCSIZECHANGED and still passes every message on to the base dispatch.
class MetricsListener : public vcl::TWinControl {
public:
    using vcl::TWinControl::TWinControl;
    int heard = 0;
    void Dispatch(vcl::TMessage& message) override
    {
        if (message.Msg == DXM_NCSIZECHANGED)
            ++heard;
        vcl::TWinControl::Dispatch(message);
    }
};

TEST_F(ControlServicesTest, RegisteredControlsHearOfNewNonClientMetrics)
{
    vcl::TForm* form = vcl::Create<vcl::TForm>(vcl::Application());
    auto* listener = vcl::Create<MetricsListener>(form);
    listener->SetParent(form);
    form->Show();
    // The settings controller has a window once a control is registered and none after that
    // control is removed.
    EXPECT_FALSE(cxSettingsControllerHasWindow());
    cxSettingsControllerAddControl(listener);
    // A second registration of the same control is ignored, or the listener would hear 2 below.
    cxSettingsControllerAddControl(listener); // once only
    EXPECT_TRUE(cxSettingsControllerHasWindow());
    // Only the non-client metrics change is passed on; the work-area notice is not, so the count
    // stays at 1.
    win::SendMessage(win::HWND_BROADCAST, win::WM_SETTINGCHANGE, win::SPI_SETNONCLIENTMETRICS, 0);
    win::SendMessage(win::HWND_BROADCAST, win::WM_SETTINGCHANGE, win::SPI_GETWORKAREA, 0);
    vcl::Application()->ProcessMessages();
    EXPECT_EQ(listener->heard, 1);
    cxSettingsControllerRemoveControl(listener);
    EXPECT_FALSE(cxSettingsControllerHasWindow());
}

} // namespace
