/*
 * Keeps a list of tab sheets in page order, with one active sheet shown and the rest hidden, and
 * mirrors the sheets whose tab is visible into the tabs of a window of the standard tab control
 * class. Sheets join and leave the list through CM_CONTROLLISTCHANGE when they are parented to or
 * taken from the control. Every change to the list, a caption, an image or a tab's visibility ends
 * in UpdateTabs, which rebuilds all tabs and reselects the active one. A click on a tab travels
 * through TCN_SELCHANGING (CanChange) and TCN_SELCHANGE (Change) to SetActivePage, which shows the
 * new sheet, hides the old one and fires their events.
 */
#include "platform/vcl/PageControl.h"

#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/TabControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TTabSheet)
VCL_IMPLEMENT_CLASS(TPageControl)

// ---- TTabSheet

TTabSheet::TTabSheet(TComponent* owner)
    : TWinControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle { csAcceptsControls });
    SetColor(clBtnFace);
    // A sheet fills the area under the tabs and starts hidden; only SetActivePage shows one.
    SetAlign(alClient);
    SetVisible(false);
}

void TTabSheet::Publish(TPublisher<TTabSheet>& p)
{
    p.Property("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(-1);
    // Never written: page order comes back from the order GetChildren stores the sheets in, each
    // one appended by InsertPage as it loads.
    p.Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored([](const TTabSheet&) {
        return false;
    });
    p.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
    p.Event(
        "OnHide", [](const TTabSheet& s) { return s.OnHide; },
        [](TTabSheet& s, TNotifyEvent e) { s.OnHide = e; });
    p.Event(
        "OnShow", [](const TTabSheet& s) { return s.OnShow; },
        [](TTabSheet& s, TNotifyEvent e) { s.OnShow = e; });
}

TPageControl* TTabSheet::PageControl() const
{
    return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetPageControl(TPageControl* control)
{
    SetParent(control);
}

int TTabSheet::PageIndex() const
{
    if (TPageControl* pc = PageControl()) {
        // Counts sheets with hidden tabs too; a sheet parented elsewhere than a page control gets
        // -1.
        const auto it = std::find(pc->pages_.begin(), pc->pages_.end(), this);
        if (it != pc->pages_.end())
            return static_cast<int>(it - pc->pages_.begin());
    }
    return -1;
}

void TTabSheet::SetPageIndex(int index)
{
    if (TPageControl* pc = PageControl())
        pc->MovePage(this, index);
}

int TTabSheet::TabIndex() const
{
    TPageControl* pc = PageControl();
    // Counts only the visible tabs ahead of this sheet: with A, hidden B and C, C is tab 1 but
    // page 2.
    if (!pc || !tabVisible_)
        return -1;
    int index = 0;
    for (TTabSheet* page : pc->pages_) {
        if (page == this)
            return index;
        if (page->tabVisible_)
            ++index;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool value)
{
    if (value == tabVisible_)
        return;
    TPageControl* pc = PageControl();
    // Read before the flag changes, because TabIndex gives -1 once the tab is hidden.
    const int oldTab = TabIndex();
    tabVisible_ = value;
    if (!pc)
        return;
    pc->UpdateTabs();
    // The active page losing its tab hands over to the tab that takes its place.
    if (!value && pc->activePage_ == this) {
        int tabs = 0;
        for (TTabSheet* page : pc->pages_)
            tabs += page->tabVisible_ ? 1 : 0;
        // The following tab takes the freed position, or the last tab if none follows. Tabs A, B,
        // C with B active: hiding B leaves 2 tabs, min(1, 1) = 1, so C. With C active: min(2, 1) =
        // 1, so B. With no tab left, no page is active.
        pc->SetActivePage(tabs ? pc->PageForTab(std::min(oldTab, tabs - 1)) : nullptr);
    } else if (value && !pc->activePage_) {
        pc->SetActivePage(this);
    }
}

void TTabSheet::SetImageIndex(int index)
{
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    if (TPageControl* pc = PageControl())
        pc->UpdateTabs();
}

void TTabSheet::SetTextValue(const std::string& text)
{
    TWinControl::SetTextValue(text);
    if (TPageControl* pc = PageControl())
        pc->UpdateTabs();
}

void TTabSheet::Dispatch(TMessage& m)
{
    TWinControl::Dispatch(m);
}

// ---- TPageControl

TPageControl::TPageControl(TComponent* owner)
    : TWinControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle { csAcceptsControls, csOpaque });
    SetBounds(Left(), Top(), 289, 193);
    SetTabStop(true);
}

void TPageControl::Publish(TPublisher<TPageControl>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    p.Event(
        "OnChange", [](const TPageControl& c) { return c.OnChange; },
        [](TPageControl& c, TNotifyEvent e) { c.OnChange = e; });
    p.Event(
        "OnChanging", [](const TPageControl& c) { return c.OnChanging; },
        [](TPageControl& c, TTabChangingEvent e) { c.OnChanging = e; });
}

TTabSheet* TPageControl::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        rtl::ThrowListIndexError(index);
    return pages_[static_cast<size_t>(index)];
}

void TPageControl::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // The window is a subclassed standard tab control.
    CreateSubClass(params, win::WC_TABCONTROL);
    // Stops the tab control's own painting from drawing over the sheets that lie on it.
    params.Style |= win::WS_CLIPCHILDREN;
}

void TPageControl::CreateWnd()
{
    TWinControl::CreateWnd();
    win::SendMessage(handle_, win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 0);
    // Tabs are built here because UpdateTabs does nothing before the window exists, so pages added
    // earlier get their tabs only now.
    UpdateTabs();
}

void TPageControl::AdjustClientRect(win::RECT& rect) const
{
    TWinControl::AdjustClientRect(rect);
    // TCM_ADJUSTRECT with FALSE shrinks the rectangle to the tab control's display area, so
    // alClient sheets fill the space below the tabs. Without a window, only the base adjustment
    // applies.
    if (HandleAllocated())
        win::SendMessage(handle_, win::TCM_ADJUSTRECT, win::FALSE, reinterpret_cast<win::LPARAM>(&rect));
}

void TPageControl::UpdateTabs()
{
    // The flag stops a rebuild from starting inside another one.
    if (!HandleAllocated() || updatingTabs_)
        return;
    updatingTabs_ = true;
    // All tabs are deleted and reinserted. Tab positions therefore always match the order of the
    // visible sheets in pages_, which PageForTab and TabIndex rely on.
    win::SendMessage(handle_, win::TCM_DELETEALLITEMS, 0, 0);
    int index = 0;
    for (TTabSheet* page : pages_) {
        if (!page->TabVisible())
            continue;
        // A local copy, so that pszText points at a live buffer while TCM_INSERTITEM runs.
        std::string caption = page->Caption();
        win::TCITEM item;
        item.mask = win::TCIF_TEXT | win::TCIF_IMAGE | win::TCIF_PARAM;
        item.pszText = caption.data();
        item.iImage = page->ImageIndex();
        // Each tab carries a pointer to its sheet.
        item.lParam = reinterpret_cast<win::LPARAM>(page);
        win::SendMessage(handle_, win::TCM_INSERTITEM, static_cast<win::WPARAM>(index++),
            reinterpret_cast<win::LPARAM>(&item));
    }
    // Deleting the items cleared the selection, so the active page's tab is selected again (-1
    // when there is none or its tab is hidden).
    win::SendMessage(
        handle_, win::TCM_SETCURSEL, static_cast<win::WPARAM>(activePage_ ? activePage_->TabIndex() : -1), 0);
    updatingTabs_ = false;
    // The number of tab rows can change, and with it the display area that AdjustClientRect
    // reports.
    Realign();
}

TTabSheet* TPageControl::PageForTab(int tabIndex) const
{
    if (tabIndex < 0)
        return nullptr;
    // Counts down on each visible tab, so tab 0 is the first sheet whose tab shows. Past the last
    // tab the result is null.
    for (TTabSheet* page : pages_)
        if (page->TabVisible() && tabIndex-- == 0)
            return page;
    return nullptr;
}

void TPageControl::InsertPage(TTabSheet* page)
{
    // A sheet already listed is not added a second time.
    if (std::find(pages_.begin(), pages_.end(), page) != pages_.end())
        return;
    pages_.push_back(page);
    // Only the active page shows: a page that was active where it came from is hidden here.
    if (page != activePage_)
        page->SetVisible(false);
    UpdateTabs();
    // A page control with pages shows one of them.
    if (!activePage_ && page->TabVisible() && !ComponentState().Contains(csLoading))
        SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page)
{
    TTabSheet* next = nullptr;
    // When the active page goes, the next page with a visible tab takes over. FindNextPage goes
    // round, so a lone sheet finds itself, and the control is then left with no active page.
    if (page == activePage_) {
        next = FindNextPage(page, true, true);
        if (next == page)
            next = nullptr;
        // Cleared before the call below, so that SetActivePage(next) does not take next for the
        // current page.
        activePage_ = nullptr;
    }
    std::erase(pages_, page);
    UpdateTabs();
    if (next)
        SetActivePage(next);
}

void TPageControl::MovePage(TTabSheet* page, int index)
{
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    pages_.erase(it);
    // The index counts places after the sheet is taken out. With 3 pages, moving one to 5 puts it
    // last (index 2), and moving it to -1 puts it first.
    index = std::clamp(index, 0, PageCount());
    pages_.insert(pages_.begin() + index, page);
    UpdateTabs();
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // A sheet belonging to another control (or to none) leaves everything as it was.
    if (page && page->PageControl() != this)
        return;
    // Choosing the current page again only reselects its tab, for when the window's selection has
    // drifted.
    if (page == activePage_) {
        if (HandleAllocated())
            win::SendMessage(
                handle_, win::TCM_SETCURSEL, static_cast<win::WPARAM>(page ? page->TabIndex() : -1), 0);
        return;
    }
    TTabSheet* old = activePage_;
    // Focus inside the page going away moves to the page control.
    TCustomForm* form = GetParentForm();
    // Worked out before the switch, because hiding the old sheet takes the focus away from its
    // controls.
    const bool focusInOld
        = form && old && form->ActiveControl() && old->ContainsControl(form->ActiveControl());
    activePage_ = page;
    if (HandleAllocated())
        win::SendMessage(
            handle_, win::TCM_SETCURSEL, static_cast<win::WPARAM>(page ? page->TabIndex() : -1), 0);
    // The OnShow handler below may free the old sheet; the weak link keeps the code after it from
    // touching a sheet that is gone.
    TWeakLink<TTabSheet> oldLink(old);
    // The new sheet is shown before the old one is hidden, and OnShow fires before OnHide.
    if (page) {
        page->BringToFront();
        page->SetVisible(true);
        if (page->OnShow)
            page->OnShow(page);
    }
    if (TTabSheet* o = oldLink.Get()) {
        o->SetVisible(false);
        if (o->OnHide)
            o->OnHide(o);
    }
    // Focus that was inside the hidden sheet passes to the page control, if it can take it.
    if (focusInOld && CanFocus())
        SetFocus();
}

int TPageControl::ActivePageIndex() const
{
    return activePage_ ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index)
{
    // -1 clears the active page; any other out-of-range index is ignored.
    if (index >= 0 && index < PageCount())
        SetActivePage(pages_[static_cast<size_t>(index)]);
    else if (index == -1)
        SetActivePage(nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    auto it = std::find(pages_.begin(), pages_.end(), current);
    // When current is not in the list, start sits just before the first page (going forward) or
    // just after the last (going back). The first step then lands on page 0 or on the last page.
    int start = it == pages_.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - pages_.begin());
    int i = start;
    do {
        // With 3 pages going forward from index 2, i becomes (2+1)%3 = 0. Going back from 0, it
        // becomes (0+3-1)%3 = 2.
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = pages_[static_cast<size_t>(i)];
        // The loop ends after it has tried start itself. The current page can therefore come back
        // when no other page qualifies, and null comes back when no page qualifies at all.
        if (!checkTabVisible || page->TabVisible())
            return page;
    } while (i != start);
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible)
{
    TTabSheet* page = FindNextPage(activePage_, goForward, checkTabVisible);
    // Nothing happens when no other page qualifies or OnChanging refuses. Change then reads the
    // window's selection, which SetActivePage has just set.
    if (page && page != activePage_ && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

bool TPageControl::CanChange()
{
    bool allow = true;
    // The handler can set allow to false to keep the current page.
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TPageControl::Change()
{
    if (HandleAllocated()) {
        // The window's selected tab decides the page; with no tab selected (-1), PageForTab gives
        // null and no page is active. Without a window, only OnChange fires.
        const int tab = static_cast<int>(win::SendMessage(handle_, win::TCM_GETCURSEL, 0, 0));
        SetActivePage(PageForTab(tab));
    }
    if (OnChange)
        OnChange(this);
}

void TPageControl::Loaded()
{
    TWinControl::Loaded();
    UpdateTabs();
    // InsertPage picks no page while loading, so if the stream named no ActivePage, the first
    // sheet whose tab shows becomes active.
    if (!activePage_)
        for (TTabSheet* page : pages_)
            if (page->TabVisible()) {
                SetActivePage(page);
                break;
            }
}

void TPageControl::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Sheets come first and in page order, which is the order they are read back and appended in.
    // Other children follow.
    for (TTabSheet* page : pages_)
        if (page->Owner() == root)
            proc(page);
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); !dynamic_cast<TTabSheet*>(c) && c->Owner() == root)
            proc(c);
}

void TPageControl::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_LBUTTONUP:
    case win::WM_MOUSEMOVE:
        // The standard class answers the mouse first; the framework's mouse events follow.
        DefaultHandler(m);
        TWinControl::Dispatch(m);
        return;
    case win::WM_PAINT:
        DefaultHandler(m); // the tab control draws the tabs and the frame
        return;
    case CM_CONTROLLISTCHANGE:
        // WParam is the control that joined or left, and a nonzero LParam means it joined; only
        // tab sheets matter here.
        if (auto* page = dynamic_cast<TTabSheet*>(reinterpret_cast<TControl*>(m.WParam))) {
            if (m.LParam)
                InsertPage(page);
            else
                RemovePage(page);
        }
        break;
    case CN_NOTIFY: {
        const auto* nm = reinterpret_cast<const NMHDR*>(m.LParam);
        if (nm && nm->code == win::TCN_SELCHANGING) {
            // Returning 1 to TCN_SELCHANGING keeps the tab control on its current tab.
            m.Result = CanChange() ? 0 : 1;
            return;
        }
        if (nm && nm->code == win::TCN_SELCHANGE) {
            // The tab control has already moved its selection; Change makes the matching sheet
            // active and fires OnChange.
            Change();
            m.Result = 0;
            return;
        }
        break;
    }
    case CM_DIALOGKEY:
        // Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is on or inside the control.
        if (m.WParam == win::VK_TAB && win::GetKeyState(win::VK_CONTROL) < 0 && HandleAllocated()
            && (Focused() || win::IsChild(handle_, win::GetFocus()))) {
            // GetKeyState is negative while a key is down, so Ctrl+Tab goes forward and
            // Ctrl+Shift+Tab goes back. A result of 1 marks the key as used.
            SelectNextPage(win::GetKeyState(win::VK_SHIFT) >= 0);
            m.Result = 1;
            return;
        }
        break;
    case CM_FONTCHANGED:
        // An lParam of 1 makes the tab control redraw with the new font. The realign follows
        // because the height of the tabs, and with it the display area, can change.
        if (HandleAllocated())
            win::SendMessage(handle_, win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 1);
        TWinControl::Dispatch(m);
        Realign();
        return;
    default:
        break;
    }
    TWinControl::Dispatch(m);
}

} // namespace vcl
