/*
 * Tests the bar library's process-wide state: the counted start-up and shutdown pair, the pattern
 * brush and the platform flags read from the reported version. It also tests the system functions
 * looked up at start-up, the handle table for bar controls, the item-class registry and the
 * layered-window alpha helper. Four small component classes give the registry distinct kinds, one
 * of them derived from another. TearDown calls shutdown until the library reports it has stopped,
 * so a test may leave start-ups unbalanced. It then unregisters the test classes and resets the
 * screen, module availability, window system and environment.
 */
#include "bars/BarGlobals.h"
#include "bars/dxBarGroup.h"
#include "bars/BarWindowServices.h"
#include "bars/ItemRegistry.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Component.h"
#include "platform/vcl/Screen.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/base/Modules.h"
#include "platform/base/SysColors.h"
#include "platform/base/Version.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "platform/win/WindowSystemInit.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;

// A base plus three kinds: A and B derive from the base and C from A. This lets the registry's
// exact-class lookup and the streaming of ancestors be checked.
class TTestItemBase : public vcl::TComponent {
    VCL_DECLARE_CLASS(TTestItemBase, vcl::TComponent)
    using vcl::TComponent::TComponent;
};
class TTestItemA : public TTestItemBase {
    VCL_DECLARE_CLASS(TTestItemA, TTestItemBase)
    using TTestItemBase::TTestItemBase;
};
class TTestItemB : public TTestItemBase {
    VCL_DECLARE_CLASS(TTestItemB, TTestItemBase)
    using TTestItemBase::TTestItemBase;
};
class TTestItemC : public TTestItemA {
    VCL_DECLARE_CLASS(TTestItemC, TTestItemA)
    using TTestItemA::TTestItemA;
};
VCL_IMPLEMENT_CLASS(TTestItemBase)
VCL_IMPLEMENT_CLASS(TTestItemA)
VCL_IMPLEMENT_CLASS(TTestItemB)
VCL_IMPLEMENT_CLASS(TTestItemC)

const TdxBarItemControlClassInfo kControlA { "TTestControlA", nullptr };
// Like kControlA, a named control-class record whose address is what dxBarControlClassOf hands
// back.
const TdxBarItemControlClassInfo kControlB { "TTestControlB", nullptr };

class BarGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::InitWindowSystem();
    }
    void TearDown() override
    {
        while (dxBarStarted())
            dxBarShutdown();
        for (vcl::TClass c : { TTestItemBase::StaticClass(), TTestItemA::StaticClass(),
                 TTestItemB::StaticClass(), TTestItemC::StaticClass() })
            vcl::UnRegisterClass(c);
        vcl::DoneScreen();
        win::ResetModuleAvailability();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

TEST_F(BarGlobalsTest, StartupRunsOnceAndShutdownAfterTheLastCall)
{
    dxBarStartup();
    const win::HBRUSH brush = PatternBrush();
    ASSERT_TRUE(brush);
    EXPECT_EQ(vcl::GetClass("TdxBarGroup"), TdxBarGroup::StaticClass()) << "forms stream groups";
    // builtIn is the number of kinds start-up registers itself, so later counts are measured from
    // it.
    const int builtIn = dxBarItemCount();
    dxBarRegisterItem(TTestItemA::StaticClass(), &kControlA, true);
    dxBarStartup(); // a second start-up must not rebuild anything
    EXPECT_EQ(PatternBrush(), brush);
    EXPECT_EQ(dxBarItemCount(), builtIn + 1);

    // Two start-ups need two shutdowns: the first only lowers the count and keeps the brush and
    // the registry.
    dxBarShutdown();
    EXPECT_TRUE(dxBarStarted());
    EXPECT_EQ(dxBarItemCount(), builtIn + 1);
    dxBarShutdown();
    EXPECT_FALSE(dxBarStarted());
    EXPECT_FALSE(PatternBrush());
    // The last shutdown empties the registry and the manager list and releases the brush.
    EXPECT_EQ(dxBarItemCount(), 0);
    EXPECT_TRUE(dxBarManagerList().empty());
    dxBarShutdown(); // unbalanced: harmless
    EXPECT_FALSE(dxBarStarted());

    // The pair runs again in the same process.
    dxBarStartup();
    EXPECT_TRUE(PatternBrush());
    EXPECT_TRUE(TrackMouseEventProc());
    EXPECT_TRUE(vcl::Screen()->Cursors(crdxBarEditSizing));
}

TEST_F(BarGlobalsTest, PatternBrushIsACheckerboardOfFaceAndHighlight)
{
    const int indices[] = { win::COLOR_BTNFACE, win::COLOR_BTNHIGHLIGHT };
    const win::COLORREF colours[] = { win::RGB(10, 20, 30), win::RGB(200, 210, 220) };
    win::SetSysColors(2, indices, colours);
    dxBarStartup();
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HBITMAP bmp = win::CreateBitmap(8, 8, 1, 32, nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, bmp);
    const win::RECT r { 0, 0, 8, 8 };
    win::FillRect(dc, &r, PatternBrush());
    // Cells where x + y is even take the face colour and odd cells the highlight: (0,0) and (1,1)
    // are face, (1,0) and (0,1) are highlight.
    EXPECT_EQ(win::GetPixel(dc, 0, 0), colours[0]);
    EXPECT_EQ(win::GetPixel(dc, 1, 1), colours[0]);
    EXPECT_EQ(win::GetPixel(dc, 1, 0), colours[1]);
    EXPECT_EQ(win::GetPixel(dc, 0, 1), colours[1]);
    win::SelectObject(dc, old);
    win::DeleteObject(bmp);
    win::DeleteDC(dc);
}

TEST_F(BarGlobalsTest, PlatformFlagsFollowTheReportedVersion)
{
    struct Case {
        win::DWORD platform, major, minor;
        bool win95, win9x, win98OrW2K;
    };
    const Case cases[] = {
        { 1, 4, 0, true, true, false }, // 95
        { 1, 4, 10, false, true, true }, // 98
        { 2, 4, 0, false, false, false }, // NT 4
        { 2, 5, 0, false, false, true }, // 2000
        { 2, 5, 1, false, false, true }, // XP
        { 2, 6, 0, false, false, false },
    };
    for (const Case& c : cases) {
        // Each case restarts the library so the flags are read again from the reported version. In
        // the last row (platform 2, major 6) all three flags are false.
        win::SetReportedVersion(c.platform, c.major, c.minor, 1);
        dxBarStartup();
        EXPECT_EQ(IsWin95(), c.win95) << c.platform << "." << c.major << "." << c.minor;
        EXPECT_EQ(IsWin9x(), c.win9x) << c.platform << "." << c.major << "." << c.minor;
        EXPECT_EQ(IsWin98OrW2K(), c.win98OrW2K) << c.platform << "." << c.major << "." << c.minor;
        dxBarShutdown();
    }
}

TEST_F(BarGlobalsTest, MissingSystemFunctionsLeaveTheirPointersNull)
{
    // Removing one export leaves only its own pointer null. Turning off the whole module leaves
    // every pointer looked up from it null.
    win::SetExportAvailable("user32", "UpdateLayeredWindow", false);
    dxBarStartup();
    EXPECT_FALSE(UpdateLayeredWindowProc());
    EXPECT_TRUE(AnimateWindowProc());
    dxBarShutdown();

    win::SetModuleAvailable("user32", false);
    dxBarStartup();
    EXPECT_FALSE(TrackMouseEventProc());
    EXPECT_FALSE(AnimateWindowProc());
    EXPECT_FALSE(SetLayeredWindowAttributesProc());
}

TEST_F(BarGlobalsTest, BarControlHandlesAreNeverReused)
{
    dxBarStartup();
    auto* fake = reinterpret_cast<TCustomdxBarControl*>(0x1000);
    const TBarControlHandle first = AddBarControl(fake);
    EXPECT_TRUE(BarControlExists(first));
    RemoveBarControl(first);
    // A new window at the same address is not the old one.
    const TBarControlHandle second = AddBarControl(fake);
    EXPECT_FALSE(BarControlExists(first));
    EXPECT_EQ(BarControlOf(first), nullptr);
    EXPECT_EQ(BarControlOf(second), fake);
    // Handle 0 never names a control.
    EXPECT_FALSE(BarControlExists(0));

    SetActiveBarControl(second);
    EXPECT_EQ(ActiveBarControl(), fake);
    RemoveBarControl(second);
    EXPECT_EQ(ActiveBarControl(), nullptr) << "a dead window is not the active one";
}

TEST_F(BarGlobalsTest, RegistryKeepsOrderAndFindsControlsByExactClass)
{
    dxBarStartup();
    const int builtIn = dxBarItemCount();
    const int builtInVisible = dxBarVisibleItemCount();
    dxBarRegisterItem(TTestItemA::StaticClass(), &kControlA, true);
    dxBarRegisterItem(TTestItemB::StaticClass(), &kControlB, false);
    dxBarRegisterItem(TTestItemA::StaticClass(), &kControlB, true); // a second record; the first wins

    EXPECT_EQ(dxBarItemCount(), builtIn + 3);
    EXPECT_EQ(dxBarItemClass(builtIn), TTestItemA::StaticClass());
    EXPECT_EQ(dxBarItemClass(builtIn + 1), TTestItemB::StaticClass());
    // An out-of-range index to dxBarItemClass throws EListError, while the visible-item lookups
    // answer null.
    EXPECT_THROW(dxBarItemClass(builtIn + 3), rtl::EListError);
    // B was registered as not visible, so only the two A records add to the visible count. Visible
    // index builtInVisible + 1 is therefore the second A record.
    EXPECT_EQ(dxBarVisibleItemCount(), builtInVisible + 2);
    EXPECT_EQ(dxBarVisibleItemClass(builtInVisible + 1), TTestItemA::StaticClass());
    EXPECT_EQ(dxBarVisibleItemClass(builtInVisible + 2), nullptr);
    EXPECT_EQ(dxBarVisibleItemClass(-1), nullptr);

    EXPECT_EQ(dxBarControlClassOf(TTestItemA::StaticClass()), &kControlA);
    // A class derived from a registered kind gets no control.
    EXPECT_EQ(dxBarControlClassOf(TTestItemC::StaticClass()), nullptr);

    // Streaming finds the class and its ancestors below TComponent.
    EXPECT_EQ(vcl::GetClass("TTestItemA"), TTestItemA::StaticClass());
    EXPECT_EQ(vcl::GetClass("TTestItemBase"), TTestItemBase::StaticClass());

    dxBarUnregisterItem(TTestItemC::StaticClass()); // never registered: nothing changes
    EXPECT_EQ(dxBarItemCount(), builtIn + 3);
    dxBarUnregisterItem(TTestItemA::StaticClass());
    EXPECT_EQ(dxBarItemCount(), builtIn + 2);
    // Unregistering A removes one record and the count drops by one. The remaining A record, with
    // kControlB, now answers the control lookup.
    EXPECT_EQ(dxBarControlClassOf(TTestItemA::StaticClass()), &kControlB);
    EXPECT_EQ(vcl::GetClass("TTestItemA"), nullptr);
}

TEST_F(BarGlobalsTest, LayeredAlphaAddsAndRemovesTheStyle)
{
    dxBarStartup();
    win::WNDCLASS wc;
    // A minimal class using the default window procedure gives a plain popup window whose extended
    // style can be read.
    wc.lpfnWndProc = &win::DefWindowProc;
    wc.lpszClassName = "BarsTestWindow";
    ASSERT_TRUE(win::RegisterClass(&wc));
    win::HWND wnd = win::CreateWindowEx(
        0, "BarsTestWindow", "", win::WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);

    SetLayeredWindowAlpha(wnd, 255); // not layered: nothing to undo
    EXPECT_FALSE(win::GetWindowLong(wnd, win::GWL_EXSTYLE) & win::WS_EX_LAYERED);

    // An alpha below 255 adds WS_EX_LAYERED and sets the alpha with LWA_ALPHA. Going back to 255
    // removes the style again.
    SetLayeredWindowAlpha(wnd, 128);
    EXPECT_TRUE(win::GetWindowLong(wnd, win::GWL_EXSTYLE) & win::WS_EX_LAYERED);
    win::BYTE alpha = 0;
    win::DWORD flags = 0;
    ASSERT_TRUE(win::GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, win::LWA_ALPHA);

    SetLayeredWindowAlpha(wnd, 255);
    EXPECT_FALSE(win::GetWindowLong(wnd, win::GWL_EXSTYLE) & win::WS_EX_LAYERED);
    win::DestroyWindow(wnd);
}

} // namespace
