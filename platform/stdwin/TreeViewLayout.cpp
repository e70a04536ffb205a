/*
 * Keeps the tree's shown rows, item height, per-item horizontal geometry and scroll position, and
 * answers hit tests and item rectangles from that geometry. Rows() flattens the expanded part of
 * the item tree into rows_ only when it is stale, giving each shown item its row index. Layout()
 * then measures every row's label to find the content width, and UpdateScrollBars clamps top and
 * xOffset against it. Item height and text widths are cached in itemHeight_ and Item::textWidth,
 * and MetricsChanged clears both caches. Geometry places columns left to right: indent levels,
 * state image, image, then the padded label, all shifted left by xOffset.
 */
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Text.h"
#include "platform/stdwin/TreeViewState.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace vcl::treeview {

using namespace win;

namespace {

constexpr int kLabelPadding = 2; // each side of the text inside the label
constexpr int kImageGap = 1; // between the image and the label
constexpr int kLineStep = 8; // pixels per horizontal line scroll

// Zero size when the list is null or its size can't be read, so a missing list takes no width or
// height in the sums below.
SIZE IconSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy))
        return { cx, cy };
    return {};
}

// A screen-compatible device context with the tree's font, for measuring.
class MeasureDc {
public:
    // Selects the tree's font, or the stock GUI font when none is set, into the window's DC; the
    // destructor restores the previous object before releasing the DC.
    MeasureDc(HWND hwnd, HFONT font)
        : hwnd_(hwnd)
        , dc_(GetDC(hwnd))
    {
        old_ = SelectObject(dc_, font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
    }
    ~MeasureDc()
    {
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace

DWORD TreeState::Style() const
{
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// An explicit height from TVM_SETITEMHEIGHT wins and is not rounded. Otherwise the cached value is
// used, or else text height plus 3, raised to the taller of the two image lists. Example: a
// 13-pixel font with 16-pixel icons gives 16, already even; a 14-pixel font with no images gives
// 17, rounded up to 18.
int TreeState::ItemHeight()
{
    if (customItemHeight > 0)
        return customItemHeight;
    if (itemHeight_ > 0)
        return itemHeight_;
    TEXTMETRIC tm {};
    {
        MeasureDc m(hwnd, font);
        GetTextMetrics(m.dc(), &tm);
    }
    int h = std::max<int>(tm.tmHeight + 3, 1);
    h = std::max<int>(h, IconSize(images).cy);
    h = std::max<int>(h, IconSize(stateImages).cy);
    // Even, so that the dotted lines of one row meet those of the next.
    itemHeight_ = (h + 1) & ~1;
    return itemHeight_;
}

// Clears the cached height and every cached text width, so the next Geometry measures again with
// the new font or image lists, then lays out.
void TreeState::MetricsChanged()
{
    itemHeight_ = 0;
    for (auto& [id, item] : items_)
        item->textWidth = -1;
    rowsDirty_ = true;
    Layout();
}

const std::vector<Item*>& TreeState::Rows()
{
    if (rowsDirty_)
        RebuildRows();
    return rows_;
}

// Preorder walk that descends only into expanded items with children. Every old row is reset to -1
// first, so items now under a collapsed parent end with row -1.
void TreeState::RebuildRows()
{
    for (Item* i : rows_)
        i->row = -1;
    rows_.clear();
    Item* i = root_.first;
    while (i) {
        i->row = static_cast<int>(rows_.size());
        rows_.push_back(i);
        if ((i->state & TVIS_EXPANDED) && i->first) {
            i = i->first;
            continue;
        }
        // At a last sibling, climb to the parent and look for its next sibling; reaching the root
        // ends the walk. Example: after the last child of the last top-level item, i becomes null
        // and the loop stops.
        while (i && !i->next)
            i = i->parent == &root_ ? nullptr : i->parent;
        if (i)
            i = i->next;
    }
    rowsDirty_ = false;
}

// Unlike RowsChanged, this empties rows_ at once and skips layout, so rows_ holds no pointer to an
// item about to be freed.
void TreeState::DropRows()
{
    for (Item* i : rows_)
        i->row = -1;
    rows_.clear();
    rowsDirty_ = true;
}

void TreeState::RowsChanged()
{
    rowsDirty_ = true;
    Layout();
}

void TreeState::SizesChanged()
{
    Layout();
}

// Only stored texts are cached; a callback text is measured anew on every call. TextOf may ask the
// parent, so alive is checked before hwnd is used.
int TreeState::TextWidth(Item* item)
{
    if (item->textWidth >= 0)
        return item->textWidth;
    const std::string text = TextOf(item);
    if (!alive)
        return 0;
    SIZE size {};
    {
        MeasureDc m(hwnd, font);
        GetTextExtentPoint32(m.dc(), text, static_cast<int>(text.size()), &size);
    }
    if (!item->textCallback)
        item->textWidth = size.cx;
    return size.cx;
}

// Vertical placement comes from the item's row relative to top, so it only means something for
// items whose row is not -1. With lines or buttons at root, every item moves right one indent so
// top-level items get a button column. Example: indent 19, level 0, lines at root, xOffset 0 gives
// displayLevel 1, buttonCenterX 9 and stateLeft 19; with 16-pixel images and no state image,
// labelLeft is 19+16+1 = 36.
TreeState::ItemGeometry TreeState::Geometry(Item* item)
{
    ItemGeometry g;
    const DWORD style = Style();
    const int h = ItemHeight();
    g.top = (item->row - top) * h;
    g.bottom = g.top + h;
    g.centerY = g.top + h / 2;
    const bool rootColumn = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
    g.displayLevel = item->level + (rootColumn ? 1 : 0);
    g.buttonCenterX = (g.displayLevel - 1) * indent + indent / 2 - xOffset;
    g.stateLeft = g.displayLevel * indent - xOffset;
    // The state column takes width only when this item has a nonzero state image index.
    g.stateWidth = stateImages && StateImageIndex(item) > 0 ? IconSize(stateImages).cx : 0;
    g.imageLeft = g.stateLeft + g.stateWidth;
    g.imageWidth = images ? IconSize(images).cx : 0;
    g.labelLeft = g.imageLeft + g.imageWidth + (g.imageWidth ? kImageGap : 0);
    g.labelRight = g.labelLeft + TextWidth(item) + 2 * kLabelPadding;
    return g;
}

// Without the root column a top-level item's button would sit left of the client area, so it gets
// none.
bool TreeState::HasButton(Item* item)
{
    const DWORD style = Style();
    if (!(style & TVS_HASBUTTONS))
        return false;
    const bool rootColumn = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
    if (item->level == 0 && !rootColumn)
        return false;
    return HasChildren(item);
}

// inLayout_ stops reentry, since measuring texts can ask the parent for callback texts while the
// loop runs. Widths are taken as labelRight plus xOffset, which puts them in unscrolled content
// coordinates.
void TreeState::Layout()
{
    if (!redraw || inLayout_ || !alive)
        return;
    inLayout_ = true;
    Rows();
    int width = 0;
    for (Item* i : rows_) {
        const ItemGeometry g = Geometry(i);
        width = std::max(width, g.labelRight + xOffset);
    }
    contentWidth_ = width;
    UpdateScrollBars();
    inLayout_ = false;
    Invalidate();
}

void TreeState::UpdateScrollBars()
{
    const DWORD style = Style();
    // Showing or hiding a bar changes the client area, which changes how many rows fit and how far
    // the content can scroll. The sums are therefore redone until the client rectangle stops
    // changing, at most three times.
    for (int pass = 0; pass < 3; ++pass) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        const int h = ItemHeight();
        const int shown = std::max(1, static_cast<int>(rc.bottom) / h);
        const int rows = static_cast<int>(rows_.size());
        // Clamps so the last page is full: with 50 rows and 20 shown, top stays within 0..30.
        top = std::clamp(top, 0, std::max(0, rows - shown));
        xOffset = std::clamp(xOffset, 0, std::max(0, contentWidth_ - static_cast<int>(rc.right)));
        // With TVS_NOSCROLL the offsets are still clamped, but no bar is set.
        if (style & TVS_NOSCROLL)
            return;
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = std::max(0, rows - 1);
        si.nPage = static_cast<UINT>(shown);
        si.nPos = top;
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
        if (!(style & TVS_NOHSCROLL)) {
            si.nMax = std::max(0, contentWidth_ - 1);
            si.nPage = static_cast<UINT>(std::max(1, static_cast<int>(rc.right)));
            si.nPos = xOffset;
            SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
        }
        RECT after;
        GetClientRect(hwnd, &after);
        if (after == rc)
            return;
    }
}

void TreeState::Invalidate()
{
    if (redraw && alive)
        InvalidateRect(hwnd, nullptr, FALSE);
}

// While rows are stale the item's row index can't be trusted, so the whole window is repainted
// instead of one row band.
void TreeState::InvalidateItem(Item* item)
{
    if (!redraw || !alive)
        return;
    if (rowsDirty_ || item->row < 0) {
        Invalidate();
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int h = ItemHeight();
    const RECT r { 0, (item->row - top) * h, rc.right, (item->row - top + 1) * h };
    InvalidateRect(hwnd, &r, FALSE);
}

int TreeState::FullRowsShown()
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return static_cast<int>(rc.bottom) / ItemHeight();
}

// Clamps the same way UpdateScrollBars does, so callers may pass out-of-range targets such as the
// row count for SB_BOTTOM. Nothing is invalidated when the position is unchanged.
void TreeState::ScrollTo(int row, int x)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int rows = static_cast<int>(Rows().size());
    const int shown = std::max(1, FullRowsShown());
    row = std::clamp(row, 0, std::max(0, rows - shown));
    x = std::clamp(x, 0, std::max(0, contentWidth_ - static_cast<int>(rc.right)));
    if (row == top && x == xOffset)
        return;
    top = row;
    xOffset = x;
    if (!(Style() & TVS_NOSCROLL)) {
        SetScrollPos(hwnd, SB_VERT, top, TRUE);
        if (!(Style() & TVS_NOHSCROLL))
            SetScrollPos(hwnd, SB_HORZ, xOffset, TRUE);
    }
    Invalidate();
}

namespace {

// The thumb position: the message carries 16 bits; longer ranges read the bar's own.
int ThumbPosition(HWND hwnd, int bar, WPARAM wParam)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_TRACKPOS;
    // Ranges beyond 0xFFFF need the bar's 32-bit track position; smaller ones use the 16-bit value
    // carried in the message.
    if (GetScrollInfo(hwnd, bar, &si) && si.nMax > 0xFFFF)
        return si.nTrackPos;
    return HIWORD(wParam);
}

} // namespace

// Line and page steps are in rows, and a page is the number of full rows shown. ScrollTo clamps
// any target that falls out of range.
void TreeState::ScrollVertical(WPARAM wParam)
{
    const int shown = std::max(1, FullRowsShown());
    const int rows = static_cast<int>(Rows().size());
    int row = top;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        --row;
        break;
    case SB_LINEDOWN:
        ++row;
        break;
    case SB_PAGEUP:
        row -= shown;
        break;
    case SB_PAGEDOWN:
        row += shown;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        row = ThumbPosition(hwnd, SB_VERT, wParam);
        break;
    case SB_TOP:
        row = 0;
        break;
    case SB_BOTTOM:
        // After clamping, the row count lands on the last full page.
        row = rows;
        break;
    default: // SB_ENDSCROLL
        return;
    }
    ScrollTo(row, xOffset);
}

// Horizontal steps are in pixels: kLineStep for each line and one client width for each page.
void TreeState::ScrollHorizontal(WPARAM wParam)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int page = std::max(1, static_cast<int>(rc.right));
    int x = xOffset;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
        x -= kLineStep;
        break;
    case SB_LINERIGHT:
        x += kLineStep;
        break;
    case SB_PAGEUP:
        x -= page;
        break;
    case SB_PAGEDOWN:
        x += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        x = ThumbPosition(hwnd, SB_HORZ, wParam);
        break;
    case SB_TOP:
        x = 0;
        break;
    case SB_BOTTOM:
        x = contentWidth_;
        break;
    default:
        return;
    }
    ScrollTo(top, x);
}

// Points outside the client area report only the side they fall on, with no item. Inside, the row
// comes from y and x is matched against the item's columns from left to right. Example with the
// geometry above: x=5 is in the button column (0 ≤ 5 < 19), x=25 on the icon, and x=36 on the
// label.
HTREEITEM TreeState::HitTest(TVHITTESTINFO& info)
{
    info.hItem = nullptr;
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT flags = 0;
    if (info.pt.x < 0)
        flags |= TVHT_TOLEFT;
    else if (info.pt.x >= rc.right)
        flags |= TVHT_TORIGHT;
    if (info.pt.y < 0)
        flags |= TVHT_ABOVE;
    else if (info.pt.y >= rc.bottom)
        flags |= TVHT_BELOW;
    if (flags) {
        info.flags = flags;
        return nullptr;
    }
    const auto& rows = Rows();
    const int row = top + info.pt.y / ItemHeight();
    if (row >= static_cast<int>(rows.size())) {
        info.flags = TVHT_NOWHERE;
        return nullptr;
    }
    Item* item = rows[static_cast<size_t>(row)];
    const uintptr_t id = item->id;
    const ItemGeometry g = Geometry(item);
    const int x = info.pt.x;
    if (x < g.stateLeft) {
        const bool inButtonColumn = g.displayLevel > 0 && x >= g.stateLeft - indent;
        flags = inButtonColumn && HasButton(item) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (x < g.stateLeft + g.stateWidth) {
        flags = TVHT_ONITEMSTATEICON;
    } else if (x < g.imageLeft + g.imageWidth) {
        flags = TVHT_ONITEMICON;
    } else if (x >= g.labelLeft && x < g.labelRight) {
        flags = TVHT_ONITEMLABEL;
    } else if (x < g.labelLeft) {
        flags = TVHT_ONITEMICON; // the gap after the image
    } else {
        flags = TVHT_ONITEMRIGHT;
    }
    // Geometry measures the text, which can reach the parent, so the item is looked up again by id
    // before its handle is returned.
    if (!alive || !FindId(id)) {
        info.flags = TVHT_NOWHERE;
        return nullptr;
    }
    info.flags = flags;
    info.hItem = item->Handle();
    return info.hItem;
}

// Rows() runs first so item->row is current; a null or hidden item yields false. The full
// rectangle spans the client width.
bool TreeState::ItemRect(Item* item, bool textOnly, RECT& rect)
{
    Rows();
    if (!item || item->row < 0)
        return false;
    const ItemGeometry g = Geometry(item);
    if (textOnly) {
        rect = { g.labelLeft, g.top, g.labelRight, g.bottom };
    } else {
        RECT rc;
        GetClientRect(hwnd, &rc);
        rect = { 0, g.top, rc.right, g.bottom };
    }
    return true;
}

} // namespace vcl::treeview
