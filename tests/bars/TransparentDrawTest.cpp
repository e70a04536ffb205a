/*
 * Checks TransparentDraw by drawing one fixed glyph into a 24 x 24 memory bitmap and reading
 * single pixels back. SetUp pins three button system colours, starts the bar globals, paints the
 * glyph and selects a 32-bit surface into a memory DC. Draw first refills the whole surface green
 * and then hands the Flags to TransparentDraw. A pixel that is still green was left untouched, a
 * face-coloured one was filled by the call, and shadow or highlight pixels come from the disabled
 * or lifted looks.
 */
#include "bars/TransparentDraw.h"
#include "bars/BarGlobals.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/base/Environment.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystemInit.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;
using win::RGB;

// The four colours differ from each other and from the glyph's red and fuchsia, so every pixel
// read tells which of them painted it.
constexpr win::COLORREF kFace = RGB(192, 192, 192);
constexpr win::COLORREF kShadow = RGB(128, 128, 128);
constexpr win::COLORREF kHighlight = RGB(255, 255, 255);
constexpr win::COLORREF kBackground = RGB(0, 128, 0);

// A 16 x 16 glyph: magenta (its transparent colour, taken from the bottom-left pixel) around a red
// square from (4, 4) to (12, 12); drawn unstretched at (4, 4) of a 24 x 24 cell filled with the
// button face.
class TransparentDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        // The button colours are set only after the window system is reset and initialized, so
        // every test starts from the same three colours.
        win::InitWindowSystem();
        SetColour(win::COLOR_BTNFACE, kFace);
        SetColour(win::COLOR_BTNSHADOW, kShadow);
        SetColour(win::COLOR_BTNHIGHLIGHT, kHighlight);
        dxBarStartup();
        glyph_ = vcl::MakeOwned<vcl::TBitmap>();
        glyph_->SetSize(16, 16);
        glyph_->Canvas()->Brush()->SetColor(vcl::clFuchsia);
        glyph_->Canvas()->FillRect({ 0, 0, 16, 16 });
        glyph_->Canvas()->Brush()->SetColor(vcl::clRed);
        glyph_->Canvas()->FillRect({ 4, 4, 12, 12 });
        // The previous bitmap of the DC is kept in old_ so that TearDown can select it back before
        // the surface is deleted.
        dc_ = win::CreateCompatibleDC(nullptr);
        surface_ = win::CreateBitmap(24, 24, 1, 32, nullptr);
        old_ = win::SelectObject(dc_, surface_);
        FillBackground();
    }
    void FillBackground()
    {
        const win::RECT all { 0, 0, 24, 24 };
        win::HBRUSH bg = win::CreateSolidBrush(kBackground);
        win::FillRect(dc_, &all, bg);
        win::DeleteObject(bg);
    }
    void TearDown() override
    {
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back in first.
        win::SelectObject(dc_, old_);
        win::DeleteObject(surface_);
        win::DeleteDC(dc_);
        glyph_.reset();
        dxBarShutdown();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    static void SetColour(int index, win::COLORREF c) { win::SetSysColors(1, &index, &c); }

    // The defaults (enabled, every other flag off, no tint) are the "normal" case; each case
    // changes only the fields it tests.
    struct Flags {
        bool enabled = true, gray = false, flat = false, selected = false, down = false, pressed = false,
             hotShadow = false, transparent = false;
        vcl::TColor tint = vcl::clNone;
    };
    // The destination rect is 4..20, exactly 16 x 16, so nothing is stretched. The glyph's square
    // 4..12 lands at 8..16 in the cell: (12, 12) lies inside it, (5, 5) is a fuchsia glyph pixel,
    // and (1, 1) is outside the glyph.
    void Draw(const Flags& f)
    {
        FillBackground();
        // Fuchsia is passed as the transparent colour, matching the colour the glyph is painted
        // around its square.
        TransparentDraw(dc_, win::SysColorPseudoBrush(win::COLOR_BTNFACE), { 0, 0, 24, 24 }, { 4, 4, 20, 20 },
            glyph_.get(), nullptr, -1, f.enabled, f.gray, f.flat, f.selected, f.down, f.pressed, f.hotShadow,
            f.transparent, f.tint, vcl::clFuchsia);
    }
    win::COLORREF At(int x, int y) { return win::GetPixel(dc_, x, y); }

    vcl::TOwned<vcl::TBitmap> glyph_;
    win::HDC dc_;
    win::HBITMAP surface_;
    win::HGDIOBJ old_;
};

TEST_F(TransparentDrawTest, ColourImageStatesAsATable)
{
    struct Case {
        const char* what;
        Flags flags;
        win::COLORREF image; // at the square's centre
        win::COLORREF around; // at a transparent pixel of the glyph
    };
    Flags gray;
    gray.gray = true;
    Flags faded;
    faded.flat = true;
    Flags fadedButSelected;
    fadedButSelected.flat = true;
    fadedButSelected.selected = true;
    Flags tinted;
    tinted.enabled = false;
    tinted.tint = vcl::clBlue;
    Flags transparent;
    transparent.transparent = true;
    const Case cases[] = {
        { "normal", {}, RGB(255, 0, 0), kFace },
        { "grey", gray, RGB(85, 85, 85), kFace },
        // Inactive in a flat look: 30 % toward white.
        { "faded", faded, RGB(255, 77, 77), kFace },
        { "selected is not faded", fadedButSelected, RGB(255, 0, 0), kFace },
        // lum 76, L 120: (192 * tint + 64 * 120) / 256.
        { "tinted", tinted, RGB(30, 30, 221), kFace },
        { "transparent keeps what was there", transparent, RGB(255, 0, 0), kBackground },
    };
    for (const Case& c : cases) {
        Draw(c.flags);
        EXPECT_EQ(At(12, 12), c.image) << c.what;
        EXPECT_EQ(At(5, 5), c.around) << c.what;
        // Outside the glyph rect the cell is face-filled, except in transparent mode, where the
        // green background stays.
        EXPECT_EQ(At(1, 1), c.flags.transparent ? kBackground : kFace) << c.what;
    }
}

TEST_F(TransparentDrawTest, HotShadowLiftsTheImageOverItsShadow)
{
    Flags f;
    f.flat = f.hotShadow = f.selected = true;
    // In this test the lift shows only with flat, selected and hot shadow all set together.
    Draw(f);
    // The square (8..16 in the cell) moved to 7..15; its shadow lies at 9..17.
    EXPECT_EQ(At(7, 7), RGB(255, 0, 0));
    EXPECT_EQ(At(14, 14), RGB(255, 0, 0));
    EXPECT_EQ(At(15, 15), kShadow);
    EXPECT_EQ(At(16, 16), kShadow);
    EXPECT_EQ(At(17, 17), kFace);
    // (9, 16) lies below the lifted square's last row (14), so only the shadow reaches it.
    EXPECT_EQ(At(9, 16), kShadow);

    f.pressed = true; // a pressed button shows no lift
    Draw(f);
    // Unlifted, the square is back at 8..16 with its right end exclusive: (15, 15) is red and (16,
    // 16) is face.
    EXPECT_EQ(At(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(At(16, 16), kFace);
}

TEST_F(TransparentDrawTest, BlackButtonFaceInvertsUnlessGreyOrSelectedFlat)
{
    // A system colour of 0 makes the button face black.
    SetColour(win::COLOR_BTNFACE, 0);
    Draw({});
    // Red comes out per channel inverted: 255 - 255, 255 - 0, 255 - 0 gives cyan.
    EXPECT_EQ(At(12, 12), RGB(0, 255, 255));
    // A transparent glyph pixel shows the black face, not inverted.
    EXPECT_EQ(At(5, 5), RGB(0, 0, 0));

    Flags gray;
    gray.gray = true;
    Draw(gray);
    // The grey image is the same as on a grey face.
    EXPECT_EQ(At(12, 12), RGB(85, 85, 85));

    Flags selectedFlat;
    selectedFlat.flat = selectedFlat.selected = true;
    Draw(selectedFlat);
    EXPECT_EQ(At(12, 12), RGB(255, 0, 0));
}

// The standard look draws the square in shadow at 8..15 and a highlight copy one pixel down and
// right. (16, 9) is on the highlight's right column, while (7, 7) lies outside both copies and
// stays face.
TEST_F(TransparentDrawTest, DisabledImageIsEmbossedInTheStandardLookAndASilhouetteInTheFlat)
{
    Flags standard;
    standard.enabled = false;
    Draw(standard);
    EXPECT_EQ(At(8, 8), kShadow);
    EXPECT_EQ(At(15, 15), kShadow);
    EXPECT_EQ(At(16, 16), kHighlight) << "the highlight copy lies one pixel down and right";
    EXPECT_EQ(At(16, 9), kHighlight);
    EXPECT_EQ(At(7, 7), kFace);

    Flags flat;
    flat.enabled = false;
    flat.flat = true;
    Draw(flat);
    EXPECT_EQ(At(8, 8), kShadow);
    // The flat look has no highlight copy, so (16, 16) stays face.
    EXPECT_EQ(At(16, 16), kFace);
}

TEST_F(TransparentDrawTest, DisabledGlyphOnWhiteKeepsItsBackgroundOutOfTheSilhouette)
{
    // The glyph is repainted white around a black square, so it contains no fuchsia at all. The
    // silhouette must still cover only the square, and the white pixel at (5, 5) stays face.
    glyph_->Canvas()->Brush()->SetColor(vcl::clWhite);
    glyph_->Canvas()->FillRect({ 0, 0, 16, 16 });
    glyph_->Canvas()->Brush()->SetColor(vcl::clBlack);
    glyph_->Canvas()->FillRect({ 4, 4, 12, 12 });
    Flags flat;
    flat.enabled = false;
    flat.flat = true;
    Draw(flat);
    EXPECT_EQ(At(8, 8), kShadow);
    EXPECT_EQ(At(5, 5), kFace);
}

TEST_F(TransparentDrawTest, NothingWithoutAnImage)
{
    vcl::TOwned<vcl::TBitmap> empty = vcl::MakeOwned<vcl::TBitmap>();
    // This call is made directly, not through Draw, with an image of no size. Not even the face
    // fill reaches the cell, so (12, 12) keeps the green from SetUp.
    TransparentDraw(dc_, win::SysColorPseudoBrush(win::COLOR_BTNFACE), { 0, 0, 24, 24 }, { 4, 4, 20, 20 },
        empty.get(), nullptr, 0, true, false, false, false, false, false, false, false, vcl::clNone,
        vcl::clFuchsia);
    EXPECT_EQ(At(12, 12), kBackground);
}

} // namespace
