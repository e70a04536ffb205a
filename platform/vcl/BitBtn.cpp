/*
 * Draws picture buttons itself. TBitBtn asks for an owner-drawn system button, receives
 * CN_DRAWITEM, paints the frame and face in DrawItem, then hands the inner area to
 * DrawGlyphAndCaption. That function places one picture of a strip of up to four, plus the
 * caption, by layout, margin and spacing. Setters, font changes and enabled changes invalidate the
 * button so the next paint shows them. SetKind fills in standard captions and modal results, and
 * GlyphCountOf infers the picture count from the strip's shape.
 */
#include "platform/vcl/BitBtn.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/OwnerDraw.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TBitBtn)

namespace {

// The picture of the strip for a state, and whether it has to be embossed.
int ImageIndex(TButtonState state, int numGlyphs, bool* emboss)
{
    *emboss = false;
    // Falls back to picture 0 when the strip has no picture for the state; e.g. with numGlyphs 3,
    // disabled gives 1, down 2, exclusive 2, up 0. Only a disabled state without a picture of its
    // own is embossed.
    switch (state) {
    case bsDisabled:
        if (numGlyphs > 1)
            return 1;
        *emboss = true;
        return 0;
    case bsDown:
        return numGlyphs > 2 ? 2 : 0;
    case bsExclusive:
        return numGlyphs > 3 ? 3 : numGlyphs > 2 ? 2 : 0;
    case bsUp:
        break;
    }
    return 0;
}

void DrawGlyph(win::HDC dc, int x, int y, TBitmap* glyph, int index, int width, bool emboss)
{
    // Masking to the low 24 bits leaves only red, green and blue, the same form the RGB values
    // below are built in, so the comparison with each pixel can match.
    const win::COLORREF key = ColorToRGB(glyph->TransparentColor()) & 0xFFFFFF;
    if (!emboss) {
        // A source x of index * width picks the index-th picture; e.g. width 16 and index 2 start
        // at column 32.
        win::TransparentBlt(dc, x, y, width, glyph->Height(), glyph->Canvas()->Handle(), index * width, 0,
            width, glyph->Height(), key);
        return;
    }
    // Disabled without a picture of its own: the shape raised in the highlight colour, then in
    // the shadow colour.
    const win::COLORREF light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    // Pass 0 draws every non-transparent pixel one pixel right and down in highlight, and pass 1
    // draws the pixels in place in shadow, so the highlight shows only along the lower-right
    // edges.
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < glyph->Height(); ++j) {
            const uint32_t* row = glyph->ScanLine(j);
            for (int i = 0; i < width; ++i) {
                const uint32_t px = row[index * width + i];
                // The pixel holds red in bits 16 to 23 and blue in the low byte; RGB rebuilds it
                // in COLORREF order so it can be compared with key.
                const win::COLORREF c = win::RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
                if (c == key)
                    continue;
                if (pass == 0)
                    win::SetPixelV(dc, x + i + 1, y + j + 1, light);
                else
                    win::SetPixelV(dc, x + i, y + j, shadow);
            }
        }
}

} // namespace

void DrawGlyphAndCaption(win::HDC dc, const win::RECT& area, TBitmap* glyph, int numGlyphs,
    TButtonState state, const std::string& caption, TButtonLayout layout, int margin, int spacing)
{
    // The clamp keeps the division below from dividing by zero and keeps the picture width
    // non-negative.
    numGlyphs = std::clamp(numGlyphs, 1, 4);
    const bool hasGlyph = glyph && !glyph->Empty();
    const win::SIZE g = hasGlyph ? win::SIZE { glyph->Width() / numGlyphs, glyph->Height() } : win::SIZE {};
    win::SIZE t {};
    if (!caption.empty()) {
        // Only the width bounds the measurement; with DT_CALCRECT, DrawText sets r's right and
        // bottom to the text's extent without drawing.
        win::RECT r { 0, 0, area.right - area.left, 0 };
        win::DrawText(dc, caption, -1, &r, win::DT_CALCRECT | win::DT_SINGLELINE);
        t = { r.right - r.left, r.bottom - r.top };
    }
    const int w = area.right - area.left, h = area.bottom - area.top;
    // across: glyph and text sit side by side, so lengths and room are measured along the width;
    // otherwise they are measured along the height.
    const bool across = layout == blGlyphLeft || layout == blGlyphRight;
    const int along = across ? w : h;
    const int glyphLen = across ? g.cx : g.cy, textLen = across ? t.cx : t.cy;
    // Spacing only matters between two items. Setting it to 0 also turns off the automatic-spacing
    // branches below, which test for a negative value.
    if (!hasGlyph || caption.empty())
        spacing = 0;
    int total = glyphLen + textLen + spacing;
    // Centred, e.g. across with w 100, glyph 16, text 40, spacing 4: total 60, margin (100 - 60) /
    // 2 = 20, glyph at 20, text at 20 + 16 + 4 = 40.
    if (margin < 0) {
        if (spacing < 0) {
            // Equal room before, between and after.
            margin = spacing = (along - glyphLen - textLen) / 3;
            total = glyphLen + textLen + spacing;
        } else {
            margin = (along - total) / 2;
        }
    } else if (spacing < 0) {
        // Fixed margin with automatic spacing: half of what is left goes between, e.g. (100 - 5 -
        // 16 - 40) / 2 = 19.
        spacing = (along - margin - glyphLen - textLen) / 2;
    }
    // Offsets along the layout's direction from the edge the glyph faces.
    const int glyphAt = margin, textAt = margin + glyphLen + spacing;
    win::POINT gp, tp;
    switch (layout) {
    case blGlyphLeft:
        gp = { area.left + glyphAt, area.top + (h - g.cy) / 2 };
        tp = { area.left + textAt, area.top + (h - t.cy) / 2 };
        break;
    case blGlyphRight:
        // Mirrored from the right edge: the glyph's right side is glyphAt in from area.right, and
        // the text lies further left.
        gp = { area.right - glyphAt - g.cx, area.top + (h - g.cy) / 2 };
        tp = { area.right - textAt - t.cx, area.top + (h - t.cy) / 2 };
        break;
    case blGlyphTop:
        gp = { area.left + (w - g.cx) / 2, area.top + glyphAt };
        tp = { area.left + (w - t.cx) / 2, area.top + textAt };
        break;
    case blGlyphBottom:
        gp = { area.left + (w - g.cx) / 2, area.bottom - glyphAt - g.cy };
        tp = { area.left + (w - t.cx) / 2, area.bottom - textAt - t.cy };
        break;
    }
    if (hasGlyph) {
        bool emboss;
        const int index = ImageIndex(state, numGlyphs, &emboss);
        DrawGlyph(dc, gp.x, gp.y, glyph, index, g.cx, emboss);
    }
    if (caption.empty())
        return;
    // A transparent background mode keeps the caption from painting a box over the face.
    win::SetBkMode(dc, win::TRANSPARENT);
    win::RECT tr { tp.x, tp.y, tp.x + t.cx, tp.y + t.cy };
    // A disabled caption is first drawn in highlight, shifted one pixel right and down; the shadow
    // colour then set is used by the normal draw below, giving an etched look.
    if (state == bsDisabled) {
        win::RECT shifted { tr.left + 1, tr.top + 1, tr.right + 1, tr.bottom + 1 };
        win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
        win::DrawText(dc, caption, -1, &shifted, win::DT_SINGLELINE | win::DT_NOCLIP);
        win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNSHADOW));
    }
    win::DrawText(dc, caption, -1, &tr, win::DT_SINGLELINE | win::DT_NOCLIP);
}

// ---- TBitBtn

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner)
    , glyph_(MakeOwned<TBitmap>())
{
    glyph_->OnChange = [this](rtl::TObject*) { Invalidate(); };
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::Publish(TPublisher<TBitBtn>& p)
{
    p.Property("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
    p.Property("Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
    p.Property("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
    p.Property("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
    p.Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
    p.Property("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
}

void TBitBtn::CreateParams(TCreateParams& params)
{
    TButton::CreateParams(params);
    // Replaces whatever button type TButton chose with BS_OWNERDRAW, so the system sends the draw
    // requests that arrive as CN_DRAWITEM.
    params.Style = (params.Style & ~win::BS_TYPEMASK) | win::BS_OWNERDRAW;
}

void TBitBtn::SetButtonStyle(bool isDefault)
{
    // Only records whether the default frame is drawn; DrawItem reads showDefault_.
    if (isDefault == showDefault_)
        return;
    showDefault_ = isDefault;
    Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    kind_ = kind;
    // While csLoading is set, only kind_ changes; the caption, modal result and default and cancel
    // flags are left as they are.
    if (kind == bkCustom || ComponentState().Contains(csLoading))
        return;
    struct Standard {
        const char* caption;
        TModalResult result;
        bool isDefault, isCancel;
    };
    static constexpr Standard standards[] = {
        { "", mrNone, false, false }, // bkCustom
        { "OK", mrOk, true, false },
        { "Cancel", mrCancel, false, true },
        { "&Help", mrNone, false, false },
        { "&Yes", mrYes, true, false },
        { "&No", mrNo, false, true },
        { "&Close", mrNone, false, false },
        { "Abort", mrAbort, false, true },
        { "&Retry", mrRetry, false, false },
        { "&Ignore", mrIgnore, false, false },
        { "&All", mrAll, true, false },
    };
    // Indexed by the enum value, so the rows must stay in TBitBtnKind's order; e.g. bkNo (5) gives
    // "&No", mrNo and the cancel flag.
    const Standard& s = standards[kind];
    SetCaption(s.caption);
    SetModalResult(s.result);
    SetDefault(s.isDefault);
    SetCancel(s.isCancel);
}

int GlyphCountOf(const TBitmap& glyph, int current)
{
    // E.g. 64 by 16 gives 4; 80 by 16 gives 5, which is out of range, so current is kept; 50 by 16
    // is not a whole multiple and also keeps current.
    if (glyph.Empty() || glyph.Height() <= 0 || glyph.Width() % glyph.Height() != 0)
        return current;
    const int n = glyph.Width() / glyph.Height();
    return n >= 1 && n <= 4 ? n : current;
}

void TBitBtn::SetGlyph(const TBitmap* glyph)
{
    glyph_->Assign(glyph);
    // The strip's shape decides NumGlyphs only when GlyphCountOf recognises it; otherwise the
    // previous count stays.
    numGlyphs_ = GlyphCountOf(*glyph_, numGlyphs_);
    Invalidate();
}

void TBitBtn::SetNumGlyphs(int value)
{
    numGlyphs_ = std::clamp(value, 1, 4);
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout value)
{
    layout_ = value;
    Invalidate();
}

void TBitBtn::SetMargin(int value)
{
    // Any value below -1 becomes -1, the centred layout.
    margin_ = std::max(value, -1);
    Invalidate();
}

void TBitBtn::SetSpacing(int value)
{
    spacing_ = value;
    Invalidate();
}

void TBitBtn::Click()
{
    // A Close button closes its form instead of running the normal click; with no parent form it
    // falls back to TButton::Click.
    if (kind_ == bkClose) {
        if (TCustomForm* form = GetParentForm()) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}

void TBitBtn::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CN_DRAWITEM:
        if (const auto* item = reinterpret_cast<const win::DRAWITEMSTRUCT*>(m.LParam))
            DrawItem(*item);
        // The result is set to 1 even when LParam carries no item.
        m.Result = 1;
        return;
    case win::WM_LBUTTONDBLCLK:
        // An owner-drawn button reports a double click instead of pressing: press it instead.
        m.Msg = win::WM_LBUTTONDOWN;
        TButton::Dispatch(m);
        return;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
        TButton::Dispatch(m);
        // The face depends on the font and on the enabled state, so it is repainted after TButton
        // has handled the change.
        Invalidate();
        return;
    default:
        TButton::Dispatch(m);
    }
}

void TBitBtn::DrawItem(const win::DRAWITEMSTRUCT& item)
{
    const win::HDC dc = item.hDC;
    win::RECT r = item.rcItem;
    const bool pressed = item.itemState & win::ODS_SELECTED;
    const bool focused = item.itemState & win::ODS_FOCUS;
    const bool disabled = item.itemState & win::ODS_DISABLED;
    // SaveDC and RestoreDC undo the font, colours and background mode set below, so the DC goes
    // back as it came.
    const int saved = win::SaveDC(dc);
    // A default or focused button gets a one-pixel window-frame border, and everything else is
    // drawn inside it.
    if (showDefault_ || focused) {
        win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_WINDOWFRAME));
        r = { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    }
    win::RECT face = r;
    // Pressed: a flat shadow frame and a filled face, then the content area moves one pixel right
    // and down so glyph and caption look pushed in.
    if (pressed) {
        win::FrameRect(dc, &face, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
        face = { face.left + 1, face.top + 1, face.right - 1, face.bottom - 1 };
        win::FillRect(dc, &face, win::GetSysColorBrush(win::COLOR_BTNFACE));
        face = { face.left + 1, face.top + 1, face.right + 1, face.bottom + 1 };
    } else {
        // DFCS_ADJUSTRECT shrinks face to the area inside the drawn edge, which becomes the area
        // for the glyph and caption.
        win::DrawFrameControl(dc, &face, win::DFC_BUTTON, win::DFCS_BUTTONPUSH | win::DFCS_ADJUSTRECT);
    }
    win::SelectObject(dc, Font()->Handle());
    win::SetTextColor(dc, ColorToRGB(Font()->Color()));
    DrawGlyphAndCaption(dc, face, glyph_.get(), numGlyphs_,
        disabled      ? bsDisabled
            : pressed ? bsDown
                      : bsUp,
        Caption(), layout_, margin_, spacing_);
    if (focused) {
        // The focus rectangle sits three pixels inside the frame.
        const win::RECT f { r.left + 3, r.top + 3, r.right - 3, r.bottom - 3 };
        win::DrawFocusRect(dc, &f);
    }
    win::RestoreDC(dc, saved);
}

} // namespace vcl
