#include "bars/dxBarSubMenuControl.h"

#include "bars/BarInput.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "platform/gdi/Edge.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStyles.h"

#include <algorithm>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarSubMenuControl)

TdxBarSubMenuControl::TdxBarSubMenuControl(TdxBarItemLinks* links)
    : TCustomdxBarControl(nullptr, links)
{
    SetWidth(0);
}

TdxBarSubMenuControl::~TdxBarSubMenuControl() = default;

bool TdxBarSubMenuControl::GetIsContextMenu() const
{
    if (ownerWidth_ == 0 && ownerHeight_ == 0)
        return true;
    auto* parent = dynamic_cast<TdxBarSubMenuControl*>(ParentBar());
    return parent && parent->GetIsContextMenu();
}

void TdxBarSubMenuControl::CreateParams(vcl::TCreateParams& params)
{
    TCustomdxBarControl::CreateParams(params);
    params.Style = win::WS_POPUP | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
    params.ExStyle |= win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW | win::WS_EX_NOACTIVATE;
    params.WindowClassStyle
        = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS | win::CS_OWNDC | win::CS_SAVEBITS;
    params.WndParent = ownerWindow_;
}

int TdxBarSubMenuControl::BorderSize() const
{
    return Painter()->SubMenuControlBorderSize();
}

int TdxBarSubMenuControl::BeginGroupSize() const
{
    return Painter()->SubMenuControlBeginGroupSize();
}

void TdxBarSubMenuControl::CalcControlsPositions()
{
    const int border = BorderSize();
    const int groupSize = BeginGroupSize();
    TdxBarItemLinks* links = ItemLinks();
    int width = 0;
    if (links)
        for (int i = 0; i < links->VisibleItemCount(); ++i)
            if (TdxBarItemControl* c = links->VisibleItems(i)->Control())
                width = std::max(width, c->Width(ptMenu));
    int y = border;
    if (links)
        for (int i = 0; i < links->VisibleItemCount(); ++i) {
            TdxBarItemLink* link = links->VisibleItems(i);
            TdxBarItemControl* c = link->Control();
            if (!c)
                continue;
            if (i > 0 && link->BeginGroup())
                y += groupSize;
            const int h = c->Height(ptMenu);
            c->SetItemRect({ border, y, border + width, y + h });
            y += h;
        }
    contentSize_ = { width + 2 * border, y + border };
}

void TdxBarSubMenuControl::Show()
{
    CalcDrawingConsts();
    CreateControls();
    CalcControlsPositions();
    const int w = contentSize_.cx, h = contentSize_.cy;
    const int dl = win::GetSystemMetrics(win::SM_XVIRTUALSCREEN);
    const int dt = win::GetSystemMetrics(win::SM_YVIRTUALSCREEN);
    const int dr = dl + win::GetSystemMetrics(win::SM_CXVIRTUALSCREEN);
    const int db = dt + win::GetSystemMetrics(win::SM_CYVIRTUALSCREEN);
    int x = Left(), y = Top();
    // A context menu that would leave the screen opens to the other side of its point.
    if (x + w > dr)
        x = GetIsContextMenu() ? x - w : dr - w;
    if (y + h > db)
        y = GetIsContextMenu() ? y - h : db - h;
    x = std::max(x, dl);
    y = std::max(y, dt);
    SetBounds(x, y, w, h);
    Handle();
    SetIsActive(true);
    const TBarControlHandle self = BarHandle();
    if (OnPopup)
        OnPopup(this);
    if (!BarControlExists(self))
        return;
    win::SetWindowPos(Handle(), win::HWND_TOPMOST, x, y, w, h, win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
    ProcessPaintMessages();
}

void TdxBarSubMenuControl::Hide()
{
    if (hiding_)
        return;
    hiding_ = true;
    if (TCustomdxBarControl* child = ChildBar())
        child->Hide();
    SetIsActive(false);
    if (HandleAllocated())
        win::ShowWindow(WindowHandle(), win::SW_HIDE);
    DetachItemLinks();
    if (OnCloseUp)
        OnCloseUp(this);
    FreeWhenIdle();
}

void TdxBarSubMenuControl::FreeWhenIdle()
{
    if (dispatchDepth_ > 0)
        freePending_ = true;
    else
        vcl::Free(this);
}

void TdxBarSubMenuControl::WndProc(vcl::TMessage& m)
{
    ++dispatchDepth_;
    TCustomdxBarControl::WndProc(m);
    if (--dispatchDepth_ == 0 && freePending_) {
        // Destroying the window sends it messages of its own; they must not free it again.
        freePending_ = false;
        vcl::Free(this);
    }
}

bool TdxBarSubMenuControl::DoKeyDown(win::WPARAM key)
{
    switch (key) {
    case win::VK_DOWN:
    case win::VK_UP:
        if (TdxBarItemLink* next = NextSelectable(SelectedLink(), key == win::VK_DOWN))
            SetKeySelectedItem(next->Control());
        return true;
    default:
        break;
    }
    if (TdxBarItemControl* c = SelectedControl(); c && c->Enabled() && c->WantsKey(static_cast<int>(key))) {
        c->KeyDown(static_cast<int>(key));
        return true;
    }
    switch (key) {
    case win::VK_RETURN:
        if (TdxBarItemControl* c = SelectedControl())
            c->Click(false);
        return true;
    case win::VK_ESCAPE:
    case win::VK_LEFT:
        // A child menu closes through the entry that opened it and hands the keys back.
        if (TCustomdxBarControl* parent = ParentBar(); parent && parent->SelectedControl()) {
            parent->SelectedControl()->ControlInactivate(true);
            return true;
        }
        if (key == win::VK_LEFT)
            return true;
        break;
    default:
        break;
    }
    if (TdxBarItemLinks* links = ItemLinks()) {
        // An accelerator selects its entry; one that no other entry shares also chooses it.
        TdxBarItemLink* link = links->FindItemWithAccel(static_cast<win::WORD>(key), {}, SelectedLink());
        if (link && link->Control()) {
            SetKeySelectedItem(link->Control());
            if (links->FindItemWithAccel(static_cast<win::WORD>(key), {}, link) == link)
                link->Control()->Click(false);
            return true;
        }
    }
    return TCustomdxBarControl::DoKeyDown(key);
}

void TdxBarSubMenuControl::Paint()
{
    vcl::TCanvas* canvas = Canvas();
    win::RECT r = ClientRect();
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(vcl::clMenu);
    canvas->FillRect(r);
    win::DrawEdge(canvas->Handle(), &r, win::EDGE_RAISED, win::BF_RECT);
    TdxBarItemLinks* links = ItemLinks();
    if (!links)
        return;
    canvas->SetFont(Font());
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
        TdxBarItemLink* link = links->VisibleItems(i);
        TdxBarItemControl* c = link->Control();
        if (!c)
            continue;
        const win::RECT ir = c->ItemRect();
        if (i > 0 && link->BeginGroup()) {
            const int middle = ir.top - BeginGroupSize() / 2;
            win::RECT line { ir.left + 1, middle - 1, ir.right - 1, middle + 1 };
            win::DrawEdge(canvas->Handle(), &line, win::EDGE_ETCHED, win::BF_TOP);
        }
        c->Paint(canvas, ir, ptMenu, link == SelectedLink());
    }
}

} // namespace bars
