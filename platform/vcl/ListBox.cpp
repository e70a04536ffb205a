/*
 * Implements the list box control, whose rows live in a Windows LISTBOX window while one exists
 * and otherwise in saved_, with savedSelected_, savedIndex_ and savedTop_ beside it.
 * TListBoxStrings checks Windowed() on each edit to pick the store, and it reports every change
 * through the RowInserted, RowDeleted and RowsCleared hooks. CreateWnd moves the saved rows,
 * selection and top row into the new window and then empties the saved state. DestroyWnd copies
 * them back unless the control itself is being destroyed, so setters that call RecreateWnd keep
 * the contents. Owner drawing and measuring arrive as CN_ messages and go through the shared row
 * helpers.
 */
#include "platform/vcl/ListBox.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ListIndex.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/FilterComboBox.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomListBox)
VCL_IMPLEMENT_CLASS(TListBox)

void RegisterListControls()
{
    RegisterClasses({ TListBox::StaticClass(), TCheckListBox::StaticClass(), TComboBox::StaticClass(),
        TFilterComboBox::StaticClass() });
}

void AssignUniqueControlId(win::HWND hwnd)
{
    // The identifier is the handle value masked to its low 31 bits with bit 16 set, so it is never
    // zero or negative; for example, a handle value of 0x2B4 gives 0x102B4.
    win::SetWindowLongPtr(hwnd, win::GWL_ID, static_cast<win::LONG_PTR>(hwnd.raw() & 0x7FFFFFFF) | 0x10000);
}

// ---- TListBoxStrings

TListBoxStrings::TListBoxStrings(TCustomListBox* listBox)
    : TListWindowStrings(*listBox, listBox->saved_, kListBoxItemMessages)
    , listBox_(listBox)
{
}

// A row is replaced by deleting it and inserting again, so the string and its object go in
// together. The object and the selection flag are read first because Delete discards both, and the
// selection is put back only if it was on.
void TListBoxStrings::Put(int index, std::string s)
{
    rtl::TObject* object = GetObject(index);
    const bool selected = listBox_->Selected(index);
    Delete(index);
    InsertObject(index, std::move(s), object);
    if (selected)
        listBox_->SetSelected(index, true);
}

void TListBoxStrings::InsertObject(int index, std::string s, rtl::TObject* object)
{
    if (!Windowed()) {
        Saved().InsertObject(index, std::move(s), object);
        // savedSelected_ gets a false entry at the same position so that it stays parallel to
        // saved_. The position is clamped to the range 0 to size.
        listBox_->savedSelected_.insert(listBox_->savedSelected_.begin()
                + std::clamp<int>(index, 0, static_cast<int>(listBox_->savedSelected_.size())),
            false);
        listBox_->RowInserted(index);
        return;
    }
    // Insert throws a list index error when the window refuses the position. RowInserted gets the
    // row that the window reports.
    listBox_->RowInserted(WindowItems().Insert(index, s, object));
}

int TListBoxStrings::AddObject(std::string s, rtl::TObject* object)
{
    if (!Windowed()) {
        // With Sorted on and no window, the new row goes after every saved string that compares
        // less than or equal to it, which is where a sorted window would put it; adding "b" to
        // "a","b","c" gives 2.
        const int at = listBox_->sorted_ ? SortedPosition(*this, Saved(), s) : Saved().Count();
        InsertObject(at, std::move(s), object);
        return at;
    }
    // Add sends the add-string message, so a window created with LBS_SORT picks the place itself.
    // The returned row is what both the caller and RowInserted get.
    const int at = WindowItems().Add(s, object);
    listBox_->RowInserted(at);
    return at;
}

void TListBoxStrings::Delete(int index)
{
    if (!Windowed()) {
        // The index is checked before anything changes, so saved_ and savedSelected_ keep the same
        // length. Deleting the saved current row clears it, and deleting an earlier row moves it
        // down by one; with savedIndex_ 3, deleting row 1 leaves 2.
        if (index < 0 || index >= Saved().Count())
            ThrowListIndexError(index);
        Saved().Delete(index);
        listBox_->savedSelected_.erase(listBox_->savedSelected_.begin() + index);
        if (listBox_->savedIndex_ == index)
            listBox_->savedIndex_ = -1;
        else if (listBox_->savedIndex_ > index)
            --listBox_->savedIndex_;
        listBox_->RowDeleted(index);
        return;
    }
    // Delete throws on an index the window does not have, before RowDeleted runs.
    WindowItems().Delete(index);
    listBox_->RowDeleted(index);
}

void TListBoxStrings::Clear()
{
    if (!Windowed()) {
        Saved().Clear();
        listBox_->savedSelected_.clear();
        // The current row and the top row are reset as well, since they would name rows that no
        // longer exist.
        listBox_->savedIndex_ = -1;
        listBox_->savedTop_ = 0;
        listBox_->RowsCleared();
        return;
    }
    WindowItems().Clear();
    listBox_->RowsCleared();
}

int TListBoxStrings::IndexOf(std::string_view s) const
{
    // Only a standard-style window is asked to search. Owner-drawn styles and the windowless case
    // use TStrings::IndexOf.
    if (!Windowed() || listBox_->style_ != lbStandard)
        return TStrings::IndexOf(s);
    // The window matches without case, as CompareStrings does.
    return WindowItems().IndexOf(s);
}

// ---- TCustomListBox

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner)
    , items_(std::make_unique<TListBoxStrings>(this))
    , canvas_(MakeOwned<TControlCanvas>())
{
    canvas_->SetControl(this);
    SetControlStyle({ csCaptureMouse, csSetCaption, csOpaque });
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomListBox::~TCustomListBox()
{
    // Releases any device context the canvas still holds before the control goes.
    canvas_->FreeHandle();
}

void TCustomListBox::Publish(TPublisher<TCustomListBox>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    // Each Default gives the value that is not written out, and each one matches its member
    // initializer. ItemHeight and Items have no default, so they are always stored.
    p.Property("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle)
        .Default(bsSingle);
    p.Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect)
        .Default(true);
    p.Property("IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight)
        .Default(false);
    p.Property("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight);
    p.Property("Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
    p.Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).Default(false);
    p.Property("ScrollWidth", &TCustomListBox::ScrollWidth, &TCustomListBox::SetScrollWidth).Default(0);
    p.Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false);
    p.Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
    // The two events are plain std::function fields, so they are published through getter and
    // setter lambdas.
    p.Event(
        "OnDrawItem", [](const TCustomListBox& c) { return c.OnDrawItem; },
        [](TCustomListBox& c, TDrawItemEvent e) { c.OnDrawItem = e; });
    p.Event(
        "OnMeasureItem", [](const TCustomListBox& c) { return c.OnMeasureItem; },
        [](TCustomListBox& c, TMeasureItemEvent e) { c.OnMeasureItem = e; });
}

win::LRESULT TCustomListBox::Send(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) const
{
    return win::SendMessage(handle_, msg, wParam, lParam);
}

void TCustomListBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // LBS_NOTIFY makes the window send the LBN_ notifications that Dispatch handles.
    // LBS_HASSTRINGS keeps the text in the window even in owner-drawn styles, so Items can read it
    // back.
    CreateSubClass(params, "LISTBOX");
    params.Style |= win::WS_VSCROLL | win::LBS_NOTIFY | win::LBS_HASSTRINGS;
    // MultiSelect chooses extended or simple multiple selection according to ExtendedSelect, and
    // ExtendedSelect has no effect without it. These styles are fixed when the window is created,
    // which is why their setters recreate the window.
    if (multiSelect_)
        params.Style |= extendedSelect_ ? win::LBS_EXTENDEDSEL : win::LBS_MULTIPLESEL;
    if (sorted_)
        params.Style |= win::LBS_SORT;
    if (style_ == lbOwnerDrawFixed)
        params.Style |= win::LBS_OWNERDRAWFIXED;
    else if (style_ == lbOwnerDrawVariable)
        params.Style |= win::LBS_OWNERDRAWVARIABLE;
    // With IntegralHeight off, the window keeps the exact height it is given instead of shrinking
    // to whole rows.
    if (!integralHeight_)
        params.Style |= win::LBS_NOINTEGRALHEIGHT;
    if (scrollWidth_ > 0)
        params.Style |= win::WS_HSCROLL;
    if (borderStyle_ == bsSingle)
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
    // Clearing these class styles stops the whole window from being repainted on every resize.
    params.WindowClassStyle &= ~(win::CS_HREDRAW | win::CS_VREDRAW);
}

void TCustomListBox::CreateWnd()
{
    TWinControl::CreateWnd();
    // The identifier is set before any rows are put back, since variable-height rows are measured
    // as they are inserted.
    AssignUniqueControlId(handle_);
    Send(win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 0);
    // The row height is sent only for owner-drawn styles; a standard list box takes its height
    // from its font, which is why ItemHeight asks the window in that case.
    if (style_ != lbStandard)
        Send(win::LB_SETITEMHEIGHT, 0, itemHeight_);
    if (scrollWidth_ > 0)
        Send(win::LB_SETHORIZONTALEXTENT, static_cast<win::WPARAM>(scrollWidth_));
    // The strings kept while there was no window go into it.
    if (saved_.Count() > 0) {
        // Redraw is off while the saved rows go in one at a time. With Sorted on, Restore adds in
        // sort order, so a selection flag is applied to the row the window returned. A row the
        // window refuses is skipped.
        Send(win::WM_SETREDRAW, 0);
        for (int i = 0; i < saved_.Count(); ++i) {
            const int at = WindowItems().Restore(sorted_, i, saved_.Get(i), saved_.GetObject(i));
            if (at < 0)
                continue;
            if (multiSelect_ && i < static_cast<int>(savedSelected_.size()) && savedSelected_[i])
                Send(win::LB_SETSEL, 1, at);
        }
        Send(win::WM_SETREDRAW, 1);
    }
    saved_.Clear();
    savedSelected_.clear();
    // The single current row is applied only without MultiSelect; in multi-select mode the flags
    // restored above carry the selection.
    if (!multiSelect_ && savedIndex_ >= 0)
        Send(win::LB_SETCURSEL, static_cast<win::WPARAM>(savedIndex_));
    if (savedTop_ > 0)
        Send(win::LB_SETTOPINDEX, static_cast<win::WPARAM>(savedTop_));
    // Resetting the saved state keeps the windowed and windowless stores from both holding rows.
    savedIndex_ = -1;
    savedTop_ = 0;
}

void TCustomListBox::DestroyWnd()
{
    // Keep what the window holds for the next one (a style change recreates the window).
    if (handle_ && !ComponentState().Contains(csDestroying)) {
        saved_.Clear();
        savedSelected_.clear();
        for (int i = 0; i < items_->Count(); ++i) {
            saved_.AddObject(items_->Get(i), items_->GetObject(i));
            savedSelected_.push_back(Send(win::LB_GETSEL, static_cast<win::WPARAM>(i)) > 0);
        }
        // LB_GETCURSEL returns LB_ERR, which is -1, when no row is current, and that matches
        // savedIndex_'s value for none.
        savedIndex_ = multiSelect_ ? -1 : static_cast<int>(Send(win::LB_GETCURSEL));
        savedTop_ = static_cast<int>(Send(win::LB_GETTOPINDEX));
    }
    canvas_->FreeHandle();
    TWinControl::DestroyWnd();
}

int TCustomListBox::ItemIndex() const
{
    if (!Windowed())
        return savedIndex_;
    const win::LRESULT i = Send(win::LB_GETCURSEL);
    // In multi-select mode LB_GETCURSEL gives the caret row even when that row is not selected.
    // The caret row counts only if it is selected or some other row is; with the caret on row 2
    // and nothing selected, the result is -1.
    if (multiSelect_ && i >= 0 && Send(win::LB_GETSEL, static_cast<win::WPARAM>(i)) <= 0 && SelCount() == 0)
        return -1;
    return static_cast<int>(i);
}

void TCustomListBox::SetItemIndex(int index)
{
    // Setting the value that is already current sends nothing. Without a window, an index out of
    // range is stored as -1 rather than throwing.
    if (ItemIndex() == index)
        return;
    if (!Windowed()) {
        savedIndex_ = (index >= 0 && index < saved_.Count()) ? index : -1;
        return;
    }
    if (multiSelect_) {
        // LB_SETSEL with -1 deselects every row. The new row then becomes both caret and anchor,
        // so a later shift-click extends from it. An index of -1 leaves nothing selected.
        Send(win::LB_SETSEL, 0, -1);
        if (index >= 0) {
            Send(win::LB_SETSEL, 1, index);
            Send(win::LB_SETCARETINDEX, static_cast<win::WPARAM>(index));
            Send(win::LB_SETANCHORINDEX, static_cast<win::WPARAM>(index));
        }
    } else {
        Send(win::LB_SETCURSEL, static_cast<win::WPARAM>(index));
    }
}

bool TCustomListBox::Selected(int index) const
{
    if (!Windowed()) {
        if (index < 0 || index >= saved_.Count())
            ThrowListIndexError(index);
        // Without a window, multi-select reads the per-row flag, and single-select counts only
        // savedIndex_ as selected.
        return multiSelect_ ? savedSelected_[static_cast<size_t>(index)] : index == savedIndex_;
    }
    const win::LRESULT r = Send(win::LB_GETSEL, static_cast<win::WPARAM>(index));
    // LB_GETSEL answers LB_ERR for a row the window lacks, and that becomes the same list index
    // error as the windowless path.
    if (r < 0)
        ThrowListIndexError(index);
    return r > 0;
}

void TCustomListBox::SetSelected(int index, bool value)
{
    if (!Windowed()) {
        if (index < 0 || index >= saved_.Count())
            ThrowListIndexError(index);
        if (multiSelect_)
            savedSelected_[static_cast<size_t>(index)] = value;
        else
            savedIndex_ = value ? index : (savedIndex_ == index ? -1 : savedIndex_);
        return;
    }
    if (multiSelect_) {
        if (Send(win::LB_SETSEL, value ? 1 : 0, index) < 0)
            ThrowListIndexError(index);
    } else if (value) {
        if (Send(win::LB_SETCURSEL, static_cast<win::WPARAM>(index)) < 0)
            ThrowListIndexError(index);
    } else if (ItemIndex() == index) {
        Send(win::LB_SETCURSEL, static_cast<win::WPARAM>(-1));
    }
}

int TCustomListBox::SelCount() const
{
    if (!multiSelect_)
        return ItemIndex() >= 0 ? 1 : 0;
    if (!Windowed())
        return static_cast<int>(std::count(savedSelected_.begin(), savedSelected_.end(), true));
    // The result is kept at 0 or more in case the window answers LB_ERR.
    return std::max(0, static_cast<int>(Send(win::LB_GETSELCOUNT)));
}

void TCustomListBox::ClearSelection()
{
    if (multiSelect_) {
        if (Windowed())
            Send(win::LB_SETSEL, 0, -1);
        else
            std::fill(savedSelected_.begin(), savedSelected_.end(), false);
    } else {
        SetItemIndex(-1);
    }
}

void TCustomListBox::SelectAll()
{
    // Without MultiSelect there is nothing to select in bulk.
    if (!multiSelect_)
        return;
    if (Windowed())
        Send(win::LB_SETSEL, 1, -1);
    else
        std::fill(savedSelected_.begin(), savedSelected_.end(), true);
}

void TCustomListBox::SetMultiSelect(bool value)
{
    if (multiSelect_ == value)
        return;
    multiSelect_ = value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool value)
{
    if (extendedSelect_ == value)
        return;
    extendedSelect_ = value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool value)
{
    if (sorted_ == value)
        return;
    sorted_ = value;
    // Without a window, the saved rows are sorted here by Items' CompareStrings, as the new window
    // would do. Selection and the current row are dropped because the rows moved. With a window,
    // DestroyWnd saves the rows and CreateWnd adds them in sort order. Turning Sorted off keeps
    // the present order.
    if (sorted_ && !Windowed()) {
        SortLikeWindow(*items_, saved_);
        std::fill(savedSelected_.begin(), savedSelected_.end(), false);
        savedIndex_ = -1;
    }
    RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle style)
{
    if (style_ == style)
        return;
    style_ = style;
    RecreateWnd();
}

int TCustomListBox::ItemHeight() const
{
    // In the standard style the window measures rows from its font, so its answer is used.
    if (Windowed() && style_ == lbStandard)
        return static_cast<int>(Send(win::LB_GETITEMHEIGHT));
    return itemHeight_;
}

void TCustomListBox::SetItemHeight(int height)
{
    // Heights of zero or less are ignored. An owner-drawn window gets the new height through
    // CreateWnd, so it is recreated.
    if (height <= 0 || itemHeight_ == height)
        return;
    itemHeight_ = height;
    if (Windowed() && style_ != lbStandard)
        RecreateWnd();
}

int TCustomListBox::TopIndex() const
{
    return Windowed() ? static_cast<int>(Send(win::LB_GETTOPINDEX)) : savedTop_;
}

void TCustomListBox::SetTopIndex(int index)
{
    // Without a window, a negative index is stored as 0.
    if (Windowed())
        Send(win::LB_SETTOPINDEX, static_cast<win::WPARAM>(index));
    else
        savedTop_ = std::max(0, index);
}

void TCustomListBox::SetIntegralHeight(bool value)
{
    if (integralHeight_ == value)
        return;
    integralHeight_ = value;
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle style)
{
    if (borderStyle_ == style)
        return;
    borderStyle_ = style;
    RecreateWnd();
}

void TCustomListBox::SetScrollWidth(int width)
{
    // Negative widths count as 0. Only showing or hiding the bar needs a new window, because
    // WS_HSCROLL is set at creation; a change from 200 to 300 just updates the extent.
    width = std::max(0, width);
    if (scrollWidth_ == width)
        return;
    const bool hadBar = scrollWidth_ > 0;
    scrollWidth_ = width;
    if (hadBar != (width > 0))
        RecreateWnd();
    else if (Windowed())
        Send(win::LB_SETHORIZONTALEXTENT, static_cast<win::WPARAM>(width));
}

int TCustomListBox::ItemAtPos(win::POINT pos, bool existing)
{
    const int count = Count();
    // With no window or no rows, the answer is -1 with existing, else 0.
    if (!HandleAllocated() || count == 0)
        return existing ? -1 : 0;
    const win::RECT c = ClientRect();
    if (pos.x >= c.left && pos.x < c.right && pos.y >= c.top && pos.y < c.bottom) {
        // The window puts the row in the low word and a nonzero high word when the point is below
        // the last row. That case falls through to the row count; with 5 rows it gives 5, or -1
        // with existing.
        const win::LRESULT r = Send(win::LB_ITEMFROMPOINT, 0, win::PointToLParam(pos.x, pos.y));
        if (win::HIWORD(static_cast<uintptr_t>(r)) == 0)
            return win::LOWORD(static_cast<uintptr_t>(r));
    }
    return existing ? -1 : count;
}

win::RECT TCustomListBox::ItemRect(int index)
{
    win::RECT r {};
    // An index the window does not have gives an empty rectangle instead of an error.
    if (Send(win::LB_GETITEMRECT, static_cast<win::WPARAM>(index), reinterpret_cast<win::LPARAM>(&r))
        == win::LB_ERR)
        return {};
    return r;
}

void TCustomListBox::DrawItem(int index, win::RECT rect, TOwnerDrawState state)
{
    // A handler replaces the default drawing. Without one, the row is filled with the canvas brush
    // and its text is drawn.
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    DrawItemText(*canvas_, rect, *items_, index);
}

void TCustomListBox::MeasureItem(int index, int& height)
{
    // Without a handler, the height keeps the value passed in.
    if (OnMeasureItem)
        OnMeasureItem(this, index, height);
}

void TCustomListBox::DrawItemMessage(TMessage& m)
{
    const auto& dis = *reinterpret_cast<win::DRAWITEMSTRUCT*>(m.LParam);
    const TOwnerDrawState state = OwnerDrawStateFromODS(dis.itemState);
    // Only a real row, with a non-negative itemID, that is selected is highlighted. A Result of 1
    // tells the window the item was drawn.
    PaintOwnerDrawnRow(*canvas_, dis, state, Font(), Color(),
        static_cast<int>(dis.itemID) >= 0 && state.Contains(odSelected),
        [this](int index, win::RECT rect, TOwnerDrawState rowState) { DrawItem(index, rect, rowState); });
    m.Result = 1;
}

void TCustomListBox::MeasureItemMessage(TMessage& m)
{
    // Only lbOwnerDrawVariable asks MeasureItem for each row; the fixed styles answer itemHeight_
    // for all rows.
    AnswerMeasureItem(m, itemHeight_, style_ == lbOwnerDrawVariable,
        [this](int index, int& height) { MeasureItem(index, height); });
}

void TCustomListBox::Dispatch(TMessage& m)
{
    if (DispatchToStandardClassFirst(m))
        return;
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        DefaultHandler(m);
        return;
    case CN_COMMAND:
        // The notification code is in the high word of WParam. A selection change fires Click, a
        // double click fires DblClick, and other codes are ignored.
        switch (win::HIWORD(static_cast<uintptr_t>(m.WParam))) {
        case win::LBN_SELCHANGE:
            Click();
            break;
        case win::LBN_DBLCLK:
            DblClick();
            break;
        default:
            break;
        }
        return;
    case CN_DRAWITEM:
        DrawItemMessage(m);
        return;
    case CN_MEASUREITEM:
        MeasureItemMessage(m);
        return;
    case CN_CTLCOLORLISTBOX:
        // colorBrush_ answers the color request from the control's Color and its font color.
        m.Result = colorBrush_.Answer(win::HDC(static_cast<uintptr_t>(m.WParam)), Color(), Font()->Color());
        return;
    case CM_FONTCHANGED:
        // Without a handle, the font is sent in CreateWnd. With one, WM_SETFONT is sent with
        // redraw on, and the base class still handles the message.
        if (HandleAllocated())
            Send(win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 1);
        TWinControl::Dispatch(m);
        return;
    default:
        TWinControl::Dispatch(m);
    }
}

} // namespace vcl
