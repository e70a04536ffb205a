/*
 * Draws panels and lays out their children. A panel's edge is made of an outer bevel, BorderWidth
 * pixels of the panel's colour and an inner bevel, and its caption is centred vertically in what
 * is left. Bevel changes go through CM_BORDERCHANGED, which realigns the children and repaints.
 * AdjustClientRect keeps the children inside the bevels, and AutoSize grows or shrinks the panel
 * to fit them after each alignment. With ParentBackground set, the parent paints under the panel
 * and the panel fills nothing itself.
 */
#include "platform/vcl/Panel.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

namespace {
// Shrinks a rectangle by the same amount on every side; a negative amount grows it.
void Inset(win::RECT& r, int by)
{
    r.left += by;
    r.top += by;
    r.right -= by;
    r.bottom -= by;
}
} // namespace

VCL_IMPLEMENT_CLASS(TCustomPanel)
VCL_IMPLEMENT_CLASS(TPanel)

void Frame3D(TCanvas* canvas, win::RECT& rect, TColor topColor, TColor bottomColor, int width)
{
    TBrush* brush = canvas->Brush();
    const TBrushStyle savedStyle = brush->Style();
    const TColor savedColor = brush->Color();
    brush->SetStyle(bsSolid);
    // The loop also stops once the rectangle has no width or height left. In a 10 by 10 rectangle
    // with width 1, the light colour takes row 0 up to x 8 and column 0 up to y 8. The dark colour
    // takes all of column 9 and row 9, and rect ends as 1,1,9,9.
    for (; width > 0 && rect.right > rect.left && rect.bottom > rect.top; --width) {
        // The light sides stop short of the far corners, which belong to the dark sides.
        brush->SetColor(topColor);
        canvas->FillRect({ rect.left, rect.top, rect.right - 1, rect.top + 1 });
        canvas->FillRect({ rect.left, rect.top, rect.left + 1, rect.bottom - 1 });
        brush->SetColor(bottomColor);
        canvas->FillRect({ rect.right - 1, rect.top, rect.right, rect.bottom });
        canvas->FillRect({ rect.left, rect.bottom - 1, rect.right, rect.bottom });
        ++rect.left;
        ++rect.top;
        --rect.right;
        --rect.bottom;
    }
    // The brush is returned to the colour and style it had on entry.
    brush->SetColor(savedColor);
    brush->SetStyle(savedStyle);
}

TCustomPanel::TCustomPanel(TComponent* owner)
    : TCustomControl(owner)
{
    // Replaces the inherited control style outright rather than adding to it.
    SetControlStyle(TControlStyle { csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
        csDoubleClicks, csReplicatable });
    // Starts at 185 by 41 pixels.
    TControl::SetBounds(Left(), Top(), 185, 41);
    SetColor(clBtnFace);
}

void TPanel::Publish(TPublisher<TPanel>& p)
{
    p.Property("Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
    p.Property("AutoSize", &TPanel::AutoSize, &TPanel::SetAutoSize).Default(false);
    p.Property("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
    p.Property("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
    p.Property("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
    p.Property("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle).Default(bsNone);
    p.Property("FullRepaint", &TPanel::FullRepaint, &TPanel::SetFullRepaint).Default(true);
    p.Property("ParentBackground", &TPanel::ParentBackground, &TPanel::SetParentBackground).Default(false);
}

void RegisterPanelClasses()
{
    RegisterClasses({ TPanel::StaticClass() });
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    if (alignment_ == value)
        return;
    alignment_ = value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut value)
{
    if (bevelInner_ == value)
        return;
    bevelInner_ = value;
    Perform(CM_BORDERCHANGED);
}

void TCustomPanel::SetBevelOuter(TBevelCut value)
{
    if (bevelOuter_ == value)
        return;
    bevelOuter_ = value;
    Perform(CM_BORDERCHANGED);
}

void TCustomPanel::SetBevelWidth(int value)
{
    // Widths below 1 are raised to 1.
    value = std::max(value, 1);
    if (bevelWidth_ == value)
        return;
    bevelWidth_ = value;
    Perform(CM_BORDERCHANGED);
}

void TCustomPanel::SetBorderStyle(TBorderStyle value)
{
    // Any style other than bsNone is stored as bsSingle. Since the border is a window style,
    // changing it makes a new window.
    if (value != bsNone)
        value = bsSingle;
    if (borderStyle_ == value)
        return;
    borderStyle_ = value;
    RecreateWnd();
}

void TCustomPanel::SetParentBackground(bool value)
{
    if (ParentBackground() == value)
        return;
    // ParentBackground is kept as the csParentBackground control style, not as a field.
    TControlStyle style = ControlStyle();
    if (value)
        style.Include(csParentBackground);
    else
        style.Exclude(csParentBackground);
    SetControlStyle(style);
    Invalidate();
}

void TCustomPanel::SetAutoSize(bool value)
{
    if (autoSize_ == value)
        return;
    autoSize_ = value;
    // Turning AutoSize on sizes the panel at once; turning it off leaves the size as it is.
    if (value)
        DoAutoSize();
}

void TCustomPanel::CreateParams(TCreateParams& params)
{
    // A single border is the window's sunken client edge.
    TCustomControl::CreateParams(params);
    if (borderStyle_ == bsSingle)
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
    // Resizing repaints what FullRepaint asks for, not always the whole window.
    params.WindowClassStyle &= ~(win::CS_HREDRAW | win::CS_VREDRAW);
}

int TCustomPanel::FrameSize() const
{
    // BorderWidth plus bevelWidth_ for each bevel that is not bvNone: border 2 and both bevels at
    // 1 give 4.
    int size = BorderWidth();
    if (bevelOuter_ != bvNone)
        size += bevelWidth_;
    if (bevelInner_ != bvNone)
        size += bevelWidth_;
    return size;
}

void TCustomPanel::AdjustClientRect(win::RECT& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    // Insets by the bevel widths alone, FrameSize less BorderWidth. With border 2 and both bevels
    // at 1, that is 4 - 2 = 2 on each side.
    Inset(rect, FrameSize() - BorderWidth());
}

void TCustomPanel::AlignControls(TControl* control, win::RECT& rect)
{
    TCustomControl::AlignControls(control, rect);
    // Each alignment of the children is followed by a refit when AutoSize is on.
    if (autoSize_)
        DoAutoSize();
}

void TCustomPanel::DoAutoSize()
{
    // autoSizing_ stops the SetBounds below, which realigns and so calls back here, from starting
    // another pass. Panels with no children, or still loading, keep their size.
    if (autoSizing_ || ControlCount() == 0 || ComponentState().Contains(csLoading))
        return;
    // The extent of the children, in client coordinates; a child aligned along one side counts
    // only across it.
    int right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible())
            continue;
        const TAlign a = c->Align();
        // Left- and right-aligned children count in the width, top- and bottom-aligned ones in the
        // height. Unaligned children count in both, and alClient children in neither.
        if (a == alNone || a == alLeft || a == alRight)
            right = std::max(right, c->Left() + c->Width());
        if (a == alNone || a == alTop || a == alBottom)
            bottom = std::max(bottom, c->Top() + c->Height());
        if (a == alLeft || a == alRight)
            bottom = std::max(bottom, c->Top());
    }
    win::RECT inner = ClientRect();
    AdjustClientRect(inner);
    const win::RECT client = ClientRect();
    // The children's right edge plus the margin the adjusted client area leaves on the right and
    // the window's non-client width. Children reaching x 100 with a 2-pixel inset and no border
    // give 102.
    const int width = right + (client.right - inner.right) + (Width() - client.right);
    const int height = bottom + (client.bottom - inner.bottom) + (Height() - client.bottom);
    const TAlign a = Align();
    // A side that the panel's own alignment stretches keeps its current length.
    const bool fixedWidth = a == alTop || a == alBottom || a == alClient;
    const bool fixedHeight = a == alLeft || a == alRight || a == alClient;
    autoSizing_ = true;
    // Clears the flag on the way out, also when SetBounds throws.
    rtl::ScopeExit clearAutoSizing([&] { autoSizing_ = false; });
    SetBounds(Left(), Top(), fixedWidth ? Width() : width, fixedHeight ? Height() : height);
}

void TCustomPanel::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_BORDERCHANGED:
        Realign();
        Invalidate();
        return;
    case win::WM_SIZE:
        if (HandleAllocated()) {
            // A caption is centred and so moves with every resize: the whole panel repaints, as it
            // does with FullRepaint on.
            if (fullRepaint_ || !Caption().empty()) {
                Invalidate();
            } else if (const int band = FrameSize(); band > 0) {
                // The right and bottom bevels moved: repaint the bands they left and reached.
                const int w = static_cast<int16_t>(m.LParam & 0xFFFF);
                const int h = static_cast<int16_t>((m.LParam >> 16) & 0xFFFF);
                const win::RECT client = ClientRect();
                // A strip from band + 1 pixels inside the smaller of the two widths out to the
                // larger one, over the larger height. With w 200, client.right 180 and band 2, x
                // runs from 177 to 200.
                const win::RECT right { std::min(w, static_cast<int>(client.right)) - band - 1, 0,
                    std::max(w, static_cast<int>(client.right)),
                    std::max(h, static_cast<int>(client.bottom)) };
                const win::RECT down { 0, std::min(h, static_cast<int>(client.bottom)) - band - 1,
                    std::max(w, static_cast<int>(client.right)),
                    std::max(h, static_cast<int>(client.bottom)) };
                // Passing false leaves the background unerased; Paint fills the strips itself.
                win::InvalidateRect(handle_, &right, false);
                win::InvalidateRect(handle_, &down, false);
            }
        }
        TCustomControl::Dispatch(m);
        return;
    default:
        TCustomControl::Dispatch(m);
    }
}

void TCustomPanel::PaintParentBackground()
{
    TWinControl* parent = Parent();
    // Nothing is painted unless both the panel and its parent have windows.
    if (!parent || !parent->HandleAllocated() || !HandleAllocated())
        return;
    const win::HDC dc = Canvas()->Handle();
    Canvas()->Refresh();
    const int saved = win::SaveDC(dc);
    win::POINT offset { 0, 0 };
    // The panel's origin in the parent's coordinates. Shifting the window origin by it lets the
    // parent paint in its own coordinates into the panel's device context.
    win::MapWindowPoints(handle_, parent->Handle(), &offset, 1);
    win::OffsetWindowOrgEx(dc, offset.x, offset.y, nullptr);
    const auto wp = static_cast<win::WPARAM>(dc.raw());
    // The parent gets the panel's device context in wParam and paints its background and contents
    // into it. SaveDC and RestoreDC undo the origin shift afterwards.
    parent->Perform(win::WM_ERASEBKGND, wp);
    parent->Perform(win::WM_PAINT, wp);
    win::RestoreDC(dc, saved);
}

void TCustomPanel::Paint()
{
    TCanvas* canvas = Canvas();
    const bool parentBackground = ParentBackground();
    if (parentBackground)
        PaintParentBackground();
    // Drawn from the outside in: outer bevel, then the border in the panel's colour, then the
    // inner bevel, then the fill. Each Frame3D or Inset leaves r inside what it drew.
    win::RECT r = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        switch (cut) {
        case bvNone:
            return;
        case bvLowered:
            Frame3D(canvas, r, clBtnShadow, clBtnHighlight, bevelWidth_);
            return;
        case bvRaised:
            Frame3D(canvas, r, clBtnHighlight, clBtnShadow, bevelWidth_);
            return;
        // bvSpace takes the bevel's width like the other cuts but draws it in the panel's colour;
        // over a parent background it only moves r inward.
        case bvSpace:
            // Room only: the panel's own colour.
            if (parentBackground)
                Inset(r, bevelWidth_);
            else
                Frame3D(canvas, r, Color(), Color(), bevelWidth_);
            return;
        }
    };
    bevel(bevelOuter_);
    // The border band is painted only when the panel paints its own background; otherwise r is
    // just moved past it.
    if (parentBackground)
        Inset(r, BorderWidth());
    else
        Frame3D(canvas, r, Color(), Color(), BorderWidth());
    bevel(bevelInner_);
    if (!parentBackground) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
    }
    const std::string caption = Caption();
    if (caption.empty())
        return;
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(Font());
    const int fontHeight = canvas->TextHeight("W");
    // One line of text, the height of "W", centred in what the bevels leave. With r.top 2,
    // r.bottom 39 and a height of 13, the text goes from 14 to 27.
    r.top = (r.bottom + r.top - fontHeight) / 2;
    r.bottom = r.top + fontHeight;
    win::UINT flags = win::DT_EXPANDTABS | win::DT_VCENTER;
    switch (alignment_) {
    case taLeftJustify:
        flags |= win::DT_LEFT;
        break;
    case taRightJustify:
        flags |= win::DT_RIGHT;
        break;
    case taCenter:
        flags |= win::DT_CENTER;
        break;
    }
    if (UseRightToLeftReading())
        flags |= win::DT_RTLREADING;
    win::DrawText(canvas->Handle(), caption, -1, &r, flags);
}

} // namespace vcl
