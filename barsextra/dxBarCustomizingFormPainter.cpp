/*
 * Paints one bar-item entry of a customizing form in four looks: Standard, Flat, Office 11 and XP.
 * Each look is a painter class with one shared static instance from its Painter(), and
 * dxBarCustomizingFormPainterOf picks the instance from a bar manager. Callers draw an entry with
 * DrawButtonOrSubItem or DrawEditOrCombo and its focus with DrawFocusedRect. Those methods get
 * their colours through the virtual BrushColors and FontColors, so a look can recolour entries by
 * overriding just those two. The base and Flat drawing also test the dynamic type of this, which
 * lets XP reuse the base drawing and Office 11 reuse the Flat drawing while still changing frames
 * and themed parts.
 */
#include "barsextra/dxBarCustomizingFormPainter.h"

#include "bars/BarArrows.h"
#include "bars/BarDrawRoutines.h"
#include "bars/TransparentDraw.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarXPPainter.h"
#include "lookandfeel/cxTextRoutines.h"
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxThemeManager.h"
#include "lookandfeel/dxUxTheme.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Pen.h"
#include "platform/base/SysColors.h"

#include <array>

namespace barsextra {

using bars::TdxBarItem;

namespace {

// Entry text goes on one line, centred vertically, is not clipped to the rect, and shows
// ampersands literally instead of as accelerator prefixes; the static_assert pins the combined
// value so any change to the flags is caught at compile time.
constexpr win::UINT kEntryTextFormat = win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOCLIP | win::DT_NOPREFIX;
static_assert(kEntryTextFormat == 0x924);

// Width of a drop-down button's arrow part and of a combo's button.
constexpr int kDropDownPart = 13;
constexpr int kComboButton = 12;

// The glyph is tested for null before Empty() is called; an item with an image index linked to an
// image list counts as having an image even without a glyph.
bool EntryHasImage(TdxBarItem* item)
{
    return (item->Glyph() && !item->Glyph()->Empty()) || item->ImageIndexLinked();
}

// A non-empty glyph's own size wins over the image list's size; with neither, the size is zero and
// EntryImageRect gives an empty rect at the cell centre.
win::SIZE EntryImageSize(TdxBarItem* item)
{
    if (item->Glyph() && !item->Glyph()->Empty())
        return { item->Glyph()->Width(), item->Glyph()->Height() };
    if (vcl::TCustomImageList* images = item->GetCurImages())
        return { images->Width(), images->Height() };
    return { 0, 0 };
}

// The image rectangle centred in the cell.
win::RECT EntryImageRect(TdxBarItem* item, const win::RECT& cell)
{
    const win::SIZE size = EntryImageSize(item);
    win::RECT r;
    // Integer division centres the image, e.g. a cell from 0 to 23 with a 16-pixel image gives
    // left (0+23-16)/2 = 3 and right 19.
    r.left = (cell.left + cell.right - size.cx) / 2;
    r.top = (cell.top + cell.bottom - size.cy) / 2;
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
    return r;
}

// Only a TdxBarButton with the bsDropDown style counts; any other item type fails the cast and
// gives false.
bool IsDropDownButton(TdxBarItem* item)
{
    auto* button = dynamic_cast<bars::TdxBarButton*>(item);
    return button && button->ButtonStyle() == bars::bsDropDown;
}

bool IsContainer(TdxBarItem* item)
{
    return dynamic_cast<bars::TCustomdxBarContainerItem*>(item) != nullptr;
}

// HideWhenRun containers are drawn with their caption in parentheses.
bool IsHiddenContainer(TdxBarItem* item)
{
    auto* container = dynamic_cast<bars::TCustomdxBarContainerItem*>(item);
    return container && container->HideWhenRun();
}

// A container shows the submenu arrow only when HideWhenRun is off; any other sub-item always
// shows it.
bool ShowsSubMenuArrow(TdxBarItem* item)
{
    if (auto* container = dynamic_cast<bars::TCustomdxBarContainerItem*>(item))
        return !container->HideWhenRun();
    return dynamic_cast<bars::TCustomdxBarSubItem*>(item) != nullptr && !IsContainer(item);
}

bool IsCombo(TdxBarItem* item)
{
    return dynamic_cast<bars::TCustomdxBarCombo*>(item) != nullptr;
}

// The image background colour for TransparentDraw comes from the item's bar manager, or clNone
// when the item has no manager.
vcl::TColor ManagerImageBkColor(TdxBarItem* item)
{
    return item->BarManager() ? item->BarManager()->ImageListBkColor() : vcl::clNone;
}

// A negative n grows the rect instead, which is how frames are placed one pixel outside a box.
void Shrink(win::RECT& r, int n)
{
    r.left += n;
    r.top += n;
    r.right -= n;
    r.bottom -= n;
}

void FillWith(vcl::TCanvas* canvas, const win::RECT& r, vcl::TColor color)
{
    canvas->Brush()->SetColor(color);
    canvas->FillRect(r);
}

// The rect is taken by value because DrawEdge takes a pointer to a mutable RECT, so the caller's
// rect stays unchanged.
void EdgeOf(vcl::TCanvas* canvas, win::RECT r, win::UINT edge, win::UINT flags)
{
    win::DrawEdge(canvas->Handle(), &r, edge, flags);
}

void FrameWithBrush(vcl::TCanvas* canvas, const win::RECT& r, win::HBRUSH brush)
{
    win::FrameRect(canvas->Handle(), &r, brush);
}

// LineTo leaves out its end point, so the pixel on row bottom is not painted.
void VerticalLine(vcl::TCanvas* canvas, int x, int top, int bottom)
{
    canvas->MoveTo(x, top);
    canvas->LineTo(x, bottom);
}

// Draws part 1 of the theme class, in state 2 for toolbars and state 1 otherwise; when OpenTheme
// returns no handle, nothing is drawn.
void DrawThemedPart(lookandfeel::TdxThemedObjectType type, vcl::TCanvas* canvas, const win::RECT& r)
{
    if (const lookandfeel::HTHEME theme = lookandfeel::OpenTheme(type))
        lookandfeel::DrawThemeBackground(theme, canvas->Handle(), 1, type == lookandfeel::totToolBar ? 2 : 1, &r, nullptr);
}

// The combo's drop-down button of the Flat and Office 11 looks, from the box E (already shrunk).
void DrawFlatComboButton(vcl::TCanvas* canvas, const win::RECT& e, bool selected, vcl::TColor selectedFill,
    vcl::TColor normalFill, vcl::TColor normalLine, bool office11)
{
    // The button cell starts one pixel right of the shortened box and covers the strip freed by
    // kComboButton, e.g. a box right of 100 gives a cell from 101 to 112.
    win::RECT k { e.right + 1, e.top, e.right + kComboButton, e.bottom };
    if (selected) {
        // A selected frame is drawn one pixel outside the cell; the shrink below brings the cell
        // back to its first size.
        Shrink(k, -1);
        if (office11)
            lookandfeel::Office11FrameSelectedRect(canvas->Handle(), k);
        else
            bars::FrameFlatSelRect(canvas->Handle(), k);
    } else {
        // An unselected button gets a frame plus a separator line one pixel left of the cell, both
        // in the line colour.
        canvas->Brush()->SetColor(normalLine);
        canvas->FrameRect(k);
        canvas->Pen()->SetColor(normalLine);
        VerticalLine(canvas, k.left - 1, k.top, k.bottom);
    }
    Shrink(k, 1);
    FillWith(canvas, k, selected ? selectedFill : normalFill);
    canvas->Pen()->SetColor(vcl::clBtnText);
    // Traced through both branches, the selected cell grows by 1, shrinks by 1 and is then shrunk
    // once more here, so it ends one pixel inside its first size, exactly like the unselected cell
    // after a single shrink.
    if (selected)
        Shrink(k, 1);
    // The rect given to DrawItemArrow is widened by two pixels on each side of the narrow button
    // cell.
    k.left -= 2;
    k.right += 2;
    bars::DrawItemArrow(canvas->Handle(), k, bars::atDown, true, selected && lookandfeel::IsHighContrastWhite(), true);
}

} // namespace

// Base.

const TdxBarCustomizingFormPainter* TdxBarCustomizingFormPainter::Painter()
{
    // The function-local static is built once on first call, and every caller gets the same const
    // instance.
    static const TdxBarCustomizingFormPainter painter;
    return &painter;
}

void TdxBarCustomizingFormPainter::DrawEntryText(vcl::TCanvas* canvas, win::RECT r, const std::string& text)
{
    lookandfeel::cxDrawText(canvas->Handle(), text, r, kEntryTextFormat);
}

// Fills a right-pointing triangle at (x, y), three pixels wide and six tall, with its tip at (x+3,
// y+3). Outside the high-contrast selected case it takes the current font colour, so callers set
// the font colour before calling.
void TdxBarCustomizingFormPainter::DrawSubItemArrow(vcl::TCanvas* canvas, int x, int y, bool selected) const
{
    const vcl::TColor color = selected && lookandfeel::IsHighContrastWhite() ? vcl::TColor(0xFFFFFF) : canvas->Font()->Color();
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetColor(color);
    const std::array<win::POINT, 3> points { win::POINT { x, y }, win::POINT { x, y + 6 }, win::POINT { x + 3, y + 3 } };
    canvas->Polygon(points);
}

// The item is unused here; the Flat override needs it to reach the bar manager's selection colour.
vcl::TColor TdxBarCustomizingFormPainter::BrushColors(bool selected, TdxBarItem*) const
{
    return selected ? vcl::clHighlight : vcl::clBtnFace;
}

vcl::TColor TdxBarCustomizingFormPainter::FontColors(bool selected) const
{
    return selected ? vcl::clHighlightText : vcl::clBtnText;
}

// The layout is a 23-pixel glyph column, a separator line at left+23, a text area filled from
// left+24 with text inset two more pixels, and for drop-down buttons an arrow part kDropDownPart
// wide at the right. For example, r.left 0 gives a column of 0 to 23, the line at 23 and text
// starting at 26.
void TdxBarCustomizingFormPainter::DrawButtonOrSubItem(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item, const std::string& text, bool selected) const
{
    const bool hasImage = EntryHasImage(item);
    // XP reuses this method, and the flag swaps the raised edge for a themed toolbar part and is
    // passed on to TransparentDraw.
    const bool xp = dynamic_cast<const TdxBarCustomizingFormXPPainter*>(this) != nullptr;
    // The glyph column keeps its unselected colour when it shows an image.
    const win::RECT g { r.left, r.top, r.left + 23, r.bottom };
    const vcl::TColor columnColor = BrushColors(!hasImage && selected, item);
    FillWith(canvas, g, columnColor);
    // The separator line takes the column colour so that it merges with the column.
    canvas->Pen()->SetColor(columnColor);
    VerticalLine(canvas, r.left + 23, r.top, r.bottom);
    if (hasImage) {
        // A selected image gets a raised edge in the Standard look; in XP only TdxBarButton items
        // get a themed toolbar part, and other items get no frame.
        if (selected) {
            if (!xp)
                EdgeOf(canvas, g, win::BDR_RAISEDINNER, win::BF_RECT);
            else if (dynamic_cast<bars::TdxBarButton*>(item))
                DrawThemedPart(lookandfeel::totToolBar, canvas, g);
        }
        const win::RECT image = EntryImageRect(item, g);
        // The same rect is passed as both the draw area and the image area, so nothing around the
        // image is painted.
        bars::TransparentDraw(canvas->Handle(), canvas->Brush()->Handle(), image, image, item->Glyph(),
            item->GetCurImages(), item->ImageIndex(), true, false, false, selected, false, false, false, xp,
            vcl::clNone, ManagerImageBkColor(item));
    }
    canvas->Font()->SetColor(FontColors(selected));
    canvas->Brush()->SetColor(BrushColors(selected, item));
    const bool dropDown = IsDropDownButton(item);
    win::RECT textRect = r;
    // The text fill stops short of the drop-down part, which is painted separately below.
    if (dropDown)
        textRect.right -= kDropDownPart;
    textRect.left = r.left + 24;
    canvas->FillRect(textRect);
    textRect.left += 2;
    DrawEntryText(canvas, textRect, IsHiddenContainer(item) ? "(" + text + ")" : text);
    if (dropDown) {
        // XP fills the arrow part in the unselected colour and lays a themed toolbar part on it,
        // selected or not. Otherwise a selected part gets a raised edge and is filled inside it.
        // An unselected part gets an etched line one pixel left of the part and is filled from one
        // pixel right of the part's left, net of the -1 and +2.
        win::RECT a { r.right - kDropDownPart, r.top, r.right, r.bottom };
        if (xp) {
            FillWith(canvas, a, BrushColors(false, item));
            DrawThemedPart(lookandfeel::totToolBar, canvas, a);
        } else {
            if (selected) {
                EdgeOf(canvas, a, win::BDR_RAISEDINNER, win::BF_RECT);
                Shrink(a, 1);
            } else {
                a.left -= 1;
                EdgeOf(canvas, a, win::EDGE_ETCHED, win::BF_LEFT);
                a.left += 2;
            }
            FillWith(canvas, a, BrushColors(false, item));
        }
        // The arrow part always has the unselected background, so the arrow takes the unselected
        // font colour.
        canvas->Font()->SetColor(FontColors(false));
        // The arrow sits 9 pixels in from the right and 7 down, e.g. r.right 200 and r.top 0 give
        // a triangle from (191, 7) to its tip at (194, 10).
        DrawSubItemArrow(canvas, r.right - 9, r.top + 7, false);
    } else if (ShowsSubMenuArrow(item)) {
        DrawSubItemArrow(canvas, r.right - 9, r.top + 7, false);
    }
}

// The layout is a caption part as wide as the text plus 3, a 4-pixel gap in the unselected colour,
// and then the edit box to the right edge. For example, r.left 0 and a text width of 40 give a
// caption of 0 to 43, a gap of 43 to 47 and a box from 47.
void TdxBarCustomizingFormPainter::DrawEditOrCombo(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item, const std::string& text, bool selected) const
{
    const bool xp = dynamic_cast<const TdxBarCustomizingFormXPPainter*>(this) != nullptr;
    canvas->Font()->SetColor(FontColors(selected));
    canvas->Brush()->SetColor(BrushColors(selected, item));
    const win::RECT p { r.left, r.top, r.left + 2 + canvas->TextWidth(text) + 1, r.bottom };
    canvas->FillRect(p);
    DrawEntryText(canvas, { p.left + 2, p.top, p.right, p.bottom }, text);
    canvas->Brush()->SetColor(BrushColors(false, item));
    canvas->FillRect({ p.right, r.top, p.right + 4, r.bottom });
    win::RECT e { p.right + 4, r.top, r.right, r.bottom };
    if (xp) {
        // The frame uses the brush colour set for the gap. A combo gives up kDropDownPart pixels
        // on the right to a themed combo button before the box is filled.
        canvas->FrameRect(e);
        Shrink(e, 1);
        if (IsCombo(item)) {
            e.right -= kDropDownPart;
            DrawThemedPart(lookandfeel::totComboBox, canvas, { e.right, e.top, e.right + kDropDownPart, e.bottom });
        }
        canvas->FillRect(e);
        // The themed edit background is drawn with the box interior excluded from clipping, so
        // only its one-pixel border ring paints. The clip region is saved before and restored
        // after so that later drawing is not clipped.
        if (const lookandfeel::HTHEME theme = lookandfeel::OpenTheme(lookandfeel::totEdit)) {
            win::HRGN saved {};
            bool had = false;
            bars::SaveClipRgn(canvas->Handle(), saved, had);
            win::ExcludeClipRect(canvas->Handle(), e.left + 1, e.top + 1, e.right - 1, e.bottom - 1);
            lookandfeel::DrawThemeBackground(theme, canvas->Handle(), 1, 1, &e, nullptr);
            bars::RestoreClipRgn(canvas->Handle(), saved, had);
        }
        Shrink(e, 1);
        FillWith(canvas, e, vcl::clWindow);
        return;
    }
    // Outside XP, the box gets a sunken edge when selected or a plain frame otherwise, then a
    // second frame inside it, and the interior is two pixels in.
    if (selected)
        EdgeOf(canvas, e, win::BDR_SUNKENOUTER, win::BF_RECT);
    else
        canvas->FrameRect(e);
    Shrink(e, 1);
    canvas->FrameRect(e);
    Shrink(e, 1);
    const bool combo = IsCombo(item);
    // A combo reserves kComboButton pixels at the right for its button, drawn after the box fill.
    if (combo)
        e.right -= kComboButton;
    FillWith(canvas, e, vcl::clWindow);
    if (!combo)
        return;
    win::RECT k { e.right + 1, e.top, e.right + kComboButton, e.bottom };
    // A selected combo button gets a raised edge and a separator in the unselected colour; an
    // unselected one gets a highlight-coloured frame and separator.
    if (selected) {
        EdgeOf(canvas, k, win::BDR_RAISEDINNER, win::BF_RECT);
        canvas->Pen()->SetColor(BrushColors(false, item));
    } else {
        canvas->Brush()->SetColor(vcl::clBtnHighlight);
        canvas->FrameRect(k);
        canvas->Pen()->SetColor(vcl::clBtnHighlight);
    }
    VerticalLine(canvas, k.left - 1, k.top, k.bottom);
    Shrink(k, 1);
    FillWith(canvas, k, BrushColors(false, item));
    canvas->Pen()->SetColor(vcl::clBtnText);
    k.left -= 2;
    k.right += 2;
    bars::DrawItemArrow(canvas->Handle(), k, bars::atDown, true, false, false);
}

// The base draws no focus rectangle; Standard and XP override this below.
void TdxBarCustomizingFormPainter::DrawFocusedRect(vcl::TCanvas*, const win::RECT&, TdxBarItem*) const { }

// Standard.

const TdxBarCustomizingFormStandardPainter* TdxBarCustomizingFormStandardPainter::Painter()
{
    static const TdxBarCustomizingFormStandardPainter painter;
    return &painter;
}

// DrawFocusRect draws by XOR, so a second call on the same rect erases the focus; here it is inset
// two pixels from the entry.
void TdxBarCustomizingFormStandardPainter::DrawFocusedRect(vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem*) const
{
    win::RECT focus = r;
    Shrink(focus, 2);
    canvas->DrawFocusRect(focus);
}

// Flat.

const TdxBarCustomizingFormFlatPainter* TdxBarCustomizingFormFlatPainter::Painter()
{
    static const TdxBarCustomizingFormFlatPainter painter;
    return &painter;
}

// A selected entry takes the bar manager's flat toolbar selection colour, falling back to
// clHighlight when the item or its manager is null.
vcl::TColor TdxBarCustomizingFormFlatPainter::BrushColors(bool selected, TdxBarItem* item) const
{
    if (!selected)
        return vcl::clWindow;
    return item && item->BarManager() ? item->BarManager()->GetFlatToolbarsSelColor() : vcl::clHighlight;
}

vcl::TColor TdxBarCustomizingFormFlatPainter::FontColors(bool selected) const
{
    return selected && lookandfeel::IsHighContrastWhite() ? vcl::clBtnFace : vcl::clBtnText;
}

// The Flat layout is a square image strip as wide as the entry is high, then the text, then an
// optional drop-down part. The selection frame around the whole entry is drawn last so it lies on
// top of everything.
void TdxBarCustomizingFormFlatPainter::DrawButtonOrSubItem(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item, const std::string& text, bool selected) const
{
    // Office 11 calls this method, and the flag switches the strip to a gradient, the frames and
    // separator brush to Office 11 ones, and changes the TransparentDraw flags.
    const bool office11 = dynamic_cast<const TdxBarCustomizingFormOffice11Painter*>(this) != nullptr;
    const int h = r.bottom - r.top;
    const win::RECT s { r.left, r.top, r.left + h, r.bottom };
    canvas->Brush()->SetColor(BrushColors(selected, item));
    // A selected entry is filled across the strip too; an unselected one fills only the text area
    // and paints the strip on its own.
    if (selected)
        canvas->FillRect(r);
    else {
        canvas->FillRect({ r.left + h, r.top, r.right, r.bottom });
        if (office11)
            lookandfeel::FillTubeGradientRect(canvas->Handle(), s, lookandfeel::dxOffice11MenuIndentColor1,
                lookandfeel::dxOffice11MenuIndentColor2, true);
        else
            FillWith(canvas, s, vcl::clBtnFace);
    }
    if (EntryHasImage(item)) {
        const win::RECT image = EntryImageRect(item, s);
        win::RECT cell = image;
        // The draw area is the image grown by one pixel on each side.
        Shrink(cell, -1);
        bars::TransparentDraw(canvas->Handle(), canvas->Brush()->Handle(), cell, image, item->Glyph(),
            item->GetCurImages(), item->ImageIndex(), true, false, !office11, selected, false, false, !office11,
            office11, vcl::clNone, ManagerImageBkColor(item));
    }
    canvas->Font()->SetColor(FontColors(selected));
    canvas->Brush()->SetColor(BrushColors(selected, item));
    const bool dropDown = IsDropDownButton(item);
    win::RECT textRect = r;
    textRect.left = h + 10;
    if (dropDown)
        textRect.right -= kDropDownPart;
    DrawEntryText(canvas, textRect, IsHiddenContainer(item) ? "(" + text + ")" : text);
    // Chooses between the Office 11 and Flat selection frames so that the part frame and the
    // whole-entry frame match.
    auto frameSelected = [&](const win::RECT& frame) {
        if (office11)
            lookandfeel::Office11FrameSelectedRect(canvas->Handle(), frame);
        else
            bars::FrameFlatSelRect(canvas->Handle(), frame);
    };
    if (dropDown) {
        win::RECT a { r.right - kDropDownPart, r.top, r.right, r.bottom };
        if (selected)
            frameSelected(a);
        else
            FrameWithBrush(canvas, a,
                office11 ? lookandfeel::dxOffice11BarSeparatorBrush1 : win::GetSysColorBrush(win::COLOR_BTNSHADOW));
        Shrink(a, 1);
        FillWith(canvas, a, BrushColors(selected, item));
        canvas->Font()->SetColor(FontColors(false));
        // The selected flag is passed so that a selected entry in high-contrast white gets a white
        // arrow.
        DrawSubItemArrow(canvas, r.right - 9, r.top + 7, selected);
    } else if (ShowsSubMenuArrow(item)) {
        DrawSubItemArrow(canvas, r.right - 9, r.top + 7, selected);
    }
    if (selected)
        frameSelected(r);
}

// The Flat caption part is the text width plus 11, with text inset 5. Its selection frame reaches
// one pixel further right to meet the box frame, and the box starts at the caption's right with no
// gap.
void TdxBarCustomizingFormFlatPainter::DrawEditOrCombo(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item, const std::string& text, bool selected) const
{
    canvas->Font()->SetColor(FontColors(selected));
    canvas->Brush()->SetColor(BrushColors(selected, item));
    const win::RECT p { r.left, r.top, r.left + canvas->TextWidth(text) + 11, r.bottom };
    canvas->FillRect(p);
    if (selected)
        bars::FrameFlatSelRect(canvas->Handle(), { p.left, p.top, p.right + 1, p.bottom });
    DrawEntryText(canvas, { p.left + 5, p.top, p.right, p.bottom }, text);
    canvas->Brush()->SetColor(BrushColors(false, item));
    win::RECT e { p.right, r.top, r.right, r.bottom };
    if (selected)
        bars::FrameFlatSelRect(canvas->Handle(), e);
    else
        FrameWithBrush(canvas, e, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    Shrink(e, 1);
    const bool combo = IsCombo(item);
    if (combo)
        e.right -= kComboButton;
    FillWith(canvas, e, vcl::clWindow);
    if (combo) {
        const vcl::TColor selectedFill = item->BarManager() ? item->BarManager()->GetFlatToolbarsSelColor() : vcl::clHighlight;
        // The unselected combo button is framed in button highlight and filled in the unselected
        // brush colour.
        DrawFlatComboButton(canvas, e, selected, selectedFill, BrushColors(false, item), vcl::clBtnHighlight, false);
    }
}

// Office 11.

const TdxBarCustomizingFormOffice11Painter* TdxBarCustomizingFormOffice11Painter::Painter()
{
    static const TdxBarCustomizingFormOffice11Painter painter;
    return &painter;
}

vcl::TColor TdxBarCustomizingFormOffice11Painter::BrushColors(bool selected, TdxBarItem*) const
{
    return selected ? lookandfeel::dxOffice11ToolbarSelectedColor : lookandfeel::dxOffice11MenuColor;
}

vcl::TColor TdxBarCustomizingFormOffice11Painter::FontColors(bool selected) const
{
    return selected && lookandfeel::IsHighContrastWhite() ? vcl::clBtnFace : lookandfeel::dxOffice11TextEnabledColor;
}

void TdxBarCustomizingFormOffice11Painter::DrawButtonOrSubItem(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item, const std::string& text, bool selected) const
{
    // The Flat drawing asks which look it draws for its image square, flags and frames.
    TdxBarCustomizingFormFlatPainter::DrawButtonOrSubItem(canvas, r, item, text, selected);
}

// An entry-height strip at the left gets a gradient, or the selected fill. The caption runs from
// the strip's right for the text width plus 16, with text inset 10. When selected, one frame
// covers strip and caption together, and the box takes its own frame.
void TdxBarCustomizingFormOffice11Painter::DrawEditOrCombo(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item, const std::string& text, bool selected) const
{
    const int h = r.bottom - r.top;
    const win::RECT s { r.left, r.top, r.left + h, r.bottom };
    canvas->Brush()->SetColor(BrushColors(selected, item));
    if (selected)
        canvas->FillRect(s);
    else
        lookandfeel::FillTubeGradientRect(canvas->Handle(), s, lookandfeel::dxOffice11MenuIndentColor1,
            lookandfeel::dxOffice11MenuIndentColor2, true);
    const int left = r.left + h;
    canvas->Font()->SetColor(FontColors(selected));
    const win::RECT p { left, r.top, left + canvas->TextWidth(text) + 16, r.bottom };
    FillWith(canvas, p, BrushColors(selected, item));
    if (selected)
        lookandfeel::Office11FrameSelectedRect(canvas->Handle(), { r.left, r.top, p.right + 1, r.bottom });
    DrawEntryText(canvas, { p.left + 10, p.top, p.right, p.bottom }, text);
    canvas->Brush()->SetColor(BrushColors(false, item));
    win::RECT e { p.right, r.top, r.right, r.bottom };
    if (selected)
        lookandfeel::Office11FrameSelectedRect(canvas->Handle(), e);
    else
        FrameWithBrush(canvas, e, lookandfeel::dxOffice11OwnerControlDownedBrush);
    Shrink(e, 1);
    const bool combo = IsCombo(item);
    if (combo)
        e.right -= kComboButton;
    FillWith(canvas, e, vcl::clWindow);
    // The combo button uses Office 11 colours and a window-coloured line when unselected.
    if (combo)
        DrawFlatComboButton(canvas, e, selected, lookandfeel::dxOffice11ToolbarSelectedColor,
            lookandfeel::dxOffice11OwnerControlDownedColor, vcl::clWindow, true);
}

// XP.

const TdxBarCustomizingFormXPPainter* TdxBarCustomizingFormXPPainter::Painter()
{
    static const TdxBarCustomizingFormXPPainter painter;
    return &painter;
}

void TdxBarCustomizingFormXPPainter::DrawButtonOrSubItem(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item, const std::string& text, bool selected) const
{
    // The base drawing asks which look it draws for its frames and themed parts.
    TdxBarCustomizingFormPainter::DrawButtonOrSubItem(canvas, r, item, text, selected);
}

void TdxBarCustomizingFormXPPainter::DrawEditOrCombo(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item, const std::string& text, bool selected) const
{
    TdxBarCustomizingFormPainter::DrawEditOrCombo(canvas, r, item, text, selected);
}

void TdxBarCustomizingFormXPPainter::DrawFocusedRect(vcl::TCanvas* canvas, const win::RECT& r, TdxBarItem* item) const
{
    win::RECT focus = r;
    // The focus skips the 24-pixel glyph column of items that show an image; edits and imageless
    // items get the full rect.
    if (!dynamic_cast<bars::TdxBarEdit*>(item) && EntryHasImage(item))
        focus.left += 24;
    canvas->DrawFocusRect(focus);
}

// A null manager gets the Standard painter. XP is tested on the painter class first, and the
// Office 11 paint style is tested before the Flat class check.
TdxBarCustomizingFormPainterClass dxBarCustomizingFormPainterOf(const bars::TdxBarManager* manager)
{
    if (!manager)
        return TdxBarCustomizingFormStandardPainter::Painter();
    const bars::TdxBarPainterClass painter = manager->PainterClass();
    if (dynamic_cast<const bars::TdxBarItemControlXPPainter*>(painter))
        return TdxBarCustomizingFormXPPainter::Painter();
    // The Office 11 bar painter is told by the style it paints: it builds on the Flat one.
    if (manager->GetPaintStyle() == bars::bmsOffice11)
        return TdxBarCustomizingFormOffice11Painter::Painter();
    if (dynamic_cast<const bars::TdxBarItemControlFlatPainter*>(painter))
        return TdxBarCustomizingFormFlatPainter::Painter();
    return TdxBarCustomizingFormStandardPainter::Painter();
}

} // namespace barsextra
