/*
 * Paints the visible rows into a device context: background, dotted connector lines, expand
 * buttons, state and normal images, then the label with its selection fill and focus rectangle.
 * The rows overlapping the clip rectangle are collected by id first. Each one is then looked up
 * again, placed with Geometry and drawn, with alive and FindId checked after every step that may
 * ask the parent for data. A colour set to CLR_INVALID falls back to a system colour.
 */
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/stdwin/TreeViewState.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"

#include <algorithm>

// The classic look: dotted lines joining siblings and parents, boxed plus and minus buttons,
// state image, image, and the label highlighted while selected.
namespace vcl::treeview {

using namespace win;

namespace {

COLORREF OrSystem(COLORREF colour, int index)
{
    return colour == CLR_INVALID ? GetSysColor(index) : colour;
}

// Each call creates its own brush and deletes it after filling.
void FillSolid(HDC dc, const RECT& r, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Dots on every other pixel, on a grid fixed to the content so that scrolling keeps the
// pattern and one row's dots meet the next row's.
void DottedVertical(HDC dc, int x, int y0, int y1, int phase, COLORREF colour)
{
    // Example: with phase 0 at x=9, pixels are set at even y. The test uses client coordinates
    // rather than per-row ones, so a row starting at y=18 carries on the same pattern.
    for (int y = y0; y < y1; ++y)
        if (((x + y + phase) & 1) == 0)
            SetPixelV(dc, x, y, colour);
}

void DottedHorizontal(HDC dc, int x0, int x1, int y, int phase, COLORREF colour)
{
    for (int x = x0; x < x1; ++x)
        if (((x + y + phase) & 1) == 0)
            SetPixelV(dc, x, y, colour);
}

// Draws a 9×9 box centred on (cx, cy): fill, frame, then a 5-pixel horizontal bar, with the
// vertical bar added only when collapsed, giving plus or minus.
void DrawButton(HDC dc, int cx, int cy, bool expanded, COLORREF frame, COLORREF back, COLORREF sign)
{
    const RECT box { cx - 4, cy - 4, cx + 5, cy + 5 };
    FillSolid(dc, box, back);
    const HBRUSH brush = CreateSolidBrush(frame);
    FrameRect(dc, &box, brush);
    DeleteObject(brush);
    FillSolid(dc, { cx - 2, cy, cx + 3, cy + 1 }, sign);
    if (!expanded)
        FillSolid(dc, { cx, cy - 2, cx + 1, cy + 3 }, sign);
}

} // namespace

// Only rows overlapping clip are drawn; the fill covers just the clip rectangle.
void TreeState::Paint(HDC dc, const RECT& clip)
{
    const DWORD style = Style();
    const bool enabled = IsWindowEnabled(hwnd);
    const COLORREF back = OrSystem(bkColor, COLOR_WINDOW);
    const COLORREF fore = enabled ? OrSystem(textColor, COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF lines = OrSystem(lineColor, COLOR_GRAYTEXT);
    FillSolid(dc, clip, back);

    RECT client;
    GetClientRect(hwnd, &client);
    const HGDIOBJ oldFont = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const int h = ItemHeight();
    // The content's parity at the top left, so that the dots stay put while scrolling.
    const int phase = (top * h + xOffset) & 1;

    // Items are described first and drawn after: asking the parent for a callback text or
    // image may change the tree.
    std::vector<uintptr_t> shown;
    {
        const auto& rows = Rows();
        // Example: h=18, top=5 and clip 20..40 give first = 5+20/18 = 6 and last = 5+57/18 = 8
        // (exclusive), so rows 6 and 7 are drawn.
        const int first = std::max(0, top + static_cast<int>(clip.top) / h);
        const int last
            = std::min(static_cast<int>(rows.size()), top + (static_cast<int>(clip.bottom) + h - 1) / h);
        for (int r = first; r < last; ++r)
            shown.push_back(rows[static_cast<size_t>(r)]->id);
    }
    for (const uintptr_t id : shown) {
        Item* item = FindId(id);
        // A set rowsDirty_ means a callback changed the tree, so row indexes no longer match drawn
        // positions and the remaining items are skipped.
        if (!item || item->row < 0 || rowsDirty_)
            continue;
        const ItemGeometry g = Geometry(item);
        if (!alive)
            break;

        if ((style & TVS_HASLINES) && g.displayLevel > 0) {
            // The very first top-level item has no line above its centre, and only items with a
            // later sibling continue the line below.
            const bool firstOfAll = item->level == 0 && !item->prev;
            DottedVertical(dc, g.buttonCenterX, firstOfAll ? g.centerY : g.top, g.centerY, phase, lines);
            if (item->next)
                DottedVertical(dc, g.buttonCenterX, g.centerY, g.bottom, phase, lines);
            DottedHorizontal(dc, g.buttonCenterX, g.stateLeft, g.centerY, phase, lines);
            int column = g.buttonCenterX;
            // Each ancestor with a later sibling gets a vertical line through this row, one indent
            // further left per level. The loop stops once that column would fall left of the
            // displayed levels.
            for (Item* a = item->parent; a && a->level >= 0; a = a->parent) {
                column -= indent;
                if (g.displayLevel - (item->level - a->level) <= 0)
                    break;
                if (a->next)
                    DottedVertical(dc, column, g.top, g.bottom, phase, lines);
            }
        }
        if (HasButton(item)) {
            // The item is looked up again by id before its state is read for the button.
            if (!alive || !(item = FindId(id)))
                continue;
            DrawButton(dc, g.buttonCenterX, g.centerY, item->state & TVIS_EXPANDED, lines, back,
                GetSysColor(COLOR_WINDOWTEXT));
        }
        if (g.stateWidth > 0) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(stateImages, &cx, &cy);
            ImageList_Draw(stateImages, StateImageIndex(item), dc, g.stateLeft,
                g.top + (g.bottom - g.top - cy) / 2, ILD_TRANSPARENT);
        }
        if (g.imageWidth > 0) {
            const int index = ImageOf(item);
            if (!alive || !(item = FindId(id)))
                continue;
            int cx = 0, cy = 0;
            ImageList_GetIconSize(images, &cx, &cy);
            if (index >= 0 && index < ImageList_GetImageCount(images))
                ImageList_Draw(
                    images, index, dc, g.imageLeft, g.top + (g.bottom - g.top - cy) / 2, ILD_TRANSPARENT);
        }

        // The drop target is drawn like a selection. The full highlight needs focus (or being the
        // drop target) and an enabled window; otherwise TVS_SHOWSELALWAYS gives a button-face
        // fill.
        const bool selectedNow = (item->state & TVIS_SELECTED) || item == dropHilite;
        // Full-row selection applies only when no lines are drawn; the label band then reaches at
        // least the client's right edge.
        const bool rowSelect = (style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES);
        RECT label { g.labelLeft, g.top,
            rowSelect ? std::max<LONG>(client.right, g.labelRight) : g.labelRight, g.bottom };
        COLORREF textColour = fore;
        if (selectedNow && (focused || item == dropHilite) && enabled) {
            FillSolid(dc, label, GetSysColor(COLOR_HIGHLIGHT));
            textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (selectedNow && (style & TVS_SHOWSELALWAYS)) {
            FillSolid(dc, label, GetSysColor(COLOR_BTNFACE));
        }
        const std::string text = TextOf(item);
        if (!alive)
            break;
        SetTextColor(dc, textColour);
        // Text is inset by the 2 pixels that Geometry adds on each side of the label.
        RECT textRect { label.left + 2, label.top, label.right - 2, label.bottom };
        DrawText(
            dc, text, static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (focused && item == selected)
            DrawFocusRect(dc, &label);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace vcl::treeview
