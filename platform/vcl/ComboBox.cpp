/*
 * Implements the combo box over the standard COMBOBOX window class. While the window exists, the
 * items and selection are read and written through window messages. While it does not, they live
 * in saved_ and savedIndex_, and TComboBoxStrings sends each edit of Items to one side or the
 * other by Windowed(). CreateWnd moves the saved rows, selection and text into a new window and
 * empties saved_. DestroyWnd copies them back unless the control is being destroyed, so a
 * RecreateWnd after a change of style, sorting or case keeps the content. Dispatch turns the
 * reflected notifications into Select, Change, DropDown and CloseUp, and answers the owner-draw
 * and colour messages.
 */
#include "platform/vcl/ComboBox.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomComboBox)
VCL_IMPLEMENT_CLASS(TComboBox)

// ---- TComboBoxStrings

TComboBoxStrings::TComboBoxStrings(TCustomComboBox* combo)
    : TListWindowStrings(*combo, combo->saved_, kComboBoxItemMessages)
    , combo_(combo)
{
}

// Replaces a row by deleting it and inserting the new string, carrying the row's object over. The
// object and the selection are read before Delete, because without a window Delete sets
// savedIndex_ to -1 when it removes the selected row; a row that was selected is selected again
// afterwards.
void TComboBoxStrings::Put(int index, std::string s)
{
    rtl::TObject* object = GetObject(index);
    const bool selected = combo_->ItemIndex() == index;
    Delete(index);
    InsertObject(index, std::move(s), object);
    if (selected)
        combo_->SetItemIndex(index);
}

void TComboBoxStrings::InsertObject(int index, std::string s, rtl::TObject* object)
{
    // Without a window the saved selection moves with its row: inserting at 2 when savedIndex_ is
    // 2 or 3 makes it 3 or 4, and a savedIndex_ of -1 stays -1.
    if (!Windowed()) {
        Saved().InsertObject(index, std::move(s), object);
        if (combo_->savedIndex_ >= index)
            ++combo_->savedIndex_;
        return;
    }
    WindowItems().Insert(index, s, object);
}

int TComboBoxStrings::AddObject(std::string s, rtl::TObject* object)
{
    if (!Windowed()) {
        // Without a window the sorting is done by hand: a sorted box puts the string where
        // SortedPosition places it in saved_, an unsorted one at the end, and that index is
        // returned.
        const int at = combo_->sorted_ ? SortedPosition(*this, Saved(), s) : Saved().Count();
        InsertObject(at, std::move(s), object);
        return at;
    }
    return WindowItems().Add(s, object);
}

void TComboBoxStrings::Delete(int index)
{
    // Without a window the saved selection follows the deletion: deleting the selected row leaves
    // no selection (-1), and deleting a row above it moves it up, e.g. deleting 1 when savedIndex_
    // is 4 gives 3.
    if (!Windowed()) {
        Saved().Delete(index);
        if (combo_->savedIndex_ == index)
            combo_->savedIndex_ = -1;
        else if (combo_->savedIndex_ > index)
            --combo_->savedIndex_;
        return;
    }
    WindowItems().Delete(index);
}

void TComboBoxStrings::Clear()
{
    if (!Windowed()) {
        Saved().Clear();
        // No rows remain, so no saved selection can remain either.
        combo_->savedIndex_ = -1;
        return;
    }
    WindowItems().Clear();
}

// ---- TCustomComboBox

void AssignUniqueControlId(win::HWND hwnd);

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner)
    , items_(std::make_unique<TComboBoxStrings>(this))
    , canvas_(MakeOwned<TControlCanvas>())
{
    // Owner-drawn rows paint through this canvas. The 21-pixel default height may later be
    // replaced by the window's own height in SyncHeight.
    canvas_->SetControl(this);
    SetControlStyle({ csCaptureMouse, csSetCaption, csFixedHeight });
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox()
{
    // DestroyWnd frees the canvas handle too; doing it here also covers a control whose window was
    // never destroyed through DestroyWnd.
    canvas_->FreeHandle();
}

void TCustomComboBox::Publish(TPublisher<TCustomComboBox>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown);
    p.Property("CharCase", &TCustomComboBox::CharCase, &TCustomComboBox::SetCharCase).Default(ecNormal);
    p.Property("AutoComplete", &TCustomComboBox::AutoComplete, &TCustomComboBox::SetAutoComplete)
        .Default(true);
    p.Property("AutoDropDown", &TCustomComboBox::AutoDropDown, &TCustomComboBox::SetAutoDropDown)
        .Default(false);
    p.Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
        .Default(8);
    p.Property("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight);
    p.Property("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength).Default(0);
    p.Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false);
    // Items is published before ItemIndex. While loading, SetItemIndex only records the index, and
    // Loaded applies it once the strings are read.
    p.Property("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
    p.Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1);
    p.Property("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText);
    p.Event(
        "OnChange", [](const TCustomComboBox& c) { return c.OnChange; },
        [](TCustomComboBox& c, TNotifyEvent e) { c.OnChange = e; });
    p.Event(
        "OnSelect", [](const TCustomComboBox& c) { return c.OnSelect; },
        [](TCustomComboBox& c, TNotifyEvent e) { c.OnSelect = e; });
    p.Event(
        "OnDropDown", [](const TCustomComboBox& c) { return c.OnDropDown; },
        [](TCustomComboBox& c, TNotifyEvent e) { c.OnDropDown = e; });
    p.Event(
        "OnCloseUp", [](const TCustomComboBox& c) { return c.OnCloseUp; },
        [](TCustomComboBox& c, TNotifyEvent e) { c.OnCloseUp = e; });
    p.Event(
        "OnDrawItem", [](const TCustomComboBox& c) { return c.OnDrawItem; },
        [](TCustomComboBox& c, TDrawItemEvent e) { c.OnDrawItem = e; });
    p.Event(
        "OnMeasureItem", [](const TCustomComboBox& c) { return c.OnMeasureItem; },
        [](TCustomComboBox& c, TMeasureItemEvent e) { c.OnMeasureItem = e; });
}

win::LRESULT TCustomComboBox::Send(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) const
{
    return win::SendMessage(handle_, msg, wParam, lParam);
}

void TCustomComboBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // CBS_HASSTRINGS keeps the strings in the window even for the owner-drawn styles, so items_
    // can read them back and DestroyWnd can save them.
    CreateSubClass(params, "COMBOBOX");
    params.Style |= win::CBS_HASSTRINGS | win::CBS_AUTOHSCROLL;
    switch (style_) {
    case csDropDown:
        params.Style |= win::CBS_DROPDOWN;
        break;
    case csSimple:
        params.Style |= win::CBS_SIMPLE;
        break;
    case csDropDownList:
        params.Style |= win::CBS_DROPDOWNLIST;
        break;
    // The owner-drawn styles are drop-down lists as well, so they have no edit field.
    case csOwnerDrawFixed:
        params.Style |= win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWFIXED;
        break;
    case csOwnerDrawVariable:
        params.Style |= win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWVARIABLE;
        break;
    }
    // Sorting and case are styles fixed at creation, which is why SetSorted and SetCharCase
    // recreate the window.
    if (sorted_)
        params.Style |= win::CBS_SORT;
    if (charCase_ == ecUpperCase)
        params.Style |= win::CBS_UPPERCASE;
    else if (charCase_ == ecLowerCase)
        params.Style |= win::CBS_LOWERCASE;
    // Removing CS_HREDRAW and CS_VREDRAW spares a full repaint on every size change.
    params.WindowClassStyle &= ~(win::CS_HREDRAW | win::CS_VREDRAW);
}

void TCustomComboBox::CreateWnd()
{
    // The text is read before the window exists, so GetText answers from the saved selection or
    // from the control's own text value.
    const std::string text = Text();
    TWinControl::CreateWnd();
    AssignUniqueControlId(handle_);
    Send(win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 0);
    if (OwnerDrawn()) {
        // For CB_SETITEMHEIGHT, wParam -1 sets the height of the selection field and 0 the height
        // of the list rows; both take itemHeight_.
        Send(win::CB_SETITEMHEIGHT, static_cast<win::WPARAM>(-1), itemHeight_);
        Send(win::CB_SETITEMHEIGHT, 0, itemHeight_);
    }
    if (maxLength_ > 0)
        Send(win::CB_LIMITTEXT, static_cast<win::WPARAM>(maxLength_));
    if (dropDownWidth_ > 0)
        Send(win::CB_SETDROPPEDWIDTH, static_cast<win::WPARAM>(dropDownWidth_));
    // The saved rows go into the window in their saved order, and then saved_ is emptied: from
    // here on the window alone holds the items.
    for (int i = 0; i < saved_.Count(); ++i)
        WindowItems().Restore(sorted_, i, saved_.Get(i), saved_.GetObject(i));
    saved_.Clear();
    // A saved selection wins over the text. The text is written only for styles that have an edit
    // field, since a drop-down list or an owner-drawn box shows just its selected row.
    if (savedIndex_ >= 0)
        Send(win::CB_SETCURSEL, static_cast<win::WPARAM>(savedIndex_));
    else if (!text.empty() && style_ != csDropDownList && !OwnerDrawn())
        win::SetWindowText(handle_, text.c_str());
    savedIndex_ = -1;
    // SubclassEdit routes the edit field's keys to the control's key events. SyncHeight then takes
    // the height the window chose.
    SubclassEdit();
    SyncHeight();
}

void TCustomComboBox::DestroyWnd()
{
    // When the window goes for a recreate, its rows, objects, selection and text are copied into
    // saved_, savedIndex_ and the control's text, so the next CreateWnd can restore them. While
    // the control is being destroyed, nothing is kept.
    if (handle_ && !ComponentState().Contains(csDestroying)) {
        saved_.Clear();
        for (int i = 0; i < items_->Count(); ++i)
            saved_.AddObject(items_->Get(i), items_->GetObject(i));
        savedIndex_ = static_cast<int>(Send(win::CB_GETCURSEL));
        TControl::SetTextValue(win::GetWindowTextOf(handle_));
    }
    canvas_->FreeHandle();
    TWinControl::DestroyWnd();
}

// The window keeps its height to the selection field (the list drops below it).
void TCustomComboBox::SyncHeight()
{
    // A simple combo box shows its list inside the window, so its height is left as the user set
    // it.
    if (!handle_ || style_ == csSimple)
        return;
    win::RECT r;
    win::GetWindowRect(handle_, &r);
    if (r.bottom - r.top != Height())
        TControl::SetBounds(Left(), Top(), Width(), r.bottom - r.top);
}

void TCustomComboBox::SetBounds(int left, int top, int width, int height)
{
    TWinControl::SetBounds(left, top, width, height);
    SyncHeight();
}

std::string TCustomComboBox::GetText() const
{
    if (handle_)
        return win::GetWindowTextOf(handle_);
    // Without a window the text is the string of the saved selected row: savedIndex_ 1 over the
    // saved rows "a" and "b" gives "b". With no valid saved selection it is TWinControl's stored
    // text.
    if (savedIndex_ >= 0 && savedIndex_ < saved_.Count())
        return saved_.Get(savedIndex_);
    return TWinControl::GetText();
}

int TCustomComboBox::ItemIndex() const
{
    return Windowed() ? static_cast<int>(Send(win::CB_GETCURSEL)) : savedIndex_;
}

void TCustomComboBox::SetItemIndex(int index)
{
    // While loading, the items may not be read yet, so the index waits in loadedIndex_ until
    // Loaded.
    if (ComponentState().Contains(csLoading)) {
        loadedIndex_ = index;
        return;
    }
    if (!Windowed()) {
        // Without a window an index out of range becomes -1, e.g. 5 with three saved rows.
        savedIndex_ = (index >= 0 && index < saved_.Count()) ? index : -1;
        return;
    }
    if (ItemIndex() != index)
        Send(win::CB_SETCURSEL, static_cast<win::WPARAM>(index));
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    // The index read with the form is applied once the items are in. It is reset to -1 so a later
    // Loaded does not apply it again.
    if (loadedIndex_ >= 0)
        SetItemIndex(loadedIndex_);
    loadedIndex_ = -1;
}

void TCustomComboBox::Clear()
{
    // The items are cleared first and then the text, so the text left in an edit field is emptied
    // as well.
    items_->Clear();
    SetText("");
}

void TCustomComboBox::SetStyle(TComboBoxStyle style)
{
    if (style_ == style)
        return;
    style_ = style;
    // The style is a creation style, so the window is rebuilt; DestroyWnd and CreateWnd carry the
    // items across.
    RecreateWnd();
}

void TCustomComboBox::SetSorted(bool value)
{
    if (sorted_ == value)
        return;
    sorted_ = value;
    // Without a window the saved rows are sorted here the way the window would sort them. The
    // saved selection is dropped, because its row may have moved.
    if (sorted_ && !Windowed()) {
        SortLikeWindow(*items_, saved_);
        savedIndex_ = -1;
    }
    RecreateWnd();
}

bool TCustomComboBox::DroppedDown() const
{
    return Windowed() && Send(win::CB_GETDROPPEDSTATE) != 0;
}

void TCustomComboBox::SetDroppedDown(bool value)
{
    // Closing a box that has no window needs nothing. Opening one creates the window first.
    if (!Windowed() && !value)
        return;
    const_cast<TCustomComboBox*>(this)->HandleNeeded();
    Send(win::CB_SHOWDROPDOWN, value ? 1 : 0);
}

int TCustomComboBox::ItemHeight() const
{
    // For the owner-drawn styles the stored height is the answer, because CreateWnd sets the
    // window's heights from it; otherwise the window reports its list row height.
    if (Windowed() && !OwnerDrawn())
        return static_cast<int>(Send(win::CB_GETITEMHEIGHT, 0));
    return itemHeight_;
}

void TCustomComboBox::SetItemHeight(int height)
{
    // A height of zero or less is ignored. An owner-drawn window takes the height only at
    // creation, so it is recreated.
    if (height <= 0 || height == itemHeight_)
        return;
    itemHeight_ = height;
    if (Windowed() && OwnerDrawn())
        RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int length)
{
    // A negative length becomes 0, the value that CreateWnd treats as no limit.
    maxLength_ = std::max(0, length);
    if (Windowed())
        Send(win::CB_LIMITTEXT, static_cast<win::WPARAM>(maxLength_));
}

void TCustomComboBox::SetCharCase(TEditCharCase value)
{
    if (charCase_ == value)
        return;
    charCase_ = value;
    RecreateWnd();
}

void TCustomComboBox::SetDropDownWidth(int width)
{
    // A negative width becomes 0, which CreateWnd does not send to the window.
    dropDownWidth_ = std::max(0, width);
    if (Windowed())
        Send(win::CB_SETDROPPEDWIDTH, static_cast<win::WPARAM>(dropDownWidth_));
}

win::HWND TCustomComboBox::EditHandle()
{
    win::COMBOBOXINFO info;
    // The edit field is the item window in COMBOBOXINFO. When that item window is the combo box
    // itself, as in the drop-down-list styles, a null handle is returned.
    if (!win::GetComboBoxInfo(Handle(), &info) || info.hwndItem == handle_)
        return {};
    return info.hwndItem;
}

win::HWND TCustomComboBox::ListHandle()
{
    win::COMBOBOXINFO info;
    return win::GetComboBoxInfo(Handle(), &info) ? info.hwndList : win::HWND();
}

// The list shows DropDownCount rows (fewer when there are fewer items).
void TCustomComboBox::AdjustDropDown()
{
    // The row count is the item count clamped between 1 and DropDownCount: 3 items with
    // DropDownCount 8 give 3 rows, 20 items give 8, and no items give 1.
    const int rows = std::clamp(items_->Count(), 1, std::max(1, dropDownCount_));
    int height = 0;
    // Each row's height comes from the window, asked row by row for csOwnerDrawVariable, and
    // counts as at least 1 pixel.
    for (int i = 0; i < rows; ++i)
        height += std::max(1,
            static_cast<int>(Send(
                win::CB_GETITEMHEIGHT, style_ == csOwnerDrawVariable ? static_cast<win::WPARAM>(i) : 0)));
    // The window's height becomes the field plus the rows, e.g. a 21-pixel field and 3 rows of 16
    // give 69, so the list opens with that many rows.
    win::SetWindowPos(handle_, win::HWND(), 0, 0, Width(), Height() + height,
        win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_NOREDRAW);
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    // Without an OnSelect handler, a selection is reported as a change.
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::DrawItem(int index, win::RECT rect, TOwnerDrawState state)
{
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    // Without an OnDrawItem handler, the row's string is drawn on the canvas.
    DrawItemText(*canvas_, rect, *items_, index);
}

void TCustomComboBox::MeasureItem(int index, int& height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, index, height);
}

void TCustomComboBox::DrawItemMessage(TMessage& m)
{
    // LParam carries the DRAWITEMSTRUCT of the row to paint. A disabled box paints on clBtnFace,
    // and a Result of 1 tells the window the row was drawn.
    const auto& dis = *reinterpret_cast<win::DRAWITEMSTRUCT*>(m.LParam);
    const TOwnerDrawState state = OwnerDrawStateFromODS(dis.itemState);
    PaintOwnerDrawnRow(*canvas_, dis, state, Font(), Enabled() ? Color() : clBtnFace, state.Contains(odSelected),
        [this](int index, win::RECT rect, TOwnerDrawState rowState) { DrawItem(index, rect, rowState); });
    m.Result = 1;
}

void TCustomComboBox::MeasureItemMessage(TMessage& m)
{
    AnswerMeasureItem(m, itemHeight_, style_ == csOwnerDrawVariable,
        [this](int index, int& height) { MeasureItem(index, height); });
}

void TCustomComboBox::Dispatch(TMessage& m)
{
    if (DispatchToStandardClassFirst(m))
        return;
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        // The background is left to the window's default handling rather than to TWinControl.
        DefaultHandler(m);
        return;
    case win::WM_SIZE:
        TWinControl::Dispatch(m);
        // After the size change is handled, the height is brought back to the window's own.
        SyncHeight();
        return;
    case CN_COMMAND: {
        // A handler may free the control; self then turns empty, and nothing after that handler
        // touches the control.
        TWeakLink<TControl> self(this);
        switch (win::HIWORD(static_cast<uintptr_t>(m.WParam))) {
        case win::CBN_SELCHANGE:
            // A change of selection is a click followed by a select, the same order that
            // CompleteTyping uses.
            Click();
            if (self)
                Select();
            break;
        case win::CBN_EDITCHANGE:
            Change();
            break;
        case win::CBN_DROPDOWN:
            DropDown();
            // The list is sized after OnDropDown, so items added by that handler count.
            if (self && HandleAllocated())
                AdjustDropDown();
            break;
        case win::CBN_CLOSEUP:
            CloseUp();
            break;
        default:
            break;
        }
        return;
    }
    case CN_DRAWITEM:
        DrawItemMessage(m);
        return;
    case CN_MEASUREITEM:
        MeasureItemMessage(m);
        return;
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
        // The edit, list and static parts are coloured with the control's colour and its font
        // colour through colorBrush_.
        m.Result = colorBrush_.Answer(win::HDC(static_cast<uintptr_t>(m.WParam)), Color(), Font()->Color());
        return;
    case CM_FONTCHANGED:
        if (HandleAllocated()) {
            // The new font is sent with redraw set (lParam 1), and the height is synced again
            // because the window may change it with the font.
            Send(win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 1);
            SyncHeight();
        }
        TWinControl::Dispatch(m);
        return;
    default:
        TWinControl::Dispatch(m);
    }
}

} // namespace vcl
