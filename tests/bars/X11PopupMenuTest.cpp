// End to end on a private X server: the main window's command menu in the Flat style, opened over
// a real window, seen on the server's screen and worked by synthetic pointer input.

#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/gdi/PngFile.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Last: its macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>

namespace {

using namespace bars;

// Another program on the same server, with a window of its own.
class OtherProgram {
public:
    // Opens a second client connection to the same server. If it fails, dpy_ is null, and
    // Connected() is the only method the test calls before it stops.
    OtherProgram(const std::string& display, const win::RECT& r)
        : dpy_(XOpenDisplay(display.c_str()))
    {
        if (!dpy_)
            return;
        XSetWindowAttributes a {};
        a.background_pixel = 0x336699;
        // With override_redirect set, the window is placed exactly at r and is not handled by a
        // window manager.
        a.override_redirect = True;
        window_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), r.left, r.top,
            static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top), 0,
            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
        XSelectInput(dpy_, window_, ButtonPressMask);
        XMapRaised(dpy_, window_);
        // XSync makes sure the window is mapped on the server before the test clicks at its
        // position.
        XSync(dpy_, False);
    }
    ~OtherProgram()
    {
        if (dpy_)
            XCloseDisplay(dpy_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Connected() const { return dpy_ != nullptr; }
    // Asks the server, through this separate connection, which window holds the X input focus; the
    // test uses it to check that the form's X window kept the focus.
    unsigned long FocusedWindow()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &focus, &revert);
        return focus;
    }
    // Whether the pointer is free for this program to take (given back at once).
    bool CanGrabThePointer()
    {
        // The grab fails with AlreadyGrabbed while another client holds the pointer. A successful
        // grab is released at once, and the sync sends the release to the server before the result
        // is returned.
        const bool got = XGrabPointer(dpy_, window_, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                             None, None, CurrentTime)
            == GrabSuccess;
        if (got)
            XUngrabPointer(dpy_, CurrentTime);
        XSync(dpy_, False);
        return got;
    }

private:
    Display* dpy_;
    Window window_ = 0;
};

// Creates three buttons, with the third beginning a group. Each OnClick records its own index and
// whether the menu's window was already gone when the handler ran.
class X11PopupMenuTest : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 640, 480 }, "the menu is shown on a private Xvfb server.");
        if (!server_)
            return;
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetCaption("Menu on X");
        form_->SetBounds(60, 40, 320, 240);
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        manager_->Categories()->Add("Default");
        menu_ = vcl::Create<TdxBarPopupMenu>(form_);
        const char* captions[] = { "&Load", "&Save", "&Refresh" };
        for (int i = 0; i < 3; ++i) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetCaption(captions[i]);
            button->OnClick = [this, i](rtl::TObject*) {
                clicks_.push_back(i);
                menuGoneInHandler_ = !menu_->SubMenuControl();
            };
            TdxBarItemLink* link = menu_->ItemLinks()->Add();
            link->SetItem(button);
            // Only the third entry, Refresh, begins a group.
            link->SetBeginGroup(i == 2);
        }
        form_->Show();
        Pump();
    }
    void TearDown() override
    {
        if (!server_)
            return;
        vcl::DoneApplication();
        dxBarShutdown();
        StopX();
    }

    // Screen centre of the i-th entry of the shown menu.
    win::POINT Entry(int i) const
    {
        // Valid only while the menu is shown, because SubMenuControl supplies the window for the
        // conversion. For instance, an ItemRect of {2, 40, 150, 62} gives the client point (76,
        // 51).
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        const win::RECT r = menu_->ItemLinks()->Items(i)->Control()->ItemRect();
        win::POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        win::ClientToScreen(window->Handle(), &p);
        return p;
    }

    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
    std::vector<int> clicks_;
    bool menuGoneInHandler_ = false;
};

TEST_F(X11PopupMenuTest, TheMenuIsAnOverrideRedirectWindowDrawnAsTheHeadlessDisplayDrawsIt)
{
    // The active window is saved so that the test can later check the menu never changed it.
    const win::HWND active = win::GetActiveWindow();
    // In drop-down mode, Popup returns while the menu stays open, so the test can pump and inspect
    // it; the third test calls Popup without this mode, and there it blocks.
    menu_->SetDropDownMode(true);
    menu_->Popup(120, 90);
    Pump();
    TdxBarSubMenuControl* window = menu_->SubMenuControl();
    ASSERT_TRUE(window);
    const unsigned long xwindow = display_->XWindowOf(window->Handle());
    ASSERT_NE(xwindow, 0u);
    EXPECT_TRUE(server_->IsOverrideRedirect(xwindow)) << "placed and stacked by the program";
    EXPECT_EQ(win::GetActiveWindow(), active) << "the menu takes no activation";

    win::RECT r;
    win::GetWindowRect(window->Handle(), &r);
    // Popup(120, 90) places the window's top-left corner at that screen point.
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 90);
    auto onX = server_->Screenshot(r);
    // The PNG is written only when TAV_SCREENSHOT_DIR is set.
    if (const char* dir = std::getenv("TAV_SCREENSHOT_DIR"))
        gdi::WritePng(*onX, std::string(dir) + "/x11-popup-menu.png");

    // The same windows given to a display in memory.
    EXPECT_EQ(PixelsUnlikeMemory(*onX, r), 0) << "of " << onX->Width() * onX->Height() << " pixels";

    // A click outside on the form closes the menu and runs nothing.
    server_->Click({ 300, 250 });
    EXPECT_TRUE(PumpUntil([&] { return !menu_->SubMenuControl(); }));
    EXPECT_TRUE(clicks_.empty());
    // No bar control remains active once the menu has closed.
    EXPECT_EQ(ActiveBarControl(), nullptr);
    EXPECT_EQ(win::GetActiveWindow(), active);
}

TEST_F(X11PopupMenuTest, AClickOnTheThirdEntryRunsItInsidePopupAfterTheMenuClosed)
{
    // The pointer goes in through the server while Popup's own loop runs; a timer ends a menu the
    // input failed to close instead of hanging the test.
    menu_->OnPopup = [&](rtl::TObject*) {
        // Runs inside Popup's loop: the pointer is first moved onto the third entry, then clicked
        // there, and that loop handles both events from the server.
        server_->MoveTo(Entry(2));
        server_->Click(Entry(2));
        // If the click fails to close the menu, the menus are hidden after 5 seconds so that Popup
        // returns.
        win::SetTimer(win::HWND(), 0, 5000, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            if (ActiveBarControl())
                ActiveBarControl()->HideAll();
        });
    };
    menu_->Popup(120, 90);
    // Exactly one click is recorded, and it is for index 2.
    EXPECT_EQ(clicks_, std::vector<int> { 2 });
    EXPECT_TRUE(menuGoneInHandler_) << "the menu closed before the handler ran";
    EXPECT_FALSE(menu_->SubMenuControl());
}

TEST_F(X11PopupMenuTest, TheMenuClosesWhenTheProgramLosesTheFocus)
{
    // The form must first hold the X focus, and the program must report it as active; otherwise,
    // losing the focus later would prove nothing.
    server_->FocusWindow(display_->XWindowOf(form_->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return win::GetActiveWindow() == form_->Handle(); }));
    menu_->SetDropDownMode(true);
    menu_->Popup(120, 90);
    Pump();
    ASSERT_TRUE(menu_->SubMenuControl());
    // As a window manager does when the user clicks into another program.
    server_->FocusWindow(0);
    EXPECT_TRUE(PumpUntil([&] { return !menu_->SubMenuControl(); }));
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(X11PopupMenuTest, AClickOutsideEveryWindowOfTheProgramClosesTheMenuAndTheFormKeepsTheFocus)
{
    // Covers x 420 to 600 and y 300 to 440, so the second outside point, (500, 370), falls on this
    // window.
    OtherProgram other(server_->Name(), { 420, 300, 600, 440 });
    ASSERT_TRUE(other.Connected());
    const unsigned long formWindow = display_->XWindowOf(form_->Handle());
    server_->FocusWindow(formWindow);
    ASSERT_TRUE(PumpUntil([&] { return win::GetActiveWindow() == form_->Handle(); }));
    menu_->SetDropDownMode(true);
    // Each case reopens the menu, and both cases run against the same form and the same other
    // window.
    const struct {
        const char* where;
        win::POINT p;
    } outside[] = { { "on the desktop", { 30, 400 } }, { "on another program's window", { 500, 370 } } };
    for (const auto& c : outside) {
        SCOPED_TRACE(c.where);
        menu_->Popup(120, 90);
        Pump();
        ASSERT_TRUE(menu_->SubMenuControl());
        // While the menu is open, it holds a pointer grab, so the other client's grab attempt
        // fails.
        EXPECT_FALSE(other.CanGrabThePointer()) << "the open menu holds the pointer";
        server_->Click(c.p);
        EXPECT_TRUE(PumpUntil([&] { return !menu_->SubMenuControl(); }));
        EXPECT_TRUE(clicks_.empty());
        EXPECT_EQ(ActiveBarControl(), nullptr);
        EXPECT_EQ(win::GetActiveWindow(), form_->Handle());
        EXPECT_EQ(other.FocusedWindow(), formWindow) << "the X focus never left the form";
        // The pump lets the program release its grab before the other client probes the pointer
        // again.
        Pump();
        EXPECT_TRUE(other.CanGrabThePointer()) << "the closed menu let the pointer go";
    }
}

} // namespace
