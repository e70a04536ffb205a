// Where a form opens among several monitors, colour-keyed forms as the screen shows them, and
// forms built in code without their resource.

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Screen.h"
#include "platform/base/Environment.h"
#include "platform/base/Monitors.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vcl;

// A form class with a resource of its own, to see whether it is read.
class TMonitorProbe : public TForm {
    // No members of its own; each test registers and unregisters the resource it needs, so Create
    // reads exactly that text.
    VCL_DECLARE_CLASS(TMonitorProbe, TForm)
    using TForm::TForm;
};

VCL_IMPLEMENT_CLASS(TMonitorProbe)

// Two monitors side by side: the primary 1024 x 768 (task bar at the bottom), and 800 x 600 to
// its right (task bar at the top).
constexpr win::RECT kPrimary { 0, 0, 1024, 768 }, kPrimaryWork { 0, 0, 1024, 738 };
// The second monitor's work area starts at top 40, below its task bar; the primary's ends at 738,
// 30 pixels above its bottom.
constexpr win::RECT kSecond { 1024, 0, 1824, 600 }, kSecondWork { 1024, 40, 1824, 600 };

class FormMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        // The headless display spans both monitors, 1824 wide and 768 high, so a snapshot can read
        // a pixel on either one.
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 1824, 768 });
        win::SetDisplayBackend(display_.get());
        // Each monitor is given as its full rectangle, followed by its work area.
        win::SetMonitors({ { kPrimary, kPrimaryWork }, { kSecond, kSecondWork } });
        Application()->Initialize();
    }
    void TearDown() override
    {
        DoneApplication();
        win::ResetWindowSystem();
        // The backend is detached before display_ is destroyed, so the window system keeps no
        // pointer to a freed display.
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
    }
    std::unique_ptr<win::headless::HeadlessDisplay> display_;
};

// Integer division rounds odd leftovers down; a 200 x 100 form in kPrimaryWork gives left (1024 -
// 200) / 2 = 412 and top (738 - 100) / 2 = 319.
win::RECT Centred(const win::RECT& area, int w, int h)
{
    const int l = area.left + (area.right - area.left - w) / 2;
    const int t = area.top + (area.bottom - area.top - h) / 2;
    return { l, t, l + w, t + h };
}

TEST_F(FormMonitorTest, DefaultMonitorPicksTheMonitorAFormOpensOn)
{
    TForm* main = nullptr;
    Application()->CreateForm(main);
    // Left 1100 falls within kSecond's 1024 to 1824, so the main form lies on the second monitor.
    main->SetBounds(1100, 100, 300, 200); // on the second monitor
    main->Show();
    // dmActiveForm needs the main form to be the active one for its case to resolve to the second
    // monitor.
    ASSERT_EQ(Screen()->ActiveCustomForm(), main);

    struct Case {
        const char* name;
        TDefaultMonitor monitor;
        TPosition position;
        win::RECT expected;
    };
    // With poDesigned on the main form's monitor, the designed 30, 60 is shifted by that monitor's
    // full-rectangle origin (1024, 0), not its work area: 1024 + 30 = 1054, and the top stays 60.
    const Case cases[] = {
        { "centred, desktop", dmDesktop, poScreenCenter, Centred(kPrimaryWork, 200, 100) },
        { "centred, primary", dmPrimary, poScreenCenter, Centred(kPrimaryWork, 200, 100) },
        { "centred, main form's", dmMainForm, poScreenCenter, Centred(kSecondWork, 200, 100) },
        { "centred, active form's", dmActiveForm, poScreenCenter, Centred(kSecondWork, 200, 100) },
        { "designed, desktop", dmDesktop, poDesigned, { 30, 60, 230, 160 } },
        { "designed, primary", dmPrimary, poDesigned, { 30, 60, 230, 160 } },
        { "designed, main form's: same place on that monitor", dmMainForm, poDesigned,
            { 1054, 60, 1254, 160 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm* f = Create<TForm>(Application());
        f->SetBounds(30, 60, 200, 100);
        f->SetDefaultMonitor(c.monitor);
        f->SetPosition(c.position);
        f->Show();
        win::RECT r {};
        win::GetWindowRect(f->Handle(), &r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        // Each case frees its form, so every case starts with only the main form on screen.
        Free(f);
    }
}

TEST_F(FormMonitorTest, TransparentColorKeysThatColourOutOfTheWindow)
{
    RegisterFormResource("TMonitorProbe", R"(object MonitorProbe: TMonitorProbe
  Left = 10
  Top = 10
  Width = 40
  Height = 20
  BorderStyle = bsNone
  Color = clFuchsia
  DefaultMonitor = dmPrimary
  TransparentColor = True
  TransparentColorValue = clFuchsia
end
)");
    // Create reads the resource registered just before; unregistering right after leaves this form
    // as it was read.
    TMonitorProbe* f = Create<TMonitorProbe>(Application());
    UnregisterFormResource("TMonitorProbe");
    EXPECT_EQ(f->DefaultMonitor(), dmPrimary);
    f->Show();
    Application()->ProcessMessages();

    win::COLORREF key = 0;
    win::BYTE alpha = 0;
    win::DWORD flags = 0;
    ASSERT_TRUE(win::GetLayeredWindowAttributes(f->Handle(), &key, &alpha, &flags));
    EXPECT_EQ(key, win::RGB(255, 0, 255));
    EXPECT_EQ(flags, win::LWA_COLORKEY);
    // Masked to the low 24 bits, like the pixels read back, so only the RGB parts are compared.
    const win::COLORREF desk = win::GetSysColor(win::COLOR_DESKTOP) & 0xFFFFFF;
    auto screenAt = [&](int x, int y) { return gdi::ColorFromPixel(display_->Snapshot()->At(x, y)) & 0xFFFFFF; };
    // Point (20, 15) lies inside the form, which spans 10..50 across and 10..30 down.
    EXPECT_EQ(screenAt(20, 15), desk) << "the fuchsia form shows what lies beneath";

    // The key and the alpha together, then neither.
    f->SetAlphaBlendValue(128);
    f->SetAlphaBlend(true);
    ASSERT_TRUE(win::GetLayeredWindowAttributes(f->Handle(), &key, &alpha, &flags));
    EXPECT_EQ(flags, win::LWA_COLORKEY | win::LWA_ALPHA);
    EXPECT_EQ(alpha, 128);
    f->SetColor(clRed);
    Application()->ProcessMessages();
    const win::COLORREF half = screenAt(20, 15);
    // At alpha 128 the red channel should average 255 and the desktop's red, with a tolerance of 2
    // for rounding.
    EXPECT_NEAR(win::GetRValue(half), (255 + win::GetRValue(desk)) / 2, 2) << "red at half strength";
    f->SetAlphaBlend(false);
    f->SetTransparentColor(false);
    // With both alpha blending and the colour key off, the form no longer carries WS_EX_LAYERED.
    EXPECT_FALSE(win::GetWindowLong(f->Handle(), win::GWL_EXSTYLE) & win::WS_EX_LAYERED);
    Application()->ProcessMessages();
    EXPECT_EQ(screenAt(20, 15), win::RGB(255, 0, 0) & 0xFFFFFF);
    Free(f);
}

TEST_F(FormMonitorTest, AFormBuiltInCodeReadsNoResource)
{
    RegisterFormResource("TMonitorProbe", "object MonitorProbe: TMonitorProbe\n  Caption = 'from the file'\nend\n");
    TMonitorProbe* read = Create<TMonitorProbe>(Application());
    // TCreateNew builds the form without reading the resource registered for its class, so its
    // caption is not the one from the file.
    TMonitorProbe* built = Create<TMonitorProbe>(Application(), TCreateNew {});
    UnregisterFormResource("TMonitorProbe");
    EXPECT_EQ(read->Caption(), "from the file");
    EXPECT_NE(built->Caption(), "from the file");
    Free(built);
    Free(read);
}

} // namespace
