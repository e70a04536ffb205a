/*
 * The quick-customize drop-down of a toolbar: a window on a hidden private bar that lists the
 * owner toolbar's items lacking room, followed by a sub item. One process-wide state holds the
 * active window and a close timer. Opening the sub item fills it with one entry per available
 * owner item, all sharing one TdxBarQuickCustItem and each carrying the owner link's index in
 * Data. QuickCustTarget maps an entry back to that link, and the entry's control draws the link's
 * caption, glyph and check, while a click toggles its visibility. CloseQuickControl closes through
 * the owner's mark state, and the destructor removes the window before its bar.
 */
#include "bars/dxBarQuickControl.h"

#include "bars/BarControlChains.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/BarItemServices.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBar.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBars.h"
#include "lookandfeel/cxControlUtils.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarQuickSubItem)
VCL_IMPLEMENT_CLASS(TdxBarQuickCustItem)
VCL_IMPLEMENT_CLASS(TdxBarQuickCustExtButton)
VCL_IMPLEMENT_CLASS(TdxBarQuickControl)

namespace {

// Milliseconds between StartQuickControlTimer and the check that may close the window.
constexpr win::UINT kQuickControlCloseDelay = 200;

// active is the single current window, set in the constructor and cleared by Close and the
// destructor; a timer of 0 means none runs.
struct TQuickState {
    TdxBarQuickControl* active = nullptr;
    win::UINT_PTR timer = 0;
};

TQuickState& Quick()
{
    // A function-local static, created on first use and shared by every caller in the process.
    static TQuickState state;
    return state;
}

TdxBarItemControl* CreateQuickCustItemControl(TdxBarItemLink* link)
{
    return new TdxBarQuickCustItemControl(link);
}

TdxBarItemControl* CreateQuickCustExtButtonControl(TdxBarItemLink* link)
{
    return new TdxBarQuickCustExtButtonControl(link);
}

const TdxBarItemControlClassInfo kQuickCustItemControl { "TdxBarQuickCustItemControl", &CreateQuickCustItemControl };
const TdxBarItemControlClassInfo kQuickCustExtButtonControl {
    "TdxBarQuickCustExtButtonControl", &CreateQuickCustExtButtonControl };

// One-shot: the timer is killed first. The window closes only when another toolbar's item is
// selected; no selection, or one inside the window, keeps it open.
void QuickControlTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD)
{
    KillQuickControlTimer();
    TdxBarQuickControl* quick = Quick().active;
    if (!quick)
        return;
    TdxBarManager* manager = quick->BarManager();
    TdxBarItemControl* selected = manager ? manager->SelectedItem() : nullptr;
    if (selected && GetItemRootToolbar(selected) != quick)
        CloseQuickControl();
}

// The private bar the window shows, made before the window so that the window is built on it.
TdxBar* MakePrivateBar(TdxBarManager* manager, TdxBarControl* ownerBar)
{
    ClearInternalItemList();
    TdxBar* bar = manager->Bars()->Add();
    // The private bar is hidden from the bar list and cannot open its own quick-customize window.
    bar->SetAllowQuickCustomizing(false);
    bar->SetHidden(true);
    if (ownerBar) {
        // The window shows in the owner toolbar's font and follows its own-font choice.
        bar->Font()->Assign(ownerBar->Font());
        if (TdxBar* owner = ownerBar->Bar())
            bar->SetUseOwnFont(owner->UseOwnFont());
    }
    return bar;
}

} // namespace

// Items.

TdxBarQuickSubItem::TdxBarQuickSubItem(vcl::TComponent* owner)
    : TdxBarSubItem(owner)
{
    SetInternal(true);
}

TdxBarQuickCustItem::TdxBarQuickCustItem(vcl::TComponent* owner)
    : TdxBarButton(owner)
{
}

void TdxBarQuickCustItem::DoClick()
{
    TdxBarButton::DoClick();
    // The entry toggles the owner link it stands for: a visible link is hidden, a hidden one
    // shown.
    if (TdxBarItemLink* target = QuickCustTarget(ClickItemLink()))
        target->SetVisible(!target->Visible());
}

TdxBarQuickCustExtButton::TdxBarQuickCustExtButton(vcl::TComponent* owner)
    : TdxBarButton(owner)
{
}

TdxBarItemLink* QuickCustTarget(const TdxBarItemLink* entry)
{
    TdxBarQuickControl* quick = Quick().active;
    TdxBarControl* owner = quick ? quick->OwnerBarControl() : nullptr;
    TdxBarItemLinks* links = owner ? owner->ItemLinks() : nullptr;
    // Data is an index into the owner's links; with 3 links, a Data of 3 or -1 gives null, as does
    // any window state without an owner bar.
    if (!entry || !links || entry->Data() < 0 || entry->Data() >= links->Count())
        return nullptr;
    if (!dynamic_cast<TdxBarQuickCustItem*>(entry->Item()))
        return nullptr;
    return links->Items(entry->Data());
}

// Controls of the sub-menu entries.

TdxBarItemControlClass TdxBarQuickCustItemControl::StaticControlClass()
{
    return &kQuickCustItemControl;
}

bool TdxBarQuickCustItemControl::Checked() const
{
    TdxBarItemLink* target = QuickCustTarget(ItemLink());
    // The check mark means the owner link is visible; without a target the entry is unchecked.
    return target && target->Visible();
}

std::string TdxBarQuickCustItemControl::GetCaption() const
{
    TdxBarItemLink* target = QuickCustTarget(ItemLink());
    // Each of these getters shows the owner link's item and falls back to the button's own value
    // when there is no target.
    return target ? target->Caption() : TdxBarButtonControl::GetCaption();
}

vcl::TBitmap* TdxBarQuickCustItemControl::GetGlyph() const
{
    TdxBarItemLink* target = QuickCustTarget(ItemLink());
    if (!target || !target->Item())
        return TdxBarButtonControl::GetGlyph();
    return target->Item()->Glyph();
}

int TdxBarQuickCustItemControl::GetImageIndex() const
{
    TdxBarItemLink* target = QuickCustTarget(ItemLink());
    return target && target->Item() ? target->Item()->ImageIndex() : TdxBarButtonControl::GetImageIndex();
}

vcl::TCustomImageList* TdxBarQuickCustItemControl::GetImages(bool large) const
{
    TdxBarItemLink* target = QuickCustTarget(ItemLink());
    return target && target->Item() ? target->Item()->GetCurImages() : TdxBarButtonControl::GetImages(large);
}

std::string TdxBarQuickCustItemControl::GetHint() const
{
    TdxBarItemLink* target = QuickCustTarget(ItemLink());
    return target && target->Item() ? target->Item()->Hint() : TdxBarButtonControl::GetHint();
}

rtl::TShortCut TdxBarQuickCustItemControl::GetShortCut() const
{
    TdxBarItemLink* target = QuickCustTarget(ItemLink());
    return target && target->Item() ? target->Item()->ShortCut() : TdxBarButtonControl::GetShortCut();
}

void TdxBarQuickCustItemControl::ControlUnclick(bool byMouse)
{
    TdxBarButtonControl::ControlUnclick(byMouse);
    // Repainted so the check mark follows the new visibility at once.
    Repaint();
}

int TdxBarQuickCustItemControl::Width(TdxBarPaintType type) const
{
    // Room for the square check cell.
    return TdxBarButtonControl::Width(type) + Height(type);
}

void TdxBarQuickCustItemControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    // Outside a bar there is no painter, so the entry draws as a plain button.
    TCustomdxBarControl* bar = Parent();
    if (!bar) {
        TdxBarButtonControl::Paint(canvas, r, type, selected);
        return;
    }
    auto* self = const_cast<TdxBarQuickCustItemControl*>(this);
    TdxBarPainterClass painter = bar->Painter();
    const win::HDC dc = canvas->Handle();
    const bool sel = GetIsSelected();
    win::RECT cell = r;
    win::RECT rest = r;
    // The painter splits r into the check cell and the rest; the glyph goes in the cell with the
    // checked state, the button text in the rest, and the selection frame is drawn last over both.
    painter->DrawQuickCustItemFrame(self, dc, cell, rest, sel);
    painter->DrawGlyph(self, cell, nullptr, ptMenu, true, sel, Checked(), false, false, false, false, false);
    TdxBarButtonControl::Paint(canvas, rest, type, selected);
    painter->DrawQuickCustItemFrameSelected(self, dc, cell, rest, sel);
}

TdxBarItemControlClass TdxBarQuickCustExtButtonControl::StaticControlClass()
{
    return &kQuickCustExtButtonControl;
}

int TdxBarQuickCustExtButtonControl::GetTextAreaOffset() const
{
    // Text starts past a square as high as a menu row, the cell the entry's glyph is drawn in.
    return Height(ptMenu) + TdxBarButtonControl::GetTextAreaOffset();
}

// The window.

TdxBarQuickControl::TdxBarQuickControl(TdxBarManager* manager, TdxBarControl* ownerBar)
    : TdxBarQuickControl(manager, ownerBar, MakePrivateBar(manager, ownerBar))
{
}

// The delegating constructor makes the private bar first, because the TdxBarControl base is built
// on it.
TdxBarQuickControl::TdxBarQuickControl(TdxBarManager* manager, TdxBarControl* ownerBar, TdxBar* bar)
    : TdxBarControl(manager, bar)
    , privateBar_(bar)
{
    // The newest window replaces any earlier one as the active window.
    Quick().active = this;
    SetHasCaption(false);
    // The owner is kept as a handle, so OwnerBarControl returns null once the owner bar is gone.
    owner_ = ownerBar ? ownerBar->BarHandle() : TBarControlHandle {};
    if (ownerBar)
        SetOwnerBounds(ownerBar->MarkScreenRect());
    TdxBarItemLinks* links = bar->ItemLinks();

    auto* sub = vcl::Create<TdxBarQuickSubItem>(manager->MainForm());
    quickSubItem_ = sub;
    sub->SetCaption(dxBarStr(dxSBAR_ADDREMOVEBUTTONS));
    // The sub item is disabled, with no popup handler, when the owner's bar is missing or does not
    // allow quick customizing.
    const bool allowed = ownerBar && ownerBar->Bar() && ownerBar->Bar()->AllowQuickCustomizing();
    sub->SetEnabled(allowed);
    if (allowed)
        sub->OnPopup = [this](rtl::TObject* sender) { QuickSubItemPopup(sender); };
    InternalItemList().push_back(sub);

    // Only owner items that should show but lack room are copied: those not among the visible
    // links, or whose control has an empty item rectangle. Each copy remembers its real link.
    if (TdxBarItemLinks* ownerLinks = ownerBar ? ownerBar->ItemLinks() : nullptr)
        for (int i = 0; i < ownerLinks->CanVisibleItemCount(); ++i) {
            TdxBarItemLink* link = ownerLinks->CanVisibleItems(i);
            const bool noRoom = link->Control() && win::IsRectEmpty(&link->Control()->ItemRect());
            if (ownerLinks->VisibleIndexOf(link) >= 0 && !noRoom)
                continue;
            TdxBarItemLink* copy = links->Add();
            copy->Assign(link);
            copy->SetRealItemLink(link);
        }
    // The sub item always comes last, after a group separator.
    TdxBarItemLink* last = links->Add();
    last->SetItem(sub);
    last->SetBeginGroup(true);
}

TdxBarQuickControl::~TdxBarQuickControl()
{
    // The timer is killed first so its callback cannot reach a window being destroyed.
    KillQuickControlTimer();
    if (Quick().active == this)
        Quick().active = nullptr;
    // The window goes while its bar and items stand; then the items and the private bar, which
    // the toolbar part no longer refers to.
    if (HandleAllocated())
        DestroyHandle();
    DetachItemLinks();
    ForgetBar();
    quickCustItem_.reset();
    vcl::Free(privateBar_);
}

void TdxBarQuickControl::Close()
{
    // Active state is dropped at once, so CloseQuickControl and the timer ignore this window from
    // now on.
    if (Quick().active == this) {
        KillQuickControlTimer();
        Quick().active = nullptr;
    }
    Release();
}

TdxBarControl* TdxBarQuickControl::OwnerBarControl() const
{
    // Resolves the stored handle; null after the owner bar is freed.
    return dynamic_cast<TdxBarControl*>(BarControlOf(owner_));
}

vcl::TWinControl* TdxBarQuickControl::GetOwnerControl() const
{
    return OwnerBarControl();
}

vcl::TCustomForm* TdxBarQuickControl::GetMainForm() const
{
    const TdxBarControl* owner = OwnerBarControl();
    return owner ? owner->GetMainForm() : TdxBarControl::GetMainForm();
}

// Size is the content size plus both borders; e.g. 100 x 60 with borders of 3 gives 106 x 66. A
// vertical toolbar opens it beside the mark, a docked one right-aligned below it, a floating one
// left- or right-aligned as the painter says.
void TdxBarQuickControl::PopupAtMark(const win::RECT& r)
{
    TdxBarManager* manager = BarManager();
    TdxBarPainterClass painter = Painter();
    win::POINT s {};
    GetSizeForWidth(dsNone, 0, s);
    s.x += 2 * painter->BorderSizeX();
    s.y += 2 * painter->BorderSizeY();
    TdxBarControl* owner = OwnerBarControl();
    const bool vertical = owner && IsVerticalToolbar(owner);
    win::POINT p {};
    if (vertical)
        p = { r.right, r.top };
    else if (owner && owner->DockingStyle() != dsNone)
        p = { r.right - s.x, r.bottom };
    else if (painter->IsQuickControlPopupOnRight())
        p = { r.left, r.bottom };
    else
        p = { r.right - s.x, r.bottom };
    // The window is kept on the work area of the monitor under the point: beside a vertical bar it
    // flips to the mark's left when it would overflow on the right; below a horizontal bar it
    // flips above the mark, e.g. r.bottom 700 plus 66 exceeds a bottom of 740, so p.y becomes
    // r.top - 66.
    const win::RECT area = lookandfeel::GetDesktopWorkArea(p);
    if (vertical) {
        if (p.x + s.x > area.right)
            p.x = r.left - s.x;
        if (area.top > p.y)
            p.y = area.top;
        if (p.y + s.y > area.bottom)
            p.y = area.bottom - s.y;
    } else {
        if (area.left > p.x)
            p.x = area.left;
        if (p.x + s.x > area.right)
            p.x = area.right - s.x;
        if (p.y + s.y > area.bottom)
            p.y = r.top - s.y;
    }
    (void)manager;
    // Handle() makes sure the window handle exists before it is positioned; SWP_NOACTIVATE leaves
    // the focus where it was.
    Handle();
    win::SetWindowPos(WindowHandle(), win::HWND_TOP, p.x, p.y, s.x, s.y, win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
}

void TdxBarQuickControl::QuickSubItemPopup(rtl::TObject* /*sender*/)
{
    TdxBarQuickSubItem* sub = quickSubItem_.Get();
    TdxBarControl* owner = OwnerBarControl();
    TdxBarManager* manager = BarManager();
    if (!sub || !owner || !manager)
        return;
    // The entries are rebuilt from the owner's current items each time the sub item opens.
    ClearInternalItemList();
    sub->ItemLinks()->Clear();
    // One item serves the entries of this opening; the one of an earlier opening goes.
    quickCustItem_ = vcl::MakeOwned<TdxBarQuickCustItem>(manager->MainForm());
    TdxBarItemLinks* ownerLinks = owner->ItemLinks();
    for (int i = 0; i < ownerLinks->AvailableItemCount(); ++i) {
        TdxBarItemLink* link = ownerLinks->AvailableItems(i);
        // Items whose control refuses customizing get no entry.
        if (link->Control() && !link->Control()->CanCustomize())
            continue;
        TdxBarItemLink* entry = sub->ItemLinks()->Add();
        entry->SetItem(quickCustItem_.get());
        // The owner link's index is what QuickCustTarget reads back from Data.
        entry->SetData(link->Index());
    }
    TdxBar* ownerBar = owner->Bar();
    // A reset entry is offered only when both the manager and the owner's bar can reset.
    const bool reset = manager->CanReset() && ownerBar && ownerBar->CanReset();
    if (reset) {
        auto* button = vcl::Create<TdxBarQuickCustExtButton>(manager->MainForm());
        InternalItemList().push_back(button);
        button->SetCaption(dxBarStr(dxSBAR_RESETTOOLBAR));
        button->SetOnClick([ownerBar](rtl::TObject* s) { ownerBar->ResetToolbarClick(s); });
        TdxBarItemLink* link = sub->ItemLinks()->Add();
        link->SetItem(button);
        link->SetBeginGroup(true);
    }
    AddCustomizeLink(manager, sub->ItemLinks(), !reset, TdxBarQuickCustExtButton::StaticClass(),
        [manager](rtl::TObject* s) { manager->ToolbarsPopupClick(s); }, CustomizingDialogForm() != nullptr);
}

win::HBRUSH TdxBarQuickControl::GetToolbarBrush() const
{
    return Painter()->BarToolbarBrushEx2(const_cast<TdxBarQuickControl*>(this));
}

void TdxBarQuickControl::HideAll()
{
    // Both values are taken before the base HideAll, which may free this window; the handle shows
    // whether it still exists.
    const bool active = ActiveBarControl() == this;
    const TBarControlHandle self = BarHandle();
    TdxBarControl::HideAll();
    if (!active || !BarControlExists(self))
        return;
    IgnorePressOnMark();
    CloseQuickControl();
}

void TdxBarQuickControl::Hide()
{
    // The root of the menus it opened: closing their chain (a press outside it) closes the
    // window, and a press on the mark that did so does not open it again.
    if (ActiveQuickControl() != this)
        return;
    IgnorePressOnMark();
    CloseQuickControl();
}

void TdxBarQuickControl::IgnorePressOnMark()
{
    TdxBarControl* owner = OwnerBarControl();
    // Applies only while the left button is down and the owner has a window.
    if (!owner || !LeftButtonPressed() || !owner->HandleAllocated())
        return;
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    win::ScreenToClient(owner->WindowHandle(), &cursor);
    const win::RECT mark = owner->MarkRect();
    // A press on the mark that closed the window has its mouse-up ignored by the owner.
    if (win::PtInRect(&mark, cursor))
        owner->SetIgnoreMouseUp(true);
}

void TdxBarQuickControl::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_NCHITTEST:
        TdxBarControl::Dispatch(m);
        // The frame neither moves, sizes nor closes the window.
        if (m.Result != win::HTCLIENT)
            m.Result = win::HTBORDER;
        SetHitTest(win::HTCLIENT);
        return;
    case win::WM_NCPAINT:
        // The link to the owner bar is painted over the frame after the base painting.
        TdxBarControl::Dispatch(m);
        if (HandleAllocated()) {
            const win::HDC dc = win::GetWindowDC(WindowHandle());
            Painter()->BarDrawOwnerLink(this, dc);
            win::ReleaseDC(WindowHandle(), dc);
        }
        return;
    case win::WM_RBUTTONDOWN:
        // A right press goes to the default handler, bypassing TdxBarControl's handling.
        DefaultHandler(m);
        return;
    case win::WM_WINDOWPOSCHANGED: {
        TdxBarControl::Dispatch(m);
        const auto* pos = reinterpret_cast<const win::WINDOWPOS*>(m.LParam);
        // Being hidden by anything other than its own destruction closes the window through the
        // owner's mark.
        if (pos && (pos->flags & win::SWP_HIDEWINDOW) && !ComponentState().Contains(vcl::csDestroying))
            CloseQuickControl();
        return;
    }
    default:
        TdxBarControl::Dispatch(m);
    }
}

// Process-wide.

TdxBarQuickControl* ActiveQuickControl()
{
    return Quick().active;
}

void CloseQuickControl()
{
    TdxBarQuickControl* quick = Quick().active;
    if (!quick)
        return;
    // Closing is done by setting the owner's mark state to none; with no owner bar nothing
    // happens.
    if (TdxBarControl* owner = quick->OwnerBarControl())
        owner->SetMarkState(msNone);
}

void StartQuickControlTimer()
{
    TQuickState& q = Quick();
    // Only one timer runs at a time; it is a thread timer with no window, so its id comes from
    // SetTimer.
    if (!q.timer)
        q.timer = win::SetTimer(win::HWND(), 0, kQuickControlCloseDelay, &QuickControlTimerProc);
}

void KillQuickControlTimer()
{
    TQuickState& q = Quick();
    if (q.timer)
        win::KillTimer(win::HWND(), q.timer);
    q.timer = 0;
}

bool QuickControlTimerRunning()
{
    return Quick().timer != 0;
}

bool IsQuickControlBar(const TdxBar* bar)
{
    // True only for the private bar of the active window; null bars and inactive states give
    // false.
    return bar && Quick().active && Quick().active->PrivateBar() == bar;
}

} // namespace bars
