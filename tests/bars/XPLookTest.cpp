/*
 * Checks the bars' XP-look drawing helpers against a fake theme service: edit and toolbar colours
 * fall back to system colours until the fake theme supplies them, the close button is placed
 * inside its rectangle by its corner, and the transparent size grip leaves the background where
 * the classic grip draws button face. SetUp installs the fake theme with four classes that open
 * and a 13 by 13 small close button, starts the theme manager and selects a 40 by 40, 32-bit
 * bitmap into a memory DC; TearDown undoes these steps in reverse.
 */
#include "bars/BarXPLook.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/base/Environment.h"
#include "platform/base/SysColors.h"
#include "platform/win/ThemeFake.h"
#include "platform/win/ThemeParts.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystemInit.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;
using namespace lookandfeel;

class XPLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::InitWindowSystem();
        auto fake = std::make_unique<win::ThemeFake>();
        fake_ = fake.get();
        for (const char* cls : { "Edit", "ToolBar", "Window", "ScrollBar" })
            fake_->SetOpens(cls);
        fake_->SetPartSize("Window", win::WP_SMALLCLOSEBUTTON, 1, { 13, 13 });
        win::SetThemeService(std::move(fake));
        dxThemeManagerInitialize();
        dc_ = win::CreateCompatibleDC(nullptr);
        bmp_ = win::CreateBitmap(40, 40, 1, 32, nullptr);
        // The old object is kept so that TearDown can select it back before the bitmap is deleted.
        old_ = win::SelectObject(dc_, bmp_);
    }
    void TearDown() override
    {
        win::SelectObject(dc_, old_);
        win::DeleteObject(bmp_);
        win::DeleteDC(dc_);
        dxThemeManagerFinalize();
        win::SetThemeService(nullptr);
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    win::ThemeFake* fake_ = nullptr;
    win::HDC dc_;
    win::HBITMAP bmp_;
    win::HGDIOBJ old_;
};

TEST_F(XPLookTest, EditAndToolbarColoursFallBackToSystemColours)
{
    // With no colours set in the fake theme, each getter returns the matching system colour.
    const HTHEME edit = OpenTheme(totEdit);
    EXPECT_EQ(GetXPEditFillColor(edit, win::ETS_NORMAL), vcl::clWindow);
    EXPECT_EQ(GetXPEditFillColor(edit, win::ETS_DISABLED), vcl::clWindow);
    EXPECT_EQ(GetXPEditTextColor(edit, win::ETS_DISABLED), vcl::clGrayText);
    EXPECT_EQ(GetXPEditTextColor(edit, win::ETS_NORMAL), vcl::clWindowText);
    EXPECT_EQ(GetXPToolbarFillColor(), vcl::clBtnFace);

    // Only these part, state and property triples get colours, and the checks below read exactly
    // those.
    fake_->SetColor("Edit", win::EP_EDITTEXT, win::ETS_DISABLED, win::TMT_FILLCOLOR, win::RGB(1, 2, 3));
    fake_->SetColor("Edit", win::EP_EDITTEXT, win::ETS_NORMAL, win::TMT_TEXTCOLOR, win::RGB(4, 5, 6));
    fake_->SetColor("ToolBar", 0, 0, win::TMT_FILLCOLOR, win::RGB(7, 8, 9));
    EXPECT_EQ(GetXPEditFillColor(edit, win::ETS_DISABLED), vcl::TColor(win::RGB(1, 2, 3)));
    EXPECT_EQ(GetXPEditTextColor(edit, win::ETS_NORMAL), vcl::TColor(win::RGB(4, 5, 6)));
    EXPECT_EQ(GetXPToolbarFillColor(), vcl::TColor(win::RGB(7, 8, 9)));
}

TEST_F(XPLookTest, CloseButtonIsCentredAtTheEndAwayFromTheCorner)
{
    win::RECT r { 0, 0, 40, 21 };
    // With the 13 px part size set in SetUp, the button is centred in 21 rows, (21 - 13) / 2 = 4,
    // and sits 4 px in from the left end, so its right edge is 4 + 13 = 17.
    DrawXPCloseButton(dc_, r, false, coBottomRight, false);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 17);
    win::RECT l { 0, 0, 40, 21 };
    // Here the button goes to the other end: its right edge is 40 - 4 = 36 and its left edge 36 -
    // 13 = 23.
    DrawXPCloseButton(dc_, l, true, coTopLeft, true);
    EXPECT_EQ(l.right, 36);
    EXPECT_EQ(l.left, 23);
}

TEST_F(XPLookTest, TransparentSizeGripKeepsTheBackgroundUnderItsFace)
{
    const win::RECT all { 0, 0, 40, 40 };
    win::HBRUSH green = win::CreateSolidBrush(win::RGB(0, 200, 0));
    // The green background makes the pixels that the grip leaves untouched recognisable.
    win::FillRect(dc_, &all, green);
    win::DeleteObject(green);
    const win::RECT r { 10, 10, 26, 26 };
    DrawTransparentSizeGrip(dc_, r);

    // What the classic grip draws, for comparison.
    win::HDC ref = win::CreateCompatibleDC(nullptr);
    win::HBITMAP refBmp = win::CreateBitmap(16, 16, 1, 32, nullptr);
    win::HGDIOBJ refOld = win::SelectObject(ref, refBmp);
    win::RECT cell { 0, 0, 16, 16 };
    // The classic grip is drawn into a 16 by 16 cell, the same size as r.
    win::DrawFrameControl(ref, &cell, win::DFC_SCROLL, win::DFCS_SCROLLSIZEGRIP);
    const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
    int faces = 0, ridges = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const win::COLORREF g = win::GetPixel(ref, x, y);
            // Button-face pixels of the classic grip must still show green; every other pixel must
            // match the classic grip exactly.
            if (g == face) {
                ++faces;
                EXPECT_EQ(win::GetPixel(dc_, 10 + x, 10 + y), win::RGB(0, 200, 0)) << x << "," << y;
            } else {
                ++ridges;
                EXPECT_EQ(win::GetPixel(dc_, 10 + x, 10 + y), g) << x << "," << y;
            }
        }
    // Both counts being positive shows that the comparison covered both kinds of pixel.
    EXPECT_GT(faces, 0);
    EXPECT_GT(ridges, 0);
    win::SelectObject(ref, refOld);
    win::DeleteObject(refBmp);
    win::DeleteDC(ref);
}

} // namespace
