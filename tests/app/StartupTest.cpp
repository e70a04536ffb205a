/*
 * Checks the program's start-up using the shared app fixture. It covers the skinned popup menus'
 * check-mark list, the main window's first layout, timers, device definitions and per-port stores,
 * and mouse-wheel scrolling of the group area. It also covers the painted title banner and how a
 * missing or invalid definition file ends the program with one message. Most tests build the
 * window through the fixture's CreateMain and read the fixture's collected messages, so a case
 * that checks them clears them first. The last test runs the library start-up and shutdown
 * directly, without the fixture.
 */
#include "tests/app/AppFixture.h"

#include "app/AppPictures.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "lookandfeel/cxControlsInit.h"
#include "lookandfeel/cxFlatPainter.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxOffice11Painter.h"
#include "lookandfeel/cxStandardPainter.h"
#include "lookandfeel/cxUltraFlatPainter.h"
#include "bars/dxBarButton.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Timer.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "settings/Device.h"
#include "settings/Devices.h"
#include "skin/SUIPopupMenu.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace apptest {
namespace {

using StartupTest = AppFixture;

// The library start-up must leave exactly one image in the check-mark list the skinned popup menus
// draw from. The null check is an ASSERT so that Count is never called on a missing list.
TEST_F(StartupTest, TheLibrariesGiveTheSkinnedPopupMenusTheirCheckMark)
{
    ASSERT_NE(skin::SUIPopupMenuCheckMarks(), nullptr);
    EXPECT_EQ(skin::SUIPopupMenuCheckMarks()->Count(), 1);
}

TEST_F(StartupTest, TheMainWindowStartsDisconnectedWithEveryDefinitionOncePerPort)
{
    app::TfmMain* form = CreateMain();
    EXPECT_EQ(form->Caption(), "Tavrinox Live Status");
    EXPECT_EQ(form->Width(), 1000);
    EXPECT_EQ(form->Height(), 723);
    EXPECT_EQ(form->lbConnectStatus->Caption(), "Disconnected.");
    EXPECT_FALSE(form->lbProgress->Visible());
    EXPECT_EQ(form->pnTitle->Height(), 71);
    EXPECT_EQ(form->pnGroups->Width(), 225);
    EXPECT_EQ(form->pnToolbarBottom->Height(), 90);
    // The three settings-file commands start disabled while the window is disconnected.
    for (bars::TdxBarButton* item : { form->tbLoadSettings, form->tbSaveSettings, form->tbRestoreDefault })
        EXPECT_FALSE(item->Enabled()) << item->Name();
    EXPECT_EQ(form->tbRestoreDefault->Caption(), "&Restore Factory Defaults");
    struct TimerCase {
        vcl::TTimer* timer;
        unsigned interval;
        bool enabled;
    };
    // Only the read-again timer runs from the start, with a one-second interval. The fail and
    // read-complete timers start disabled with 100 ms intervals.
    for (const TimerCase& t :
        { TimerCase { form->FailTimer, 100, false }, TimerCase { form->ReadCompleteTimer, 100, false },
            TimerCase { form->ReadAgainTimer, 1000, true } }) {
        EXPECT_EQ(t.timer->Interval(), t.interval) << t.timer->Name();
        EXPECT_EQ(t.timer->Enabled(), t.enabled) << t.timer->Name();
    }
    // Nine definitions over three ports: entry i sits on port i / 3. So entries 0 to 2 belong to
    // port 0, 3 to 5 to port 1 and 6 to 8 to port 2, and each port has its own store.
    settings::TDevices& devices = *form->Devices();
    ASSERT_EQ(devices.GetCount(), 9);
    for (int i = 0; i < devices.GetCount(); ++i)
        EXPECT_EQ(devices.GetAt(i).GetPortIndex(), i / 3) << i;
    for (int port = 0; port < 3; ++port)
        EXPECT_NE(form->Store(port), nullptr);
    // No device is current until one is connected.
    EXPECT_EQ(form->CurrentDevice(), nullptr);
}

TEST_F(StartupTest, TheMouseWheelScrollsTheGroupPageArea)
{
    app::TfmMain* form = CreateMain();
    form->Show();
    // A panel 3000 pixels tall inside the main scroll box gives the vertical bar room to move both
    // ways from position 300.
    auto* page = vcl::Create<vcl::TPanel>(form);
    page->SetParent(form->sbMainArea);
    page->SetBounds(0, 0, 300, 3000);
    vcl::TControlScrollBar* bar = form->sbMainArea->VertScrollBar();
    bar->SetPosition(300);
    ASSERT_EQ(bar->Position(), 300);
    bool handled = false;
    // One notch down (delta -120) moves the bar from 300 to 420, and one notch up brings it back
    // to 300, so a notch scrolls 120 pixels here.
    form->FormMouseWheel(form, {}, -120, { 0, 0 }, handled);
    EXPECT_EQ(bar->Position(), 420);
    form->FormMouseWheel(form, {}, 120, { 0, 0 }, handled);
    EXPECT_EQ(bar->Position(), 300);
}

TEST_F(StartupTest, TheBannerIsAGradientWithAWhiteLeftEdgeAndAGreyBottomLine)
{
    // PaintBanner takes any canvas and rectangle, so it can be checked on a 24-bit bitmap here and
    // compared with the live window in the next test.
    vcl::TOwned<vcl::TBitmap> bitmap(vcl::Create<vcl::TBitmap>());
    bitmap->SetPixelFormat(vcl::pf24bit);
    bitmap->SetSize(512, 8);
    app::PaintBanner(*bitmap->Canvas(), { 0, 0, 512, 8 });
    vcl::TCanvas& c = *bitmap->Canvas();
    EXPECT_EQ(c.Pixels(0, 3), 0xFFFFFFu); // the white line
    EXPECT_EQ(c.Pixels(1, 3), 0xDDDDDDu); // band 0: two pixels wide at this width
    EXPECT_EQ(c.Pixels(2, 3), 0xDDDDDDu); // band 1: 0xDD + MulDiv(1, 0x22, 255) rounds to 0xDD
    EXPECT_EQ(c.Pixels(16, 3), 0xDEDEDEu); // band 8: 0xDD + MulDiv(8, 0x22, 255) = 0xDE
    EXPECT_EQ(c.Pixels(255, 3), 0xEEEEEEu); // band 127: 0xDD + MulDiv(127, 34, 255) = 0xDD + 17
    EXPECT_EQ(c.Pixels(511, 3), 0xFFFFFFu); // band 255
    // Row 7, the last of the 8 rows, is the grey bottom line across the full width.
    EXPECT_EQ(c.Pixels(100, 7), 0x9B9B9Cu);
    EXPECT_EQ(c.Pixels(511, 7), 0x9B9B9Cu);

    // Narrower than 256 pixels: several bands fall on one column, the last one painted wins.
    bitmap->SetSize(100, 4);
    // At width 100, column 99 ends with band 255's white. Row 3, the last of the 4 rows, is the
    // grey bottom line.
    app::PaintBanner(*bitmap->Canvas(), { 0, 0, 100, 4 });
    EXPECT_EQ(bitmap->Canvas()->Pixels(99, 1), 0xFFFFFFu);
    EXPECT_EQ(bitmap->Canvas()->Pixels(50, 3), 0x9B9B9Cu);
}

TEST_F(StartupTest, TheTitleBarShowsTheBannerAtEachWidthTheWindowTakes)
{
    app::TfmMain* form = CreateMain();
    form->Show();
    // The widths shrink and then grow again, so each check follows a real resize of the window.
    for (int width : { 1000, 640, 1000, 1200 }) {
        form->SetWidth(width);
        // The redraw is done synchronously and includes child windows, so the paint box has
        // painted before its pixels are read.
        win::RedrawWindow(form->Handle(), nullptr, win::HRGN(),
            win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
        const int w = form->pb->Width(), h = form->pb->Height();
        ASSERT_GT(w, 0);
        vcl::TOwned<vcl::TBitmap> drawn(vcl::Create<vcl::TBitmap>());
        drawn->SetSize(w, h);
        app::PaintBanner(*drawn->Canvas(), { 0, 0, w, h });
        // The captured pixels are indexed from the window's outer corner. The paint box's screen
        // origin is therefore shifted by the window rectangle's left and top.
        const auto shown = win::GetTopLevelPixels(form->Handle());
        win::RECT window {};
        win::GetWindowRect(form->Handle(), &window);
        const win::POINT at = form->pb->ClientToScreen({ 0, 0 });
        // The rows above and below the caption and logo, which lie over the banner.
        int differing = 0;
        for (int y : { 0, 3, 6, 64, 69, 70 })
            for (int x = 0; x < w; ++x)
                differing += (shown->At(at.x - window.left + x, at.y - window.top + y) & 0xFFFFFF)
                    != (drawn->ScanLine(y)[x] & 0xFFFFFF);
        // Only the low 24 bits are compared, so an alpha byte in either source never counts as a
        // difference. Any nonzero total means a banner row on screen differs from the bitmap at
        // this width.
        EXPECT_EQ(differing, 0) << "at width " << width;
    }
}

// One start-up case: the folder name under the temporary directory, the Devices.xml text to write,
// and text the single error message must contain.
struct BadDefinition {
    const char* name;
    const char* content; // null: the file is missing
    const char* expected;
};

TEST_F(StartupTest, AMissingOrBrokenDefinitionFileIsNamedAndTheProgramEndsCleanly)
{
    // Naming the directory after the process id keeps separate test processes from sharing files.
    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("tav-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // In the last case, register 65535 with NumOfRegisters 2 spans 65535 to 65536, one past the
    // last address. It is refused even though its start is valid.
    for (const BadDefinition& c : { BadDefinition { "missing", nullptr, "Could not find XML document" },
             BadDefinition { "malformed", "<ruv><device name=\"x\"", "Devices.xml" },
             BadDefinition { "wrong root", "<other/>", "Could not find parent tag: ruv" },
             // A register a unit cannot have is refused here, not when a unit is connected.
             BadDefinition { "register beyond",
                 "<ruv><device name=\"D\" device_id=\"1\" live_status_id=\"1\" settings_id=\"1\"/>"
                 "<settings settings_id=\"1\"><group name=\"Unit\" description=\"u\">"
                 "<setting name=\"Far\" value_type=\"int\" register=\"70000\" type=\"holding_register\""
                 " min=\"0\" max=\"9\" default=\"0\" value_text=\"\"/></group></settings></ruv>",
                 "the setting 'Far' of group 'Unit' reads register 70000, beyond the registers 0 to 65535" },
             BadDefinition { "two registers across the end",
                 "<ruv><device name=\"D\" device_id=\"1\" live_status_id=\"1\" settings_id=\"1\"/>"
                 "<settings settings_id=\"1\"><group name=\"Unit\" description=\"u\">"
                 "<setting name=\"Date\" value_type=\"date\" register=\"65535\" type=\"holding_register\""
                 " NumOfRegisters=\"2\"/></group></settings></ruv>",
                 "the setting 'Date' of group 'Unit' reads register 65535 to 65536" } }) {
        const std::string path = (dir / c.name / "Devices.xml").string();
        std::filesystem::create_directories(dir / c.name);
        // With null content nothing is written, so Devices.xml is absent in the "missing" case.
        if (c.content)
            std::ofstream(path) << c.content;
        app::TfmMain::SetDefinitionPath(path);
        messages.clear();
        // Each failure must make WinMain return 1 with exactly one message and leave no main form
        // behind.
        EXPECT_EQ(app::WinMain(), 1) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_NE(messages[0].find(c.expected), std::string::npos) << c.name << ": " << messages[0];
        EXPECT_EQ(vcl::Application()->MainForm(), nullptr) << c.name;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// None of these commands asks anything or shows a message when no device is current.
TEST_F(StartupTest, WithoutADeviceTheFileCommandsAndClearCountersAskNothing)
{
    app::TfmMain* form = CreateMain();
    form->tbLoadSettingsClick(nullptr);
    form->tbSaveSettingsClick(nullptr);
    form->tbRestoreDefaultClick(nullptr);
    form->btClearCountersClick(nullptr);
    EXPECT_TRUE(messages.empty());
    // No unit is connected, so no request is kept for a unit that comes later.
    EXPECT_FALSE(form->Store(0)->SendClearCounters());
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// The program's own start-up (what its entry point runs) gives every look-and-feel kind its
// painter and the native style the themed one; shutting down takes them back.
TEST(ProgramStartup, TheLibrariesStartWithEveryPainterRegistered)
{
    using namespace lookandfeel;
    // Called directly, without the app fixture. StopLibraries must undo it, after which lfFlat
    // falls back to the custom base painter.
    app::StartLibraries();
    EXPECT_EQ(cxLookAndFeelKindPainter(lfFlat), TcxFlatLookAndFeelPainter::Instance());
    EXPECT_EQ(cxLookAndFeelKindPainter(lfStandard), TcxStandardLookAndFeelPainter::Instance());
    EXPECT_EQ(cxLookAndFeelKindPainter(lfUltraFlat), TcxUltraFlatLookAndFeelPainter::Instance());
    EXPECT_EQ(cxLookAndFeelKindPainter(lfOffice11), TcxOffice11LookAndFeelPainter::Instance());
    // The skinned-message value is nonzero once the libraries have started.
    EXPECT_NE(dxWMGetSkinnedMessage(), 0u);
    app::StopLibraries();
    EXPECT_EQ(cxLookAndFeelKindPainter(lfFlat), TcxCustomLookAndFeelPainter::Instance());
}

} // namespace
} // namespace apptest
