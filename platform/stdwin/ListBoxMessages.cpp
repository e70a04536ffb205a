/*
 * Keeps the list's rows and answers the LB_ messages that read and change them. ListMessage
 * decodes each message's parameters and calls Insert, Delete, Reset, Find and CopyText, or the
 * selection and geometry members of ListBox. It returns std::nullopt for any other message so that
 * Proc can fall back to the default procedure. Rows live in items_, and the indices cur_, caret_
 * and anchor_ point into it, so each insertion or removal shifts them to stay on the same rows.
 * Comparisons fold only ASCII letters, so sorting and searching ignore case just for A to Z.
 */
#include "platform/stdwin/ListBoxModel.h"

#include "platform/win/ListBoxControl.h"
#include "platform/win/MessageQueue.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace vcl::listbox {

// Folds only 'A' to 'Z'; any other byte, including those of multibyte text, passes unchanged.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char x = Lower(a[i]), y = Lower(b[i]);
        // The first differing folded byte decides, compared as unsigned so that bytes above 0x7F
        // sort after ASCII; "abc" against "ABD" gives -1 at the third byte.
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    // With the shared part equal, the shorter string sorts first ("ab" before "abc"), and only
    // equal lengths give 0.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    // A prefix longer than the text cannot match, and this test also keeps text[i] in range in the
    // loop below.
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i]))
            return false;
    return true;
}

int ListBox::Insert(int index, const std::string& text, uintptr_t data)
{
    // Fixed owner-drawn rows are measured before the first row goes in, so the owner is asked for
    // that height before any row exists.
    EnsureMeasured();
    // Any index below 0 or past the end appends, so the -1 that LB_ADDSTRING passes adds at the
    // end.
    if (index < 0 || index > Count())
        index = Count();
    Item item;
    // A list with strings keeps the text and stores data 0; a list without strings keeps lParam as
    // item data and an empty text.
    item.text = HasStrings() ? text : std::string();
    item.data = HasStrings() ? 0 : data;
    items_.insert(items_.begin() + index, std::move(item));
    // Indices at or after the new row move down one so they keep naming the same rows: cur_ 3 with
    // an insert at 2 becomes 4.
    if (cur_ >= index)
        ++cur_;
    if (caret_ >= index)
        ++caret_;
    if (anchor_ >= index)
        ++anchor_;
    // A variable-height row asks the owner for its height, passing the new row's own data.
    if (Variable())
        items_[index].height = MeasureItem(index, items_[index].data);
    UpdateScrollBars();
    Redraw();
    return index;
}

int ListBox::Delete(int index)
{
    if (!Valid(index))
        return static_cast<int>(LB_ERR);
    const bool wasSelected = Selected(index);
    // The owner hears WM_DELETEITEM while the row is still there; it may destroy the window or
    // change the list inside SendMessage, so both are checked again before erasing.
    NotifyDeleted(index);
    if (!IsWindow(hwnd_) || !Valid(index))
        return static_cast<int>(LB_ERR);
    items_.erase(items_.begin() + index);
    // Indices on the deleted row become -1 and those after it move up one: deleting row 2 turns
    // cur_ 2 into -1 and caret_ 5 into 4.
    auto shift = [&](int& i) {
        if (i == index)
            i = -1;
        else if (i > index)
            --i;
    };
    shift(cur_);
    shift(caret_);
    shift(anchor_);
    (void)wasSelected;
    // Fewer rows can leave top_ past the last scroll position, so it is pulled back within 0 to
    // MaxTop.
    top_ = std::clamp(top_, 0, MaxTop());
    UpdateScrollBars();
    Redraw();
    // The answer is the number of rows left.
    return Count();
}

void ListBox::NotifyDeleted(int index)
{
    // Rows with data 0 send nothing; a list with strings gets nonzero data only through
    // LB_SETITEMDATA.
    if (!Valid(index) || !items_[static_cast<size_t>(index)].data)
        return;
    DELETEITEMSTRUCT dis;
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(Id());
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = hwnd_;
    dis.itemData = items_[static_cast<size_t>(index)].data;
    SendMessage(owner_, WM_DELETEITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

void ListBox::NotifyAllDeleted()
{
    // Walks from the last row down; the Count test before each call skips rows the owner removed
    // while handling an earlier notification.
    for (int i = Count() - 1; i >= 0; --i)
        if (i < Count())
            NotifyDeleted(i);
}

void ListBox::Reset()
{
    // Owners are told first, while items_ still holds every row's data.
    NotifyAllDeleted();
    items_.clear();
    cur_ = caret_ = anchor_ = -1;
    top_ = 0;
    xPos_ = 0;
    UpdateScrollBars();
    Redraw();
}

// Prefix (or exact) search after `start`, wrapping round; without strings the item data is
// compared.
int ListBox::Find(int start, LPARAM key, bool exact) const
{
    if (items_.empty())
        return static_cast<int>(LB_ERR);
    const int n = Count();
    // The search begins after start and wraps, so an out-of-range start such as -1 begins at row
    // 0; with 5 rows and start 3 the order is 4, 0, 1, 2, 3.
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    // key is read as a string pointer only in a list with strings; a null key leaves wanted empty.
    const std::string wanted
        = HasStrings() && key ? std::string(reinterpret_cast<const char*>(key)) : std::string();
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (!HasStrings()) {
            // Without strings, key is compared with the item data as a number, and exact makes no
            // difference.
            if (items_[i].data == static_cast<uintptr_t>(key))
                return i;
        } else if (exact ? CompareNoCase(items_[i].text, wanted) == 0
                         : StartsWithNoCase(items_[i].text, wanted)) {
            return i;
        }
    }
    return static_cast<int>(LB_ERR);
}

int ListBox::CopyText(int index, char* buffer) const
{
    if (!Valid(index) || !buffer)
        return static_cast<int>(LB_ERR);
    // Without strings, the bytes of the item data are copied and their size returned, matching
    // what LB_GETTEXTLEN reports.
    if (!HasStrings()) {
        std::memcpy(buffer, &items_[index].data, sizeof(uintptr_t));
        return static_cast<int>(sizeof(uintptr_t));
    }
    const std::string& t = items_[index].text;
    // Copies the text plus a terminator; the return counts characters without the terminator.
    std::memcpy(buffer, t.data(), t.size());
    buffer[t.size()] = '\0';
    return static_cast<int>(t.size());
}

// ---- selection

std::optional<LRESULT> ListBox::ListMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // Text is read only for lists with strings; lParam then also goes to Insert, which keeps
        // it as data only when there are no strings.
        const std::string text = HasStrings() && lParam ? reinterpret_cast<const char*>(lParam) : "";
        int index = msg == LB_INSERTSTRING ? static_cast<int>(static_cast<intptr_t>(wParam)) : -1;
        // A sorted list places an added string after every row that compares equal or lower,
        // ignoring case, so equal strings keep the order they were added in. LB_INSERTSTRING
        // ignores sorting.
        if (msg == LB_ADDSTRING && (style_ & LBS_SORT)) {
            index = static_cast<int>(
                std::upper_bound(items_.begin(), items_.end(), text,
                    [](const std::string& t, const Item& item) { return CompareNoCase(t, item.text) < 0; })
                - items_.begin());
        }
        // An explicit position past the end is an error, while -1 still appends through Insert.
        if (msg == LB_INSERTSTRING && index > Count())
            return LB_ERR;
        return Insert(index, text, static_cast<uintptr_t>(lParam));
    }
    case LB_DELETESTRING:
        return Delete(static_cast<int>(static_cast<intptr_t>(wParam)));
    case LB_RESETCONTENT:
        Reset();
        return LB_OKAY;
    case LB_GETCOUNT:
        return Count();
    case LB_INITSTORAGE: {
        // Only a hint: a count past what the list can index, or memory that cannot be had, is
        // refused as lack of space rather than thrown through the window procedure.
        constexpr size_t kMostRows = 1u << 22;
        // The second test bounds the total: with 4,194,000 rows held, a request for 1,000 more
        // passes 1<<22 (4,194,304) and is refused.
        if (wParam > kMostRows || items_.size() + wParam > kMostRows)
            return LB_ERRSPACE;
        try {
            items_.reserve(items_.size() + wParam);
        } catch (const std::bad_alloc&) {
            return LB_ERRSPACE;
        }
        // Success reports the capacity now reserved.
        return static_cast<LRESULT>(items_.capacity());
    }
    case LB_GETTEXT:
        return CopyText(static_cast<int>(static_cast<intptr_t>(wParam)), reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        if (!Valid(i))
            return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(items_[i].text.size())
                            : static_cast<LRESULT>(sizeof(uintptr_t));
    }
    case LB_GETITEMDATA: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        return Valid(i) ? static_cast<LRESULT>(items_[i].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        if (!Valid(i))
            return LB_ERR;
        items_[i].data = static_cast<uintptr_t>(lParam);
        return LB_OKAY;
    }
    case LB_SETCURSEL: {
        // Only single-selection lists take this; multi-selection lists use LB_SETSEL.
        if (AnyMulti())
            return LB_ERR;
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        // An invalid index such as -1 clears the selection through SetCur, and the call still
        // reports LB_ERR.
        SetCur(i, false);
        return Valid(i) ? i : LB_ERR;
    }
    case LB_GETCURSEL:
        // A multi-selection list reports its caret row as the current one.
        return AnyMulti() ? (caret_ < 0 ? LB_ERR : caret_) : (cur_ < 0 ? LB_ERR : cur_);
    case LB_SETSEL: {
        if (!AnyMulti())
            return LB_ERR;
        // -1 applies the state to every row; otherwise it applies to one row, and selecting that
        // row also moves the caret there.
        const int i = static_cast<int>(static_cast<intptr_t>(lParam));
        if (i == -1) {
            SelectRange(0, Count() - 1, wParam != 0);
            return LB_OKAY;
        }
        if (!Valid(i))
            return LB_ERR;
        SelectRange(i, i, wParam != 0);
        if (wParam)
            SetCaret(i);
        return LB_OKAY;
    }
    case LB_GETSEL: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        return Valid(i) ? (Selected(i) ? 1 : 0) : LB_ERR;
    }
    case LB_GETSELCOUNT:
        if (!AnyMulti())
            return LB_ERR;
        return std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; });
    case LB_GETSELITEMS: {
        if (!AnyMulti())
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // Writes at most wParam indices, in row order, and returns how many were written.
        for (int i = 0; i < Count() && n < static_cast<int>(wParam); ++i)
            if (items_[i].selected)
                out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE:
        if (!AnyMulti())
            return LB_ERR;
        // The range comes as two 16-bit words of lParam with the first in the low word;
        // SelectRange orders and clamps them.
        SelectRange(
            LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)), wParam != 0);
        return LB_OKAY;
    case LB_SELITEMRANGEEX: {
        if (!AnyMulti())
            return LB_ERR;
        const int first = static_cast<int>(static_cast<intptr_t>(wParam));
        const int last = static_cast<int>(lParam);
        // When first > last the rows between them are deselected instead: first 5, last 2
        // deselects rows 2 to 5.
        if (first <= last)
            SelectRange(first, last, true);
        else
            SelectRange(last, first, false);
        return LB_OKAY;
    }
    case LB_SETANCHORINDEX: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        if (!Valid(i))
            return LB_ERR;
        anchor_ = i;
        return LB_OKAY;
    }
    case LB_GETANCHORINDEX:
        return anchor_;
    case LB_SETCARETINDEX: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        if (!Valid(i))
            return LB_ERR;
        SetCaret(i);
        EnsureVisible(i);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX:
        // A multi-selection list with no caret reports 0.
        return AnyMulti() ? (caret_ < 0 ? 0 : caret_) : cur_;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(static_cast<int>(static_cast<intptr_t>(wParam)), lParam, msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        // Uses a prefix search; a single-selection list selects the row, while a multi-selection
        // one only moves the caret and scrolls to it.
        const int i = Find(static_cast<int>(static_cast<intptr_t>(wParam)), lParam, false);
        if (i < 0)
            return LB_ERR;
        if (AnyMulti()) {
            SetCaret(i);
            EnsureVisible(i);
        } else {
            SetCur(i, false);
        }
        return i;
    }
    case LB_SETTOPINDEX: {
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        // Row 0 is accepted on an empty list, so scrolling to the top of an empty list succeeds.
        if (!Valid(i) && !(i == 0 && items_.empty()))
            return LB_ERR;
        SetTop(i);
        return LB_OKAY;
    }
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETITEMHEIGHT: {
        // Only the low word counts, and heights outside 1 to kMaxItemHeight are refused.
        const int h = static_cast<int>(LOWORD(static_cast<uintptr_t>(lParam)));
        if (h <= 0 || h > kMaxItemHeight)
            return LB_ERR;
        // A variable list changes one row; otherwise the height applies to every row and marks the
        // list measured, so the owner is not asked later.
        if (Variable()) {
            const int i = static_cast<int>(static_cast<intptr_t>(wParam));
            if (!Valid(i))
                return LB_ERR;
            items_[i].height = h;
        } else {
            measured_ = true;
            itemHeight_ = h;
        }
        // A new height changes how many rows fit, so top_ is clamped again.
        top_ = std::clamp(top_, 0, MaxTop());
        UpdateScrollBars();
        Redraw();
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: {
        EnsureMeasured();
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        if (Variable())
            return Valid(i) ? items_[i].height : LB_ERR;
        return itemHeight_;
    }
    case LB_GETITEMRECT: {
        EnsureMeasured();
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        // As with LB_SETTOPINDEX, row 0 of an empty list is accepted and gives a rectangle at the
        // top.
        if (!lParam || (!Valid(i) && !(i == 0 && items_.empty())))
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(i);
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        EnsureMeasured();
        // Coordinates are signed client points; ItemAt marks a y above or below the rows, and the
        // x test adds points off either side.
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        bool outside = false;
        int i = ItemAt(p.y, outside);
        const RECT c = Client();
        if (p.x < 0 || p.x >= c.right)
            outside = true;
        if (i < 0)
            i = 0;
        // The row goes in the low word, raised to 0 when there are no rows, and the high word is 1
        // when the point lies outside.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(i), outside ? 1 : 0));
    }
    case LB_SETHORIZONTALEXTENT:
        // Held to the classic range, so that rows never reach coordinates drawing cannot take.
        extent_ = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFF));
        // A smaller extent can leave xPos_ past the new limit, so it is clamped to the extent
        // minus the client width.
        xPos_ = std::clamp(xPos_, 0, std::max(0, extent_ - static_cast<int>(Client().right)));
        UpdateScrollBars();
        Redraw();
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return extent_;
    case LB_SETCOUNT:
        return LB_ERR; // only lists without data (LBS_NODATA) take a bare count
    default:
        // Proc sends anything not listed here to the default window procedure.
        return std::nullopt;
    }
}

} // namespace vcl::listbox
