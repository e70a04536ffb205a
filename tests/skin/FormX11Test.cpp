// The skinned forms on a private X server with real pointer and key input: a WinXP skinned form
// and an MDI parent with three skinned children are moved by their title bars, maximised,
// restored, tiled and cascaded, and the window menu switches children.

#include "platform/base/Environment.h"
#include "platform/base/Kernel.h"
#include "platform/base/VirtualKeys.h"
#include "platform/display/x11/X11Display.h"
#include "platform/gdi/BmpFile.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/win/CaptionTracking.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "skin/SUIForm.h"
#include "skin/SUIFormMenuBar.h"
#include "skin/SUIMDIForm.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/SUISmallButtons.h"
#include "skin/SUIThemeFile.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/skin/TitleBarTheme.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

using namespace skin;
using testsupport::XvfbServer;

namespace {

// One-shot action for the moment a popup menu is open and waiting for input. A test sets it before
// the click that opens a menu; the hook empties it when it runs it, and TearDown clears it so it
// cannot fire in the next test.
std::function<void()> skinnedMenuOpened;

// Hook procedure for WH_CALLWNDPROC: lParam points at a CWPSTRUCT describing a message sent to a
// window of this thread. WM_ENTERIDLE with MSGF_MENU is sent when a menu loop has nothing to do,
// so the popup is on screen by then and keys sent from here reach it.
win::LRESULT SkinnedMenuOpenedHook(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const win::CWPSTRUCT*>(lParam);
    // A negative code means the message is only passed on. std::exchange leaves the callback empty
    // before calling it, so it runs at most once even if it sends messages that come back through
    // this hook.
    if (code >= 0 && cwp && cwp->message == win::WM_ENTERIDLE && cwp->wParam == win::MSGF_MENU
        && skinnedMenuOpened)
        std::exchange(skinnedMenuOpened, nullptr)();
    // Every message, whether or not the callback ran, goes on to the next hook.
    return win::CallNextHookEx(win::HHOOK(), code, wParam, lParam);
}

// Each test gets its own 800x600 Xvfb server, a display backend attached to it, a fresh
// application with skinned popup menus and the menu-idle hook. TearDown takes these down in the
// reverse order.
class FormX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start returns null when no Xvfb can be started; GTEST_SKIP then ends SetUp and the test
        // body is not run.
        server_ = XvfbServer::Start({ 800, 600 });
        if (!server_)
            GTEST_SKIP() << "Xvfb is not installed: the skinned forms are used on a private Xvfb server.";
        // The environment and window system are reset before the display is attached, so no
        // windows or settings from an earlier test remain.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
        // TearDown detaches this backend with SetDisplayBackend(nullptr) before the display object
        // is destroyed.
        display_->Attach();
        vcl::Application()->Initialize();
        StartSUIPopupMenus();
        // The hook is bound to the current thread, the one that pumps messages in PumpUntil.
        hook_ = win::SetWindowsHookEx(
            win::WH_CALLWNDPROC, &SkinnedMenuOpenedHook, win::HINSTANCE(), win::GetCurrentThreadId());
    }
    void TearDown() override
    {
        // TearDown still runs after a skip in SetUp; with no server nothing else was made, so
        // there is nothing to undo.
        if (!server_)
            return;
        // The hook is removed and the callback cleared first, so a menu opened while the
        // application closes cannot run a leftover action.
        win::UnhookWindowsHookEx(hook_);
        skinnedMenuOpened = nullptr;
        vcl::DoneApplication();
        ShutdownSUIPopupMenus();
        win::ResetWindowSystem();
        // The window system is reset and the backend dropped before the display is destroyed, and
        // the display before the server it talks to is stopped.
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
        server_.reset();
    }
    // Alternates between processing the application's messages and syncing with the X server, then
    // tests the condition. It pumps at least once even when the condition already holds. It gives
    // up after 5 seconds and sleeps 5 ms between rounds. It returns false on timeout, so callers
    // decide whether that is fatal.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            vcl::Application()->ProcessMessages();
            display_->Sync();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Screen rectangle of the control's window; it is zero-initialised, so a failed GetWindowRect
    // gives all zeros.
    static win::RECT Rect(vcl::TWinControl* c)
    {
        win::RECT r {};
        win::GetWindowRect(c->Handle(), &r);
        return r;
    }
    // Drags the bar from (x, y) by (dx, dy) in four steps.
    void Drag(TsuiTitleBar* bar, int x, int y, int dx, int dy, vcl::TWinControl* moved)
    {
        // The grab point is taken in screen coordinates before anything moves, so every step is
        // measured from the same start.
        const win::POINT grab = bar->ClientToScreen({ x, y });
        const win::RECT before = Rect(moved);
        server_->MoveTo(grab);
        server_->ButtonDown(1);
        ASSERT_TRUE(PumpUntil([&] { return win::detail::SizeMoveWindow() == moved->Handle(); }));
        for (int step = 1; step <= 4; ++step) {
            server_->MoveTo({ grab.x + dx * step / 4, grab.y + dy * step / 4 });
            PumpUntil([&] { return Rect(moved).left == before.left + dx * step / 4; });
        }
        server_->ButtonUp(1);
        ASSERT_TRUE(PumpUntil([&] {
            return Rect(moved).left == before.left + dx && Rect(moved).top == before.top + dy;
        })) << "at "
            << Rect(moved).left << ", " << Rect(moved).top;
    }
    // The maximise button of a WinXP bar, second from the right.
    win::POINT MaxButton(TsuiTitleBar* bar) const { return bar->ClientToScreen({ bar->Width() - 32, 12 }); }

    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> display_;
    // Handle returned by SetWindowsHookEx in SetUp and removed in TearDown.
    win::HHOOK hook_;
};

TEST_F(FormX11Test, AWinXPSkinnedFormIsMovedMaximisedAndRestoredByItsTitleBar)
{
    auto* form = vcl::Create<vcl::TForm>(vcl::Application());
    form->SetBorderStyle(vcl::bsSizeable);
    form->SetBounds(60, 50, 360, 240);
    auto* skinned = vcl::Create<TsuiForm>(form);
    skinned->SetUIStyle(WinXP);
    skinned->SetCaption("Tavrinox Live Status");
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(form->Handle()); }));
    // The form moves from (60, 50) to (100, 82).
    Drag(skinned->TitleBar(), 150, 10, 40, 32, form);

    server_->Click(MaxButton(skinned->TitleBar()));
    ASSERT_TRUE(PumpUntil([&] { return win::IsZoomed(form->Handle()); }));
    // A maximised skinned form reaches 2 px beyond the work area on the left and on the right, so
    // its window is 4 px wider than the work area.
    const win::RECT work = GetWorkAreaRect();
    ASSERT_TRUE(PumpUntil([&] {
        return Rect(form).left == work.left - 2 && Rect(form).right == work.right + 2;
    })) << Rect(form).left
        << " " << Rect(form).right;
    // The same button, now at the maximised bar's width, restores the form.
    server_->Click(MaxButton(skinned->TitleBar()));
    ASSERT_TRUE(PumpUntil([&] { return !win::IsZoomed(form->Handle()); }));
    // Restoring brings back the 360 px width set before maximising.
    ASSERT_TRUE(PumpUntil([&] { return Rect(form).right - Rect(form).left == 360; }));
}

// The window system sizes the window (a window manager's frame, maximise, restore): the form's
// bounds follow, and so do its region and its border, so that no part of the window shows the
// desktop and the bottom border sits on the window's last row.
TEST_F(FormX11Test, ASkinnedFrameFollowsItsWindowThroughOutsideResizeMaximiseAndRestore)
{
    auto* form = vcl::Create<vcl::TForm>(vcl::Application());
    form->SetBorderStyle(vcl::bsSizeable);
    form->SetBounds(60, 50, 320, 240);
    auto* skinned = vcl::Create<TsuiForm>(form);
    skinned->SetUIStyle(WinXP);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(form->Handle()); }));
    // The border colour is converted to RGB so it can be compared with the pixels the server
    // reports.
    const win::COLORREF border = vcl::ColorToRGB(skinned->BorderColor());
    // Checks the middle of the window's last row and a pixel on the left edge 20 rows above the
    // bottom; both must be border colour.
    auto bottomRowIsBorder = [&] {
        const win::RECT r = Rect(form);
        return server_->PixelAt({ (r.left + r.right) / 2, r.bottom - 1 }) == border
            && server_->PixelAt({ r.left, r.bottom - 20 }) == border;
    };
    ASSERT_TRUE(PumpUntil(bottomRowIsBorder));

    // The X window is moved directly, behind the form's back, as a window manager would. The same
    // four numbers must come back as the form's BoundsRect: a 320x300 window at (80, 70).
    server_->MoveWindow(display_->XWindowOf(form->Handle()), { 80, 70, 400, 370 });
    ASSERT_TRUE(PumpUntil([&] { return Rect(form).bottom == 370; }));
    EXPECT_EQ(form->BoundsRect(), (win::RECT { 80, 70, 400, 370 }));
    EXPECT_TRUE(PumpUntil(bottomRowIsBorder)) << "the lower rows show what lies under the window";

    server_->Click(MaxButton(skinned->TitleBar()));
    ASSERT_TRUE(PumpUntil([&] { return win::IsZoomed(form->Handle()); }));
    const win::RECT work = GetWorkAreaRect();
    // As in the first test, the maximised width is the work area's width plus 4.
    ASSERT_TRUE(PumpUntil([&] { return form->Width() == work.right - work.left + 4; }));
    server_->Click(MaxButton(skinned->TitleBar()));
    ASSERT_TRUE(PumpUntil([&] { return !win::IsZoomed(form->Handle()); }));
    // Restoring returns to the bounds set from outside, not to the (60, 50) the form was created
    // with.
    ASSERT_TRUE(PumpUntil([&] { return Rect(form).bottom == 370; }));
    EXPECT_EQ(form->BoundsRect(), (win::RECT { 80, 70, 400, 370 }));
    EXPECT_TRUE(PumpUntil(bottomRowIsBorder)) << "restored: the region or border kept the maximised size";
}

// A style with rounded corners, chosen after the component was made: the window's corner pixels
// show what lies beside the window as soon as it is shown, without any resize.
TEST_F(FormX11Test, CornersAreRoundAfterAStyleChangeOnTheFormAndTheMDIParent)
{
    // The reference colour is read 3 px left of the window, one row below its top. The two
    // leftmost corner pixels checked and the rightmost one must show that colour. A pixel 40 px in
    // along the top row must differ from it, so a window that is not drawn at all does not pass.
    auto cornerIsCut = [&](vcl::TForm* form) {
        const win::RECT r = Rect(form);
        const win::COLORREF outside = server_->PixelAt({ r.left - 3, r.top + 1 });
        return server_->PixelAt({ r.left, r.top }) == outside
            && server_->PixelAt({ r.left + 2, r.top }) == outside
            && server_->PixelAt({ r.right - 1, r.top }) == outside
            && server_->PixelAt({ r.left + 40, r.top }) != outside;
    };
    // This form keeps its default border style; the style is chosen only after the skin component
    // is created, and the window is never resized.
    auto* form = vcl::Create<vcl::TForm>(vcl::Application());
    form->SetBounds(60, 50, 320, 240);
    auto* skinned = vcl::Create<TsuiForm>(form);
    skinned->SetUIStyle(WinXP);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(form->Handle()); }));
    EXPECT_TRUE(PumpUntil([&] { return cornerIsCut(form); })) << "form";

    auto* frame = vcl::Create<vcl::TForm>(vcl::Application());
    frame->SetFormStyle(vcl::fsMDIForm);
    frame->SetBounds(420, 50, 320, 240);
    auto* mdi = vcl::Create<TsuiMDIForm>(frame);
    mdi->SetUIStyle(WinXP);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(frame->Handle()); }));
    EXPECT_TRUE(PumpUntil([&] { return cornerIsCut(frame); })) << "MDI parent";
}

// The frame's side and bottom strips stay in the border colour whatever the children draw: a
// menu bar, a panel aligned to the bottom edge, the title bar repainted under a moving mouse,
// and the MDI parent's client window with its sunken edge.
TEST_F(FormX11Test, TheFrameStaysWholeOverMenuBarAlignedPanelHoverAndMDIClient)
{
    auto* form = vcl::Create<vcl::TForm>(vcl::Application());
    form->SetBounds(60, 50, 320, 240);
    auto* skinned = vcl::Create<TsuiForm>(form);
    skinned->SetUIStyle(WinXP);
    auto* menu = vcl::Create<TsuiMainMenu>(form);
    for (const char* caption : { "&File", "&Units" }) {
        auto* item = vcl::Create<vcl::TMenuItem>(form);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    skinned->SetMenu(menu);
    auto* panel = vcl::Create<vcl::TPanel>(form);
    panel->SetParent(skinned);
    panel->SetAlign(vcl::alBottom);
    panel->SetHeight(40);
    // The panel is filled with a plain colour, so if it covers the frame's strips the checked
    // pixels show that colour.
    panel->SetColor(0x00FF00);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(form->Handle()); }));
    const win::COLORREF border = vcl::ColorToRGB(skinned->BorderColor());
    // The rows of the title bar, the menu bar and the panel, on both sides, and the bottom row.
    auto frameIsWhole = [&](vcl::TForm* f, std::initializer_list<int> rows) {
        const win::RECT r = Rect(f);
        for (const int y : rows)
            for (const int x : { r.left, r.left + 2, r.right - 1, r.right - 3 })
                if (server_->PixelAt({ x, r.top + y }) != border)
                    return false;
        return server_->PixelAt({ (r.left + r.right) / 2, r.bottom - 1 }) == border;
    };
    const int title = skinned->TitleBar()->Height();
    const int menuRow = skinned->MenuBar()->Top() + skinned->MenuBar()->Height() / 2;
    // With the 240 px height given to SetBounds, rows 220 and 238 fall in the bottom panel and
    // just above the last row.
    const std::initializer_list<int> rows { title / 2, menuRow, 240 - 20, 240 - 2 };
    EXPECT_TRUE(PumpUntil([&] { return frameIsWhole(form, rows); })) << "menu bar or aligned panel";

    const win::POINT caption = skinned->TitleBar()->ClientToScreen({ 80, title / 2 });
    // The mouse moves across the title bar 7 px at a time. Each step pumps exactly 11 rounds: the
    // counter starts at 0 in each new lambda, and the condition holds on the 11th call. The bar
    // gets time to repaint without a condition to wait for.
    for (int step = 0; step < 4; ++step) {
        server_->MoveTo({ caption.x + 7 * step, caption.y });
        PumpUntil([rounds = 0]() mutable { return ++rounds > 10; });
    }
    EXPECT_TRUE(PumpUntil([&] {
        return frameIsWhole(form, { title / 2, title - 2 });
    })) << "after hovering the title bar";

    auto* frame = vcl::Create<vcl::TForm>(vcl::Application());
    frame->SetFormStyle(vcl::fsMDIForm);
    frame->SetBorderStyle(vcl::bsSizeable);
    frame->SetBounds(420, 50, 320, 240);
    auto* mdi = vcl::Create<TsuiMDIForm>(frame);
    mdi->SetUIStyle(WinXP);
    auto* frameMenu = vcl::Create<TsuiMainMenu>(frame);
    auto* unitsItem = vcl::Create<vcl::TMenuItem>(frame);
    unitsItem->SetCaption("&Units");
    frameMenu->Items()->Add(unitsItem);
    mdi->SetMenu(frameMenu);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(frame->Handle()); }));
    // In the MDI parent the menu sits in the top panel, so its row is taken from there. Rows 120,
    // 200 and 238 lie beside the client window, the last one just above the bottom row of the 240
    // px frame.
    const int frameMenuRow = mdi->TopPanel()->Top() + mdi->TopPanel()->Height() / 2;
    EXPECT_TRUE(PumpUntil([&] {
        return frameIsWhole(frame, { frameMenuRow, 120, 200, 238 });
    })) << "MDI menu bar or client window";
}

TEST_F(FormX11Test, AFileThemesFrameLeavesTheHoveredCloseButtonAndTheControlBoxWhole)
{
    // The inner block ends the surface's and the writer's lifetimes before the theme file is read.
    TempDir dir;
    {
        gdi::Surface side(6, 30);
        side.Fill(0xFF2F5FA8);
        // The side image is written as a 24-bit BMP and added to the theme under
        // FormLeftBorderImage.
        gdi::WriteBmpFile(side, 24, dir / "side.bmp");
        TsuiThemeFileWriter writer(dir / "t.sui");
        writer.AddInteger("FormBorderWidthInt", 2);
        writer.AddInteger("FormBackgroundColor", 0xE0E8F0);
        writer.AddFile("FormLeftBorderImage", dir / "side.bmp");
        skintest::AddTitleBarPictures(writer, dir.path());
    }
    auto* form = vcl::Create<vcl::TForm>(vcl::Application());
    form->SetBounds(60, 50, 320, 240);
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "t.sui");
    auto* skinned = vcl::Create<TsuiForm>(form);
    // The file theme is assigned before the style that reads from it is chosen.
    skinned->SetFileTheme(theme);
    skinned->SetUIStyle(FromThemeFile);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(form->Handle()); }));
    TsuiTitleBar* bar = skinned->TitleBar();
    const int w = bar->Width();
    // 14 px from the bar's right end, 12 px down, lies the close button; the bar must report it as
    // its hot button before anything is compared.
    server_->MoveTo(bar->ClientToScreen({ w - 14, 12 }));
    ASSERT_TRUE(PumpUntil([&] { return bar->HotButton() == 1; })) << "the close button under the mouse";
    // What the bar draws with the mouse there, against the screen at both of its ends.
    auto drawn = vcl::MakeOwned<vcl::TBitmap>();
    drawn->SetSize(w, bar->Height());
    drawn->Canvas()->SetFont(bar->Font());
    bar->DrawSectionsTo(drawn.get());
    bar->DrawButtons(drawn.get());
    // Compares 12 columns at each end of the bar along row 12 (x = 0..11 and w-1-x), 24 pixels in
    // all, between the screen and the bitmap's scan line.
    auto endsMatch = [&] {
        for (int x = 0; x < 12; ++x)
            for (const int bx : { x, w - 1 - x })
                if (server_->PixelAt(bar->ClientToScreen({ bx, 12 }))
                    != gdi::ColorFromPixel(drawn->ScanLine(12)[bx]))
                    return false;
        return true;
    };
    EXPECT_TRUE(PumpUntil(endsMatch));
}

TEST_F(FormX11Test, AnMDIParentWithThreeChildrenMovesMaximisesArrangesAndSwitches)
{
    // The frame is shown before the skin component is added to it.
    vcl::TForm* frame = nullptr;
    vcl::Application()->CreateForm(frame);
    frame->SetFormStyle(vcl::fsMDIForm);
    frame->SetBorderStyle(vcl::bsSizeable);
    frame->SetBounds(20, 20, 700, 520);
    frame->SetCaption("Units");
    frame->Show();
    auto* mdi = vcl::Create<TsuiMDIForm>(frame);
    mdi->SetUIStyle(WinXP);
    auto* menu = vcl::Create<TsuiMainMenu>(frame);
    for (const char* caption : { "&Units", "&Window" }) {
        auto* item = vcl::Create<vcl::TMenuItem>(frame);
        item->SetCaption(caption);
        auto* sub = vcl::Create<vcl::TMenuItem>(frame);
        // caption + 1 skips the ampersand, so "&Units" gets the entry "Units list".
        sub->SetCaption(std::string(caption + 1) + " list");
        item->Add(sub);
        menu->Items()->Add(item);
    }
    // The "&Window" item becomes the window menu; the frame lists its children under it.
    frame->SetWindowMenu(menu->Items()->Items(1));
    mdi->SetMenu(menu);
    std::vector<vcl::TForm*> children;
    for (int i = 0; i < 3; ++i) {
        auto* child = vcl::Create<vcl::TForm>(vcl::Application());
        child->SetFormStyle(vcl::fsMDIChild);
        child->SetBorderStyle(vcl::bsSizeable);
        child->SetCaption("Unit " + std::to_string(i + 1));
        // Children at (10, 10), (50, 50) and (90, 90); the last one shown is waited for below.
        child->SetBounds(10 + 40 * i, 10 + 40 * i, 260, 180);
        auto* skinned = vcl::Create<TsuiForm>(child);
        skinned->SetUIStyle(WinXP);
        skinned->SetCaption(child->Caption());
        child->Show();
        children.push_back(child);
    }
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(children[2]->Handle()); }));
    // Finds the first TsuiForm among a child's direct controls, or null. The null is cast so both
    // returns have the same type for the lambda's deduced return type.
    auto skin = [](vcl::TForm* child) {
        for (int i = 0; i < child->ControlCount(); ++i)
            if (auto* s = dynamic_cast<TsuiForm*>(child->Controls(i)))
                return s;
        return static_cast<TsuiForm*>(nullptr);
    };

    // The parent and a child, each dragged by its title bar.
    Drag(mdi->TitleBar(), 300, 10, 30, 20, frame);
    Drag(skin(children[2])->TitleBar(), 120, 10, 40, 24, children[2]);

    // Maximised by its own button: the bar gets its buttons; restored by the bar's restore button.
    server_->Click(MaxButton(skin(children[2])->TitleBar()));
    ASSERT_TRUE(PumpUntil([&] { return win::IsZoomed(children[2]->Handle()); }));
    // A maximised child's buttons appear on the parent's bar; button 2 is the one clicked to
    // restore it.
    ASSERT_TRUE(PumpUntil([&] { return mdi->ControlButton(2)->Visible(); }));
    server_->Click(mdi->ControlButton(2)->ClientToScreen({ 8, 8 }));
    ASSERT_TRUE(PumpUntil([&] { return !win::IsZoomed(children[2]->Handle()); }));
    ASSERT_TRUE(PumpUntil([&] { return !mdi->ControlButton(2)->Visible(); }));
    EXPECT_TRUE(skin(children[2])->TitleBarVisible());

    // Tiled and cascaded through the client window.
    frame->SetTileMode(vcl::tbHorizontal);
    frame->Tile();
    ASSERT_TRUE(PumpUntil([&] {
        return children[2]->Top() == 0 && children[1]->Top() > 0 && children[0]->Top() > children[1]->Top();
    }));
    frame->Cascade();
    // Cascading steps by 22 px from the last child: children[2] at 0, children[1] at 22,
    // children[0] at 44.
    ASSERT_TRUE(PumpUntil([&] { return children[1]->Left() == 22 && children[0]->Left() == 44; }));

    // The window menu switches to "Unit 1": the bar's "&Window" button, then the list's last entry.
    ASSERT_EQ(frame->ActiveMDIChild(), children[2]);
    vcl::TToolButton* windowButton = mdi->MenuBar()->Buttons(1);
    // The keys are sent from the hook because they must arrive after the popup has opened and
    // while it waits for input.
    skinnedMenuOpened = [this] {
        for (int i = 0; i < 4; ++i)
            server_->PressKey("Down");
        server_->PressKey("Return");
    };
    // The click lands 10 px right of and 8 px below the button's corner, in the menu bar's client
    // coordinates.
    server_->Click(mdi->MenuBar()->ClientToScreen({ windowButton->Left() + 10, windowButton->Top() + 8 }));
    ASSERT_TRUE(PumpUntil([&] { return frame->ActiveMDIChild() == children[0]; }))
        << "active: " << (frame->ActiveMDIChild() ? frame->ActiveMDIChild()->Caption() : "none");
}

// Delete typed in a separate form edits that form's text and leaves the MDI parent's menu alone;
// typed in a child it runs the parent's menu item. A parent whose window was made again (another
// border style) still puts the buttons of a child maximised in its new client window on its bar.
TEST_F(FormX11Test, AnMDIParentTakesOnlyItsOwnKeysAndFollowsANewClientWindow)
{
    vcl::TForm* frame = nullptr;
    vcl::Application()->CreateForm(frame);
    frame->SetFormStyle(vcl::fsMDIForm);
    frame->SetBorderStyle(vcl::bsSizeable);
    frame->SetBounds(20, 20, 460, 400);
    frame->Show();
    auto* mdi = vcl::Create<TsuiMDIForm>(frame);
    mdi->SetUIStyle(WinXP);
    auto* menu = vcl::Create<TsuiMainMenu>(frame);
    auto* units = vcl::Create<vcl::TMenuItem>(frame);
    units->SetCaption("&Units");
    // The Delete shortcut has no modifiers, so a plain Delete key press matches it.
    auto* remove = vcl::Create<vcl::TMenuItem>(frame);
    remove->SetCaption("Remove");
    remove->SetShortCut(rtl::MakeShortCut(win::VK_DELETE, 0));
    int removed = 0;
    remove->SetOnClick([&](rtl::TObject*) { ++removed; });
    units->Add(remove);
    menu->Items()->Add(units);
    mdi->SetMenu(menu);
    auto* child = vcl::Create<vcl::TForm>(vcl::Application());
    child->SetFormStyle(vcl::fsMDIChild);
    child->SetBorderStyle(vcl::bsSizeable);
    child->SetBounds(10, 10, 260, 180);
    auto* skinned = vcl::Create<TsuiForm>(child);
    skinned->SetUIStyle(WinXP);
    child->Show();
    auto* other = vcl::Create<vcl::TForm>(vcl::Application());
    other->SetBounds(520, 60, 240, 120);
    auto* edit = vcl::Create<vcl::TEdit>(other);
    edit->SetParent(other);
    edit->SetBounds(10, 10, 200, 24);
    edit->SetText("abc");
    other->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(other->Handle()); }));

    // The click gives the edit in the separate form the keyboard focus before any key is typed.
    server_->Click(edit->ClientToScreen({ 4, 8 }));
    ASSERT_TRUE(PumpUntil([&] { return win::GetFocus() == edit->Handle(); }));
    // With the caret at the start, Delete removes the first character: "abc" becomes "bc".
    edit->SetSelStart(0);
    server_->PressKey("Delete");
    ASSERT_TRUE(PumpUntil([&] { return edit->Text() == "bc"; })) << edit->Text();
    EXPECT_EQ(removed, 0);

    // A click inside the child's skin makes the frame the active window, so the next Delete is
    // typed in the frame's child.
    server_->Click(skinned->ClientToScreen({ 60, 80 }));
    ASSERT_TRUE(PumpUntil([&] { return win::GetActiveWindow() == frame->Handle(); }));
    server_->PressKey("Delete");
    EXPECT_TRUE(PumpUntil([&] { return removed == 1; }));
    EXPECT_EQ(edit->Text(), "bc");

    // A child opened after the frame's window was made again, in the new client window.
    frame->SetBorderStyle(vcl::bsDialog);
    auto* later = vcl::Create<vcl::TForm>(vcl::Application());
    later->SetFormStyle(vcl::fsMDIChild);
    later->SetBorderStyle(vcl::bsSizeable);
    later->SetBounds(40, 40, 260, 180);
    auto* laterSkin = vcl::Create<TsuiForm>(later);
    laterSkin->SetUIStyle(WinXP);
    later->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(later->Handle()); }));
    server_->Click(MaxButton(laterSkin->TitleBar()));
    ASSERT_TRUE(PumpUntil([&] { return win::IsZoomed(later->Handle()); }));
    // The restore button on the bar shows that the bar now follows the new client window.
    EXPECT_TRUE(PumpUntil([&] { return mdi->ControlButton(2)->Visible(); }));
}

} // namespace
