/*
 * Implements a combo bar item that picks a node from a tree. TdxBarTreeView serves two roles: the
 * drop-down, a pop-up window whose frame, grip and close button a painter draws, and the tree of a
 * modal dialog opened when the item is clicked and has no click handler. The combo owns the
 * drop-down tree and forwards its tree properties to it. The tree calls back through combo_ to
 * confirm a choice (SaveAndHide), to show the browsed node's text and to forget deleted nodes. The
 * chosen node and the text are kept in step: SetSelectedNode sets the text under the selecting
 * flag, and SetText otherwise looks the node up by its text. Weak links are checked after calls
 * that may run user code and free the combo, the tree or a node.
 */
#include "barsextra/dxBarTreeViewCombo.h"

#include "barsextra/dxBarExtPictures.h"
#include "barsextra/dxBarSelectDialog.h"
#include "bars/BarDrawRoutines.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxControlUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ImageList.h"
#include "platform/classes/WeakLink.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/TextTypes.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <utility>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarTreeView)
VCL_IMPLEMENT_CLASS(TdxBarTreeViewCombo)

namespace {

// Smallest drop-down extent in pixels, used for the clamped sizes and as the window's minimum
// track size in both directions.
constexpr int kTreeMinSize = 100;
// A size the platform will not take is not asked for forever.
constexpr int kTreeSizeTries = 10;

// Factory registered for the control class; it creates the control's window handle as part of
// building it.
TdxBarItemControl* CreateTreeViewComboControl(TdxBarItemLink* link)
{
    auto* control = new TdxBarTreeViewComboControl(link);
    control->CreateWindowHandle();
    return control;
}

const TdxBarItemControlClassInfo kTreeViewComboControl { "TdxBarTreeViewComboControl", &CreateTreeViewComboControl };

// One set may not land on the asked client size, so the size is set again from the current state
// until it matches. After kTreeSizeTries attempts it stops with whatever size it reached.
void TreeMatchClientSize(vcl::TControl* control, int width, int height)
{
    for (int i = 0; i < kTreeSizeTries; ++i) {
        if (control->ClientWidth() == width && control->ClientHeight() == height)
            return;
        control->SetClientSize(width, height);
    }
}

// A drop-down size read from a stream or set by a program: at least the minimum, and no more
// than the work area can show.
int TreeDropDownExtent(int v, bool horizontal)
{
    // The work area at point (0,0) bounds the size. With a work area 1920 wide, horizontal v = 50
    // gives 100 and v = 5000 gives 1920. If the work area were under 100, the max keeps the upper
    // bound at 100, so clamp's bounds stay ordered.
    const win::RECT area = lookandfeel::GetDesktopWorkArea({ 0, 0 });
    const int most = std::max<int>(kTreeMinSize, horizontal ? area.right - area.left : area.bottom - area.top);
    return std::clamp(v, kTreeMinSize, most);
}

bool TreeSameText(const std::string& a, const std::string& b)
{
    // Case-insensitive, locale-aware comparison, so node lookups ignore case.
    return rtl::AnsiCompareText(a, b) == 0;
}

// Raises the combo's selecting-node flag for a scope and restores it on every exit.
class TreeSelecting {
public:
    // std::exchange keeps the previous value while raising the flag, so nested scopes each restore
    // what they found.
    explicit TreeSelecting(bool& flag)
        : flag_(flag)
        , old_(std::exchange(flag, true))
    {
    }
    ~TreeSelecting() { flag_ = old_; }
    TreeSelecting(const TreeSelecting&) = delete;
    TreeSelecting& operator=(const TreeSelecting&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace

// ---------------------------------------------------------------- TdxBarTreeView

TdxBarTreeView::TdxBarTreeView(vcl::TComponent* owner)
    : vcl::TCustomTreeView(owner)
{
    // Hidden and read-only, so labels cannot be edited. The 150 by 200 default matches the
    // published DropDownWidth and DropDownHeight defaults.
    SetVisible(false);
    SetReadOnly(true);
    SetBounds(0, 0, 150, 200);
}

// The base tree deletes the nodes one by one, each after its children, while this is still the
// combo's tree: the combo forgets its node on the way (Delete).
TdxBarTreeView::~TdxBarTreeView() = default;

// Returns the first match in depth-first order, so among duplicate texts the earliest wins. It
// returns null for an empty tree or no match.
vcl::TTreeNode* TdxBarTreeView::FindNode(const std::string& text) const
{
    // GetNext walks depth first without recursion, however deep the tree.
    for (vcl::TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext())
        if (TreeSameText(node->Text(), text))
            return node;
    return nullptr;
}

void TdxBarTreeView::SaveAndHide()
{
    // Nothing happens without a selection or a combo, or when OnCanSelectNode refuses the node.
    vcl::TTreeNode* node = Selected();
    if (!node || !combo_ || !combo_->DoCanSelectNode(node))
        return;
    // In the dialog tree, the combo's text is set directly, and the modal form, if it is the
    // parent, closes with mrOk.
    if (!popup_) {
        combo_->SetText(node->Text());
        if (auto* form = dynamic_cast<vcl::TCustomForm*>(Parent()))
            form->SetModalResult(vcl::mrOk);
        return;
    }
    // Hiding the bars and changing the selection may run code that frees the combo or the node.
    // Both are held weakly and rechecked after each step.
    const vcl::TWeakLink<TdxBarTreeViewCombo> combo(combo_);
    const vcl::TWeakLink<vcl::TTreeNode> chosen(node);
    if (TdxBarItemLink* link = combo_->GetCurItemLink(); link && link->RealItemLink())
        link->RealItemLink()->BringToTopInRecentList(true);
    if (combo)
        CloseDropDown();
    // The node is set only after the drop-down has closed, so the change events and Update see it
    // gone.
    if (combo && chosen)
        combo->SetSelectedNode(chosen.Get());
}

void TdxBarTreeView::CloseDropDown()
{
    if (!combo_)
        return;
    const vcl::TWeakLink<TdxBarTreeViewCombo> combo(combo_);
    // The menus or the toolbar's active state end, and the drop-down with them; a bar that is
    // no longer active still closes the drop-down itself.
    TdxBarItemLink* link = combo_->GetCurItemLink();
    // The bar holding the current link's control hides everything it shows. With no such bar, the
    // manager hides all.
    if (TCustomdxBarControl* bar = link && link->Control() ? link->Control()->Parent() : nullptr)
        bar->HideAll();
    else if (TdxBarManager* manager = combo_->BarManager())
        manager->HideAll();
    // If hiding did not close the drop-down, the combo closes it directly.
    if (combo && combo->DroppedDown())
        combo->SetDroppedDown(false);
}

bool TdxBarTreeView::IsOnNode(int x, int y)
{
    // Only hits on the item, icon, label or state icon count. A click on an expand button, the
    // indent or the empty space beside a node chooses nothing.
    const vcl::THitTests hit = GetHitTestInfoAt(x, y);
    return hit.Contains(vcl::htOnItem) || hit.Contains(vcl::htOnIcon) || hit.Contains(vcl::htOnLabel)
        || hit.Contains(vcl::htOnStateIcon);
}

void TdxBarTreeView::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    // The base handler may run user events that free the tree. The weak link tells whether this
    // object still exists; DblClick, MouseUp and Change check it the same way.
    const vcl::TWeakLink<TdxBarTreeView> self(this);
    vcl::TCustomTreeView::KeyDown(key, shift);
    // Enter confirms the selected node after the base tree has handled the key.
    if (self && key == win::VK_RETURN)
        SaveAndHide();
}

void TdxBarTreeView::DblClick()
{
    const vcl::TWeakLink<TdxBarTreeView> self(this);
    vcl::TCustomTreeView::DblClick();
    // A double-click chooses only with ChooseByDblClick set; without it, MouseUp chooses on a
    // single click.
    if (!self || !combo_ || !combo_->ChooseByDblClick() || !HandleAllocated())
        return;
    // The event carries no position, so the cursor position is converted to client coordinates for
    // the node hit test.
    win::POINT p {};
    win::GetCursorPos(&p);
    win::ScreenToClient(WindowHandle(), &p);
    if (IsOnNode(p.x, p.y))
        SaveAndHide();
}

void TdxBarTreeView::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    const vcl::TWeakLink<TdxBarTreeView> self(this);
    vcl::TCustomTreeView::MouseUp(button, shift, x, y);
    // A single release on a node chooses it when double-click choosing is off.
    if (self && combo_ && !combo_->ChooseByDblClick() && IsOnNode(x, y))
        SaveAndHide();
}

void TdxBarTreeView::Change(vcl::TTreeNode* node)
{
    const vcl::TWeakLink<TdxBarTreeView> self(this);
    vcl::TCustomTreeView::Change(node);
    // While the item's link has focus, browsing the drop-down shows each node's text in the edit
    // field without selecting the node.
    if (self && popup_ && combo_ && node && combo_->GetFocusedItemLink())
        combo_->SetCurText(node->Text());
}

void TdxBarTreeView::Delete(vcl::TTreeNode* node)
{
    // The combo's node is cleared before the base deletes it, so selectedNode_ never points at a
    // freed node.
    if (combo_ && node && combo_->SelectedNode() == node)
        combo_->ForgetSelectedNode();
    vcl::TCustomTreeView::Delete(node);
}

void TdxBarTreeView::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomTreeView::CreateParams(params);
    // At design time the child style is swapped for a pop-up.
    if (combo_ && combo_->GetIsDesigning() && (params.Style & win::WS_CHILD))
        params.Style = (params.Style & ~win::WS_CHILD) | win::WS_POPUP;
    if (popup_) {
        // The drop-down has no sunken client edge because the painter draws its frame. It stays
        // above other windows as a tool window, and CS_SAVEBITS lets the system restore what it
        // covered.
        params.ExStyle = (params.ExStyle & ~win::WS_EX_CLIENTEDGE) | win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW;
        params.WindowClassStyle |= win::CS_SAVEBITS;
    }
}

void TdxBarTreeView::CreateWnd()
{
    vcl::TCustomTreeView::CreateWnd();
    if (!popup_)
        return;
    // A window of its own above the screen: a press on it leaves the focus in the edit field,
    // and it is drawn as focused all the same.
    win::SetParent(WindowHandle(), win::HWND());
    // Removing the parent leaves WS_CHILD in the style, so the style is changed to WS_POPUP by
    // hand.
    const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(WindowHandle(), win::GWL_STYLE));
    win::SetWindowLongPtr(
        WindowHandle(), win::GWL_STYLE, static_cast<win::LONG_PTR>((style & ~win::WS_CHILD) | win::WS_POPUP));
    // Only the default window procedure sees WM_SETFOCUS: the tree draws as focused while the real
    // focus stays elsewhere.
    vcl::TMessage focus { win::WM_SETFOCUS, 0, 0, 0 };
    DefaultHandler(focus);
}

void TdxBarTreeView::RepaintFrame()
{
    // A wParam of 1 repaints the whole frame. A window without a handle or not visible is skipped.
    if (HandleAllocated() && win::IsWindowVisible(WindowHandle()))
        win::SendMessage(WindowHandle(), win::WM_NCPAINT, 1, 0);
}

void TdxBarTreeView::NCHitTest(vcl::TMessage& m)
{
    // The base result stands unless the point, which arrives in screen coordinates, is on the grip
    // or on the close button.
    vcl::TCustomTreeView::Dispatch(m);
    const win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
    if (win::PtInRect(&gripRect_, p)) {
        // On the grip, the result is the sizing border of the grip's corner, so the system resizes
        // the window from there.
        m.Result = lookandfeel::GetHitTestByCorner(gripCorner_);
        return;
    }
    const win::HWND capture = win::GetCapture();
    // The close button is hot only while the drop-down is the topmost window and no window holds
    // the capture, or the capture is the button's own press.
    const bool hot = win::GetTopWindow(win::HWND()) == WindowHandle()
        && (!capture || closeButtonPressed_) && win::PtInRect(&closeButtonRect_, p);
    // HTBORDER makes a press on the button arrive as WM_NCLBUTTONDOWN instead of reaching the
    // tree's client area.
    if (hot)
        m.Result = win::HTBORDER;
    // The frame is repainted only when the hot state changes.
    if (hot != closeButtonHot_) {
        closeButtonHot_ = hot;
        RepaintFrame();
    }
}

void TdxBarTreeView::Dispatch(vcl::TMessage& m)
{
    // The painter-drawn frame applies only to the drop-down with a combo that has a painter. The
    // first switch below applies to every tree.
    const TdxBarItemControlPainter* painter = combo_ ? combo_->GetPainterClass() : nullptr;
    const bool panel = popup_ && combo_ && painter;
    switch (m.Msg) {
    case win::WM_GETMINMAXINFO:
        vcl::TCustomTreeView::Dispatch(m);
        // After the default handler fills in the limits, the minimum track size is raised to 100
        // by 100.
        if (auto* info = reinterpret_cast<win::MINMAXINFO*>(m.LParam))
            info->ptMinTrackSize = { kTreeMinSize, kTreeMinSize };
        return;
    case win::WM_SYSCOLORCHANGE:
        vcl::TCustomTreeView::Dispatch(m);
        // Recreating the window picks up the new system colors.
        if (HandleAllocated())
            RecreateWnd();
        return;
    case win::WM_MOUSEACTIVATE:
        if (popup_) {
            // A press does not activate the drop-down, so the focus stays in the bar's edit field.
            m.Result = win::MA_NOACTIVATE;
            return;
        }
        break;
    case win::TVM_SETIMAGELIST:
        vcl::TCustomTreeView::Dispatch(m);
        // A new image list can change the edit's image area, so the combo is refreshed.
        if (popup_ && combo_)
            combo_->UpdateEx();
        return;
    case win::TVM_SETITEM: {
        vcl::TCustomTreeView::Dispatch(m);
        const auto* item = reinterpret_cast<const win::TVITEM*>(m.LParam);
        // A change to the chosen node's item, such as its text, is passed on to the combo's text.
        if (combo_ && item && combo_->SelectedNode() && Items()->GetNode(item->hItem) == combo_->SelectedNode())
            combo_->DoSelectedNodeChanged();
        return;
    }
    default:
        break;
    }
    if (!panel) {
        vcl::TCustomTreeView::Dispatch(m);
        return;
    }
    switch (m.Msg) {
    case win::WM_NCCALCSIZE: {
        vcl::TCustomTreeView::Dispatch(m);
        if (auto* r = reinterpret_cast<win::RECT*>(m.LParam))
            painter->SysPanelCalcSize(this, *r, gripCorner_, combo_, combo_->AllowResizing());
        return;
    }
    case win::WM_NCPAINT:
        vcl::TCustomTreeView::Dispatch(m);
        // The default frame is drawn first; the painter then draws its panel with the close
        // button's hot and pressed states.
        if (HandleAllocated())
            painter->SysPanelDraw(WindowHandle(), combo_->AllowResizing(), closeButtonHot_, closeButtonPressed_,
                closeButtonRect_, gripRect_, gripCorner_);
        return;
    case win::WM_NCHITTEST:
        NCHitTest(m);
        return;
    case win::WM_NCLBUTTONDOWN:
        // Capture makes sure the release is seen even when it happens off the window.
        if (closeButtonHot_) {
            closeButtonPressed_ = true;
            win::SetCapture(WindowHandle());
            RepaintFrame();
            return;
        }
        break;
    case win::WM_MOUSEMOVE:
        if (closeButtonPressed_) {
            // Held: the button shows pressed while the pointer is on it.
            win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
            win::ClientToScreen(WindowHandle(), &p);
            const bool hot = win::PtInRect(&closeButtonRect_, p);
            if (hot != closeButtonHot_) {
                closeButtonHot_ = hot;
                RepaintFrame();
            }
            return;
        }
        break;
    case win::WM_LBUTTONUP:
        if (closeButtonPressed_) {
            win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
            win::ClientToScreen(WindowHandle(), &p);
            // The drop-down closes only if the release is over the button; otherwise the button is
            // just redrawn as normal.
            closeButtonHot_ = win::PtInRect(&closeButtonRect_, p);
            closeButtonPressed_ = false;
            win::ReleaseCapture();
            if (closeButtonHot_)
                CloseDropDown();
            else
                RepaintFrame();
            return;
        }
        break;
    case win::WM_CAPTURECHANGED:
        if (closeButtonPressed_) {
            // Losing the capture to another window cancels the press.
            closeButtonPressed_ = false;
            closeButtonHot_ = false;
            RepaintFrame();
        }
        break;
    case vcl::CM_MOUSELEAVE:
        // Leaving the window clears the hover.
        if (closeButtonHot_) {
            closeButtonHot_ = false;
            RepaintFrame();
        }
        break;
    default:
        break;
    }
    vcl::TCustomTreeView::Dispatch(m);
}

// ---------------------------------------------------------------- TdxBarTreeViewCombo

TdxBarTreeViewCombo::TdxBarTreeViewCombo(vcl::TComponent* owner)
    : TCustomdxBarCombo(owner)
{
    // The editor is off by default, as published. The tree is owned by the combo, and
    // FreeNotification lets Notification clear treeView_ if the tree is freed first.
    RegisterExtItemPictures();
    Glyph()->LoadFromResourceName(win::HINSTANCE(), "DXBARTREEVIEWCOMBO");
    SetShowEditor(false);
    treeView_ = vcl::Create<TdxBarTreeView>(this);
    treeView_->SetPopup(true);
    treeView_->SetCombo(this);
    treeView_->FreeNotification(this);
    // At run time the tree is placed on the manager's main form from the start.
    if (!GetIsDesigning() && BarManager() && BarManager()->MainForm())
        treeView_->SetParent(BarManager()->MainForm());
}

TdxBarTreeViewCombo::~TdxBarTreeViewCombo()
{
    if (treeView_) {
        // treeView_ and selectedNode_ are cleared before the free, so notifications and node
        // deletions during it find nothing to update.
        TdxBarTreeView* tree = std::exchange(treeView_, nullptr);
        selectedNode_ = nullptr;
        vcl::Free(tree);
    }
}

void TdxBarTreeViewCombo::Publish(vcl::TPublisher<TdxBarTreeViewCombo>& p)
{
    using C = TdxBarTreeViewCombo;
    // The defaults match the tree's constructor. The drop-down sizes are read from the tree
    // itself, not stored in the combo.
    p.Property("AllowResizing", &C::AllowResizing, &C::SetAllowResizing).Default(true);
    p.Property("ChooseByDblClick", &C::ChooseByDblClick, &C::SetChooseByDblClick).Default(true);
    p.Property("DropDownHeight", &C::DropDownHeight, &C::SetDropDownHeight).Default(200);
    p.Property("DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(150);
    p.Property("FullExpand", &C::FullExpand, &C::SetFullExpand).Default(false);
    p.Property("Images", &C::Images, &C::SetImages);
    p.Property("Indent", &C::Indent, &C::SetIndent);
    p.Property("Items", &C::Items, &C::SetItems);
    p.Property("ShowButtons", &C::ShowButtons, &C::SetShowButtons).Default(true);
    p.Property("ShowEditor", &C::ShowEditor, &C::SetShowEditor).Default(false);
    p.Property("ShowImageInEdit", &C::ShowImageInEdit, &C::SetShowImageInEdit).Default(true);
    p.Property("ShowLines", &C::ShowLines, &C::SetShowLines).Default(true);
    p.Property("ShowRoot", &C::ShowRoot, &C::SetShowRoot).Default(true);
    p.Property("SortType", &C::SortType, &C::SetSortType).Default(vcl::stNone);
    p.Property("StateImages", &C::StateImages, &C::SetStateImages);
    p.Event(
        "OnCanSelectNode", [](const C& c) { return c.OnCanSelectNode; },
        [](C& c, TdxBarTreeViewComboCanSelectNodeEvent e) { c.OnCanSelectNode = std::move(e); });
    p.Event(
        "OnChanging", [](const C& c) { return c.OnChanging(); },
        [](C& c, vcl::TTVChangingEvent e) { c.SetOnChanging(std::move(e)); });
    p.Event(
        "OnCollapsed", [](const C& c) { return c.OnCollapsed(); },
        [](C& c, vcl::TTVExpandedEvent e) { c.SetOnCollapsed(std::move(e)); });
    p.Event(
        "OnCollapsing", [](const C& c) { return c.OnCollapsing(); },
        [](C& c, vcl::TTVCollapsingEvent e) { c.SetOnCollapsing(std::move(e)); });
    p.Event(
        "OnCompare", [](const C& c) { return c.OnCompare(); },
        [](C& c, vcl::TTVCompareEvent e) { c.SetOnCompare(std::move(e)); });
    p.Event(
        "OnExpanded", [](const C& c) { return c.OnExpanded(); },
        [](C& c, vcl::TTVExpandedEvent e) { c.SetOnExpanded(std::move(e)); });
    p.Event(
        "OnExpanding", [](const C& c) { return c.OnExpanding(); },
        [](C& c, vcl::TTVExpandingEvent e) { c.SetOnExpanding(std::move(e)); });
    p.Event(
        "OnGetImageIndex", [](const C& c) { return c.OnGetImageIndex(); },
        [](C& c, vcl::TTVExpandedEvent e) { c.SetOnGetImageIndex(std::move(e)); });
    p.Event(
        "OnGetSelectedIndex", [](const C& c) { return c.OnGetSelectedIndex(); },
        [](C& c, vcl::TTVExpandedEvent e) { c.SetOnGetSelectedIndex(std::move(e)); });
    p.Event(
        "OnTreeViewChange", [](const C& c) { return c.OnTreeViewChange(); },
        [](C& c, vcl::TTVChangedEvent e) { c.SetOnTreeViewChange(std::move(e)); });
}

int TdxBarTreeViewCombo::DropDownHeight() const
{
    // Without a tree, the published default is returned.
    return treeView_ ? treeView_->Height() : 200;
}

void TdxBarTreeViewCombo::SetDropDownHeight(int v)
{
    // The height is clamped between 100 and the work area height, so 20 becomes 100.
    if (treeView_)
        treeView_->SetHeight(TreeDropDownExtent(v, false));
}

int TdxBarTreeViewCombo::DropDownWidth() const
{
    return treeView_ ? treeView_->Width() : 150;
}

void TdxBarTreeViewCombo::SetDropDownWidth(int v)
{
    if (treeView_)
        treeView_->SetWidth(TreeDropDownExtent(v, true));
}

vcl::TCustomImageList* TdxBarTreeViewCombo::Images() const
{
    return treeView_ ? treeView_->Images() : nullptr;
}

void TdxBarTreeViewCombo::SetImages(vcl::TCustomImageList* v)
{
    if (treeView_)
        treeView_->SetImages(v);
    // While loading, the update is left out, since the edit's image area may still change.
    if (!GetIsLoading())
        Update();
}

vcl::TCustomImageList* TdxBarTreeViewCombo::StateImages() const
{
    return treeView_ ? treeView_->StateImages() : nullptr;
}

void TdxBarTreeViewCombo::SetStateImages(vcl::TCustomImageList* v)
{
    if (treeView_)
        treeView_->SetStateImages(v);
    if (!GetIsLoading())
        Update();
}

int TdxBarTreeViewCombo::Indent() const
{
    return treeView_ ? treeView_->Indent() : 0;
}

void TdxBarTreeViewCombo::SetIndent(int v)
{
    if (treeView_)
        treeView_->SetIndent(v);
}

vcl::TTreeNodes* TdxBarTreeViewCombo::Items() const
{
    return treeView_ ? treeView_->Items() : nullptr;
}

void TdxBarTreeViewCombo::SetItems(const vcl::TTreeNodes* v)
{
    if (treeView_)
        treeView_->SetItems(v);
}

bool TdxBarTreeViewCombo::ShowButtons() const
{
    return treeView_ && treeView_->ShowButtons();
}

void TdxBarTreeViewCombo::SetShowButtons(bool v)
{
    if (treeView_)
        treeView_->SetShowButtons(v);
}

bool TdxBarTreeViewCombo::ShowLines() const
{
    return treeView_ && treeView_->ShowLines();
}

void TdxBarTreeViewCombo::SetShowLines(bool v)
{
    if (treeView_)
        treeView_->SetShowLines(v);
}

bool TdxBarTreeViewCombo::ShowRoot() const
{
    return treeView_ && treeView_->ShowRoot();
}

void TdxBarTreeViewCombo::SetShowRoot(bool v)
{
    if (treeView_)
        treeView_->SetShowRoot(v);
}

vcl::TSortType TdxBarTreeViewCombo::SortType() const
{
    return treeView_ ? treeView_->SortType() : vcl::stNone;
}

void TdxBarTreeViewCombo::SetSortType(vcl::TSortType v)
{
    if (treeView_)
        treeView_->SetSortType(v);
}

void TdxBarTreeViewCombo::SetShowImageInEdit(bool v)
{
    // Update is called only when there are images whose display in the edit changes.
    if (v == showImageInEdit_)
        return;
    showImageInEdit_ = v;
    if (Images() || StateImages())
        Update();
}

bool TdxBarTreeViewCombo::HasImageInEdit() const
{
    // An image area in the edit needs the option on and at least one image list.
    return showImageInEdit_ && (Images() || StateImages());
}

void TdxBarTreeViewCombo::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TCustomdxBarCombo::Notification(component, operation);
    // When the tree is freed elsewhere, pointers to it and to its nodes are cleared.
    if (operation == vcl::opRemove && component == treeView_) {
        treeView_ = nullptr;
        selectedNode_ = nullptr;
    }
}

bool TdxBarTreeViewCombo::DoCanSelectNode(vcl::TTreeNode* node)
{
    // Nodes are selectable unless the handler clears the flag.
    bool canSelect = true;
    if (OnCanSelectNode)
        OnCanSelectNode(this, node, canSelect);
    return canSelect;
}

void TdxBarTreeViewCombo::SetSelectedNode(vcl::TTreeNode* node)
{
    // Setting the same node again does nothing, so no change event fires.
    if (node == selectedNode_)
        return;
    selectedNode_ = node;
    DoSelectedNodeChanged();
}

void TdxBarTreeViewCombo::DoSelectedNodeChanged()
{
    const vcl::TWeakLink<TdxBarTreeViewCombo> self(this);
    {
        // The flag stops SetText from looking the node up by text, which could land on an earlier
        // node with the same text. With unchanged text, Change still fires, so picking another
        // node with equal text is reported.
        TreeSelecting selecting(selectingNode_);
        const std::string text = selectedNode_ ? selectedNode_->Text() : std::string();
        if (text != Text())
            SetText(text);
        else
            Change();
    }
    // Update runs only if the combo survived the change handlers.
    if (self)
        Update();
}

void TdxBarTreeViewCombo::SetText(const std::string& v)
{
    if (v == Text())
        return;
    // While loading, the text is kept and applied in Loaded, after all properties, the tree items
    // among them, have been read.
    if (GetIsLoading()) {
        loadedText_ = v;
        return;
    }
    // Text set from outside selects the first node with that text, ignoring case, or no node.
    if (!selectingNode_)
        selectedNode_ = treeView_ ? treeView_->FindNode(v) : nullptr;
    TCustomdxBarCombo::SetText(v);
}

void TdxBarTreeViewCombo::Loaded()
{
    TCustomdxBarCombo::Loaded();
    SetText(loadedText_);
}

bool TdxBarTreeViewCombo::CheckKeyForDropDownWindow(win::WPARAM key, vcl::TShiftState shift)
{
    // Enter is always claimed for the drop-down window, where KeyDown confirms the selected node.
    if (key == win::VK_RETURN)
        return true;
    return TCustomdxBarCombo::CheckKeyForDropDownWindow(key, shift);
}

win::HWND TdxBarTreeViewCombo::GetDropDownWindow()
{
    if (win::HWND window = TCustomdxBarCombo::GetDropDownWindow())
        return window;
    // The tree's window serves as the drop-down when the base reports none.
    return treeView_ && treeView_->HandleAllocated() ? treeView_->WindowHandle() : win::HWND();
}

void TdxBarTreeViewCombo::DropDown(int x, int y)
{
    if (!treeView_)
        return;
    TdxBarItemLink* link = GetCurItemLink();
    TCustomdxBarControl* bar = link && link->Control() ? link->Control()->Parent() : nullptr;
    // A copy the tree owns: the bar deletes its own font when it goes, and the tree drops down
    // again from other bars.
    if (bar && bar->HandleAllocated())
        if (const win::HFONT editFont = CloneFont(WindowSiteOf(bar).EditFontHandle()))
            treeView_->Font()->SetHandle(editFont);
    // The window outlives the bar it first dropped from: it belongs to the manager's form.
    if (!treeView_->Parent() && !treeView_->HandleAllocated()) {
        vcl::TCustomForm* form = BarManager() ? BarManager()->MainForm() : nullptr;
        if (form && form->HandleAllocated())
            treeView_->SetParentWindow(form->Handle());
        else if (bar)
            treeView_->SetParentWindow(bar->WindowHandle());
    }
    // The handle must exist before WM_SETFONT; the lParam of 1 asks for a redraw.
    treeView_->HandleNeeded();
    win::SendMessage(treeView_->WindowHandle(), win::WM_SETFONT, win::ToWParam(treeView_->Font()->Handle()), 1);
    // Full expansion is repeated on every drop-down.
    if (fullExpand_)
        treeView_->FullExpand();
    const std::string current = GetCurText();
    // When the edit text differs from the stored text, the node with that text is selected, or the
    // selection is cleared. Otherwise the tree keeps its selection.
    if (current != Text())
        treeView_->SetSelected(treeView_->FindNode(current));
    // With nothing selected, the first node is selected and scrolled into view. An empty tree
    // stays without a selection.
    if (!treeView_->Selected() && treeView_->Items()->Count() > 0) {
        treeView_->SetSelected(treeView_->Items()->GetFirstNode());
        treeView_->Items()->GetFirstNode()->MakeVisible();
    }
    if (vcl::TTreeNode* selected = treeView_->Selected())
        selected->MakeVisible();
    TCustomdxBarCombo::DropDown(x, y);
}

void TdxBarTreeViewCombo::DrawInterior(
    TdxBarItemControl* control, vcl::TCanvas* canvas, const win::RECT& r, TdxBarItemLink* link)
{
    if (!HasImageInEdit() || !treeView_) {
        TCustomdxBarCombo::DrawInterior(control, canvas, r, link);
        return;
    }
    // The focused link shows the node under the tree's cursor, which follows browsing; other links
    // show the chosen node.
    vcl::TTreeNode* node = link && link == GetFocusedItemLink() ? treeView_->Selected() : selectedNode_;
    win::RECT rect = r;
    canvas->FillRect(rect);
    rect.left += 1;
    // The state index is checked against the list size; an out-of-range index draws nothing and
    // takes no room.
    if (vcl::TCustomImageList* states = StateImages();
        states && node && node->StateIndex() >= 0 && node->StateIndex() < states->Count()) {
        // (top + bottom - height) / 2 centers the image: in a row from 0 to 22, a 16-pixel image
        // starts at 3.
        states->Draw(canvas, rect.left, (rect.top + rect.bottom - states->Height()) / 2, node->StateIndex(), true);
        rect.left += states->Width();
    }
    if (vcl::TCustomImageList* images = Images()) {
        int index = -1;
        // SelectedIndex is preferred over ImageIndex. Even with neither valid, the image width
        // plus 3 is still reserved, so texts stay aligned across nodes.
        if (node && node->SelectedIndex() >= 0 && node->SelectedIndex() < images->Count())
            index = node->SelectedIndex();
        else if (node && node->ImageIndex() >= 0 && node->ImageIndex() < images->Count())
            index = node->ImageIndex();
        if (index >= 0)
            images->Draw(canvas, rect.left, (rect.top + rect.bottom - images->Height()) / 2, index, true);
        rect.left += images->Width() + 3;
    }
    // The focused link shows the browsed text; others show the stored text.
    const std::string text = GetFocusedItemLink() ? GetCurText() : Text();
    win::InflateRect(&rect, -2, 0);
    win::DrawText(canvas->Handle(), text, -1, &rect, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX);
}

// ---------------------------------------------------------------- the tree dialog

void TdxBarTreeViewCombo::DoClick()
{
    const vcl::TWeakLink<TdxBarTreeViewCombo> self(this);
    TCustomdxBarCombo::DoClick();
    // The dialog opens only when no OnClick handler is set, the item is not read-only, no dialog
    // is already open, and a tree exists.
    if (!self || OnClick || ReadOnly() || dialog_ || !treeView_)
        return;
    RunDialog();
}

void TdxBarTreeViewCombo::RunDialog()
{
    const vcl::TWeakLink<TdxBarTreeViewCombo> self(this);
    vcl::TOwned<vcl::TForm> form(vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {}));
    // The guard is declared after the form, so it runs before the form is freed and clears the
    // combo's pointers into the dialog first.
    rtl::ScopeExit clear([&] {
        if (TdxBarTreeViewCombo* c = self.Get()) {
            c->dialog_ = nullptr;
            c->dialogTree_ = nullptr;
            c->dialogOk_ = nullptr;
            c->dialogCancel_ = nullptr;
        }
    });
    // A resizable dialog keeps its sizable border but shows no caption buttons; otherwise it gets
    // a fixed dialog border.
    if (allowResizing_)
        form->SetBorderIcons({});
    else
        form->SetBorderStyle(vcl::bsDialog);
    form->SetCaption(dxBarStr(dxSBAR_TREEVIEWDIALOGCAPTION));
    if (BarManager())
        form->SetFont(BarManager()->Font());
    form->SetPosition(vcl::poScreenCenter);
    dialog_ = form.get();

    // The dialog tree copies the drop-down's nodes and settings. It is owned by the form and has
    // no pop-up flag, so SaveAndHide sets the text and closes the form with mrOk.
    auto* tree = vcl::Create<TdxBarTreeView>(form.get());
    tree->SetCombo(this);
    tree->SetVisible(true);
    tree->SetParent(form.get());
    tree->SetImages(treeView_->Images());
    tree->SetIndent(treeView_->Indent());
    tree->Items()->Assign(treeView_->Items());
    tree->SetShowButtons(treeView_->ShowButtons());
    tree->SetShowLines(treeView_->ShowLines());
    tree->SetShowRoot(treeView_->ShowRoot());
    tree->SetSortType(treeView_->SortType());
    tree->SetStateImages(treeView_->StateImages());
    dialogTree_ = tree;
    // The dialog tree starts at the drop-down's client size.
    TreeMatchClientSize(tree, treeView_->ClientWidth(), treeView_->ClientHeight());

    const TdxBarSelectDialogButtons buttons = dxBarSelectDialogAddButtons(form.get());
    dialogOk_ = buttons.ok;
    dialogCancel_ = buttons.cancel;

    const TdxBarSelectDialogMetrics metrics = dxBarSelectDialogMetrics(form->Font());
    const int bw = metrics.buttonWidth;
    const int bh = metrics.buttonHeight;
    const int m = metrics.margin;
    tree->SetLeft(m);
    tree->SetTop(m);
    buttons.ok->SetBounds(tree->Left() + tree->Width() + m, m, bw, bh);
    buttons.cancel->SetBounds(buttons.ok->Left(), buttons.ok->Top() + bh + m, bw, bh);
    // With a 150 by 200 tree, an 8-pixel margin and 75-pixel buttons, the client size becomes
    // 150+8+8+75+8 = 249 by 200+16 = 216.
    TreeMatchClientSize(form.get(), tree->Width() + m + m + bw + m, tree->Height() + m + m);
    // Every resize lays out the tree and the buttons again.
    form->OnResize = [this](rtl::TObject* sender) { FormSize(sender); };

    if (fullExpand_)
        tree->FullExpand();
    // The node with the stored text is preselected; failing that, the first node.
    tree->SetSelected(tree->FindNode(Text()));
    if (!tree->Selected() && tree->Items()->Count() > 0) {
        tree->SetSelected(tree->Items()->GetFirstNode());
        tree->Items()->GetFirstNode()->MakeVisible();
    }

    const vcl::TModalResult result = form->ShowModal();
    // The modal loop may free the combo, and then nothing more is done.
    if (!self)
        return;
    // OK with a selection sets the text, and SetText then finds the node by that text.
    if (result == vcl::mrOk && dialogTree_ && dialogTree_->Selected())
        SetText(dialogTree_->Selected()->Text());
    // A resized dialog resizes the drop-down too, however it was closed.
    if (self && treeView_ && dialogTree_)
        TreeMatchClientSize(treeView_, dialogTree_->ClientWidth(), dialogTree_->ClientHeight());
}

void TdxBarTreeViewCombo::FormSize(rtl::TObject*)
{
    if (!dialog_ || !dialogTree_ || !dialogOk_ || !dialogCancel_)
        return;
    const TdxBarSelectDialogMetrics metrics = dxBarSelectDialogMetrics(dialog_->Font());
    const int bw = metrics.buttonWidth;
    const int bh = metrics.buttonHeight;
    const int m = metrics.margin;
    // Asked while the bounds change, the window may still have its old size: the client size
    // comes from the new bounds less the frame.
    int width = dialog_->ClientWidth();
    int height = dialog_->ClientHeight();
    if (dialog_->HandleAllocated()) {
        win::RECT window {}, client {};
        win::GetWindowRect(dialog_->Handle(), &window);
        win::GetClientRect(dialog_->Handle(), &client);
        // The frame size is the window size less the client size, taken from the current handle.
        // With a new width of 500, a window 400 wide and a client 384 wide, the width becomes 500
        // - 16 = 484.
        width = dialog_->Width() - (window.right - window.left - client.right);
        height = dialog_->Height() - (window.bottom - window.top - client.bottom);
    }
    // The tree fills what is left after three margins and the button column, never below 0: 484 -
    // 24 - 75 = 385.
    dialogTree_->SetBounds(m, m, std::max(0, width - 3 * m - bw), std::max(0, height - 2 * m));
    // The buttons stay pinned to the right edge.
    dialogOk_->SetBounds(width - m - bw, m, bw, bh);
    dialogCancel_->SetBounds(dialogOk_->Left(), dialogOk_->Top() + bh + m, bw, bh);
}

// ---------------------------------------------------------------- TdxBarTreeViewComboControl

TdxBarItemControlClass TdxBarTreeViewComboControl::StaticControlClass()
{
    return &kTreeViewComboControl;
}

TdxBarTreeViewCombo* TdxBarTreeViewComboControl::GetItem() const
{
    // Null when the item is not a tree combo.
    return dynamic_cast<TdxBarTreeViewCombo*>(Item());
}

int TdxBarTreeViewComboControl::Height(TdxBarPaintType type) const
{
    const int h = TCustomdxBarComboControl::Height(type);
    TdxBarTreeViewCombo* item = GetItem();
    // A vertical bar keeps the base height. Otherwise the height grows to fit the taller image
    // list plus 6 pixels: base 22 with 16-high images stays 22, and with 20-high images becomes
    // 26.
    if (type == ptVert || !item || !item->HasImageInEdit())
        return h;
    int images = 0;
    if (item->Images())
        images = item->Images()->Height();
    if (item->StateImages())
        images = std::max(images, item->StateImages()->Height());
    return std::max(h, images + 6);
}

void TdxBarTreeViewComboControl::SetFocused(bool value)
{
    TCustomdxBarComboControl::SetFocused(value);
    TdxBarTreeViewCombo* item = GetItem();
    if (!value || !item || !item->TreeView())
        return;
    TdxBarTreeView* tree = item->TreeView();
    // On gaining focus, the tree's cursor goes to the chosen node, or else to the node matching
    // the text, so browsing starts there.
    tree->SetSelected(item->SelectedNode() ? item->SelectedNode() : tree->FindNode(item->Text()));
}

} // namespace barsextra
