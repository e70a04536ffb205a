/*
 * Provides the shared machinery for list-style windows. TListWindowStrings reads from the window
 * through TListWindowItems while a handle exists and from a saved string list otherwise.
 * TListWindowItems can drive either a list box or a combo box, because it is given a table of
 * message numbers. Window errors become list index errors, except a refused add, which is reported
 * as out of resources. The free functions give windowless lists the order a sorted window would
 * use, and they do the common owner-draw painting and measuring.
 */
#include "platform/vcl/ListItems.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/MessageQueue.h"

#include <algorithm>

namespace vcl {

// ---- TListWindowStrings

int TListWindowStrings::Count() const
{
    return Windowed() ? WindowItems().Count() : saved_.Count();
}

const std::string& TListWindowStrings::Get(int index) const
{
    // Window text is read into the member buffer got_, so the returned reference changes on the
    // next Get of this object.
    return Windowed() ? WindowItems().Text(index, got_) : saved_.Get(index);
}

rtl::TObject* TListWindowStrings::GetObject(int index) const
{
    return Windowed() ? WindowItems().Object(index) : saved_.GetObject(index);
}

void TListWindowStrings::PutObject(int index, rtl::TObject* object)
{
    if (Windowed())
        WindowItems().SetObject(index, object);
    else
        saved_.PutObject(index, object);
}

int TListWindowStrings::IndexOf(std::string_view s) const
{
    return Windowed() ? WindowItems().IndexOf(s) : TStrings::IndexOf(s);
}

void TListWindowStrings::SetUpdateState(bool updating)
{
    if (!Windowed())
        return;
    // Ending an update turns drawing back on and invalidates the control, because rows changed
    // while redraw was off would not be repainted otherwise.
    win::SendMessage(control_.WindowHandle(), win::WM_SETREDRAW, updating ? 0 : 1, 0);
    if (!updating)
        control_.Invalidate();
}

// Both tables list the same operations in the same order, so the same code serves list and combo
// windows; the last entry is the error return.
const TListItemMessages kListBoxItemMessages { win::LB_GETCOUNT, win::LB_GETTEXTLEN, win::LB_GETTEXT,
    win::LB_GETITEMDATA, win::LB_SETITEMDATA, win::LB_INSERTSTRING, win::LB_ADDSTRING, win::LB_DELETESTRING,
    win::LB_RESETCONTENT, win::LB_FINDSTRINGEXACT, win::LB_ERR };

const TListItemMessages kComboBoxItemMessages { win::CB_GETCOUNT, win::CB_GETLBTEXTLEN, win::CB_GETLBTEXT,
    win::CB_GETITEMDATA, win::CB_SETITEMDATA, win::CB_INSERTSTRING, win::CB_ADDSTRING, win::CB_DELETESTRING,
    win::CB_RESETCONTENT, win::CB_FINDSTRINGEXACT, win::CB_ERR };

win::LRESULT TListWindowItems::Send(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) const
{
    return win::SendMessage(window_, msg, wParam, lParam);
}

int TListWindowItems::Count() const
{
    return static_cast<int>(Send(messages_.getCount));
}

const std::string& TListWindowItems::Text(int index, std::string& buffer) const
{
    // A negative length means the window has no such row. The buffer holds len+1 characters for
    // the terminating zero the window writes and is then cut to len; "abc" uses 4 during the copy
    // and 3 after.
    const win::LRESULT len = Send(messages_.getTextLen, static_cast<win::WPARAM>(index));
    if (len < 0)
        rtl::ThrowListIndexError(index);
    buffer.assign(static_cast<size_t>(len) + 1, '\0');
    Send(messages_.getText, static_cast<win::WPARAM>(index), reinterpret_cast<win::LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(len));
    return buffer;
}

rtl::TObject* TListWindowItems::Object(int index) const
{
    const win::LRESULT data = Send(messages_.getItemData, static_cast<win::WPARAM>(index));
    // Item data equal to the error value is treated as a bad index.
    if (data == messages_.error)
        rtl::ThrowListIndexError(index);
    return reinterpret_cast<rtl::TObject*>(data);
}

void TListWindowItems::SetObject(int index, rtl::TObject* object) const
{
    if (Send(messages_.setItemData, static_cast<win::WPARAM>(index), reinterpret_cast<win::LPARAM>(object))
        == messages_.error)
        rtl::ThrowListIndexError(index);
}

int TListWindowItems::Restore(bool sorted, int index, const std::string& s, rtl::TObject* object) const
{
    // When sorted, the add-string message lets the window pick the position and the index is not
    // used. A refused row returns -1 without throwing, so CreateWnd can skip it. The object is
    // attached at the row the window returned.
    const win::LRESULT at = Send(sorted ? messages_.addString : messages_.insertString,
        static_cast<win::WPARAM>(sorted ? 0 : index), reinterpret_cast<win::LPARAM>(s.c_str()));
    if (at < 0)
        return -1;
    Send(messages_.setItemData, static_cast<win::WPARAM>(at), reinterpret_cast<win::LPARAM>(object));
    return static_cast<int>(at);
}

int TListWindowItems::Insert(int index, const std::string& s, rtl::TObject* object) const
{
    // Insert and Add use Restore but turn a refusal into an exception.
    const int at = Restore(false, index, s, object);
    if (at < 0)
        rtl::ThrowListIndexError(index);
    return at;
}

int TListWindowItems::Add(const std::string& s, rtl::TObject* object) const
{
    const int at = Restore(true, 0, s, object);
    if (at < 0)
        throw rtl::EOutOfResources("Not enough storage is available to complete this operation");
    return at;
}

void TListWindowItems::Delete(int index) const
{
    if (Send(messages_.deleteString, static_cast<win::WPARAM>(index)) == messages_.error)
        rtl::ThrowListIndexError(index);
}

void TListWindowItems::Clear() const
{
    Send(messages_.resetContent);
}

int TListWindowItems::IndexOf(std::string_view s) const
{
    // The text is copied because a string_view need not end in a zero. A start of -1 searches the
    // whole list.
    const std::string text(s);
    const win::LRESULT i = Send(
        messages_.findStringExact, static_cast<win::WPARAM>(-1), reinterpret_cast<win::LPARAM>(text.c_str()));
    return i < 0 ? -1 : static_cast<int>(i);
}

int SortedPosition(const rtl::TStrings& order, const rtl::TStringList& list, std::string_view s)
{
    // Equal strings are skipped, so a new string goes after them and equal strings keep the order
    // they came in.
    int at = 0;
    while (at < list.Count() && order.CompareStrings(list.Get(at), s) <= 0)
        ++at;
    return at;
}

void SortLikeWindow(const rtl::TStrings& order, rtl::TStringList& list)
{
    // The sorted copy is built by insertion and then replaces the list, and each object moves with
    // its string.
    rtl::TStringList sorted;
    for (int i = 0; i < list.Count(); ++i)
        sorted.InsertObject(SortedPosition(order, sorted, list.Get(i)), list.Get(i), list.GetObject(i));
    list.Assign(&sorted);
}

void PaintOwnerDrawnRow(TControlCanvas& canvas, const win::DRAWITEMSTRUCT& dis, TOwnerDrawState state,
    TFont* font, TColor background, bool highlight,
    const std::function<void(int index, win::RECT rect, TOwnerDrawState state)>& draw)
{
    // The canvas borrows the message's device context for this row only. It stays locked
    // meanwhile, and the scope guard gives the context back and unlocks even if draw throws.
    canvas.FreeHandle();
    canvas.Lock();
    canvas.SetHandle(dis.hDC);
    rtl::ScopeExit release([&canvas] {
        canvas.SetHandle(win::HDC());
        canvas.Unlock();
    });
    canvas.Font()->Assign(font);
    canvas.Brush()->SetColor(background);
    // Highlighting overrides the background and font colors just set.
    if (highlight) {
        canvas.Brush()->SetColor(clHighlight);
        canvas.Font()->SetColor(clHighlightText);
    }
    const int index = static_cast<int>(dis.itemID);
    // A negative itemID, with no row behind it, is only filled. The focus rectangle is drawn last,
    // over the row.
    if (index >= 0)
        draw(index, dis.rcItem, state);
    else
        canvas.FillRect(dis.rcItem);
    if (state.Contains(odFocused))
        canvas.DrawFocusRect(dis.rcItem);
}

void DrawItemText(TCanvas& canvas, win::RECT rect, const rtl::TStrings& items, int index)
{
    canvas.FillRect(rect);
    // An index outside the list only fills the rectangle; text starts 2 pixels from the left edge.
    if (index >= 0 && index < items.Count())
        canvas.TextOut(rect.left + 2, rect.top, items.Get(index));
}

void AnswerMeasureItem(
    TMessage& m, int itemHeight, bool variable, const std::function<void(int index, int& height)>& measure)
{
    auto* mis = reinterpret_cast<win::MEASUREITEMSTRUCT*>(m.LParam);
    int height = itemHeight;
    if (variable && static_cast<int>(mis->itemID) >= 0)
        measure(static_cast<int>(mis->itemID), height);
    // The reported height is at least 1, so a handler that sets 0 gives 1.
    mis->itemHeight = static_cast<win::UINT>(std::max(1, height));
    m.Result = 1;
}

} // namespace vcl
