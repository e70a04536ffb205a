/*
 * Implements a bar item that shows a caption, an image or both, with an optional border, left and
 * right indents and a fixed or automatic width and height, together with the control that measures
 * and paints it for each link. The item's setters store a value and, unless the component is
 * loading, call UpdateEx where the item's size may follow the change and Update where it cannot.
 * The control reads every setting through Static() and falls back to defaults when its item is not
 * a TdxBarStatic. On a vertical bar the control turns the item, so its width and height swap.
 * Painting runs in this order: the indent strips, then the border, then DrawInterior, which draws
 * the glyph and then the caption.
 */
#include "barsextra/dxBarStatic.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarPainterAccess.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/gdi/TextTypes.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"

#include <algorithm>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarStatic)

namespace {

// Registered through kStaticControl, which StaticControlClass returns, so that each link of the
// item gets its own TdxBarStaticControl.
TdxBarItemControl* CreateStaticControl(TdxBarItemLink* link)
{
    return new TdxBarStaticControl(link);
}

const TdxBarItemControlClassInfo kStaticControl { "TdxBarStaticControl", &CreateStaticControl };

} // namespace

// Returns the border thickness of one side in pixels. Callers double it to cover both sides, so
// sbsEtched adds 4 to the width and 4 to the height.
int StaticBorderWidth(TdxBarStaticBorderStyle style)
{
    switch (style) {
    case sbsLowered:
    case sbsRaised:
        return 1;
    case sbsEtched:
    case sbsBump:
        return 2;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- TdxBarStatic

TdxBarStatic::TdxBarStatic(vcl::TComponent* owner)
    : TdxBarItem(owner)
{
}

// Height, LeftIndent, RightIndent and Width all go through SetSize with their index, so the same
// rules apply to each. OnClick is stored only when it does not come from actions.
void TdxBarStatic::Publish(vcl::TPublisher<TdxBarStatic>& p)
{
    using S = TdxBarStatic;
    p.Property("Alignment", &S::Alignment, &S::SetAlignment).Default(vcl::taCenter);
    p.Property("AllowClick", &S::AllowClick, &S::SetAllowClick).Default(false);
    p.Property("BorderStyle", &S::BorderStyle, &S::SetBorderStyle).Default(sbsNone);
    p.Property("Glyph", &S::Glyph, &S::SetGlyph);
    p.Property("Height", &S::Height, [](S& s, int v) { s.SetSize(siHeight, v); }).Default(0);
    p.Property("ImageIndex", &S::ImageIndex, [](S& s, int v) { s.SetImageIndex(v); }).Default(-1);
    p.Property("LeftIndent", &S::LeftIndent, [](S& s, int v) { s.SetSize(siLeftIndent, v); }).Default(0);
    p.Property("RightIndent", &S::RightIndent, [](S& s, int v) { s.SetSize(siRightIndent, v); }).Default(0);
    p.Property("ShowCaption", &S::ShowCaption, &S::SetShowCaption).Default(true);
    p.Property("Width", &S::Width, [](S& s, int v) { s.SetSize(siWidth, v); }).Default(0);
    p.Event(
         "OnClick", [](const S& s) { return s.OnClick; }, [](S& s, vcl::TNotifyEvent e) { s.SetOnClick(e); })
        .Stored([](const S& s) { return !s.OnClickIsActions(); });
}

void TdxBarStatic::SetAlignment(vcl::TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    if (!GetIsLoading())
        Update();
}

void TdxBarStatic::SetBorderStyle(TdxBarStaticBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    if (GetIsLoading())
        return;
    // Only an automatic size follows the border.
    if (width_ != 0 && height_ != 0)
        Update();
    else
        UpdateEx();
}

void TdxBarStatic::SetShowCaption(bool v)
{
    if (v == showCaption_)
        return;
    showCaption_ = v;
    if (!GetIsLoading())
        UpdateEx();
}

int TdxBarStatic::GetSize(int index) const
{
    switch (index) {
    case siLeftIndent:
        return leftIndent_;
    case siRightIndent:
        return rightIndent_;
    case siWidth:
        return width_;
    case siHeight:
        return height_;
    default:
        return 0;
    }
}

// An index that maps to no field is ignored. Negative values become 0, and for the width and
// height 0 means an automatic size (see GetDefaultWidth). An unchanged value skips the update.
void TdxBarStatic::SetSize(int index, int value)
{
    int* field = index == siLeftIndent ? &leftIndent_
        : index == siRightIndent       ? &rightIndent_
        : index == siWidth             ? &width_
        : index == siHeight            ? &height_
                                       : nullptr;
    if (!field)
        return;
    value = std::max(value, 0);
    if (value == *field)
        return;
    *field = value;
    if (!GetIsLoading())
        UpdateEx();
}

// ---------------------------------------------------------------- TdxBarStaticControl

TdxBarItemControlClass TdxBarStaticControl::StaticControlClass()
{
    return &kStaticControl;
}

// Returns null when the link's item is some other class. The getters below then return 0, sbsNone
// or taCenter instead.
TdxBarStatic* TdxBarStaticControl::Static() const
{
    return dynamic_cast<TdxBarStatic*>(Item());
}

int TdxBarStaticControl::GetSizeValue(int index) const
{
    TdxBarStatic* item = Static();
    return item ? item->GetSize(index) : 0;
}

TdxBarStaticBorderStyle TdxBarStaticControl::GetBorderStyle() const
{
    TdxBarStatic* item = Static();
    return item ? item->BorderStyle() : sbsNone;
}

int TdxBarStaticControl::GetBorderWidth() const
{
    return StaticBorderWidth(GetBorderStyle());
}

vcl::TAlignment TdxBarStaticControl::GetAlignment() const
{
    TdxBarStatic* item = Static();
    return item ? item->Alignment() : vcl::taCenter;
}

bool TdxBarStaticControl::Rotated() const
{
    return IsVertical(Parent());
}

// Worked example: a caption 60 pixels wide with an image on a horizontal bar whose ButtonWidth is
// 23 gives 60 + 23 + 4 = 87. Indents of 2 and 3 bring it to 92, and an etched border brings it to
// 96. With neither an image nor a caption, the item still gets a button cell unless
// CanHaveZeroSize allows zero.
int TdxBarStaticControl::GetAutoWidth() const
{
    TCustomdxBarControl* bar = Parent();
    TdxBarStatic* item = Static();
    TdxBarManager* manager = GetBarManager();
    if (!bar || !item)
        return 0;
    const bool showCaption = item->ShowCaption();
    int width = showCaption ? bar->Canvas()->TextWidth(GetTextOf(GetCaption())) : 0;
    if (ImageExists() || (!showCaption && !CanHaveZeroSize())) {
        if (manager)
            width += Rotated() ? manager->ButtonHeight() : manager->ButtonWidth();
        if (showCaption)
            width += 4;
    } else if (showCaption) {
        width += bar->TextSize() / 2;
    }
    return width + item->LeftIndent() + item->RightIndent() + 2 * GetBorderWidth();
}

int TdxBarStaticControl::GetDefaultWidth() const
{
    const int fixed = GetSizeValue(TdxBarStatic::siWidth);
    return fixed != 0 ? fixed : GetAutoWidth();
}

// On a submenu the height is the bar's text size. Elsewhere an image, or a caption-less item that
// cannot shrink to zero, takes the button cell, and a caption alone takes textSize - 3. A caption
// also keeps the height at least textSize - 3. For example, with a text size of 16, a caption and
// no image give 13, plus the border on both sides.
int TdxBarStaticControl::GetDefaultHeight() const
{
    const int fixed = GetSizeValue(TdxBarStatic::siHeight);
    if (fixed != 0)
        return fixed;
    TCustomdxBarControl* bar = Parent();
    TdxBarStatic* item = Static();
    if (!bar || !item)
        return 0;
    const int textSize = bar->TextSize();
    int height;
    if (dynamic_cast<TdxBarSubMenuControl*>(bar)) {
        height = textSize;
    } else {
        TdxBarManager* manager = GetBarManager();
        const int cell = !manager ? 0 : Rotated() ? manager->ButtonWidth() : manager->ButtonHeight();
        const bool showCaption = item->ShowCaption();
        if (ImageExists())
            height = cell;
        else if (showCaption)
            height = 0;
        else
            height = CanHaveZeroSize() ? 0 : cell;
        if (height == 0)
            height = textSize - 3;
        if (showCaption)
            height = std::max(height, textSize - 3);
    }
    return height + 2 * GetBorderWidth();
}

// On a vertical bar the item is drawn turned, so its width is the default height. Height below
// does the reverse.
int TdxBarStaticControl::Width(TdxBarPaintType) const
{
    return Rotated() ? GetDefaultHeight() : GetDefaultWidth();
}

int TdxBarStaticControl::Height(TdxBarPaintType) const
{
    return Rotated() ? GetDefaultWidth() : GetDefaultHeight();
}

bool TdxBarStaticControl::CanClicked() const
{
    TdxBarStatic* item = Static();
    return item && item->AllowClick();
}

// True exactly when the item allows clicks.
bool TdxBarStaticControl::IsDestroyOnClick() const
{
    return CanClicked();
}

// The item is selectable only while the manager is customizing. Mouse selection, by contrast, uses
// the base rule alone.
bool TdxBarStaticControl::CanSelect() const
{
    TdxBarManager* manager = GetBarManager();
    return TdxBarItemControl::CanSelect() && manager && manager->GetIsCustomizing();
}

bool TdxBarStaticControl::CanMouseSelect() const
{
    return TdxBarItemControl::CanSelect();
}

// With a fixed width the caption cannot change the size, so a repaint is enough. Otherwise the
// base handling runs.
void TdxBarStaticControl::CaptionChanged()
{
    if (GetSizeValue(TdxBarStatic::siWidth) != 0)
        Repaint();
    else
        TdxBarItemControl::CaptionChanged();
}

// An empty rectangle or a missing parent draws nothing. The left indent is cut from the start of
// the rectangle (the top on a vertical bar) and the right indent from its end, and each strip is
// filled with the item brush. The border and the interior then share the rectangle that remains.
void TdxBarStaticControl::Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool) const
{
    if (r.right == r.left || !Parent())
        return;
    auto* self = const_cast<TdxBarStaticControl*>(this);
    const win::HDC dc = canvas->Handle();
    TdxBarPainterClass painter = GetPainterClass();
    const win::HBRUSH brush = ItemBrushOf(this);
    const bool vertical = type == ptVert;
    win::RECT rest = r;
    if (const int left = GetSizeValue(TdxBarStatic::siLeftIndent)) {
        win::RECT strip = rest;
        if (vertical) {
            strip.bottom = strip.top + left;
            rest.top = strip.bottom;
        } else {
            strip.right = strip.left + left;
            rest.left = strip.right;
        }
        painter->DrawBackground(self, dc, strip, brush, false);
    }
    if (const int right = GetSizeValue(TdxBarStatic::siRightIndent)) {
        win::RECT strip = rest;
        if (vertical) {
            strip.top = strip.bottom - right;
            rest.bottom = strip.top;
        } else {
            strip.left = strip.right - right;
            rest.right = strip.left;
        }
        painter->DrawBackground(self, dc, strip, brush, false);
    }
    painter->DrawStaticBorder(self, dc, rest, GetBorderWidth(), GetBorderStyle());
    DrawInterior(dc, rest, type);
}

void TdxBarStaticControl::DrawInterior(win::HDC dc, win::RECT r, TdxBarPaintType type) const
{
    DrawGlyphAndCaption(dc, r, type, true);
}

// Without an image, the caption's indent is a quarter of the text size and the whole rectangle
// gets the background. With an image the indent is 2. In a menu the glyph takes a square as wide
// as the rectangle is high at the left, except when it is drawn with the background and no
// caption, in which case it keeps the whole rectangle. On a bar with a caption, a button cell is
// cut from the top or the left for the glyph.
void TdxBarStaticControl::DrawGlyphAndCaption(
    win::HDC dc, win::RECT r, TdxBarPaintType type, bool background) const
{
    TCustomdxBarControl* bar = Parent();
    TdxBarStatic* item = Static();
    if (!bar || !item)
        return;
    auto* self = const_cast<TdxBarStaticControl*>(this);
    TdxBarPainterClass painter = GetPainterClass();
    TdxBarManager* manager = GetBarManager();
    const win::HBRUSH brush = ItemBrushOf(this);
    const bool showCaption = item->ShowCaption();
    const bool vertical = type == ptVert;
    int indent;
    if (!ImageExists()) {
        indent = bar->TextSize() / 4;
        painter->DrawBackground(self, dc, r, brush, false);
    } else {
        indent = 2;
        win::RECT glyph = r;
        if (type == ptMenu) {
            if (!(background && !showCaption)) {
                r.left += r.bottom - r.top;
                glyph.right = r.left;
                painter->DrawBackground(self, dc, r, brush, false);
            }
        } else if (showCaption && manager) {
            if (vertical) {
                r.top += manager->ButtonHeight();
                glyph.bottom = r.top;
            } else {
                r.left += manager->ButtonWidth();
                glyph.right = r.left;
            }
            painter->DrawBackground(self, dc, r, brush, false);
        }
        // Passed to DrawGlyph as its own-size flag. It is true only when drawing with the
        // background, and, in a menu, only when there is no caption.
        const bool ownSize = background && (type != ptMenu || !showCaption);
        // The ring around the image is the glyph border's, which a plain look does not draw.
        painter->DrawBackground(self, dc, glyph, brush, false);
        painter->DrawGlyph(self, glyph, nullptr, type, false, false, false, false, ownSize, true, false, false);
    }
    if (!showCaption)
        return;
    const vcl::TAlignment alignment = GetAlignment();
    // Unless the caption is centred and drawn with the background, the text rectangle gives up the
    // indent at one edge: the start edge for left alignment, the end edge otherwise. For example,
    // right alignment with an indent of 4 reduces r.right by 4.
    if (!(background && alignment == vcl::taCenter)) {
        const bool atStart = alignment == vcl::taLeftJustify;
        if (vertical)
            (atStart ? r.top : r.bottom) += atStart ? indent : -indent;
        else
            (atStart ? r.left : r.right) += atStart ? indent : -indent;
    }
    const int format = alignment == vcl::taLeftJustify ? win::DT_LEFT
        : alignment == vcl::taRightJustify             ? win::DT_RIGHT
                                                       : win::DT_CENTER;
    painter->DrawItemText(self, dc, GetCaption(), r, format, Enabled(), false, vertical, true, false);
}

} // namespace barsextra
