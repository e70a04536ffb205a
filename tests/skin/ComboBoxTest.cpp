/*
 * Tests the skinned combo box family on a 640 by 300 form in a fixed background colour. The tests
 * cover the colours each style sets, the frame drawn around the framework's own painting, the look
 * of each style and of disabled boxes, repainting the parent when the list closes, the drive and
 * filter combo boxes, and the frame of the open list. ResetSUIBoundFunctions runs before and after
 * each test, so the functions the skin binds are looked up afresh; the golden test depends on that
 * when it hides GetComboBoxInfo. Make gives every combo box two items with the first chosen.
 */
#include "skin/SUIComboBox.h"

#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Label.h"
#include "platform/base/Modules.h"
#include "platform/win/ComboBoxControl.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIEdit.h"
#include "skin/SUIPublic.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"
#include "tests/support/golden/Ink.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace skin;
using vcltest::ColorAt;

namespace {

// A parent that counts its paintings.
class TPaintCounter : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TPaintCounter, vcl::TCustomControl)
    using vcl::TCustomControl::TCustomControl;
    int paints = 0;

protected:
    // Each paint is counted, and the client area is filled with the form's colour so the child
    // combo box sits on a plain background.
    void Paint() override
    {
        ++paints;
        Canvas()->Brush()->SetColor(0xEFEBDE);
        Canvas()->FillRect(ClientRect());
    }
};

} // namespace

VCL_IMPLEMENT_CLASS(TPaintCounter)

namespace {

class SkinComboTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        ResetSUIBoundFunctions();
        form->SetBounds(0, 0, 640, 300);
        form->SetColor(0xEFEBDE);
    }
    void TearDown() override
    {
        ResetSUIBoundFunctions();
        CommonControlTest::TearDown();
    }
    // The combo box is owned by the form whatever its parent, so it is freed with the form even
    // when it sits on a TPaintCounter.
    TsuiComboBox* Make(vcl::TWinControl* parent, int left, int top, TsuiUIStyle style)
    {
        auto* combo = vcl::Create<TsuiComboBox>(form);
        combo->SetParent(parent);
        combo->SetBounds(left, top, 90, 21);
        combo->SetUIStyle(style);
        combo->Items()->Add("Metric");
        combo->Items()->Add("Imperial");
        combo->SetItemIndex(0);
        return combo;
    }
};

} // namespace

TEST_F(SkinComboTest, StyleSetsTheColoursAndStoredOnesWin)
{
    auto* combo = Make(form, 10, 10, WinXP);
    // Setting WinXP fills in the border and button colours at once, before any painting.
    EXPECT_EQ(combo->BorderColor(), 0x686868);
    EXPECT_EQ(combo->ButtonColor(), 0xDEEBEF);
    // The red arrow set here does not survive a change of style: DeepBlue replaces it with black.
    combo->SetArrowColor(vcl::clRed);
    combo->SetUIStyle(DeepBlue);
    EXPECT_EQ(combo->BorderColor(), 0x000000);
    EXPECT_EQ(combo->ButtonColor(), 0xE8E8E8);
    EXPECT_EQ(combo->ArrowColor(), vcl::clBlack);
}

TEST_F(SkinComboTest, WinXPFrameAroundTheFrameworksPainting)
{
    auto* combo = Make(form, 10, 10, WinXP);
    combo->SetColor(0x00FFFF);
    ShowForm();
    auto px = Pixels(combo->Handle());
    // Column 0 and row 0 hold the one-pixel WinXP border colour; one pixel in, the combo box's own
    // colour shows, painted by the framework.
    EXPECT_EQ(ColorAt(*px, 0, 10), 0x686868u);
    EXPECT_EQ(ColorAt(*px, 40, 0), 0x686868u);
    EXPECT_EQ(ColorAt(*px, 1, 10), 0x00FFFFu);
    EXPECT_EQ(ColorAt(*px, 40, 1), 0x00FFFFu);
}

// One combo box per style, a disabled DeepBlue one, and the frame alone where the window system
// cannot tell where the button is.
TEST_F(SkinComboTest, ButtonsPerStyleGolden)
{
    int x = 4;
    // Five enabled boxes in a row, one per style, 96 pixels apart.
    for (TsuiUIStyle style : { MacOS, WinXP, DeepBlue, Protein, BlueGlass }) {
        Make(form, x, 4, style);
        x += 96;
    }
    // The second row holds two disabled boxes and one in the simple style.
    Make(form, 4, 32, DeepBlue)->SetEnabled(false);
    Make(form, 100, 32, MacOS)->SetEnabled(false);
    Make(form, 196, 32, WinXP)->SetStyle(vcl::csSimple);
    ShowForm();
    auto pixels = Crop({ 0, 0, 484, 60 });
    EXPECT_GOLDEN(*pixels, "skin/combobox-buttons");

    // Without GetComboBoxInfo: the frame, and the framework's own button.
    win::SetExportAvailable("user32", "GetComboBoxInfo", false);
    ResetSUIBoundFunctions();
    // This box is created after the reset, at x = 300, clear of the boxes already in the golden
    // image.
    auto* bare = Make(form, 300, 32, DeepBlue);
    bare->SetColor(0x00FFFF);
    ShowForm();
    auto px = Pixels(bare->Handle());
    EXPECT_EQ(ColorAt(*px, 0, 10), 0x000000u);
    EXPECT_EQ(ColorAt(*px, 1, 10), 0x00FFFFu);
    EXPECT_GOLDEN(*px, "skin/combobox-without-parts");
}

// A disabled combo box shows it all over: a list that takes no typing has the button face inside
// its frame, whatever its colour, while one with an edit keeps its colour there (the face the
// framework paints beneath); the picture styles' button turns grey with a paler arrow, and the
// flat styles' arrow is engraved.
TEST_F(SkinComboTest, DisabledComboShowsItInItsFaceAndButton)
{
    // Each case pairs a style with a kind of combo box and says which colour must fill the pixel
    // just inside the frame when disabled.
    struct Case {
        TsuiUIStyle style;
        vcl::TComboBoxStyle kind;
        bool btnFaceInside; // else the combo's own colour
    };
    const Case cases[] = {
        { WinXP, vcl::csDropDownList, true },
        { MacOS, vcl::csDropDownList, true },
        { DeepBlue, vcl::csDropDownList, true },
        { WinXP, vcl::csOwnerDrawFixed, true },
        { WinXP, vcl::csDropDown, false },
    };
    // The button face colour is converted to RGB so it can be compared with captured pixels.
    const win::COLORREF face = vcl::ColorToRGB(vcl::clBtnFace);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << ", kind " << c.kind);
        auto* combo = Make(form, 10, 10, c.style);
        combo->SetStyle(c.kind);
        combo->SetColor(0x00FFFF);
        ShowForm();
        win::COMBOBOXINFO parts;
        // cbSize must be set before the info call; the classic size is used here.
        parts.cbSize = win::kClassicComboBoxInfoSize;
        // The button rectangle comes from the window system, so the measurement follows the real
        // button in every style.
        ASSERT_TRUE(SUIGetComboBoxInfo(combo->Handle(), &parts));
        // Inside the button, off the flat styles' separator line.
        const win::RECT& b = parts.rcButton;
        // Shrinking by one pixel on each side keeps the measured area inside the button.
        const win::RECT button { b.left + 1, b.top + 1, b.right - 1, b.bottom - 1 };
        // The enabled button's ink is kept for comparison with the same rectangle once the box is
        // disabled.
        const golden::Ink active = golden::InkOf(*Pixels(combo->Handle()), button);

        combo->SetEnabled(false);
        auto px = Pixels(combo->Handle());
        // (1, 10) is just inside the frame: button face for lists without typing, and the box's
        // own colour where there is an edit.
        EXPECT_EQ(ColorAt(*px, 1, 10), c.btnFaceInside ? face : 0x00FFFFu);
        EXPECT_EQ(ColorAt(*px, 0, 10), combo->BorderColor());
        const golden::Ink disabled = golden::InkOf(*px, button);
        // A disabled button holds no coloured pixels in any style.
        EXPECT_EQ(disabled.coloured, 0);
        EXPECT_GT(disabled.darkest, active.darkest);
        // Only WinXP's enabled button must hold coloured pixels; the other styles' buttons may be
        // colourless even when enabled.
        if (c.style == WinXP) { // the one coloured button
            EXPECT_GT(active.coloured, 0);
        }
        // Each case frees its box, so the next case's box takes the same place without one left
        // beneath it.
        vcl::Free(combo);
    }
}

TEST_F(SkinComboTest, ClosingTheListRepaintsTheParent)
{
    auto* parent = vcl::Create<TPaintCounter>(form);
    parent->SetParent(form);
    parent->SetBounds(0, 0, 200, 100);
    auto* combo = Make(parent, 10, 10, WinXP);
    ShowForm();
    combo->SetDroppedDown(true);
    Pump();
    // The count is taken after the list has opened and the events are pumped, so only paints
    // caused by closing it are compared.
    const int before = parent->paints;
    combo->SetDroppedDown(false);
    Pump();
    EXPECT_GT(parent->paints, before);
}

TEST_F(SkinComboTest, DriveComboListsMountedFileSystems)
{
    TempDir dir;
    // Six lines: the proc and tmpfs lines are left out, the repeated root line is listed once, and
    // "\040" in the mount point becomes a space, leaving three drives.
    std::ofstream(dir / "mounts") << "/dev/sda1 / ext4 rw 0 0\n"
                                     "proc /proc proc rw 0 0\n"
                                     "tmpfs /run tmpfs rw 0 0\n"
                                     "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
                                     "server:/export /mnt/nfs nfs4 rw 0 0\n"
                                     "/dev/sda1 / ext4 rw 0 0\n";
    auto* drives = vcl::Create<TsuiDriveComboBox>(form);
    drives->SetParent(form);
    drives->SetMountTable(dir / "mounts");
    ASSERT_EQ(drives->Items()->Count(), 3);
    EXPECT_EQ(drives->Items()->Get(0), "/");
    EXPECT_EQ(drives->Items()->Get(1), "/media/usb stick");
    EXPECT_EQ(drives->Items()->Get(2), "/mnt/nfs");
    EXPECT_EQ(drives->Drive(), "/"); // the working directory lies under it
    drives->SetDrive("/mnt/nfs");
    EXPECT_EQ(drives->Drive(), "/mnt/nfs");
    // A path that is not a mount point is ignored and the previous drive stays.
    drives->SetDrive("/nowhere");
    EXPECT_EQ(drives->Drive(), "/mnt/nfs");
    // The drive combo box starts in the DeepBlue style without one being set.
    EXPECT_EQ(drives->UIStyle(), DeepBlue);

    auto* filters = vcl::Create<TsuiFilterComboBox>(form);
    filters->SetParent(form);
    // The filter alternates descriptions and masks separated by "|"; Mask gives the first pair's
    // mask.
    filters->SetFilter("Theme files (*.sui)|*.sui|All files|*");
    EXPECT_EQ(filters->Mask(), "*.sui");
}

// A settings row as the program shows it, in WinXP: caption, value, choice and check boxes, each
// also disabled.
TEST_F(SkinComboTest, SettingRowGolden)
{
    // Row 0 is enabled and row 1 disabled, 28 pixels apart, with the same controls in the same
    // places.
    for (int row = 0; row < 2; ++row) {
        const bool enabled = row == 0;
        const int y = 6 + row * 28;
        auto* caption = vcl::Create<vcl::TLabel>(form);
        caption->SetParent(form);
        // The label is moved 3 pixels down, so its text lines up with the 21-pixel edit and combo
        // box in the same row.
        caption->SetBounds(6, y + 3, 90, 15);
        caption->SetCaption("Fan speed");
        caption->SetEnabled(enabled);
        auto* edit = vcl::Create<TsuiEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(100, y, 70, 21);
        edit->SetUIStyle(WinXP);
        edit->SetText("1250");
        edit->SetEnabled(enabled);
        auto* combo = Make(form, 178, y, WinXP);
        combo->SetStyle(vcl::csDropDownList); // as the program's choice settings are
        combo->SetItemIndex(0);
        combo->SetEnabled(enabled);
        for (int c = 0; c < 2; ++c) {
            auto* box = vcl::Create<TsuiCheckBox>(form);
            box->SetParent(form);
            // Two check boxes per row, 90 pixels apart, starting to the right of the combo box.
            box->SetBounds(276 + c * 90, y + 2, 80, 17);
            box->SetUIStyle(WinXP);
            box->SetColor(0xEFEBDE);
            box->SetCaption(c == 0 ? "Enabled" : "Alarm");
            box->SetChecked(c == 0);
            box->SetEnabled(enabled);
        }
    }
    ShowForm();
    auto pixels = Crop({ 0, 0, 460, 64 });
    EXPECT_GOLDEN(*pixels, "skin/setting-row-winxp");
}

// The open list is framed in the border colour on its own window.
TEST_F(SkinComboTest, OpenListIsFramedOnItsOwnWindow)
{
    auto* combo = Make(form, 10, 10, WinXP);
    ShowForm();
    combo->SetDroppedDown(true);
    Pump();
    // Repainting the combo box while its list is open must leave the list's frame in place.
    combo->Invalidate();
    Pump();
    // The list is a window of its own, so its pixels are captured through its own handle.
    const win::HWND list = combo->ListHandle();
    ASSERT_TRUE(win::IsWindowVisible(list));
    auto px = Pixels(list);
    // Both the left column and the right column of the list hold the WinXP border colour.
    EXPECT_EQ(ColorAt(*px, 0, 5), 0x686868u);
    EXPECT_EQ(ColorAt(*px, px->Width() - 1, 5), 0x686868u);
    combo->SetDroppedDown(false);
}
