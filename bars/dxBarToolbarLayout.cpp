// The toolbar window's sizing and layout: minimum and maximum sizes per docking style, the sizes
// for a given width or height, the multi-line wrapping with its group rule, the placing of the
// controls, the track size and drag point, the mark and the MDI buttons. The class is declared in
// dxBarToolbarControl.h.

#include "bars/BarCustomizing.h"
#include "bars/dxBar.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/rtl/Arith.h"
#include "platform/vcl/Form.h"
#include "platform/win/Menus.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace bars {

namespace {

bool IsVerticalStyle(TdxBarDockingStyle style)
{
    return style == dsLeft || style == dsRight;
}

bool IsHorizontalStyle(TdxBarDockingStyle style)
{
    return style == dsTop || style == dsBottom;
}

TdxBarItemControl* ControlOf(TdxBarItemLink* link)
{
    if (!link->Control())
        link->CreateControl();
    return link->Control();
}

// Returns a writable reference to the coordinate that runs along the bar's length, which is y on a
// left or right bar and x otherwise, so one layout routine can serve both orientations.
int& Along(win::POINT& p, bool vertical)
{
    return vertical ? p.y : p.x;
}

// Returns a writable reference to the coordinate across the bar's length, which is the bar's
// thickness axis. It pairs with Along to split a size into length and thickness.
int& Across(win::POINT& p, bool vertical)
{
    return vertical ? p.x : p.y;
}

} // namespace

// Sets the links' recent item count for the length of one call to f and returns f's result. The
// destructor of the local Restore puts the saved count back, so the count is restored even when f
// leaves by an exception. Callers pass 1 to measure one item, or -1.
template<class F> auto TdxBarControl::WithRecentCount(int count, F&& f)
{
    TdxBarItemLinks* links = ItemLinks();
    const int saved = links->RecentItemCount();
    links->SetRecentItemCount(count);
    struct Restore {
        TdxBarItemLinks* links;
        int count;
        ~Restore() { links->SetRecentItemCount(count); }
    } restore { links, saved };
    return f();
}

int TdxBarControl::GetBeginGroupSize() const
{
    return Painter()->BarBeginGroupSize();
}

// True only when the control is the control of the last item that can be visible. A null control
// or no such items gives false.
bool TdxBarControl::CanAlignControl(const TdxBarItemControl* control) const
{
    TdxBarItemLinks* links = ItemLinks();
    const int count = links ? links->CanVisibleItemCount() : 0;
    return count > 0 && control && links->CanVisibleItems(count - 1)->Control() == control;
}

TdxBarItemAlign TdxBarControl::AlignOf(const TdxBarItemControl* control) const
{
    return control->GetAlign();
}

int TdxBarControl::RealWidth(const TdxBarItemControl* control) const
{
    // A bar being freed makes no controls: a link without one takes no room.
    return control ? control->GetRealWidth() : 0;
}

int TdxBarControl::RealHeight(const TdxBarItemControl* control) const
{
    return control ? control->GetRealHeight() : 0;
}

// Length is the size along the bar (height on a vertical bar) and thickness the size across it. A
// null control measures 0 both ways.
int TdxBarControl::RealLength(const TdxBarItemControl* control, bool vertical) const
{
    return vertical ? RealHeight(control) : RealWidth(control);
}

int TdxBarControl::RealThickness(const TdxBarItemControl* control, bool vertical) const
{
    return vertical ? RealWidth(control) : RealHeight(control);
}

// Minimum and maximum sizes.

int TdxBarControl::MinExtent(TdxBarDockingStyle style, bool width)
{
    TdxBarItemLinks* links = ItemLinks();
    TdxBarManager* manager = BarManager();
    // A floating bar (dsNone) always counts as multi-line.
    const bool multiLine = style == dsNone || bar_->MultiLine();
    // True when the asked axis is the length of the bar: width for top, bottom and floating bars,
    // height for left, right and floating bars.
    const bool singleAlong = width ? !IsVerticalStyle(style) : !IsHorizontalStyle(style);
    const int button = manager ? (width ? manager->ButtonWidth() : manager->ButtonHeight()) : 0;
    const int mdi = MDIButtonsOnBar() ? (width ? GetMDIWidth() : GetMDIHeight()) : 0;
    auto extent = [&](TdxBarItemControl* c) { return width ? RealWidth(c) : RealHeight(c); };
    int result = 0;
    // A single-line bar may shrink along its length to one item. The others go behind the mark.
    // With the recent count held at 1, the first visible item's extent plus the MDI buttons is the
    // minimum.
    if (singleAlong && !multiLine) {
        if (links->CanVisibleItemCount() > 0)
            result = WithRecentCount(1, [&] {
                // When no item is visible yet, the manager's button size stands in for the first
                // item.
                return links->VisibleItemCount() > 0 ? extent(ControlOf(links->VisibleItems(0))) : button;
            });
        else
            result = button;
        result += mdi;
    } else {
        // Across a bar, or on any multi-line bar, each control must fit on its own. The widest one
        // sets the minimum, for example 40 for widths 23, 40, 23. An empty bar takes the manager's
        // button size.
        result = links->CanVisibleItemCount() > 0 ? 0 : button;
        for (int i = 0; i < links->CanVisibleItemCount(); ++i)
            result = std::max(result, extent(ControlOf(links->CanVisibleItems(i))));
        result = std::max(result, mdi);
    }
    // The mark only takes room on the axis it sits on: width on a horizontal bar, height on a
    // vertical one.
    if ((width ? GetHorizontal() : GetVertical()) && MarkExists())
        result += kBarMarkSize;
    return result;
}

int TdxBarControl::MaxExtent(TdxBarDockingStyle style, bool width)
{
    TdxBarItemLinks* links = ItemLinks();
    const int minimum = MinExtent(style, width);
    const bool multiLine = style == dsNone || bar_->MultiLine();
    const bool singleAcross = width ? !IsHorizontalStyle(style) : !IsVerticalStyle(style);
    const int mdi = MDIButtonsOnBar() ? (width ? GetMDIWidth() : GetMDIHeight()) : 0;
    auto extent = [&](TdxBarItemControl* c) { return width ? RealWidth(c) : RealHeight(c); };
    // Across a single-line bar, the maximum is the thickest control, the MDI buttons or the
    // minimum, whichever is largest.
    if (singleAcross && !multiLine) {
        int result = std::max(minimum, mdi);
        for (int i = 0; i < links->CanVisibleItemCount(); ++i)
            result = std::max(result, extent(ControlOf(links->CanVisibleItems(i))));
        return result;
    }
    // Otherwise the maximum is every visible item laid in one line. Each link that begins a group
    // adds the group size. For example, items 23 and 23 with the second beginning a group and a
    // group size of 6 give 52, before the MDI buttons and the mark are added.
    int sum = WithRecentCount(-1, [&] {
        int total = 0;
        for (int i = 0; i < links->VisibleItemCount(); ++i) {
            TdxBarItemLink* link = links->VisibleItems(i);
            total += extent(ControlOf(link)) + (link->BeginGroup() ? GetBeginGroupSize() : 0);
        }
        return total;
    });
    sum += mdi;
    if ((width ? GetHorizontal() : GetVertical()) && MarkExists())
        sum += kBarMarkSize;
    return std::max(sum, minimum);
}

int TdxBarControl::GetMinWidth(TdxBarDockingStyle style)
{
    return MinExtent(style, true);
}

int TdxBarControl::GetMinHeight(TdxBarDockingStyle style)
{
    return MinExtent(style, false);
}

int TdxBarControl::GetMaxWidth(TdxBarDockingStyle style)
{
    return MaxExtent(style, true);
}

int TdxBarControl::GetMaxHeight(TdxBarDockingStyle style)
{
    return MaxExtent(style, false);
}

// Sizes for a length.

void TdxBarControl::SizeForLength(TdxBarDockingStyle style, int length, win::POINT& size, bool width)
{
    TdxBarItemLinks* links = ItemLinks();
    // Places every control with the recent count lifted to -1, then restores the count, so each
    // control has a position before it is measured.
    WithRecentCount(-1, [&] {
        CalcControlsPositions();
        return 0;
    });
    const bool multiLine = style == dsNone || bar_->MultiLine();
    // The axis asked about is "along"; the layout answers across it.
    const bool crossMultiLine = width ? IsVerticalStyle(style) : !IsVerticalStyle(style);
    if (multiLine && crossMultiLine) {
        // Lines run across the axis asked about: shorten the lines one pixel at a time until the
        // size along that axis reaches the wanted length. The loop ends at the minimum length.
        int lineLength = width ? GetMaxHeight(style) : GetMaxWidth(style);
        const int minimum = width ? GetMinHeight(style) : GetMinWidth(style);
        // A line length between the length a layout uses and the one asked for gives the same
        // layout, so the next try starts below the length used: one layout per line break.
        SizeForLength(style, lineLength, size, !width);
        // The loop stops once the size on the asked axis reaches the wanted length, or once the
        // line length hits the minimum, so it always ends.
        while ((width ? size.x : size.y) < length && lineLength > minimum) {
            const int used = width ? size.y : size.x;
            // Example: the lines are 300 long, but the layout used only 280, giving a width of 30
            // when 100 is wanted. The next try uses 279, which forces a new break rather than
            // repeating the same layout.
            lineLength = std::max(minimum, std::min(lineLength, used) - 1);
            SizeForLength(style, lineLength, size, !width);
        }
        return;
    }
    // Lines run along the asked axis. Start from the minimum sizes and let GetMultiLineBarSize
    // wrap the items at the given length.
    if (multiLine) {
        size = win::POINT { GetMinWidth(style), GetMinHeight(style) };
        GetMultiLineBarSize(style, length, size);
        return;
    }
    // Asked about the thickness of a single-line bar, the given length is ignored. The answer is
    // the minimum on the asked axis and the maximum along the bar.
    const bool singleAcross = width ? IsVerticalStyle(style) : IsHorizontalStyle(style);
    if (singleAcross) {
        size = width ? win::POINT { GetMinWidth(style), GetMaxHeight(style) }
                     : win::POINT { GetMaxWidth(style), GetMinHeight(style) };
        return;
    }
    // Asked about the length of a single-line bar: fit as many items as the length allows and hide
    // the rest behind the mark.
    const bool vertical = !width;
    size = win::POINT { GetMinWidth(style), GetMinHeight(style) };
    const int mdiAlong = MDIButtonsOnBar() ? (vertical ? GetMDIHeight() : GetMDIWidth()) : 0;
    const int mark = MarkExists() ? kBarMarkSize : 0;
    // The room for items is the larger of the wanted length and the minimum length, less the MDI
    // buttons.
    int available = std::max(length, Along(size, vertical)) - mdiAlong;
    links->SetRecentItemCount(-1);
    // With nothing that can be visible, the minimum sizes stand as they are.
    if (links->CanVisibleItemCount() == 0)
        return;
    available -= mark;
    struct Line {
        int length = 0;
        int thickness = 0;
        bool fits = true;
    };
    // Adds up the visible items and their group gaps, and tracks the thickest one. The first item
    // never marks the line as too long, so a single oversized item still counts as fitting.
    auto measure = [&] {
        Line line;
        for (int i = 0; i < links->VisibleItemCount(); ++i) {
            TdxBarItemLink* link = links->VisibleItems(i);
            TdxBarItemControl* c = ControlOf(link);
            line.length += RealLength(c, vertical) + (link->BeginGroup() ? GetBeginGroupSize() : 0);
            if (i > 0 && line.length > available)
                line.fits = false;
            line.thickness = std::max(line.thickness, RealThickness(c, vertical));
        }
        return line;
    };
    Line result;
    TdxBarManager* manager = BarManager();
    // The recent count grows one item at a time until the line overflows, then steps back one.
    // Example: with 100 of room and items 40, 40, 40, the counts give 40, 80 and 120, so the count
    // stays at 2 with a line of 80. If every item fits, the count returns to -1.
    if (links->CanUseRecentItems() && !(manager && manager->IsDesigning())) {
        Line previous { Along(size, vertical) - mark, Across(size, vertical), true };
        bool allFit = true;
        for (int n = 1; n <= links->CanVisibleItemCount(); ++n) {
            links->SetRecentItemCount(n);
            const Line line = measure();
            if (!line.fits) {
                links->SetRecentItemCount(n - 1);
                allFit = false;
                break;
            }
            previous = line;
        }
        if (allFit)
            links->SetRecentItemCount(-1);
        result = previous;
    } else {
        result = measure();
    }
    // The length only grows past the minimum. The thickness becomes the thickest item's.
    if (result.length + mark > Along(size, vertical))
        Along(size, vertical) = result.length + mark;
    Across(size, vertical) = result.thickness;
    // The MDI buttons add to the length and make the bar at least as thick as they are.
    if (MDIButtonsOnBar()) {
        Along(size, vertical) += mdiAlong;
        Across(size, vertical) = std::max(Across(size, vertical), vertical ? GetMDIWidth() : GetMDIHeight());
    }
}

void TdxBarControl::GetSizeForWidth(TdxBarDockingStyle style, int width, win::POINT& size)
{
    SizeForLength(style, width, size, true);
}

void TdxBarControl::GetSizeForHeight(TdxBarDockingStyle style, int height, win::POINT& size)
{
    SizeForLength(style, height, size, false);
}

void TdxBarControl::GetMultiLineBarSize(TdxBarDockingStyle style, int length, win::POINT& size)
{
    TdxBarItemLinks* links = ItemLinks();
    const bool vertical = IsVerticalStyle(style);
    // The line length is the larger of the asked length and the size already in size along the
    // bar. Floating bars keep their mark off the lines.
    int lineLength = std::max(length, Along(size, vertical));
    if (style != dsNone && MarkExists())
        lineLength -= kBarMarkSize;
    int position = 0;
    int lineThickness = 0;
    int totalAcross = 0;
    int longest = 0;
    // groupStart, groupPosition and groupThickness record where the newest group began on the
    // current line, so a break can move the whole group down. retry is set while that group is
    // walked again.
    int groupStart = -1;
    int groupPosition = 0;
    int groupThickness = 0;
    bool retry = false;
    // A break that finds no group to move leaves groupWrap false, so the next link that begins a
    // group starts a new line as well.
    bool groupWrap = true;
    const int count = links->VisibleItemCount();
    // Every link is walked at most twice (once more after going back to its group's start).
    int steps = 0;
    for (int i = 0; i < count && steps < 4 * count + 8; ++steps) {
        TdxBarItemLink* link = links->VisibleItems(i);
        TdxBarItemControl* c = ControlOf(link);
        // A link without a control takes no room and leaves the line state as it is.
        if (!c) {
            ++i;
            continue;
        }
        const int len = RealLength(c, vertical);
        const int thick = RealThickness(c, vertical);
        int separator = 0;
        // A group gap is only counted between links on one line. A group that begins at the start
        // of a line gets no gap.
        if (link->BeginGroup() && position > 0) {
            separator = GetBeginGroupSize();
            groupStart = i;
            groupPosition = position;
            groupThickness = lineThickness;
        }
        const bool breaks
            = (position > 0 && position + separator + len > lineLength) || retry || (separator > 0 && !groupWrap);
        if (!breaks) {
            c->StartsNewLine = false;
            position += separator + len;
            lineThickness = std::max(lineThickness, thick);
            ++i;
            continue;
        }
        // When a group is walked again, its first link breaks because retry is set. This clears
        // groupStart, so the same group is never moved twice.
        groupWrap = true;
        c->StartsNewLine = true;
        if (groupStart < 0) {
            groupWrap = false;
        } else if (retry) {
            groupStart = -1;
            retry = false;
        } else {
            // The whole group moves to the next line.
            i = groupStart;
            position = groupPosition;
            lineThickness = groupThickness;
            retry = true;
            continue;
        }
        // The gap between lines is the finished line's thickness plus the breaking link's group
        // gap. CalcControlsPositions advances its line offset by the same amount.
        totalAcross += lineThickness + separator;
        longest = std::max(longest, position);
        // The new line starts with this link and no gap before it.
        position = len;
        lineThickness = thick;
        ++i;
    }
    // Total thickness is the finished lines plus the last one. With no links, the minimum across
    // stays.
    if (count > 0)
        Across(size, vertical) = totalAcross + lineThickness;
    if (MDIButtonsOnBar()) {
        const int mdiAlong = vertical ? GetMDIHeight() : GetMDIWidth();
        // The MDI buttons go on the end of the last line when they fit. For example, a line length
        // of 200 with 150 used and buttons 50 long fits. Otherwise they take a band of their own
        // across the bar.
        if (position + mdiAlong <= lineLength)
            position += mdiAlong;
        else
            Across(size, vertical) += vertical ? GetMDIWidth() : GetMDIHeight();
    }
    longest = std::max(longest, position);
    Along(size, vertical) = std::max(Along(size, vertical), longest);
    // Places the controls using the StartsNewLine flags just set.
    CalcControlsPositions();
}

// Placing the controls.

void TdxBarControl::CalcControlsPositions()
{
    TdxBarItemLinks* links = ItemLinks();
    if (!links || !bar_)
        return;
    links->EmptyItemRects();
    const bool multiLine = GetMultiLine();
    const bool vertical = GetVertical();
    const win::RECT client = ClientRect();
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    const bool mark = MarkExists();
    const bool mdi = MDIButtonsOnBar();
    int lineLength = 0;
    int lineThickness = 0;
    // A multi-line bar gives each line the full client length, keeping room for the mark unless
    // floating. The MDI room is taken per item further down. A single-line bar reserves the mark
    // and the MDI buttons at once and is as thick as the client area.
    if (multiLine) {
        lineLength = vertical ? clientHeight : clientWidth;
        if (mark && dockingStyle_ != dsNone)
            lineLength -= kBarMarkSize;
    } else {
        lineLength = (vertical ? clientHeight : clientWidth) - (mark ? kBarMarkSize : 0)
            - (mdi ? (vertical ? GetMDIHeight() : GetMDIWidth()) : 0);
        lineThickness = vertical ? clientWidth : clientHeight;
    }
    const int groupSize = GetBeginGroupSize();
    int position = 0;
    int lineOffset = 0;
    int lineFirst = 0;
    int lastPlaced = -1;
    auto finishLine = [&](int first, int last) {
        for (int k = first; k <= last; ++k) {
            TdxBarItemLink* link = links->VisibleItems(k);
            win::RECT r = link->ItemRect();
            if (vertical)
                win::OffsetRect(&r, ((r.right - r.left) - lineThickness) / 2, 0);
            else
                win::OffsetRect(&r, 0, (lineThickness - (r.bottom - r.top)) / 2);
            link->SetItemRect(r);
            if (link->Control())
                link->Control()->SetItemRect(r);
            link->SetLineThickness(lineThickness);
        }
    };
    const int count = links->VisibleItemCount();
    for (int i = 0; i < count; ++i) {
        TdxBarItemLink* link = links->VisibleItems(i);
        TdxBarItemControl* c = ControlOf(link);
        if (!c)
            continue;
        c->LastInRow = false;
        const int len = RealLength(c, vertical);
        const int thick = RealThickness(c, vertical);
        // A group gap only applies when the link is not the first on its line.
        int separator = link->BeginGroup() && position >= 1 ? groupSize : 0;
        // A link wraps when it would overrun the line, which the first link on a line never does,
        // or when GetMultiLineBarSize flagged it to start a line.
        const bool wraps = (position > 0 && position + separator + len > lineLength) || (multiLine && c->StartsNewLine);
        if (wraps && i > 0) {
            // On a single-line bar, the first link that does not fit ends placing. The links after
            // it get no rectangle here.
            if (!multiLine)
                break;
            if (TdxBarItemControl* previous = links->VisibleItems(i - 1)->Control())
                previous->LastInRow = true;
            finishLine(lineFirst, i - 1);
            lineOffset += lineThickness + separator;
            position = 0;
            separator = 0;
            lineThickness = 0;
            lineFirst = i;
        }
        win::RECT r {};
        // On a multi-line vertical bar the lines stack from the right edge leftwards. A
        // single-line bar centres each item in the client thickness, for example a top of 2 for a
        // 22-high item in a 26-high client.
        if (multiLine && vertical) {
            const int left = clientWidth - lineOffset - thick;
            r = win::RECT { left, position + separator, left + thick, position + separator + len };
        } else if (multiLine) {
            r = win::RECT { position + separator, lineOffset, position + separator + len, lineOffset + thick };
        } else if (vertical) {
            const int left = (lineThickness - thick) / 2;
            r = win::RECT { left, position + separator, left + thick, position + separator + len };
        } else {
            const int top = (lineThickness - thick) / 2;
            r = win::RECT { position + separator, top, position + separator + len, top + thick };
        }
        const TdxBarItemAlign align = AlignOf(c);
        int far = vertical ? r.bottom : r.right;
        // On a multi-line bar with MDI buttons, an item that is not left-aligned takes the
        // buttons' length off lineLength if its far edge still fits with the buttons. That shorter
        // length holds for the items after it.
        if (multiLine && mdi && align != iaLeft) {
            const int mdiAlong = vertical ? GetMDIHeight() : GetMDIWidth();
            if (far + mdiAlong <= lineLength)
                lineLength -= mdiAlong;
        }
        auto shift = [&](int by) { win::OffsetRect(&r, vertical ? 0 : by, vertical ? by : 0); };
        switch (align) {
        case iaLeft:
            position += separator + len;
            break;
        // Example: with a lineLength of 300 and a far edge of 120, a centred item moves 90 and a
        // right-aligned one moves 180, so it ends at 300.
        case iaCenter:
            shift((lineLength - far) / 2);
            break;
        case iaRight:
            shift(lineLength - far);
            break;
        // A stretched item reaches the line's end, but never less than its minimum width past its
        // near edge.
        case iaClient: {
            const int nearEdge = vertical ? r.top : r.left;
            (vertical ? r.bottom : r.right) = std::max(lineLength, nearEdge + c->GetMinWidth());
            break;
        }
        }
        // An item that is not left-aligned uses up the rest of the line. The next link then wraps
        // on a multi-line bar, or stops placing on a single-line bar. Any links left after it set
        // hasHiddenItems_.
        if (align != iaLeft) {
            position = lineLength;
            if (i < count - 1)
                hasHiddenItems_ = true;
        }
        link->SetItemRect(r);
        c->SetItemRect(r);
        // This thickness is the value so far. On a multi-line bar, finishLine stores the line's
        // final value later.
        link->SetLineThickness(lineThickness);
        if (multiLine)
            lineThickness = std::max(lineThickness, thick);
        lastPlaced = i;
    }
    // The last placed link ends its row, and the last line of a multi-line bar is centred here.
    if (lastPlaced >= 0) {
        if (TdxBarItemControl* last = links->VisibleItems(lastPlaced)->Control())
            last->LastInRow = true;
        if (multiLine)
            finishLine(lineFirst, lastPlaced);
    }
}

// Drops on the empty end of a line.

void TdxBarControl::ItemAtLineEnd(win::POINT p, TdxBarDragPosition& position) const
{
    TdxBarItemLinks* links = ItemLinks();
    const win::RECT client = ClientRect();
    // Works only when no control was found yet and the point lies inside the client area.
    if (position.control || !links || !win::PtInRect(&client, p))
        return;
    const bool vertical = GetVertical();
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
        TdxBarItemControl* c = links->VisibleItems(i)->Control();
        if (!c || !c->LastInRow || !c->CanCustomize())
            continue;
        const win::RECT& r = c->ItemRect();
        // Only the last entry of the row that contains the point across the bar is considered. The
        // first such entry decides the result.
        if (vertical ? !(r.left <= p.x && p.x < r.right) : !(r.top <= p.y && p.y < r.bottom))
            continue;
        position.inBeginGroupZone = false;
        // A point at or past the entry's near edge drops after that entry.
        if ((vertical ? p.y : p.x) >= (vertical ? r.top : r.left)) {
            position.control = c;
            position.firstHalf = false;
            return;
        }
        // Before a left-aligned or stretched last entry there is no gap of its own: the base
        // search covers the entries and separators there.
        const TdxBarItemAlign align = AlignOf(c);
        if (align == iaCenter || align == iaRight) {
            position.control = c;
            position.firstHalf = true;
        }
        return;
    }
}

// The size wanted and the drag point.

void TdxBarControl::GetTrackSize(TdxBarDockingStyle style, win::POINT& size)
{
    // The recent count is saved and restored, and the controls are placed again at the end, so
    // measuring leaves the shown layout as it was.
    TdxBarItemLinks* links = ItemLinks();
    const int saved = links->RecentItemCount();
    CalcControlsPositions();
    // Uses the bar's own dock control when it already has this style. Otherwise it takes the bars'
    // dock control for the style, and with none a dock size of 0.
    TdxDockControl* dock = dockControl_ && dockControl_->GetDockingStyle() == style
        ? dockControl_
        : (bar_->Bars() ? bar_->Bars()->GetDockControl(style) : nullptr);
    if (style == dsNone) {
        GetSizeForWidth(dsNone, bar_->FloatClientWidth(), size);
        size.x += bar_->BarNCSizeX(dsNone);
        size.y += bar_->BarNCSizeY(dsNone);
    } else if (IsVerticalStyle(style)) {
        const int dockHeight = dock ? dock->ClientHeight() : 0;
        const int height = bar_->WholeRow() ? dockHeight - bar_->BarNCSizeY(style) : GetMaxHeight(style);
        GetSizeForHeight(style, height, size);
        size.x += bar_->BarNCSizeX(style);
        size.y = bar_->WholeRow() ? dockHeight : size.y + bar_->BarNCSizeY(style);
    } else {
        const int dockWidth = dock ? dock->ClientWidth() : 0;
        const int width = bar_->WholeRow() ? dockWidth - bar_->BarNCSizeX(style) : GetMaxWidth(style);
        GetSizeForWidth(style, width, size);
        size.y += bar_->BarNCSizeY(style);
        size.x = bar_->WholeRow() ? dockWidth : size.x + bar_->BarNCSizeX(style);
    }
    links->SetRecentItemCount(saved);
    CalcControlsPositions();
}

// Records where the window was grabbed and how large it was then. GetDragPointOffset scales these
// to the new size. Example: a grab at x 30 of a 120-wide window gives 15 on a track 60 wide.
void TdxBarControl::SetDragPoint(int offsetX, int width, int offsetY, int height)
{
    dragPointOffsetX_ = offsetX;
    dragWidth_ = width;
    dragPointOffsetY_ = offsetY;
    dragHeight_ = height;
}

void TdxBarControl::GetDragPointOffset(TdxBarDockingStyle style, win::POINT& offset)
{
    TdxBars* bars = bar_ ? bar_->Bars() : nullptr;
    // While this bar is moved within the docked style it started in, the cursor offset is kept
    // along the bar and the negated grab offset across it.
    if (bars && bars->IsMoving() && bars->MovingBarControl() == this && style != dsNone
        && style == bars->StartingDockingStyle()) {
        const win::POINT cursor = bars->CursorOffset();
        const win::POINT grab = bars->GrabOffset();
        offset = IsHorizontalStyle(style) ? win::POINT { cursor.x, -grab.y } : win::POINT { -grab.x, cursor.y };
        return;
    }
    win::POINT track {};
    GetTrackSize(style, track);
    // A window never grabbed (or of no size) is held at its corner: MulDiv's -1 is no offset.
    offset.x = dragWidth_ > 0 ? rtl::MulDiv(track.x, dragPointOffsetX_, dragWidth_) : 0;
    offset.y = dragHeight_ > 0 ? rtl::MulDiv(track.y, dragPointOffsetY_, dragHeight_) : 0;
}

// The mark.

bool TdxBarControl::MarkExists() const
{
    // The mark shows only when the bar allows it and either items are hidden or both painter and
    // bar allow quick customizing. hasHiddenItems_ comes from CalcControlsPositions.
    if (!bar_ || !bar_->ShowMark())
        return false;
    return hasHiddenItems_ || (Painter()->BarAllowQuickCustomizing() && bar_->AllowQuickCustomizing());
}

win::RECT TdxBarControl::MarkRect() const
{
    return Painter()->BarMarkRect(const_cast<TdxBarControl*>(this));
}

win::RECT TdxBarControl::MarkItemRect() const
{
    return Painter()->BarMarkItemRect(const_cast<TdxBarControl*>(this));
}

win::RECT TdxBarControl::MarkScreenRect() const
{
    // Maps the client-relative mark to the screen through the desktop window. Without a window
    // handle the client coordinates are returned.
    win::RECT r = MarkRect();
    if (HandleAllocated())
        win::MapWindowPoints(WindowHandle(), win::HWND(), reinterpret_cast<win::POINT*>(&r), 2);
    return r;
}

win::RECT TdxBarControl::MarkNCRect() const
{
    // Converts the screen rectangle to coordinates relative to the window's top-left corner, which
    // includes the non-client area.
    win::RECT r = MarkScreenRect();
    if (HandleAllocated()) {
        win::RECT window {};
        win::GetWindowRect(WindowHandle(), &window);
        win::OffsetRect(&r, -window.left, -window.top);
    }
    return r;
}

void TdxBarControl::InvalidateMark()
{
    Painter()->BarMarkRectInvalidate(this);
}

win::RECT TdxBarControl::SizeGripRect() const
{
    // The grip sits just right of the client area, aligned to its bottom, sized by the painter.
    const win::RECT client = ClientRect();
    const win::SIZE grip = Painter()->StatusBarGripSize(BarManager());
    return win::RECT { client.right, client.bottom - grip.cy, client.right + grip.cx, client.bottom };
}

// MDI buttons.

bool TdxBarControl::RealMDIButtonsOnBar() const
{
    // Real buttons need a main-menu bar on an MDI main form whose active child has a handle, is
    // maximized and has a system menu.
    if (!bar_ || !bar_->IsMainMenu())
        return false;
    TdxBarManager* manager = BarManager();
    vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
    if (!form || form->FormStyle() != vcl::fsMDIForm)
        return false;
    vcl::TCustomForm* child = form->ActiveMDIChild();
    if (!child || !child->HandleAllocated() || !win::IsZoomed(child->WindowHandle()))
        return false;
    return (win::GetWindowLong(child->WindowHandle(), win::GWL_STYLE) & win::WS_SYSMENU) != 0;
}

bool TdxBarControl::MDIButtonsOnBar() const
{
    if (RealMDIButtonsOnBar())
        return true;
    TdxBarManager* manager = BarManager();
    // A main-menu bar whose manager shows a close button gets the buttons even without a maximized
    // child. In that case only the close button is shown.
    return bar_ && bar_->IsMainMenu() && manager && manager->ShowCloseButton();
}

bool TdxBarControl::IsOnlyCloseButton() const
{
    return MDIButtonsOnBar() && !RealMDIButtonsOnBar();
}

// Along a horizontal bar there are three buttons plus the 2-pixel gap that RectMDI puts before
// close: 50 for buttons 16 wide. A vertical bar or a close-only bar is one button wide.
int TdxBarControl::GetMDIWidth() const
{
    if (IsOnlyCloseButton() || GetVertical())
        return mdiButtonWidth_;
    return 3 * mdiButtonWidth_ + 2;
}

int TdxBarControl::GetMDIHeight() const
{
    if (IsOnlyCloseButton() || !GetVertical())
        return mdiButtonHeight_;
    return 3 * mdiButtonHeight_ + 2;
}

bool TdxBarControl::MDIButtonEnabledEx(TdxBarMDIButton button, win::UINT mask) const
{
    // Restore is always enabled. A close-only bar enables nothing but close.
    if (button == mdibRestore)
        return true;
    if (IsOnlyCloseButton())
        return button == mdibClose;
    TdxBarManager* manager = BarManager();
    vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
    vcl::TCustomForm* child = form ? form->ActiveMDIChild() : nullptr;
    if (!child || !child->HandleAllocated())
        return false;
    // The command is looked up by the button's value in this array. A state of -1 means the
    // child's system menu lacks the command and gives false. Otherwise the button is enabled when
    // none of the mask bits are set.
    const win::UINT commands[] = { 0xF020, 0xF120, 0xF060 };
    const win::HMENU menu = win::GetSystemMenu(child->WindowHandle(), false);
    const win::UINT state = win::GetMenuState(menu, commands[button], win::MF_BYCOMMAND);
    return state == static_cast<win::UINT>(-1) ? false : (state & mask) == 0;
}

void TdxBarControl::RectMDI(TdxBarMDIButton button, win::RECT& r) const
{
    const bool vertical = GetVertical();
    const win::RECT client = ClientRect();
    // The buttons end at the client's far edge, before the mark unless floating.
    int along = vertical ? client.bottom : client.right;
    if (dockingStyle_ != dsNone && MarkExists())
        along -= kBarMarkSize;
    const int thick = vertical ? client.right : client.bottom;
    // Laid out as on a horizontal bar; a vertical bar turns the rectangle at the end.
    const int buttonAlong = mdiButtonWidth_;
    const int buttonAcross = mdiButtonHeight_;
    int across = 0;
    TdxBarItemLinks* links = ItemLinks();
    const int count = links ? links->VisibleItemCount() : 0;
    if (!GetMultiLine()) {
        across = (thick - buttonAcross) / 2;
    } else {
        bool ownLine = true;
        // Walks back over the last line only. An earlier link that ends a row marks the end of the
        // previous line.
        for (int i = count - 1; i >= 0; --i) {
            TdxBarItemLink* link = links->VisibleItems(i);
            TdxBarItemControl* c = link->Control();
            if (c && c->LastInRow && i != count - 1)
                break;
            const win::RECT ir = link->ItemRect();
            // The buttons' band is the far strip across the bar (the near one on a vertical bar,
            // which is turned afterwards); a link reaching into it shares its line with them.
            const bool inBand = vertical ? ir.left < buttonAcross : ir.bottom > thick - buttonAcross;
            if (inBand) {
                ownLine = false;
                break;
            }
        }
        // With no link on the last line reaching the band, the buttons sit at the far edge.
        // Otherwise they are centred in the last line's thickness, measured from the far side.
        if (ownLine)
            across = thick - buttonAcross;
        else if (count == 0)
            across = (thick - buttonAcross) / 2;
        else
            across = thick - (links->VisibleItems(count - 1)->LineThickness() - buttonAcross) / 2 - buttonAcross;
    }
    int start = 0;
    if (IsOnlyCloseButton()) {
        start = along - buttonAlong;
    } else {
        // Each button is offset by its value times the button width from the start of the MDI
        // block. Close moves 2 more for its gap.
        start = along - (vertical ? GetMDIHeight() : GetMDIWidth()) + static_cast<int>(button) * buttonAlong;
        if (button == mdibClose)
            start += 2;
    }
    r = win::RECT { start, across, start + buttonAlong, across + buttonAcross };
    // Turns the rectangle for a vertical bar. Example: with a thickness of 26, {200, 0, 216, 14}
    // becomes {12, 200, 26, 216}.
    if (vertical)
        r = win::RECT { thick - r.bottom, r.left, thick - r.top, r.right };
}

} // namespace bars
