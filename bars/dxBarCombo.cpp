/*
 * Combo-box items on bars. TCustomdxBarCombo shows a drop-down window supplied by
 * OnGetDropDownWindow, places it inside the desktop work area next to the item's row, and hides it
 * on close-up. TdxBarCustomCombo adds a string list and an owned list box, which serves as the
 * drop-down when no handler supplies a window. It keeps an item index matched to the text and
 * draws and measures entries through handlers or the painter. Opening runs in order: attach the
 * list to the bar window, fire OnDropDown, size the list, position it, show it, capture the mouse.
 * Close-up hides the window, fires OnCloseUp and detaches the list.
 */
#include "bars/dxBarCombo.h"

#include "bars/BarInput.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarDropDownListBox.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarPainter.h"
#include "lookandfeel/cxControlUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/OwnerDraw.h"
#include "platform/base/Rects.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace bars {

VCL_IMPLEMENT_CLASS(TCustomdxBarCombo)
VCL_IMPLEMENT_CLASS(TdxBarCustomCombo)
VCL_IMPLEMENT_CLASS(TdxBarCombo)

namespace {

std::string ComboUpper(const std::string& s)
{
    std::string u = s;
    // Upper-cases byte by byte for case-insensitive prefix matching. The unsigned char cast keeps
    // bytes above 127 out of toupper's negative range.
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

win::UINT OwnerDrawStateBits(vcl::TOwnerDrawState state)
{
    // Maps the framework's owner-draw state to the Windows ODS_ bits the painter takes. Any other
    // state is dropped.
    win::UINT bits = 0;
    if (state.Contains(vcl::odSelected))
        bits |= win::ODS_SELECTED;
    if (state.Contains(vcl::odFocused))
        bits |= win::ODS_FOCUS;
    if (state.Contains(vcl::odDisabled))
        bits |= win::ODS_DISABLED;
    return bits;
}

} // namespace

// ---------------------------------------------------------------- TCustomdxBarCombo

TCustomdxBarCombo::TCustomdxBarCombo(vcl::TComponent* owner)
    : TdxBarEdit(owner)
{
}

void TCustomdxBarCombo::Publish(vcl::TPublisher<TCustomdxBarCombo>& p)
{
    using C = TCustomdxBarCombo;
    p.Property("ShowEditor", &C::ShowEditor, &C::SetShowEditor).Default(true);
    p.Event(
        "OnCheckKeyForDropDownWindow", [](const C& c) { return c.OnCheckKeyForDropDownWindow; },
        [](C& c, TdxBarCheckKeyForDropDownWindowEvent e) { c.OnCheckKeyForDropDownWindow = std::move(e); });
    p.Event(
        "OnCloseUp", [](const C& c) { return c.OnCloseUp; },
        [](C& c, vcl::TNotifyEvent e) { c.OnCloseUp = std::move(e); });
    p.Event(
        "OnDropDown", [](const C& c) { return c.OnDropDown; },
        [](C& c, vcl::TNotifyEvent e) { c.OnDropDown = std::move(e); });
    p.Event(
        "OnGetDropDownWindow", [](const C& c) { return c.OnGetDropDownWindow; },
        [](C& c, TdxBarGetDropDownWindowEvent e) { c.OnGetDropDownWindow = std::move(e); });
}

void TCustomdxBarCombo::SetShowEditor(bool v)
{
    if (v == ShowEditor())
        return;
    // The setting is stored as its inverse. Repainting waits while the item is loading.
    SetEditorHidden(!v);
    if (!GetIsLoading())
        Update();
}

TCustomdxBarComboControl* TCustomdxBarCombo::CurComboControl() const
{
    // Null when there is no current link or its control is not a combo control.
    TdxBarItemLink* link = GetCurItemLink();
    return link ? dynamic_cast<TCustomdxBarComboControl*>(link->Control()) : nullptr;
}

bool TCustomdxBarCombo::DroppedDown() const
{
    TCustomdxBarComboControl* control = CurComboControl();
    return control && control->DroppedDown();
}

void TCustomdxBarCombo::SetDroppedDown(bool v)
{
    if (TCustomdxBarComboControl* control = CurComboControl())
        control->SetDroppedDown(v);
}

bool TCustomdxBarCombo::CheckKeyForDropDownWindow(win::WPARAM key, vcl::TShiftState shift)
{
    // By default Escape, Return and Tab stay with the editor and other keys go to the drop-down
    // window. The handler can change that choice either way.
    bool allow = key != win::VK_ESCAPE && key != win::VK_RETURN && key != win::VK_TAB;
    if (OnCheckKeyForDropDownWindow)
        OnCheckKeyForDropDownWindow(this, key, shift, allow);
    return allow;
}

win::HWND TCustomdxBarCombo::GetDropDownWindow()
{
    win::HWND window;
    // The handler fills in the window to drop down.
    if (OnGetDropDownWindow)
        OnGetDropDownWindow(this, window);
    return window;
}

void TCustomdxBarCombo::CloseUp()
{
    const win::HWND window = GetDropDownWindow();
    // The window may already be destroyed, so it is checked before it is hidden. OnCloseUp fires
    // either way.
    if (window && win::IsWindow(window))
        win::ShowWindow(window, win::SW_HIDE);
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomdxBarCombo::CheckDropDownPoint(int& x, int& y, int width, int height) const
{
    const win::RECT area = lookandfeel::GetDesktopWorkArea({ x, y });
    TdxBarItemLink* link = GetCurItemLink();
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    const win::RECT row = control ? control->ItemRect() : win::RECT {};
    const int rowWidth = row.right - row.left;
    const int rowHeight = row.bottom - row.top;
    TCustomdxBarControl* bar = control ? control->Parent() : nullptr;
    // On a horizontal toolbar the list opens below the row. In a menu or on an upright toolbar it
    // opens beside the row.
    const bool belowToolbar = ToolbarWindowOf(bar) && !IsVerticalToolbar(bar);
    if (belowToolbar) {
        if (x + width > area.right)
            x = area.right - width;
        // Opens above the row only when it overflows below and there is more room above. Example
        // with work area 0..1080, y 1000, height 200, row 22: 80 below is less than 978 above, so
        // y becomes 778.
        if (y + height > area.bottom && area.bottom - y < y - rowHeight - area.top)
            y -= rowHeight + height;
    } else {
        // Flips to the left of the row only when it overflows on the right and there is more room
        // on the left; otherwise it is pulled up from the bottom edge.
        if (x + width > area.right && area.right - x < x - rowWidth - area.left)
            x -= width + rowWidth;
        if (y + height > area.bottom)
            y = area.bottom - height;
    }
    // The last clamps keep the top-left corner on the work area even when the list is larger than
    // it.
    x = std::max(x, static_cast<int>(area.left));
    y = std::max(y, static_cast<int>(area.top));
}

void TCustomdxBarCombo::DropDown(int x, int y)
{
    // OnDropDown may free the combo. The weak link then reads false and nothing more is touched.
    const vcl::TWeakLink<TCustomdxBarCombo> self(this);
    if (OnDropDown)
        OnDropDown(this);
    if (!self)
        return;
    const win::HWND window = GetDropDownWindow();
    if (!window || !win::IsWindow(window))
        return;
    // Sizing comes first, because the placement needs the window's final width and height.
    InitDropDownWindow();
    win::RECT bounds {};
    win::GetWindowRect(window, &bounds);
    CheckDropDownPoint(x, y, bounds.right - bounds.left, bounds.bottom - bounds.top);
    // The window is moved first, then shown in a second call with its frame refreshed.
    // SWP_NOACTIVATE keeps activation with the bar.
    win::SetWindowPos(window, win::HWND(), x, y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    win::SetWindowPos(window, win::HWND(), 0, 0, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOACTIVATE | win::SWP_FRAMECHANGED | win::SWP_SHOWWINDOW);
    AfterDropDown();
}

// ---------------------------------------------------------------- TdxBarCustomCombo

TdxBarCustomCombo::TdxBarCustomCombo(vcl::TComponent* owner)
    : TCustomdxBarCombo(owner)
    , items_(std::make_unique<rtl::TStringList>())
{
    items_->OnChange = [this](rtl::TObject*) { ItemsChanged(); };
    // The list box has no owner component; listBox_ alone owns it, and the combo is set as its
    // source of entries.
    listBox_.reset(vcl::Create<TdxBarDropDownListBox>(nullptr));
    listBox_->SetCombo(this);
}

TdxBarCustomCombo::~TdxBarCustomCombo()
{
    // The handler is dropped first, so items_ can no longer call ItemsChanged on a combo being
    // destroyed.
    items_->OnChange = nullptr;
    listBox_.reset();
}

void TdxBarCustomCombo::Publish(vcl::TPublisher<TdxBarCustomCombo>& p)
{
    using C = TdxBarCustomCombo;
    p.Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
    // A width below 1 means the width is measured (see GetDropDownWidth).
    p.Property("DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0);
    p.Event(
        "OnDrawItem", [](const C& c) { return c.OnDrawItem; },
        [](C& c, TdxBarDrawItemEvent e) { c.OnDrawItem = std::move(e); });
    p.Event(
        "OnMeasureItem", [](const C& c) { return c.OnMeasureItem; },
        [](C& c, TdxBarMeasureItemEvent e) { c.OnMeasureItem = std::move(e); });
}

void TdxBarCombo::Publish(vcl::TPublisher<TdxBarCombo>& p)
{
    using C = TdxBarCombo;
    p.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0);
    p.Property("Items", &C::Items, &C::SetItems);
    p.Property("Sorted", &C::Sorted, &C::SetSorted).Default(false);
    p.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex);
}

void TdxBarCustomCombo::SetItems(const rtl::TStringList* items)
{
    // Copies the entries. The resulting change notification brings the item index back into range.
    items_->Assign(items);
}

void TdxBarCustomCombo::ItemsChanged()
{
    // An index still inside the list only repaints. An index past the new end resets to -1, which
    // clears the text.
    if (itemIndex_ < items_->Count())
        Update();
    else
        SetItemIndex(-1);
}

void TdxBarCustomCombo::SetItemIndex(int v)
{
    if (v == itemIndex_)
        return;
    // Any index outside the list becomes -1 with empty text. For example, 5 with three entries
    // gives -1 and "".
    itemIndex_ = v >= 0 && v < items_->Count() ? v : -1;
    const std::string text = itemIndex_ >= 0 ? items_->Get(itemIndex_) : std::string();
    if (text == TdxBarWindowItem::Text()) {
        // Choosing an entry is reported even when the text stays.
        Update();
        Change();
        Update();
    } else {
        SetText(text);
    }
}

void TdxBarCustomCombo::SetText(const std::string& v)
{
    // The current index is kept if it already names this text, so duplicate entries keep their
    // position. For items a, b, a at index 2, SetText("a") stays at 2; otherwise it takes the
    // first match, or -1.
    if (itemIndex_ < 0 || itemIndex_ >= items_->Count() || items_->Get(itemIndex_) != v)
        itemIndex_ = items_->IndexOf(v);
    TCustomdxBarCombo::SetText(v);
}

void TdxBarCustomCombo::SetSorted(bool v)
{
    if (v == sorted_)
        return;
    sorted_ = v;
    items_->SetSorted(v);
    // Sorting reorders the entries, so the index is looked up again from the text.
    itemIndex_ = items_->IndexOf(TdxBarWindowItem::Text());
    Update();
}

// Finds the entry sharing the longest case-insensitive prefix with the text. On a tie the earlier
// entry wins, because only a strictly longer match replaces it. For "ap" with Banana, Apple,
// Apricot, Banana matches 0, Apple matches 2, and the search stops at index 1.
int TdxBarCustomCombo::GetNearestItemIndex(const std::string& text) const
{
    const std::string wanted = ComboUpper(text);
    int best = -1;
    size_t matched = 0;
    for (int i = 0; i < items_->Count(); ++i) {
        const std::string entry = ComboUpper(items_->Get(i));
        // A candidate agrees with the text as far as the best match so far.
        if (entry.size() < matched || entry.compare(0, matched, wanted, 0, matched) != 0)
            continue;
        size_t length = matched;
        // Counting starts at matched, since the compare above has already checked the earlier
        // characters.
        while (length < wanted.size() && length < entry.size() && entry[length] == wanted[length])
            ++length;
        if (length > matched) {
            matched = length;
            best = i;
        }
        if (matched == wanted.size())
            break;
    }
    // -1 when no entry shares even the first character.
    return matched >= 1 ? best : -1;
}

int TdxBarCustomCombo::GetCurItemIndex() const
{
    TdxBarItemLink* link = GetFocusedItemLink();
    // The focused control keeps its own index while the user edits. Otherwise the committed
    // itemIndex_ is used.
    if (auto* control = link ? dynamic_cast<TdxBarComboControl*>(link->Control()) : nullptr)
        return control->LocalItemIndex();
    return itemIndex_;
}

void TdxBarCustomCombo::SetCurItemIndex(int index)
{
    TdxBarItemLink* link = GetFocusedItemLink();
    if (auto* control = link ? dynamic_cast<TdxBarComboControl*>(link->Control()) : nullptr)
        control->SetLocalItemIndex(index);
    else
        SetItemIndex(index);
}

void TdxBarCustomCombo::CheckLocalPos()
{
    TdxBarItemLink* link = GetCurItemLink();
    auto* control = link ? dynamic_cast<TdxBarComboControl*>(link->Control()) : nullptr;
    if (!control)
        return;
    const std::string text = control->GetText();
    int index = control->LocalItemIndex();
    const bool valid = index >= 0 && index < items_->Count();
    // The local index is recomputed only when it does not name the control's text exactly.
    if (!valid || items_->Get(index) != text) {
        index = GetNearestItemIndex(text);
        control->StoreLocalItemIndex(index);
    }
    // The list box is adjusted only while this control's list is open and has a window.
    if (!control->DroppedDown() || !listBox_->HandleAllocated())
        return;
    // An entry is selected only when its text equals the text ignoring case. Otherwise nothing is
    // selected and the nearest entry is scrolled to the top.
    if (index >= 0 && index < items_->Count() && rtl::SameText(items_->Get(index), text)) {
        listBox_->SetItemIndex(index);
    } else {
        listBox_->SetItemIndex(-1);
        if (index >= 0)
            listBox_->SetTopIndex(index);
    }
}

void TdxBarCustomCombo::CurChange()
{
    const vcl::TWeakLink<TdxBarCustomCombo> self(this);
    // The base change may run handlers that free the combo, so CheckLocalPos runs only if it still
    // exists.
    TCustomdxBarCombo::CurChange();
    if (self)
        CheckLocalPos();
}

bool TdxBarCustomCombo::CheckKeyForDropDownWindow(win::WPARAM key, vcl::TShiftState shift)
{
    // Does not call the base, so OnCheckKeyForDropDownWindow is not consulted. Only unshifted Up,
    // Down, Page Up and Page Down go to the list.
    return shift.Empty()
        && (key == win::VK_UP || key == win::VK_DOWN || key == win::VK_PRIOR || key == win::VK_NEXT);
}

win::HWND TdxBarCustomCombo::GetDropDownWindow()
{
    // A window from the handler wins. Otherwise the list box is used once its window exists.
    if (win::HWND window = TCustomdxBarCombo::GetDropDownWindow())
        return window;
    return listBox_->HandleAllocated() ? listBox_->WindowHandle() : win::HWND();
}

void TdxBarCustomCombo::InitDropDownWindow()
{
    listBox_->Items()->Assign(items_.get());
    const int width = GetDropDownWidth();
    int height = 4;
    // Height is 4 plus the rows shown. With 20 entries, DropDownCount 8 and rows of 16 pixels,
    // that gives 4 + 128 = 132.
    const int rows = std::min(items_->Count(), dropDownCount_);
    for (int i = 0; i < rows; ++i) {
        int rowHeight = 0;
        MeasureItem(i, rowHeight);
        height += rowHeight;
    }
    win::SetWindowPos(listBox_->WindowHandle(), win::HWND(), 0, 0, width, height,
        win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

int TdxBarCustomCombo::GetDropDownWidth()
{
    const bool scrolls = items_->Count() > dropDownCount_;
    const int scrollWidth = win::GetSystemMetrics(win::SM_CXVSCROLL);
    int w = dropDownWidth_;
    // Without a set width, the list starts at the row's width less the caption and 4, less the
    // scroll bar when it scrolls, and then widens to the widest entry.
    if (w < 1) {
        TdxBarItemLink* link = GetCurItemLink();
        if (auto* control = link ? dynamic_cast<TdxBarEditControl*>(link->Control()) : nullptr) {
            const win::RECT row = control->ItemRect();
            w = row.right - row.left - control->GetCaptionWidth() - 4;
        }
        if (scrolls)
            w -= scrollWidth;
        for (int i = 0; i < items_->Count(); ++i) {
            int itemWidth = 0;
            MeasureItemWidth(i, itemWidth);
            w = std::max(w, itemWidth);
        }
    }
    // Example: row 200, caption 50, scroll bar 17, 20 entries, widest entry 160. The start is 146,
    // then 129, then 160, giving 160 + 4 + 17 = 181.
    return w + 4 + (scrolls ? scrollWidth : 0);
}

void TdxBarCustomCombo::AfterDropDown()
{
    // Opened by a press: the list follows that press until the pointer reaches it.
    if (LeftButtonPressed() && listBox_->HandleAllocated()) {
        // The list window takes the mouse capture, so it receives the moves and the release of the
        // press that opened it.
        win::SetCapture(listBox_->WindowHandle());
        listBox_->SetTrackingPress(true);
    } else {
        listBox_->SetTrackingPress(false);
    }
}

void TdxBarCustomCombo::CloseUp()
{
    const vcl::TWeakLink<TdxBarCustomCombo> self(this);
    TCustomdxBarCombo::CloseUp();
    if (!self)
        return;
    // The list's window lives only while it is dropped down.
    listBox_->SetTrackingPress(false);
    listBox_->Detach();
}

void TdxBarCustomCombo::DropDown(int x, int y)
{
    TdxBarItemLink* link = GetCurItemLink();
    TCustomdxBarControl* bar = link && link->Control() ? link->Control()->Parent() : nullptr;
    // Without a bar window to attach the list to, nothing opens.
    if (!bar || !bar->HandleAllocated())
        return;
    listBox_->Attach(bar->WindowHandle());
    const vcl::TWeakLink<TdxBarCustomCombo> self(this);
    TCustomdxBarCombo::DropDown(x, y);
    // Once the list is open, it selects or scrolls to the entry that matches the text.
    if (self)
        CheckLocalPos();
}

void TdxBarCustomCombo::DrawInterior(
    TdxBarItemControl* control, vcl::TCanvas* canvas, const win::RECT& r, TdxBarItemLink* link)
{
    auto* combo = dynamic_cast<TdxBarComboControl*>(control);
    // The focused link's control shows its local index, the one being edited. Every other link
    // shows the committed itemIndex_.
    const int index = combo && link && link == GetFocusedItemLink() ? combo->LocalItemIndex() : itemIndex_;
    // The control's canvas and the interior flag hold only for this call, so GetCanvas and the
    // painter use the control's canvas. The guard resets both even on a throw.
    currentCanvas_ = canvas;
    drawingInterior_ = true;
    rtl::ScopeExit endInteriorDrawing([&] {
        drawingInterior_ = false;
        currentCanvas_ = nullptr;
    });
    DrawItem(index, r, {});
}

void TdxBarCustomCombo::DrawItem(int index, const win::RECT& rect, vcl::TOwnerDrawState state)
{
    vcl::TCanvas* canvas = GetCanvas();
    // OnDrawItem replaces the painter entirely. A focused entry gets its focus rectangle either
    // way.
    if (OnDrawItem)
        OnDrawItem(this, index, rect, state);
    else if (const TdxBarItemControlPainter* painter = GetPainterClass())
        painter->CustomComboDrawItem(this, canvas, index, rect, OwnerDrawStateBits(state), drawingInterior_);
    if (state.Contains(vcl::odFocused) && canvas)
        canvas->DrawFocusRect(rect);
}

vcl::TCanvas* TdxBarCustomCombo::GetCanvas() const
{
    // Outside interior drawing, measuring and drawing use the list box's canvas.
    return currentCanvas_ ? currentCanvas_ : listBox_->Canvas();
}

void TdxBarCustomCombo::MeasureItem(int index, int& height)
{
    // An ItemHeight of 1 or more fixes every row. Otherwise a row is as high as "Qq", and
    // OnMeasureItem may change it per entry.
    height = itemHeight_ >= 1 ? itemHeight_ : GetCanvas()->TextHeight("Qq");
    if (OnMeasureItem)
        OnMeasureItem(this, index, height);
}

void TdxBarCustomCombo::MeasureItemWidth(int index, int& width)
{
    width = GetCanvas()->TextWidth(ItemText(index)) + 2;
}

std::string TdxBarCustomCombo::ItemText(int index) const
{
    // Out-of-range indexes, such as -1, give empty text, so they can be measured and drawn without
    // a check.
    return index >= 0 && index < items_->Count() ? items_->Get(index) : std::string();
}

} // namespace bars
