// The skinned form on a headless screen: the frame it gives the window, its style values, the
// border and region it paints, maximising and restoring, keys, and every order in which it and
// other hooks on its form come off.

#include "skin/SUIForm.h"

#include "platform/base/Kernel.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassFactory.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Regions.h"
#include "platform/vcl/ApplicationEvents.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/win/Hooks.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/MessageQueue.h"
#include "skin/SUIFormBorder.h"
#include "skin/SUIFormMenuBar.h"
#include "skin/SUIMDIForm.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/SUIThemeFile.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/skin/TitleBarTheme.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace skin;
using vcltest::ColorAt;

// Counted when a pop-up menu's loop first has nothing to do (the menu is open then), and where
// the menu stands; the menu is closed at once.
int formMenusOpened = 0;
// Screen rectangle of the first open menu window, taken when the hook sees the menu loop go idle;
// it is never reset here, so a case where no menu window is open leaves the previous value in
// place.
win::RECT formMenuRect {};

// A WH_CALLWNDPROC hook procedure: lParam points to a CWPSTRUCT describing a message that was sent
// on this thread. It counts the idle notices of a menu loop, records where the menu stands and
// ends the menu so that the modal loop that opened it returns and the test can go on.
win::LRESULT FormMenuIdle(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const win::CWPSTRUCT*>(lParam);
    // A negative code must be passed on untouched; checking MSGF_MENU counts only the idle of a
    // menu loop, not that of a dialog box.
    if (code >= 0 && cwp && cwp->message == win::WM_ENTERIDLE && cwp->wParam == win::MSGF_MENU) {
        ++formMenusOpened;
        // front() on an empty list would be undefined, so the rectangle is only read when a menu
        // window exists.
        if (!win::detail::OpenMenuWindows().empty())
            win::GetWindowRect(win::detail::OpenMenuWindows().front(), &formMenuRect);
        // Without EndMenu the menu loop would keep running and the call that sent the key would
        // not return.
        win::EndMenu();
    }
    // The chain is always continued, passing a null hook handle because the handle is not kept in
    // this function.
    return win::CallNextHookEx(win::HHOOK(), code, wParam, lParam);
}

// Fixture for one sizeable form placed at (40, 30), 320 x 240 and captioned "Live status"; tests
// check these values after the skin has taken the form over and let it go.
class SkinnedFormTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // Pop-up menus are started before any skinned form exists and shut down only after the
        // base teardown, in the reverse order.
        StartSUIPopupMenus();
        // Message dialogs are recorded in boxes instead of being shown, and each one answers mrOk,
        // so a test can check the text without blocking.
        vcl::SetMessageDlgHandler([this](const std::string& text, vcl::TMsgDlgType, vcl::TMsgDlgButtons) {
            boxes.push_back(text);
            return vcl::mrOk;
        });
        form->SetBorderStyle(vcl::bsSizeable);
        form->SetBounds(40, 30, 320, 240);
        form->SetCaption("Live status");
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is removed before the fixture goes away.
        vcl::SetMessageDlgHandler(nullptr);
        CommonControlTest::TearDown();
        ShutdownSUIPopupMenus();
    }
    // Creates a TsuiForm owned by the fixture's form; the first such component on a form is the
    // one that takes it over (see the test with a second component).
    TsuiForm* Skin(TsuiUIStyle style = WinXP)
    {
        auto* skinned = vcl::Create<TsuiForm>(form);
        skinned->SetUIStyle(style);
        return skinned;
    }
    // Gives the client rectangle in window coordinates: the client origin on the screen minus the
    // window's top-left corner, plus the client size. For example, a client area whose origin is
    // the window's corner and that is 320 x 238 gives { 0, 0, 320, 238 }.
    win::RECT ClientInWindow() const
    {
        win::RECT w, c;
        win::GetWindowRect(form->Handle(), &w);
        win::GetClientRect(form->Handle(), &c);
        win::POINT o { 0, 0 };
        win::ClientToScreen(form->Handle(), &o);
        return { o.x - w.left, o.y - w.top, o.x - w.left + c.right, o.y - w.top + c.bottom };
    }
    // The text of each message dialog shown, in order.
    std::vector<std::string> boxes;
};

// ---- the frame

struct CalcCase {
    const char* name;
    // The widths of the theme's left picture and bottom picture (0 for none) and the form's border
    // width.
    int leftWidth, bottomHeight, borderWidth;
    win::RECT expected; // for a window at (10, 20), 200 x 100
};

// SUIFormClientRect is tested without a window. From the cases, a left picture n wide insets both
// sides by n - 2 (6 gives 4, 5 gives 3), and a bottom picture n high raises the bottom by n - 2
// from the window's edge (9 gives 113, 8 gives 114).
TEST(SkinnedFormFrame, TheClientRectangleFollowsTheBorderAndTheThemePictures)
{
    // WINDOWPOS fields are the window, its insert-after handle, x, y, cx, cy and flags, so the
    // window covers (10, 20) to (210, 120).
    const win::WINDOWPOS pos { win::HWND(), win::HWND(), 10, 20, 200, 100, 0 };
    const CalcCase cases[] = {
        { "width 3 reaches the bottom edge", 0, 0, 3, { 10, 20, 210, 120 } },
        { "width 1 reaches one row past it", 0, 0, 1, { 10, 20, 210, 121 } },
        { "width 4 leaves two rows", 0, 0, 4, { 10, 20, 210, 118 } },
        { "left picture 6 wide insets both sides by 4", 6, 0, 3, { 14, 20, 206, 120 } },
        { "bottom picture 9 high leaves 7 rows", 0, 9, 1, { 10, 20, 210, 113 } },
        { "both pictures", 5, 8, 3, { 13, 20, 207, 114 } },
    };
    for (const CalcCase& c : cases) {
        const win::RECT r = SUIFormClientRect(pos, c.leftWidth, c.bottomHeight, c.borderWidth);
        EXPECT_EQ(r, c.expected) << c.name;
    }
    // The MDI parent always leaves the bottom picture's height - 2, two rows past the edge
    // without one.
    EXPECT_EQ(SUIMDIFormClientRect(pos, 0, 0), (win::RECT { 10, 20, 210, 122 }));
    // Here the left picture of 6 insets by 4, as for the plain form, and the bottom is 122 - 9 =
    // 113.
    EXPECT_EQ(SUIMDIFormClientRect(pos, 6, 9), (win::RECT { 14, 20, 206, 113 }));
}

struct BorderStyleCase {
    // The border style set before skinning and the one expected afterwards.
    vcl::TFormBorderStyle before, after;
};

// Skinning a form clears WS_CAPTION and turns bsSingle, bsNone and bsToolWindow into bsDialog
// while sizeable styles and bsDialog stay; the component also becomes a client-aligned child and
// turns AutoScroll off.
TEST_F(SkinnedFormTest, TheFormLosesItsCaptionAndFixedBordersBecomeDialogBorders)
{
    const BorderStyleCase cases[] = { { vcl::bsSingle, vcl::bsDialog }, { vcl::bsNone, vcl::bsDialog },
        { vcl::bsToolWindow, vcl::bsDialog }, { vcl::bsSizeable, vcl::bsSizeable },
        { vcl::bsDialog, vcl::bsDialog }, { vcl::bsSizeToolWin, vcl::bsSizeToolWin } };
    for (const BorderStyleCase& c : cases) {
        // Each case uses a new form, freed at its end, so no style carries over from the case
        // before.
        auto* f = vcl::Create<vcl::TForm>(vcl::Application());
        f->SetBorderStyle(c.before);
        f->SetBounds(0, 0, 300, 200);
        auto* skinned = vcl::Create<TsuiForm>(f);
        EXPECT_EQ(f->BorderStyle(), c.after) << c.before;
        EXPECT_EQ(win::GetWindowLong(f->Handle(), win::GWL_STYLE) & win::WS_CAPTION, 0) << c.before;
        EXPECT_EQ(skinned->Parent(), f);
        EXPECT_EQ(skinned->Align(), vcl::alClient);
        EXPECT_FALSE(f->AutoScroll());
        vcl::Free(f);
    }
}

// Each SetWindowPos with SWP_FRAMECHANGED makes the window recalculate its frame with the new
// border width while neither moving nor sizing it. Width 3 gives the whole 320 x 240 window, width
// 4 leaves two rows off the bottom, as in the CalcCase table.
TEST_F(SkinnedFormTest, TheClientAreaIsTheHooksRectangleClampedToTheWindow)
{
    TsuiForm* skinned = Skin(WinXP);
    ShowForm();
    skinned->SetBorderWidth(3);
    win::SetWindowPos(form->Handle(), win::HWND(), 0, 0, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED);
    EXPECT_EQ(ClientInWindow(), (win::RECT { 0, 0, 320, 240 }));
    skinned->SetBorderWidth(4);
    win::SetWindowPos(form->Handle(), win::HWND(), 0, 0, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED);
    EXPECT_EQ(ClientInWindow(), (win::RECT { 0, 0, 320, 238 }));
    // One row past the window is clamped to the window.
    skinned->SetBorderWidth(1);
    win::SetWindowPos(form->Handle(), win::HWND(), 0, 0, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED);
    EXPECT_EQ(ClientInWindow(), (win::RECT { 0, 0, 320, 240 }));
}

// ---- style

TEST_F(SkinnedFormTest, EachBuiltInStyleGivesItsBorderColoursAndCorners)
{
    // Each built-in style's values are read back from the same inside theme tables the component
    // uses; the menu bar takes the form's colour and the bottom corner and left border are 0 in
    // every style.
    TsuiForm* skinned = Skin();
    for (TsuiUIStyle style : { MacOS, WinXP, DeepBlue, Protein, BlueGlass }) {
        skinned->SetUIStyle(style);
        EXPECT_EQ(skinned->BorderColor(), GetInsideThemeColor(style, SUI_THEME_FORM_BORDER_COLOR)) << style;
        EXPECT_EQ(skinned->BorderWidth(), GetInsideThemeInt(style, SUI_THEME_FORM_BORDERWIDTH_INT)) << style;
        EXPECT_EQ(skinned->Color(), GetInsideThemeColor(style, SUI_THEME_FORM_BACKGROUND_COLOR)) << style;
        EXPECT_EQ(skinned->MenuBarColor(), skinned->Color()) << style;
        EXPECT_EQ(skinned->RoundCorner(), GetInsideThemeInt(style, SUI_THEME_FORM_ROUNDCORNER_INT)) << style;
        EXPECT_EQ(skinned->RoundCornerBottom(), 0) << style;
        EXPECT_EQ(skinned->LeftBorderWidth(), 0) << style;
        EXPECT_EQ(skinned->TitleBar()->UIStyle(), style);
    }
    // Version always reads "5.84"; the setter leaves it unchanged.
    EXPECT_EQ(skinned->Version(), "5.84");
    skinned->SetVersion("1.0");
    EXPECT_EQ(skinned->Version(), "5.84");
}

// A theme file with the form's pictures and values; `fontColor` and `menuBarColor` are left out
// when -1. `pictures` adds the side and bottom border pictures and the title bar's.
void WriteFormTheme(
    const std::string& path, const std::string& dir, int fontColor, int menuBarColor, bool pictures)
{
    // Writes a 24-bit BMP of w x h filled with colour and returns its path; the first column is
    // the colour XOR 0x404040, so a picture's left edge differs from the rest of it.
    auto bmp = [&](const std::string& name, int w, int h, uint32_t colour) {
        gdi::Surface s(w, h);
        s.Fill(colour);
        for (int y = 0; y < h; ++y)
            s.At(0, y) = 0xFF000000 | (colour ^ 0x404040);
        const auto bytes = gdi::WriteBmp(s, 24);
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir + "/" + name;
    };
    TsuiThemeFileWriter writer(path);
    writer.AddInteger("FormBorderColor", 0x203040);
    writer.AddInteger("FormBorderWidthInt", 2);
    writer.AddInteger("FormBackgroundColor", 0xE0E8F0);
    writer.AddInteger("FormRoundCornerInt", 7);
    writer.AddInteger("FormBottomRoundCornerInt", 4);
    // -1 leaves the key out, so the menu bar's fallback colours can be tested.
    if (fontColor != -1)
        writer.AddInteger("ControlFontColor", fontColor);
    if (menuBarColor != -1)
        writer.AddInteger("MenuMenuBarColor", menuBarColor);
    if (pictures) {
        // These sizes, 6 wide and 9 high, come back later as LeftBorderWidth and
        // BottomBorderHeight.
        writer.AddFile("FormLeftBorderImage", bmp("left.bmp", 6, 30, 0xFF3366AA));
        writer.AddFile("FormBottomBorderImage", bmp("bottom.bmp", 30, 9, 0xFF224488));
        skintest::AddTitleBarPictures(writer, dir);
    }
}

struct MenuBarFallback {
    // The font colour and menu bar colour written to the theme, -1 meaning not written.
    int fontColor, menuBarColor;
    vcl::TColor expected; // -2: the form's colour
};

TEST_F(SkinnedFormTest, AFileThemeGivesItsValuesPicturesAndMenuBarFallbacks)
{
    TempDir dir;
    auto* menu = vcl::Create<TsuiMainMenu>(form);
    menu->Items()->Add(vcl::Create<vcl::TMenuItem>(form));
    // Cases with no menu bar colour give a colour that depends on the font colour, or the form's
    // colour for 0x010000; the last case's own menu bar colour wins.
    const MenuBarFallback cases[] = { { 0x020000, -1, 0xAC5B3B }, { 0x030000, -1, 0x996733 },
        { 0x010000, -1, -2 }, { 0x020000, 0x123456, 0x123456 } };
    TsuiForm* skinned = Skin(DeepBlue);
    skinned->SetMenu(menu);
    int n = 0;
    for (const MenuBarFallback& c : cases) {
        // Each case writes its own file and theme. n has already been incremented when
        // WriteFormTheme is called, so only the first case, with n == 1, gets the pictures.
        const std::string file = dir / ("t" + std::to_string(n++) + ".sui");
        WriteFormTheme(file, dir.path(), c.fontColor, c.menuBarColor, n == 1);
        auto* theme = vcl::Create<TsuiFileTheme>(form);
        theme->SetThemeFile(file);
        skinned->SetFileTheme(theme);
        skinned->SetUIStyle(FromThemeFile);
        EXPECT_EQ(skinned->BorderColor(), 0x203040);
        EXPECT_EQ(skinned->BorderWidth(), 2);
        EXPECT_EQ(skinned->Color(), 0xE0E8F0);
        // n on failure is the case's number counted from 1.
        EXPECT_EQ(skinned->MenuBarColor(), c.expected == -2 ? skinned->Color() : c.expected) << n;
        EXPECT_EQ(skinned->RoundCorner(), 7);
        EXPECT_EQ(skinned->RoundCornerBottom(), 4);
        EXPECT_EQ(skinned->LeftBorderWidth(), n == 1 ? 6 : 0);
        EXPECT_EQ(skinned->BottomBorderHeight(), n == 1 ? 9 : 0);
        // Freeing the theme detaches it from the form, which ends up in DeepBlue with no file
        // theme, for every case.
        vcl::Free(theme);
        // Its removal leaves the form in DeepBlue.
        EXPECT_EQ(skinned->FileTheme(), nullptr);
        EXPECT_EQ(skinned->UIStyle(), DeepBlue);
    }
}

// Assigning the component to its own FormPanel shows a message and keeps the property empty; a
// real panel is made client-aligned, loses its outer bevel and caption, and the property clears
// when the panel is freed.
TEST_F(SkinnedFormTest, FormPanelFillsTheFormButNeverTheComponentItself)
{
    TsuiForm* skinned = Skin();
    skinned->SetFormPanel(skinned);
    EXPECT_EQ(boxes,
        (std::vector<std::string> { "Sorry, you can't select the Form assign to FormPanel property" }));
    EXPECT_EQ(skinned->FormPanel(), nullptr);
    auto* panel = vcl::Create<vcl::TPanel>(form);
    panel->SetParent(skinned);
    panel->SetCaption("panel");
    skinned->SetFormPanel(panel);
    EXPECT_EQ(panel->Align(), vcl::alClient);
    EXPECT_EQ(panel->BevelOuter(), vcl::bvNone);
    EXPECT_EQ(panel->Caption(), "");
    vcl::Free(panel);
    EXPECT_EQ(skinned->FormPanel(), nullptr);
}

// ---- regions

TEST_F(SkinnedFormTest, TheRegionRoundsOnlyTheCornersAsked)
{
    struct Probe {
        // The top and bottom corner radii passed in and whether the corner pixels should lie in
        // the region.
        int rc, rcb;
        bool topCorner, bottomCorner;
    };
    // A radius of 0 leaves a corner square, 11 cuts it; a negative bottom radius behaves like 0.
    const Probe cases[]
        = { { 0, 0, true, true }, { 11, 0, false, true }, { 11, 11, false, false }, { 0, -3, true, true } };
    for (const Probe& c : cases) {
        // The returned region belongs to the caller and is deleted at the end of each case.
        const win::HRGN region = SUIFormRegion(200, 100, c.rc, c.rcb);
        EXPECT_EQ(win::PtInRegion(region, 0, 0) != 0, c.topCorner) << c.rc << "/" << c.rcb;
        EXPECT_EQ(win::PtInRegion(region, 199, 0) != 0, c.topCorner);
        EXPECT_EQ(win::PtInRegion(region, 0, 99) != 0, c.bottomCorner);
        EXPECT_EQ(win::PtInRegion(region, 199, 99) != 0, c.bottomCorner);
        // The square corners of the halves where they meet, and the middle.
        EXPECT_TRUE(win::PtInRegion(region, 0, 49));
        EXPECT_TRUE(win::PtInRegion(region, 0, 50));
        EXPECT_TRUE(win::PtInRegion(region, 100, 50));
        // With no rounding the region is the rectangle from (0, 0) to (201, 101), whose pixels run
        // from 0 to 200 across and from 0 to 100 down.
        if (c.rc == 0 && c.rcb <= 0) {
            const win::HRGN plain = win::CreateRectRgn(0, 0, 201, 101);
            EXPECT_TRUE(win::EqualRgn(region, plain));
            win::DeleteObject(plain);
        }
        win::DeleteObject(region);
    }
}

// ---- maximise and restore

TEST_F(SkinnedFormTest, MaximisingPutsTheBorderJustOutsideTheWorkArea)
{
    TsuiForm* skinned = Skin();
    ShowForm();
    form->SetWindowState(vcl::wsMaximized);
    Pump();
    const win::RECT work = GetWorkAreaRect();
    // Left, top and right lie two pixels outside the work area and the bottom one pixel inside it:
    // a work area of (0, 0, 1024, 768) gives (-2, -2, 1026, 767).
    EXPECT_EQ(
        form->BoundsRect(), (win::RECT { work.left - 2, work.top - 2, work.right + 2, work.bottom - 1 }));
    // The third title bar button still has the type suiMax while the form is maximised.
    EXPECT_EQ(skinned->TitleBar()->Buttons()->Items(2)->ButtonType(), suiMax);
}

TEST_F(SkinnedFormTest, AFormDesignedMaximisedReturnsToItsDesignedBounds)
{
    // The form is maximised before the skin is created; restoring must give back the bounds set in
    // SetUp, 320 x 240 at (40, 30).
    form->SetWindowState(vcl::wsMaximized);
    Skin();
    ShowForm();
    form->SetWindowState(vcl::wsNormal);
    Pump();
    EXPECT_EQ(form->BoundsRect(), (win::RECT { 40, 30, 360, 270 }));
}

// ---- keys

TEST_F(SkinnedFormTest, AltSpaceOpensTheSystemMenuOfTheFormItWasPressedIn)
{
    // Installed on this thread only, to catch the menu loop's idle notices while the key is
    // handled; it is removed at the end of the test.
    const win::HHOOK hook = win::SetWindowsHookEx(
        win::WH_CALLWNDPROC, &FormMenuIdle, win::HINSTANCE(), win::GetCurrentThreadId());
    TsuiForm* first = Skin();
    auto* other = vcl::Create<vcl::TForm>(vcl::Application());
    other->SetBounds(100, 100, 200, 150);
    auto* second = vcl::Create<TsuiForm>(other);
    ShowForm();
    other->Show();
    // Pressed in each form (the older one first, then a control of the newer one): that form's
    // menu opens, once, at its own corner under its title bar.
    int opened = 0;
    // Each entry gives the window the key is sent to, the form whose menu should open and that
    // form's component; the second sends the key to the newer form's title bar, a child control.
    for (const auto& [pressedIn, shown, skinned] : { std::tuple { form->Handle(), form, first },
             std::tuple { second->TitleBar()->Handle(), other, second } }) {
        SCOPED_TRACE(shown == form ? "first form" : "second form");
        // Only the counter is reset; formMenuRect is overwritten when a menu opens.
        formMenusOpened = 0;
        win::MSG msg {};
        msg.hwnd = pressedIn;
        msg.message = win::WM_SYSKEYDOWN;
        msg.wParam = win::VK_SPACE;
        bool handled = false;
        // The message goes straight to the application's message filter, not through the queue,
        // and handled reports whether the filter took it.
        vcl::ApplicationEventsMessage(msg, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(formMenusOpened, 1);
        EXPECT_EQ(formMenuRect.left, shown->Left());
        // The menu opens at the form's left edge, just below the skinned title bar.
        EXPECT_EQ(formMenuRect.top, shown->Top() + skinned->GetTitleBarHeight());
        // A message already handled is left alone.
        vcl::ApplicationEventsMessage(msg, handled);
        EXPECT_EQ(formMenusOpened, 1);
        opened += formMenusOpened;
    }
    // One menu per form, two in all.
    EXPECT_EQ(opened, 2);
    win::UnhookWindowsHookEx(hook);
}

// ---- taking over and letting go

TEST_F(SkinnedFormTest, ASecondComponentOrOneOffAFormTouchesNoForm)
{
    // Only the first component takes the form over; a second on the same form has no parent form
    // and no title bar, and its caption and style changes leave the form alone.
    TsuiForm* first = Skin();
    auto* second = vcl::Create<TsuiForm>(form);
    EXPECT_EQ(first->ParentForm(), form);
    EXPECT_EQ(second->ParentForm(), nullptr);
    EXPECT_EQ(second->TitleBar(), nullptr);
    second->SetCaption("not the form's");
    EXPECT_EQ(form->Caption(), "Live status");
    second->SetUIStyle(MacOS);
    vcl::Free(second);
    // The first one's hook is still in place.
    EXPECT_EQ(win::SendMessage(form->Handle(), SUIM_GETBORDERWIDTH, 0, 0), 0);
    // After the second component is freed the first still keeps the form's caption off.
    EXPECT_EQ(win::GetWindowLong(form->Handle(), win::GWL_STYLE) & win::WS_CAPTION, 0);
    auto* panel = vcl::Create<vcl::TPanel>(form);
    // A component owned by a panel rather than a form takes over nothing; freeing the panel frees
    // it.
    auto* offForm = vcl::Create<TsuiForm>(panel);
    EXPECT_EQ(offForm->ParentForm(), nullptr);
    offForm->SetCaption("x");
    vcl::Free(panel);
}

// Counts the messages that reach a form's own procedure.
class TCountingForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TCountingForm, vcl::TForm)
    explicit TCountingForm(vcl::TComponent* owner)
        : vcl::TForm(owner, vcl::TCreateNew())
    {
    }
    // How many WM_USER + 31 messages reached this form's own procedure.
    int probes = 0;
    void WndProc(vcl::TMessage& m) override
    {
        if (m.Msg == win::WM_USER + 31)
            ++probes;
        // The base procedure still runs so the form behaves normally under the hooks.
        vcl::TForm::WndProc(m);
    }
};

} // namespace
VCL_IMPLEMENT_CLASS(TCountingForm)
namespace {

// The case name shown in the test name and which component is freed first.
struct Removal {
    const char* name;
    bool formFirst; // free the TsuiForm before the TsuiMDIForm
};

class SkinnedHooksTest : public SkinnedFormTest, public ::testing::WithParamInterface<Removal> { };

// A TsuiForm and a TsuiMDIForm on one MDI parent, freed either way round: every message still
// reaches the form, its caption comes back with the last one, and AddressSanitizer sees no hook
// of a freed component called.
TEST_P(SkinnedHooksTest, BothHooksComeOffInEitherOrder)
{
    // An MDI parent carrying both a TsuiMDIForm and a TsuiForm, the two components whose hooks
    // must come off in either order.
    auto* parent = vcl::Create<TCountingForm>(vcl::Application());
    parent->SetFormStyle(vcl::fsMDIForm);
    parent->SetBounds(0, 0, 400, 300);
    parent->Show();
    auto* mdi = vcl::Create<TsuiMDIForm>(parent);
    auto* skinned = vcl::Create<TsuiForm>(parent);
    Pump();
    // Sends a probe message, an MDI menu refresh to the client window and a frame change, then
    // returns how many probes reached the form; 1 means the message was neither lost nor passed
    // twice by the hooks.
    auto send = [&] {
        parent->probes = 0;
        win::SendMessage(parent->Handle(), win::WM_USER + 31, 0, 0);
        win::SendMessage(parent->ClientHandle(), win::WM_MDIREFRESHMENU, 0, 0);
        win::SetWindowPos(parent->Handle(), win::HWND(), 0, 0, 0, 0,
            win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED);
        return parent->probes;
    };
    EXPECT_EQ(send(), 1);
    if (GetParam().formFirst)
        vcl::Free(skinned);
    else
        vcl::Free(mdi);
    EXPECT_EQ(send(), 1);
    // With one component left the caption stays off.
    EXPECT_EQ(win::GetWindowLong(parent->Handle(), win::GWL_STYLE) & win::WS_CAPTION, 0);
    if (GetParam().formFirst)
        vcl::Free(mdi);
    else
        vcl::Free(skinned);
    EXPECT_EQ(send(), 1);
    // After both components are freed the caption style is back.
    EXPECT_NE(win::GetWindowLong(parent->Handle(), win::GWL_STYLE) & win::WS_CAPTION, 0);
    vcl::Free(parent);
}

// The name generator turns each case's name into the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Orders, SkinnedHooksTest,
    ::testing::Values(Removal { "SkinnedFormFirst", true }, Removal { "MDIFormFirst", false }),
    [](const auto& info) { return std::string(info.param.name); });

// Frees a skinned plain form and a skinned MDI form while their components are still alive; there
// are no expectations, so the test fails only if freeing, or the messages pumped after it, fail.
TEST_F(SkinnedFormTest, TheFormMayBeFreedWithItsComponents)
{
    for (bool mdi : { false, true }) {
        auto* f = vcl::Create<vcl::TForm>(vcl::Application());
        if (mdi)
            f->SetFormStyle(vcl::fsMDIForm);
        f->SetBounds(0, 0, 300, 200);
        f->Show();
        vcl::Create<TsuiForm>(f)->SetUIStyle(WinXP);
        if (mdi)
            vcl::Create<TsuiMDIForm>(f);
        Pump();
        vcl::Free(f);
        Pump();
    }
}

// ---- pixels

struct BorderLook {
    // Golden picture name, style to apply and whether to add a three-item main menu.
    const char* golden;
    TsuiUIStyle style;
    bool menu;
};

TEST_F(SkinnedFormTest, BordersThroughTheWindowGolden)
{
    const BorderLook looks[] = { { "skin/form-winxp-menu", WinXP, true },
        { "skin/form-deepblue", DeepBlue, false }, { "skin/form-macos-menu", MacOS, true },
        // Rounded corners with the arcs that outline them, and the tiled background picture.
        { "skin/form-blueglass-menu", BlueGlass, true }, { "skin/form-protein", Protein, false } };
    // Each look builds, captures and frees its own form so no state carries over between styles.
    for (const BorderLook& look : looks) {
        auto* f = vcl::Create<vcl::TForm>(vcl::Application());
        f->SetBorderStyle(vcl::bsSizeable);
        f->SetBounds(20, 20, 260, 170);
        f->SetCaption("Unit 1");
        auto* skinned = vcl::Create<TsuiForm>(f);
        skinned->SetUIStyle(look.style);
        if (look.menu) {
            auto* menu = vcl::Create<TsuiMainMenu>(f);
            for (const char* caption : { "&File", "&Unit", "&Help" }) {
                auto* item = vcl::Create<vcl::TMenuItem>(f);
                item->SetCaption(caption);
                menu->Items()->Add(item);
            }
            skinned->SetMenu(menu);
        }
        auto* panel = vcl::Create<vcl::TPanel>(f);
        panel->SetBounds(20, 70, 120, 40);
        panel->SetCaption("Registers");
        // The panel sits inside the skinned component, as a form's controls would.
        panel->SetParent(skinned);
        f->Show();
        Pump();
        // Painting that is still pending is done before the pixels are read.
        win::UpdateWindow(f->Handle());
        EXPECT_GOLDEN(*Pixels(f->Handle()), look.golden);
        vcl::Free(f);
    }
}

TEST_F(SkinnedFormTest, AFileThemesBorderAndTitleBarPicturesGolden)
{
    TempDir dir;
    WriteFormTheme(dir / "p.sui", dir.path(), 0x020000, -1, true);
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "p.sui");
    TsuiForm* skinned = Skin(WinXP);
    skinned->SetFileTheme(theme);
    skinned->SetUIStyle(FromThemeFile);
    ShowForm();
    // The value sent back here is 6, the width of the theme's left picture, not the border width
    // of 2.
    EXPECT_EQ(win::SendMessage(form->Handle(), SUIM_GETBORDERWIDTH, 0, 0), 6);
    // The client rectangle follows the CalcCase rules: the 6-wide left picture insets both sides
    // by 4, the 9-high bottom picture leaves the bottom 7 rows above the window's edge, 240 - 7 =
    // 233.
    EXPECT_EQ(ClientInWindow(), (win::RECT { 4, 0, 316, 233 }));
    // The title bar is the theme's: its band less the three rows under the form's border.
    TsuiTitleBar* bar = skinned->TitleBar();
    EXPECT_EQ(bar->Height(), skintest::kTitleBandHeight - 3);
    EXPECT_EQ(bar->ButtonTop(), 9 - 3);
    // The bar's sections and buttons are drawn into a bitmap with the bar's font to compare with
    // the window's own pixels.
    auto drawn = vcl::MakeOwned<vcl::TBitmap>();
    drawn->SetSize(bar->Width(), bar->Height());
    drawn->Canvas()->SetFont(bar->Font());
    bar->DrawSectionsTo(drawn.get());
    bar->DrawButtons(drawn.get());
    auto window = Pixels(form->Handle());
    win::RECT w;
    win::GetWindowRect(form->Handle(), &w);
    // The bar's client origin on the screen minus the window's corner gives the bar's place in the
    // window capture.
    win::POINT at { 0, 0 };
    win::ClientToScreen(bar->Handle(), &at);
    // Under the three rows of the top border the window shows what the bar draws, out to both of
    // its ends (the control box at the left, the close button at the right).
    int differ = 0;
    // Rows start at 3 because the top three rows of the bar lie under the form's border; only the
    // colour bits are compared, with the top byte masked off.
    for (int y = 3; y < bar->Height(); ++y)
        for (int x = 0; x < bar->Width(); ++x)
            differ += (window->At(at.x - w.left + x, at.y - w.top + y) & 0xFFFFFF)
                != (drawn->ScanLine(y)[x] & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
    EXPECT_GOLDEN(*window, "skin/form-file-theme");
}

// ---- what the other units see of a real skinned form

TEST_F(SkinnedFormTest, NewControlsTakeTheFormsStyleAndTheTitleBarSitsUnderTheBorder)
{
    TsuiForm* skinned = Skin(MacOS);
    // GetSUIFormStyle follows the component's style as it changes.
    EXPECT_EQ(GetSUIFormStyle(form), MacOS);
    skinned->SetUIStyle(BlueGlass);
    EXPECT_EQ(GetSUIFormStyle(form), BlueGlass);
    TsuiTitleBar* bar = skinned->TitleBar();
    EXPECT_TRUE(bar->InForm());
    EXPECT_FALSE(bar->InMDIForm());
    auto left = vcl::MakeOwned<vcl::TBitmap>();
    GetInsideThemeBitmap(BlueGlass, SUI_THEME_TITLEBAR_LEFT_IMAGE, left.get());
    // The bar is three rows shorter than the style's left title bar picture and its buttons sit
    // three rows higher than the theme says.
    EXPECT_EQ(bar->Height(), left->Height() - 3);
    EXPECT_EQ(bar->ButtonTop(), GetInsideThemeInt(BlueGlass, SUI_THEME_TITLEBAR_BUTTON_TOP_INT) - 3);
    // The pictures start three pixels in: the bar's first pixel is the left picture's (3, 3).
    auto drawn = vcl::MakeOwned<vcl::TBitmap>();
    drawn->SetSize(bar->Width(), bar->Height());
    bar->DrawSectionsTo(drawn.get());
    // Bar pixel (x, y) matches the left picture's (x + 3, y + 3).
    EXPECT_EQ(drawn->Canvas()->Pixels(0, 0), left->Canvas()->Pixels(3, 3));
    EXPECT_EQ(drawn->Canvas()->Pixels(5, 10), left->Canvas()->Pixels(8, 13));
}

// Loading another file into the same theme object reaches the form without assigning the theme
// again; the new border width of 4 gives the same 238-row client area as in the clamping test.
TEST_F(SkinnedFormTest, AThemeFileLoadedAgainReachesTheForm)
{
    TempDir dir;
    WriteFormTheme(dir / "a.sui", dir.path(), 0x010000, -1, false);
    {
        TsuiThemeFileWriter writer(dir / "b.sui");
        writer.AddInteger("FormBorderColor", 0x0000FF);
        writer.AddInteger("FormBorderWidthInt", 4);
        writer.AddInteger("FormBackgroundColor", 0x00FF00);
    }
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "a.sui");
    TsuiForm* skinned = Skin(WinXP);
    skinned->SetFileTheme(theme);
    skinned->SetUIStyle(FromThemeFile);
    ShowForm();
    EXPECT_EQ(skinned->BorderColor(), 0x203040);
    theme->SetThemeFile(dir / "b.sui");
    EXPECT_EQ(skinned->BorderColor(), 0x0000FF);
    EXPECT_EQ(skinned->BorderWidth(), 4);
    EXPECT_EQ(skinned->Color(), 0x00FF00);
    EXPECT_EQ(ClientInWindow(), (win::RECT { 0, 0, 320, 238 }));
}

TEST_F(SkinnedFormTest, AnMDIChildWithASingleBorderCannotBeSizedByItsEdges)
{
    vcl::TForm* frame = nullptr;
    // CreateForm sets frame to the form it creates.
    vcl::Application()->CreateForm(frame);
    frame->SetFormStyle(vcl::fsMDIForm);
    frame->SetBounds(0, 0, 500, 400);
    frame->Show();
    for (vcl::TFormBorderStyle border : { vcl::bsSingle, vcl::bsSizeable }) {
        auto* child = vcl::Create<vcl::TForm>(vcl::Application());
        child->SetFormStyle(vcl::fsMDIChild);
        child->SetBorderStyle(border);
        child->SetBounds(10, 10, 200, 150);
        // A wide border leaves rows under the client area, where the edges can be found.
        auto* skinned = vcl::Create<TsuiForm>(child);
        child->Show();
        // The frame change after the new width makes the window recalculate its frame with it.
        skinned->SetBorderWidth(8);
        win::SetWindowPos(child->Handle(), win::HWND(), 0, 0, 0, 0,
            win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED);
        Pump();
        win::RECT r;
        win::GetWindowRect(child->Handle(), &r);
        // Hit-tests the middle of the window's bottom row in screen coordinates, each packed into
        // 16 bits of the LPARAM.
        const win::LRESULT hit = win::SendMessage(child->Handle(), win::WM_NCHITTEST, 0,
            win::MAKELPARAM(
                static_cast<win::WORD>((r.left + r.right) / 2), static_cast<win::WORD>(r.bottom - 1)));
        // A single-bordered child reports plain border, so it cannot be sized from there; a
        // sizeable one reports the bottom edge.
        if (border == vcl::bsSingle)
            EXPECT_EQ(hit, win::HTBORDER);
        else
            EXPECT_EQ(hit, win::HTBOTTOM);
        vcl::Free(child);
    }
}

TEST_F(SkinnedFormTest, TheMenuBarsDropDownsTakeTheMenusAutoHotkeys)
{
    TsuiForm* skinned = Skin();
    auto* menu = vcl::Create<TsuiMainMenu>(form);
    auto* item = vcl::Create<vcl::TMenuItem>(form);
    item->SetCaption("&File");
    menu->Items()->Add(item);
    menu->SetAutoHotkeys(vcl::maManual);
    skinned->SetMenu(menu);
    ASSERT_NE(skinned->MenuBar(), nullptr);
    EXPECT_EQ(skinned->MenuBar()->ButtonCount(), 1);
    // A pop-up owned by the menu bar is given an OnPopup handler; calling it copies the main
    // menu's AutoHotkeys onto the pop-up.
    auto* dropDown = vcl::Create<vcl::TPopupMenu>(skinned->MenuBar());
    dropDown->SetAutoHotkeys(vcl::maAutomatic);
    ASSERT_TRUE(dropDown->OnPopup());
    dropDown->OnPopup()(dropDown);
    EXPECT_EQ(dropDown->AutoHotkeys(), vcl::maManual);
    // Without a menu the bar goes.
    skinned->SetMenu(nullptr);
    EXPECT_EQ(skinned->MenuBar(), nullptr);
}

} // namespace
