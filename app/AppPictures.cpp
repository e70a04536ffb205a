/*
 * Draws the program's pictures with canvas calls instead of loading files. Small helpers pack and
 * unpack the TColor layout (red in the low byte) and blend two colours linearly. RoundedGradient
 * uses them to build a bordered rounded rectangle row by row, and DrawPanelButton and DrawLogo
 * compose it with glyphs and text into 24-bit bitmaps. SetButtonPictures renders one bitmap per
 * button state and hands each to the skinned button through a member-function pointer.
 * TBannerPicture keeps a rendered PaintBanner bitmap and copies it until the target size changes.
 */
#include "app/AppPictures.h"

#include "app/Main.h"
#include "platform/rtl/Arith.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/gdi/Blit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Pen.h"
#include "platform/vcl/Picture.h"
#include "skin/SUIButton.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr vcl::TColor Rgb(int r, int g, int b)
{
    // Blue lands in bits 16 to 23: Rgb(0x4F, 0x8F, 0xD8) is 0xD88F4F, and R, G and B undo this.
    // Nothing masks the inputs, so each is taken to be 0 to 255.
    return static_cast<vcl::TColor>(r | (g << 8) | (b << 16));
}
int R(vcl::TColor c)
{
    return c & 0xFF;
}
int G(vcl::TColor c)
{
    return (c >> 8) & 0xFF;
}
int B(vcl::TColor c)
{
    return (c >> 16) & 0xFF;
}

vcl::TColor Mix(vcl::TColor from, vcl::TColor to, int i, int n)
{
    // Step i of n per channel: i = 0 gives from, i = n gives to. For red from 0xDD to 0xFF at i =
    // 128, n = 255, the step adds MulDiv(128, 34, 255) = 17, giving 0xEE.
    return Rgb(R(from) + rtl::MulDiv(i, R(to) - R(from), n), G(from) + rtl::MulDiv(i, G(to) - G(from), n),
        B(from) + rtl::MulDiv(i, B(to) - B(from), n));
}

void HLine(vcl::TCanvas& c, int x1, int x2, int y, vcl::TColor color)
{
    c.Pen()->SetColor(color);
    c.MoveTo(x1, y);
    c.LineTo(x2, y);
}

// How far row y of a rounded rectangle of height h and corner radius r is inset at each side.
int CornerInset(int y, int h, int r)
{
    // d counts rows into a corner band from either the top or the bottom: r at the outermost row,
    // 1 at the innermost, 0 in the middle. The circle is sampled at the row's centre (d - 0.5).
    // With r = 6, row 0 gives 6 - round(sqrt(5.75)) = 4, while row 5 gives 6 - round(sqrt(35.75))
    // = 0.
    const int d = y < r ? r - y : (y >= h - r ? y - (h - r - 1) : 0);
    if (d <= 0)
        return 0;
    return r - static_cast<int>(std::lround(std::sqrt(double(r * r - (d - 0.5) * (d - 0.5)))));
}

// A vertical gradient in a rounded rectangle with a one-pixel border, on a white ground.
void RoundedGradient(
    vcl::TCanvas& c, const win::RECT& r, int radius, vcl::TColor top, vcl::TColor bottom, vcl::TColor border)
{
    const int h = r.bottom - r.top;
    // The first and last rows are solid border colour. The others take Mix(top, bottom, y, h - 1)
    // and get one border pixel at each end. LineTo leaves out its end point, so a row's last pixel
    // is right - inset - 1, exactly where the right border pixel goes.
    for (int y = 0; y < h; ++y) {
        const int inset = CornerInset(y, h, radius);
        const bool edge = y == 0 || y == h - 1;
        HLine(c, r.left + inset, r.right - inset, r.top + y, edge ? border : Mix(top, bottom, y, h - 1));
        if (!edge) {
            c.SetPixels(r.left + inset, r.top + y, border);
            c.SetPixels(r.right - inset - 1, r.top + y, border);
        }
    }
}

void SetFont(vcl::TCanvas& c, int height, bool bold, vcl::TColor color)
{
    c.Font()->SetName("Tahoma");
    // A negative height asks for character height in pixels rather than cell height; the clear
    // brush lets TextOut draw over the gradient without a background box.
    c.Font()->SetHeight(-height);
    c.Font()->SetStyle(bold ? vcl::TFontStyles { vcl::fsBold } : vcl::TFontStyles {});
    c.Font()->SetColor(color);
    c.Brush()->SetStyle(vcl::bsClear);
}

void DrawPlug(vcl::TCanvas& c, int x, int y, vcl::TColor color)
{
    // Two prongs, the body and the cable of a plug, 20 x 20.
    c.Pen()->SetColor(color);
    c.Brush()->SetStyle(vcl::bsSolid);
    c.Brush()->SetColor(color);
    c.FillRect({ x + 5, y, x + 8, y + 6 });
    c.FillRect({ x + 12, y, x + 15, y + 6 });
    // RoundRect outlines with the pen and fills with the brush, both set to color above, so the
    // body comes out as solid as the FillRect parts.
    c.RoundRect(x + 2, y + 6, x + 18, y + 14, 5, 5);
    c.FillRect({ x + 8, y + 14, x + 12, y + 20 });
}

void DrawFolder(vcl::TCanvas& c, int x, int y, vcl::TColor color)
{
    c.Pen()->SetColor(color);
    c.Brush()->SetStyle(vcl::bsSolid);
    c.Brush()->SetColor(color);
    // A tab over a wider body, inside the same 20 x 20 cell the plug uses, so either glyph centres
    // the same way.
    c.FillRect({ x + 1, y + 3, x + 9, y + 6 });
    c.FillRect({ x + 1, y + 6, x + 19, y + 18 });
}

vcl::TPicture* PictureOf(vcl::TBitmap& bitmap)
{
    // The new picture goes to the caller, which owns it; SetButtonPictures wraps it in TOwned.
    vcl::TPicture* picture = vcl::Create<vcl::TPicture>();
    picture->SetBitmap(&bitmap);
    return picture;
}

void SetButtonPictures(skin::TsuiImageButton& button, const char* caption, ButtonGlyph glyph)
{
    const int w = button.Width();
    const int h = button.Height();
    struct State {
        ButtonLook look;
        void (skin::TsuiImageButton::*set)(const vcl::TPicture*);
    };
    // One pass per button state: each pass draws a fresh bitmap at the button's current size,
    // wraps it in a picture and passes it through the state's setter. Both TOwned holders free
    // their objects at the end of the pass, after the setter has been called.
    for (const State& s : { State { ButtonLook::Normal, &skin::TsuiImageButton::SetPicNormal },
             State { ButtonLook::Hot, &skin::TsuiImageButton::SetPicMouseOn },
             State { ButtonLook::Down, &skin::TsuiImageButton::SetPicMouseDown },
             State { ButtonLook::Disabled, &skin::TsuiImageButton::SetPicDisabled } }) {
        vcl::TOwned<vcl::TBitmap> bitmap(vcl::Create<vcl::TBitmap>());
        DrawPanelButton(*bitmap, w, h, caption, glyph, s.look);
        vcl::TOwned<vcl::TPicture> picture(PictureOf(*bitmap));
        (button.*s.set)(picture.get());
    }
}

} // namespace

void PaintBanner(vcl::TCanvas& canvas, const win::RECT& rect)
{
    const vcl::TColor from = 0xDDDDDD;
    const vcl::TColor to = 0xFFFFFF;
    const int width = rect.right - rect.left;
    canvas.Brush()->SetStyle(vcl::bsSolid);
    int left = rect.left;
    // Band i ends at MulDiv(i + 1, width, 256), so the last band ends exactly at rect.right and
    // band widths differ by at most one. With width 300, band 0 spans 0 to 1. For widths under 256
    // some bands are empty. Colours run from 0xDDDDDD at band 0 to white at band 255.
    for (int i = 0; i < 256; ++i) {
        const int right = rect.left + rtl::MulDiv(i + 1, width, 256);
        canvas.Brush()->SetColor(Mix(from, to, i, 255));
        canvas.FillRect({ left, rect.top, right, rect.bottom });
        left = right;
    }
    // The left and bottom lines are drawn after the bands so they lie on top of them.
    canvas.Pen()->SetStyle(vcl::psSolid);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetColor(0xFFFFFF);
    canvas.MoveTo(rect.left, rect.top);
    canvas.LineTo(rect.left, rect.bottom);
    canvas.Pen()->SetColor(0x9B9B9C);
    canvas.MoveTo(rect.left, rect.bottom - 1);
    canvas.LineTo(rect.right, rect.bottom - 1);
}

TBannerPicture::TBannerPicture() = default;
TBannerPicture::~TBannerPicture() = default;

void TBannerPicture::Paint(vcl::TCanvas& canvas, const win::RECT& rect)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // An empty or inverted rectangle returns before any bitmap is made.
    if (width <= 0 || height <= 0)
        return;
    // The bitmap is rebuilt only when absent or when the size differs; a repaint at the same size
    // is a single BitBlt.
    if (!bitmap_ || bitmap_->Width() != width || bitmap_->Height() != height) {
        // In the display's own pixel format, so the copy gives the very pixels drawing gives.
        bitmap_ = vcl::MakeOwned<vcl::TBitmap>();
        bitmap_->SetSize(width, height);
        PaintBanner(*bitmap_->Canvas(), { 0, 0, width, height });
    }
    win::BitBlt(
        canvas.Handle(), rect.left, rect.top, width, height, bitmap_->Canvas()->Handle(), 0, 0, win::SRCCOPY);
}

void DrawPanelButton(
    vcl::TBitmap& bitmap, int width, int height, const char* caption, ButtonGlyph glyph, ButtonLook look)
{
    bitmap.SetPixelFormat(vcl::pf24bit);
    bitmap.SetSize(width, height);
    vcl::TCanvas& c = *bitmap.Canvas();
    c.Brush()->SetStyle(vcl::bsSolid);
    c.Brush()->SetColor(0xFFFFFF);
    c.FillRect({ 0, 0, width, height });
    // The Normal colours are the defaults; the switch only overrides them per look, and Disabled
    // also greys the border and the ink.
    vcl::TColor top = Rgb(0x4F, 0x8F, 0xD8), bottom = Rgb(0x1F, 0x5A, 0xA6), border = Rgb(0x17, 0x47, 0x85);
    vcl::TColor ink = 0xFFFFFF;
    switch (look) {
    case ButtonLook::Normal:
        break;
    case ButtonLook::Hot:
        top = Rgb(0x6F, 0xA8, 0xEA), bottom = Rgb(0x2C, 0x6C, 0xBD);
        break;
    case ButtonLook::Down:
        top = Rgb(0x1A, 0x4E, 0x92), bottom = Rgb(0x3A, 0x78, 0xC4);
        break;
    case ButtonLook::Disabled:
        top = Rgb(0xE6, 0xE6, 0xE6), bottom = Rgb(0xCF, 0xCF, 0xCF), border = Rgb(0xB4, 0xB4, 0xB4);
        ink = Rgb(0x96, 0x96, 0x96);
        break;
    }
    RoundedGradient(c, { 0, 0, width, height }, 6, top, bottom, border);
    // A pressed look moves the glyph and caption one pixel right and down. The glyph's 20-pixel
    // cell is centred vertically: height 40 gives glyphY 10, or 11 when Down.
    const int shift = look == ButtonLook::Down ? 1 : 0;
    const int glyphY = (height - 20) / 2 + shift;
    if (glyph == ButtonGlyph::Plug)
        DrawPlug(c, 14 + shift, glyphY, ink);
    else
        DrawFolder(c, 14 + shift, glyphY, ink);
    SetFont(c, 15, true, ink);
    const int textH = c.TextHeight(caption);
    // The caption starts at x 44, clear of the glyph at 14 to 34, and is centred on the text
    // height measured with the font just set.
    c.TextOut(44 + shift, (height - textH) / 2 + shift, caption);
}

void DrawLogo(vcl::TBitmap& bitmap)
{
    const int w = 190, h = 56;
    bitmap.SetPixelFormat(vcl::pf24bit);
    bitmap.SetSize(w, h);
    vcl::TCanvas& c = *bitmap.Canvas();
    // The banner's right end is white; so is the logo's ground.
    c.Brush()->SetStyle(vcl::bsSolid);
    c.Brush()->SetColor(0xFFFFFF);
    c.FillRect({ 0, 0, w, h });
    // A 48 x 48 badge at (4, 4) in the Normal button colours; the arcs below are drawn over it.
    RoundedGradient(
        c, { 4, 4, 52, 52 }, 10, Rgb(0x4F, 0x8F, 0xD8), Rgb(0x1F, 0x5A, 0xA6), Rgb(0x17, 0x47, 0x85));
    // Three airflow arcs in the badge.
    c.Pen()->SetColor(0xFFFFFF);
    c.Pen()->SetWidth(3);
    for (int i = 0; i < 3; ++i) {
        const int y = 16 + i * 10;
        // Each arc's box is 36 wide, and its start and end points both lie on the box's middle row
        // y + 2, right then left. Drawn counter-clockwise, that gives the upper half of each arc,
        // and the three are stacked 10 pixels apart.
        c.Arc(10, y - 6, 46, y + 10, 46, y + 2, 10, y + 2);
    }
    // The width goes back to 1 before the text, as the canvas keeps its pen between calls.
    c.Pen()->SetWidth(1);
    SetFont(c, 22, true, Rgb(0x1F, 0x4E, 0x8C));
    c.TextOut(60, 6, "TAVRINOX");
    SetFont(c, 12, false, Rgb(0x60, 0x60, 0x60));
    c.TextOut(61, 32, "Brenmarrow controls");
}

void AssignMainPictures(TfmMain& form)
{
    // The buttons' pictures are sized from their current Width and Height, so their bounds must be
    // final before this runs. The logo bitmap is freed on return, after SetBitmap.
    vcl::TOwned<vcl::TBitmap> logo(vcl::Create<vcl::TBitmap>());
    DrawLogo(*logo);
    form.Image1->Picture()->SetBitmap(logo.get());
    SetButtonPictures(*form.btConnect, "Connect", ButtonGlyph::Plug);
    SetButtonPictures(*form.btFile, "Settings File", ButtonGlyph::Folder);
}

void AssignAboutPicture(vcl::TImage& image)
{
    // Draws the same logo as the main window's.
    vcl::TOwned<vcl::TBitmap> logo(vcl::Create<vcl::TBitmap>());
    DrawLogo(*logo);
    image.Picture()->SetBitmap(logo.get());
}

} // namespace app
