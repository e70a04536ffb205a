// The toolbar window as a window: creation for the docked and floating styles, the switch between
// them, the frame sizes, positions kept in the bar, and the answers to the items and painters. Its
// layout is in dxBarToolbarLayout.cpp.

#include "bars/dxBarToolbarControl.h"

#include "bars/dxBarQuickControl.h"
#include "bars/dxBarToolbarsPopup.h"

#include "bars/BarInput.h"
#include "bars/BarWindowServices.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBar.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarDockControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarWinControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/base/InputState.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextTypes.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

#include <utility>
#include <vector>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarControl)

TdxBarControl::TdxBarControl(vcl::TComponent* owner, TdxBar* bar)
    : TCustomdxBarControl(owner, bar ? bar->ItemLinks() : nullptr)
    , bar_(bar)
{
    if (bar_ && bar_->UseOwnFont())
        Font()->Assign(bar_->Font());
    CalcDrawingConsts();
}

TdxBarControl::~TdxBarControl()
{
    if (TdxBarQuickControl* quick = std::exchange(quickControl_, nullptr))
        quick->Close();
    if (dockingStyle_ != dsNone && bar_)
        if (TdxBars* bars = bar_->Bars()) {
            if (dockControl_)
                dockControl_->BeginDestroying();
            bars->UnregFromDock(dockingStyle_, dockControl_, this);
            if (dockControl_)
                dockControl_->EndDestroying();
        }
    if (HandleAllocated())
        DestroyHandle();
    DestroyKeptWindows();
}

vcl::TCustomForm* TdxBarControl::GetMainForm() const
{
    if (dockControl_)
        return dockControl_->GetMainForm();
    TdxBarManager* manager = BarManager();
    return manager ? manager->MainForm() : nullptr;
}

bool TdxBarControl::GetMultiLine() const
{
    return dockingStyle_ == dsNone || (bar_ && bar_->MultiLine());
}

void TdxBarControl::SetDockingStyle(TdxBarDockingStyle style)
{
    if (style != dockingStyle_)
        hasHiddenItems_ = false;
    dockingStyle_ = style;
}

int TdxBarControl::GetRow() const
{
    if (dockingStyle_ == dsNone || !dockControl_)
        return 0;
    TdxDockCol* col = dockControl_->FindCol(this);
    return col ? std::max(0, dockControl_->IndexOfRow(col->Row())) : 0;
}

int TdxBarControl::GetCol() const
{
    TdxDockCol* col = GetDockCol();
    return col ? std::max(0, col->Row()->IndexOf(col)) : 0;
}

TdxDockCol* TdxBarControl::GetDockCol() const
{
    if (dockingStyle_ == dsNone || !dockControl_)
        return nullptr;
    return dockControl_->FindCol(this);
}

void TdxBarControl::CalcDrawingConsts()
{
    TCustomdxBarControl::CalcDrawingConsts();
    mdiButtonWidth_ = win::GetSystemMetrics(win::SM_CXSMSIZE) - 2;
    mdiButtonHeight_ = win::GetSystemMetrics(win::SM_CYSMSIZE) - 4;
    // Captions run down an upright bar: its canvas writes with the window font turned a quarter
    // clockwise. The sizes above were measured upright, as the layout wants them.
    if (GetVertical() && RotateWhenVertical() && !fontRotating_) {
        fontRotating_ = true;
        win::LOGFONT lf = Font()->LogFont();
        lf.lfEscapement = -900;
        lf.lfOrientation = -900;
        lf.lfOutPrecision = win::OUT_TT_ONLY_PRECIS;
        Canvas()->Font()->SetHandle(win::CreateFontIndirect(&lf));
        fontRotating_ = false;
    }
}

win::HFONT TdxBarControl::EditFontHandle() const
{
    if (bar_ && bar_->UseOwnFont() && bar_->OwnFontHandle())
        return bar_->OwnFontHandle();
    return TCustomdxBarControl::EditFontHandle();
}

// Creation and the style switch.

void TdxBarControl::CreateParams(vcl::TCreateParams& params)
{
    TCustomdxBarControl::CreateParams(params);
    params.Style = win::WS_CLIPCHILDREN | win::WS_CLIPSIBLINGS;
    params.ExStyle = win::WS_EX_NOACTIVATE;
    params.WindowClassStyle = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS;
    if (dockingStyle_ != dsNone) {
        params.Style |= win::WS_CHILD;
        if (dockControl_ && dockControl_->HandleAllocated())
            params.WndParent = dockControl_->WindowHandle();
    } else {
        params.Style |= win::WS_POPUP | win::WS_BORDER | win::WS_SYSMENU | win::WS_THICKFRAME;
        vcl::TCustomForm* form = GetMainForm();
        params.WndParent = form && form->HandleAllocated() ? form->WindowHandle() : win::HWND();
    }
}

void TdxBarControl::CreateWnd()
{
    win::HWND& kept = KeptWindow(dockingStyle_);
    if (moving_ && GetInternallyLocked() && kept && win::IsWindow(kept) && !FindControl(kept)) {
        SetWindowHandle(kept);
    } else {
        TCustomdxBarControl::CreateWnd();
        if (moving_)
            kept = WindowHandle();
        SetLayeredAttributes();
    }
    if (bar_)
        win::SetWindowText(WindowHandle(), bar_->Caption().c_str());
    if (!moving_)
        CreateFieldWindows();
}

void TdxBarControl::CreateFieldWindows()
{
    // Fields whose windows went with the bar's previous window get new ones in this one.
    if (TdxBarItemLinks* links = ItemLinks())
        for (int i = 0; i < links->Count(); ++i)
            if (auto* field = dynamic_cast<TdxBarWinControl*>(links->Items(i)->Control()); field && !field->Handle())
                field->CreateWindowHandle();
}

void TdxBarControl::LetWindowGo()
{
    if (!HandleAllocated())
        return;
    // Nothing may go on watching the window given up: its messages no longer reach this object.
    EndMouseLeaveTracking(WindowHandle());
    FinishMoreButtonsHintTimer();
    BeforeDestroyHandle();
    KeptWindow(dockingStyle_) = WindowHandle();
    SetWindowHandle(win::HWND());
}

void TdxBarControl::MakeOtherStyleWindow()
{
    if (!HandleAllocated() || !bar_)
        return;
    BeginInternal();
    rtl::ScopeExit endInternal([&] { EndInternal(); });
    const TdxBarDockingStyle style = dockingStyle_;
    TdxDockControl* const dock = dockControl_;
    const bool visible = Visible();
    LetWindowGo();
    if (style != dsNone) {
        // A hidden popup: the control still stands in its site, which would show a window made
        // for a visible control.
        TControl::SetVisible(false);
        dockingStyle_ = dsNone;
        HandleNeeded();
    } else if (TdxDockControl* left = bar_->Bars() ? bar_->Bars()->GetDockControl(dsLeft) : nullptr;
               left && left->HandleAllocated()) {
        // Made in a site, as a docked window must be, then let out of it until the drag docks
        // the bar.
        dockingStyle_ = dsLeft;
        dockControl_ = left;
        HandleNeeded();
        win::SetParent(WindowHandle(), win::HWND());
    }
    // CreateWnd kept the new window in its slot; without a site to make it in, the docked
    // window is made when the drag first docks the bar.
    SetWindowHandle(win::HWND());
    dockingStyle_ = style;
    dockControl_ = dock;
    SetWindowHandle(KeptWindow(style));
    if (visible != Visible())
        TControl::SetVisible(visible);
}

void TdxBarControl::DestroyKeptWindows()
{
    for (win::HWND* kept : { &dockedWindow_, &floatingWindow_ }) {
        const win::HWND window = std::exchange(*kept, win::HWND());
        if (window && window != WindowHandle() && win::IsWindow(window) && !FindControl(window))
            win::DestroyWindow(window);
    }
}

void TdxBarControl::ChangeStyleWinTo(TdxBarDockingStyle style, TdxDockControl* dock)
{
    if (!bar_ || ControlState().Contains(vcl::csDestroyingHandle))
        return;
    BeginInternal();
    {
        rtl::ScopeExit endInternal([&] { EndInternal(); });
        if (moving_)
            LetWindowGo();
        else if (HandleAllocated())
            DestroyHandle();
        dockControl_ = style == dsNone ? nullptr : dock;
        SetDockingStyle(style);
        if (style == dsNone) {
            SetParent(nullptr);
            HandleNeeded();
            // The docked window waits outside every site: a site may go while the bar floats.
            if (moving_ && dockedWindow_ && win::IsWindow(dockedWindow_) && win::GetParent(dockedWindow_))
                win::SetParent(dockedWindow_, win::HWND());
        } else {
            TControl::SetVisible(false);
            SetParent(dock);
            HandleNeeded();
            // The docked window kept may come from another site.
            if (moving_ && dock && win::GetParent(WindowHandle()) != dock->Handle())
                win::SetParent(WindowHandle(), dock->Handle());
        }
    }
    CalcDrawingConsts();
    FrameChanged();
    if (moving_) {
        ResizeShadow();
        RepaintBar();
    }
}

void TdxBarControl::SetMoving(bool value)
{
    if (value == moving_)
        return;
    switchingWindows_ = true;
    rtl::ScopeExit switched([this] { switchingWindows_ = false; });
    moving_ = value;
    if (bar_ && bar_->Bars())
        bar_->Bars()->SetMovingBarControl(value ? this : nullptr);
    if (value) {
        MakeOtherStyleWindow();
    } else {
        DestroyKeptWindows();
        CreateFieldWindows();
        SavePos();
    }
    SetLayeredAttributes();
    // Wherever the window shows its own cursor during the drag, it is the move cross.
    SetCursor(value ? vcl::crSizeAll : vcl::crDefault);
    if (HandleAllocated()) {
        win::SendMessage(WindowHandle(), win::WM_SIZE, win::SIZE_RESTORED,
            win::MAKELPARAM(ClientWidth(), ClientHeight()));
        RepaintBar();
    }
}

namespace {

std::vector<vcl::TWeakLink<TdxBarControl>>& ReleasedToolbars()
{
    static std::vector<vcl::TWeakLink<TdxBarControl>> list;
    return list;
}

void FreeReleasedToolbars(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
{
    win::KillTimer(win::HWND(), id);
    FreeReleasedToolbarWindows();
}

} // namespace

void FreeReleasedToolbarWindows()
{
    // A window whose handler runs a message loop (the drag) may see this timer from inside that
    // handler: it stays listed and is freed once the handler has returned.
    for (const vcl::TWeakLink<TdxBarControl>& link : std::exchange(ReleasedToolbars(), {}))
        if (TdxBarControl* control = link.Get()) {
            if (control->InHandler())
                ReleasedToolbars().push_back(link);
            else
                vcl::Free(control);
        }
}

void TdxBarControl::Release()
{
    if (handlerDepth_ == 0) {
        vcl::Free(this);
        return;
    }
    if (released_)
        return;
    released_ = true;
    FinishMoreButtonsHintTimer();
    if (dockingStyle_ != dsNone && bar_)
        if (TdxBars* bars = bar_->Bars())
            bars->UnregFromDock(dockingStyle_, dockControl_, this);
    dockControl_ = nullptr;
    DetachItemLinks();
    bar_ = nullptr;
    if (HandleAllocated() && !ControlState().Contains(vcl::csDestroyingHandle))
        win::ShowWindow(WindowHandle(), win::SW_HIDE);
    ReleasedToolbars().emplace_back(this);
    win::SetTimer(win::HWND(), 0, 0, &FreeReleasedToolbars);
}

void TdxBarControl::FrameChanged()
{
    if (HandleAllocated())
        win::SetWindowPos(WindowHandle(), win::HWND(), 0, 0, 0, 0,
            win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_FRAMECHANGED);
}

void TdxBarControl::RebuildBar()
{
    UpdateDoubleBuffered();
    FrameChanged();
    RepaintBar();
}

void TdxBarControl::RepaintBar()
{
    if (UpdateLock() || (bar_ && bar_->LockUpdate()) || !HandleAllocated())
        return;
    // The layout may give the window another size: a docked bar has its site lay its rows out
    // again, a floating one takes the height its width now needs. Resizing comes back here.
    if (!repaintingBar_) {
        repaintingBar_ = true;
        const rtl::ScopeExit done([this] { repaintingBar_ = false; });
        if (dockingStyle_ != dsNone) {
            if (dockControl_)
                dockControl_->UpdateDock();
        } else if (!moving_) {
            win::POINT size {};
            GetSizeForWidth(dsNone, ClientWidth(), size);
            if (size.x != ClientWidth() || size.y != ClientHeight())
                SetClientSize(size.x, size.y);
        }
    }
    RebuildTurnedControls();
    TCustomdxBarControl::RepaintBar();
    if (IsTransparent())
        win::SendMessage(WindowHandle(), win::WM_NCPAINT, 1, 0);
}

void TdxBarControl::RebuildTurnedControls()
{
    // A bar that turns its items shows window items as buttons; since the controls were built the
    // bar may have started or stopped turning them (RotateWhenVertical). Only those controls are
    // made again: any other may be running the handler that asked for this repaint.
    TdxBarItemLinks* links = ItemLinks();
    if (!links)
        return;
    const bool turned = ::bars::IsVertical(this);
    for (int i = 0; i < links->Count(); ++i) {
        TdxBarItemLink* link = links->Items(i);
        TdxBarItemControl* control = link->Control();
        if (!control || !dynamic_cast<TdxBarWindowItem*>(link->Item())
            || (dynamic_cast<TdxBarButtonControl*>(control) != nullptr) == turned)
            continue;
        if (SelectedLink() == link)
            SetSelectedLink(nullptr);
        link->DestroyControl();
        link->CreateControl();
    }
}

void TdxBarControl::CaptionChanged()
{
    if (!bar_ || !HandleAllocated())
        return;
    win::SetWindowText(WindowHandle(), bar_->Caption().c_str());
    win::SendMessage(WindowHandle(), win::WM_NCPAINT, 1, 0);
}

void TdxBarControl::BarManagerStyleChanged()
{
    UpdateControlStyle();
    CalcDrawingConsts();
    if (dockingStyle_ != dsNone) {
        RebuildBar();
        if (dockControl_)
            dockControl_->UpdateDock();
    } else if (bar_) {
        // A floating window is made anew for the new look.
        TdxBar* bar = bar_;
        bar->SetVisible(false);
        bar->SetVisible(true);
    }
}

void TdxBarControl::SavePos()
{
    if (!bar_ || !bar_->Visible() || moving_)
        return;
    TdxBarManager* manager = BarManager();
    if (!manager || manager->GetIsDestroying())
        return;
    if (dockingStyle_ != dsNone) {
        if (!dockControl_ || dockControl_->Destroying() || (bar_->Bars() && bar_->Bars()->Loading()))
            return;
        bar_->SetDockedDockingStyle(dockingStyle_);
        bar_->SetDockedDockControl(dockControl_->GetMain() ? nullptr : dynamic_cast<TdxBarDockControl*>(dockControl_));
        bar_->SetRow(GetRow());
        if (TdxDockCol* col = GetDockCol()) {
            bar_->SetOneOnRow(col->Row()->ColCount() == 1);
            bar_->SetDockedLeft(Left());
            bar_->SetDockedTop(Top());
        }
        return;
    }
    bar_->SetFloatLeft(Left());
    bar_->SetFloatTop(Top());
    bar_->SetFloatClientWidth(ClientWidth());
    bar_->SetFloatClientHeight(ClientHeight());
}

void TdxBarControl::SetLayeredAttributes()
{
    // During a drag the floating window is see-through whichever window is in use, so that it
    // looks the same each time the bar floats again.
    const win::HWND target = moving_ ? floatingWindow_ : WindowHandle();
    if (!target || !bar_)
        return;
    const int alpha = moving_ ? bar_->AlphaBlendValue() : dockingStyle_ != dsNone ? 255 : bar_->AlphaBlendValue();
    SetLayeredWindowAlpha(target, alpha);
}

// The frame: the client area inside the border, grip and caption.

win::POINT TdxBarControl::NCOffset() const
{
    if (!HandleAllocated())
        return {};
    win::RECT window {};
    win::GetWindowRect(WindowHandle(), &window);
    win::POINT origin {};
    win::ClientToScreen(WindowHandle(), &origin);
    return win::POINT { origin.x - window.left, origin.y - window.top };
}

void TdxBarControl::WMNCCalcSize(vcl::TMessage& m)
{
    if (!switchingWindows_ && bar_)
        sizeGripVisible_ = bar_->HasSizeGrip();
    if (!m.LParam || !bar_)
        return;
    auto* params = reinterpret_cast<win::NCCALCSIZE_PARAMS*>(m.LParam);
    win::RECT& r = params->rgrc[0];
    TdxBarPainterClass painter = Painter();
    TdxBarManager* manager = BarManager();
    if (dockingStyle_ == dsNone) {
        if (painter->BarUseSystemNCBorder()) {
            win::DefWindowProc(WindowHandle(), win::WM_NCCALCSIZE, m.WParam, m.LParam);
        } else {
            r.left += painter->BorderSizeX();
            r.right -= painter->BorderSizeX();
            r.top += painter->BorderSizeY();
            r.bottom -= painter->BorderSizeY();
        }
        if (hasCaption_) {
            r.top += painter->BarCaptionAreaSize() + painter->BarTopSize();
            r.left += painter->BarHorSize();
            r.right -= painter->BarHorSize();
            r.bottom -= painter->BarBottomSize();
        }
    } else if (bar_->BorderStyle() == bbsSingle) {
        win::RECT border {};
        painter->BarBorderSizes(bar_, dockingStyle_, border);
        r.left += border.left;
        r.top += border.top;
        r.right -= border.right;
        r.bottom -= border.bottom;
        const int fingers = manager ? manager->FingersSize(bar_) : 0;
        if (GetHorizontal())
            r.left += fingers;
        else
            r.top += fingers;
    } else if (bar_->IsStatusBar()) {
        r.top += painter->StatusBarTopBorderSize(manager);
        if (sizeGripVisible_)
            r.right -= painter->StatusBarGripSize(manager).cx;
    }
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    m.Result = 0;
}

void TdxBarControl::Dispatch(vcl::TMessage& m)
{
    ++handlerDepth_;
    rtl::ScopeExit depth([this] {
        if (--handlerDepth_ == 0 && released_)
            win::SetTimer(win::HWND(), 0, 0, &FreeReleasedToolbars);
    });
    DispatchMessage(m);
}

void TdxBarControl::DispatchMessage(vcl::TMessage& m)
{
    const win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
    switch (m.Msg) {
    case win::WM_NCCALCSIZE:
        WMNCCalcSize(m);
        return;
    case win::WM_NCHITTEST:
        if (!HandleAllocated() || released_) {
            TCustomdxBarControl::Dispatch(m);
            return;
        }
        m.Result = NCHitTest(p);
        return;
    case win::WM_NCPAINT:
        WMNCPaint();
        m.Result = 0;
        return;
    case win::WM_NCLBUTTONDOWN:
        WMNCLButtonDown(m);
        return;
    case win::WM_SETCURSOR:
        WMSetCursor(m);
        return;
    case win::WM_GETDLGCODE:
        m.Result = 7;
        return;
    case win::WM_SETFOCUS:
        return;
    case win::WM_MOUSEACTIVATE:
        TCustomdxBarControl::Dispatch(m);
        if (dockingStyle_ == dsNone && !IsActive() && HandleAllocated())
            win::SetWindowPos(WindowHandle(), win::HWND_TOP, 0, 0, 0, 0,
                win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOACTIVATE);
        return;
    case win::WM_CANCELMODE:
        if (MDIButtonTracking() || MDIButtonHot()) {
            if (HandleAllocated() && win::GetCapture() == WindowHandle())
                win::ReleaseCapture();
            StopMDITracking();
            RepaintMDIButtons();
        }
        break;
    case win::WM_LBUTTONDBLCLK: {
        TdxBarManager* manager = BarManager();
        if (hitTest_ == win::HTCAPTION) {
            if (!(manager && manager->IsDesigning()))
                ToggleDocking();
            return;
        }
        // A second press on the mark toggles it once, like the first.
        if (const win::RECT mark = MarkRect(); win::PtInRect(&mark, p)) {
            CheckMarkState(p);
            return;
        }
        break;
    }
    case win::WM_SIZING: {
        TCustomdxBarControl::Dispatch(m);
        if (auto* r = reinterpret_cast<win::RECT*>(m.LParam); r && dockingStyle_ == dsNone)
            SnapSizing(static_cast<int>(m.WParam), *r);
        m.Result = 1;
        return;
    }
    case win::WM_TIMER:
        if (m.WParam == 1) {
            const win::RECT mark = MarkRect();
            win::POINT cursor {};
            win::GetCursorPos(&cursor);
            if (HandleAllocated())
                win::ScreenToClient(WindowHandle(), &cursor);
            if (!HandleAllocated() || !win::IsWindowVisible(WindowHandle()) || !win::PtInRect(&mark, cursor))
                FinishMoreButtonsHintTimer();
            return;
        }
        break;
    case win::WM_DESTROY:
        WMDestroy(m);
        return;
    case win::WM_CAPTURECHANGED:
        TCustomdxBarControl::Dispatch(m);
        EndEditSizing();
        return;
    case vcl::CM_FONTCHANGED:
        CalcDrawingConsts();
        if (!GetInternallyLocked()) {
            SetMouseSelectedItem(nullptr);
            RepaintBar();
        }
        break;
    case win::WM_SIZE:
        if (ControlState().Contains(vcl::csDestroyingHandle))
            return;
        break;
    case win::WM_GETMINMAXINFO: {
        TCustomdxBarControl::Dispatch(m);
        if (auto* info = reinterpret_cast<win::MINMAXINFO*>(m.LParam)) {
            info->ptMinTrackSize = win::POINT { 10, 10 };
            info->ptMaxTrackSize = win::POINT { 30000, 30000 };
            info->ptMaxSize = win::POINT { 30000, 30000 };
            info->ptMaxPosition = win::POINT { 30000, 30000 };
        }
        return;
    }
    case win::WM_RBUTTONDOWN: {
        const bool customizing = GetIsCustomizing();
        const TBarControlHandle self = BarHandle();
        TCustomdxBarControl::Dispatch(m);
        if (customizing || !BarControlExists(self) || !HandleAllocated())
            return;
        win::POINT screen = p;
        win::ClientToScreen(WindowHandle(), &screen);
        ShowToolbarsPopup(BarManager(), screen);
        return;
    }
    case win::WM_WINDOWPOSCHANGING:
        WMWindowPosChanging(m);
        return;
    case win::WM_WINDOWPOSCHANGED: {
        TCustomdxBarControl::Dispatch(m);
        if (!bar_ || GetInternallyLocked() || ControlState().Contains(vcl::csDestroyingHandle))
            return;
        const auto* pos = reinterpret_cast<const win::WINDOWPOS*>(m.LParam);
        if (dockingStyle_ == dsNone && HandleAllocated()) {
            // The window may stand elsewhere than asked (brought back onto a monitor): the
            // recorded bounds, and so the saved position, follow the window.
            win::RECT r {};
            win::GetWindowRect(WindowHandle(), &r);
            if (r.left != Left() || r.top != Top() || r.right - r.left != Width()
                || r.bottom - r.top != Height())
                vcl::TControl::SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        bar_->ChangeDockingStyle(dockingStyle_, dockControl_);
        SavePos();
        if (const win::RECT mark = MarkScreenRect(); quickControl_ && pos
            && (~pos->flags & (win::SWP_NOMOVE | win::SWP_NOSIZE)) && quickControl_->HandleAllocated()
            && !win::EqualRect(&mark, &quickControl_->OwnerBounds())) {
            // The open quick customizing window hangs from the mark: its joined edge and shadow
            // follow the mark of a bar moved or sized under it, floating or pushed along its dock.
            quickControl_->SetOwnerBounds(mark);
            quickControl_->ResizeShadow();
            win::SendMessage(quickControl_->WindowHandle(), win::WM_NCPAINT, 1, 0);
        }
        if (pos && !(pos->flags & win::SWP_NOMOVE) && (pos->flags & win::SWP_NOSIZE)
            && bar_->HasSizeGrip() != sizeGripVisible_)
            RebuildBar();
        return;
    }
    default:
        break;
    }
    TCustomdxBarControl::Dispatch(m);
}

// Answers to the items and painters.

bool TdxBarControl::RotateWhenVertical() const
{
    return bar_ && bar_->RotateWhenVertical();
}

bool TdxBarControl::ShowsRecentItemsOnly() const
{
    return ItemLinks() && ItemLinks()->RecentItemCount() >= 0;
}

bool TdxBarControl::IsMainMenu() const
{
    return bar_ && bar_->IsMainMenu();
}

bool TdxBarControl::IsStatusBar() const
{
    return bar_ && bar_->IsStatusBar();
}

bool TdxBarControl::Borderless() const
{
    return bar_ && bar_->BorderStyle() == bbsNone;
}

bool TdxBarControl::CanClose() const
{
    return bar_ && bar_->CanClose();
}

bool TdxBarControl::CanMoving() const
{
    return bar_ && bar_->CanMoving();
}

std::string TdxBarControl::Caption() const
{
    return bar_ ? bar_->Caption() : std::string();
}

win::POINT TdxBarControl::PositionInDock() const
{
    return win::POINT { Left(), Top() };
}

bool TdxBarControl::CaptionActive() const
{
    // The caption shows the form's activation, as the form's own caption does; the bar's keyboard
    // mode has nothing to do with it.
    const TdxBarManager* manager = BarManager();
    return manager && manager->FormActive();
}

win::COLORREF TdxBarControl::GetCaptionBkColor() const
{
    return Painter()->BarCaptionBkColor(const_cast<TdxBarControl*>(this), CaptionActive());
}

win::COLORREF TdxBarControl::GetCaptionColor() const
{
    return Painter()->BarCaptionColor(const_cast<TdxBarControl*>(this), CaptionActive());
}

} // namespace bars
