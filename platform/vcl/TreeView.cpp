/*
 * Wraps the standard tree-view window class as a control whose nodes live in a TTreeNodes list and
 * outlive the window. DestroyWnd notes each node's level and expansion in saved_ and sets
 * keepingNodes_, so the window's deletion notifications do not free nodes; CreateWnd reapplies
 * font, indent, colour and image lists, reinserts the saved nodes and then adds any nodes read
 * from a form resource. Window notifications arrive as CN_NOTIFY and CNNotify turns them into the
 * On… events, freeing a node only when its item is deleted. Sorting passes a stack context through
 * the window's sort callback to a user comparer or to Compare.
 */
#include "platform/vcl/TreeView.h"

#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

#include <cstring>

namespace vcl {

using namespace win;

VCL_IMPLEMENT_CLASS(TCustomTreeView)
VCL_IMPLEMENT_CLASS(TTreeView)

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TWinControl(owner)
    , items_(MakeOwned<TTreeNodes>(this))
    , imageLink_(std::make_unique<TChangeLink>())
    , stateLink_(std::make_unique<TChangeLink>())
{
    // Gives the default size while keeping the current position.
    SetBounds(Left(), Top(), 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
    // Opaque because the window class paints its whole client area itself, as Dispatch lets it do
    // for WM_PAINT.
    SetControlStyle(ControlStyle() - TControlStyle { csCaptureMouse } + TControlStyle { csOpaque });
    // Both links go to one handler, which tells by the sender which list to send again.
    imageLink_->OnChange = [this](TObject* sender) { ImageListChange(sender); };
    stateLink_->OnChange = [this](TObject* sender) { ImageListChange(sender); };
}

TCustomTreeView::~TCustomTreeView() = default;

void TCustomTreeView::BeforeDestruction()
{
    // The nodes go first, each told to OnDeletion, while the window still reflects its
    // notifications.
    items_->Clear();
    // Dropping the lists unregisters the change links and free notifications, so neither list
    // keeps a pointer to this view.
    SetImages(nullptr);
    SetStateImages(nullptr);
    TWinControl::BeforeDestruction();
}

// ---- window

DWORD TCustomTreeView::TreeStyle() const
{
    // SetStyleFlag uses the same bits to rewrite a live window's style, so a new flag must be
    // added both here and to its mask.
    DWORD style = 0;
    if (showButtons_)
        style |= TVS_HASBUTTONS;
    if (showLines_)
        style |= TVS_HASLINES;
    if (showRoot_)
        style |= TVS_LINESATROOT;
    if (!readOnly_)
        style |= TVS_EDITLABELS;
    if (!hideSelection_)
        style |= TVS_SHOWSELALWAYS;
    if (rowSelect_)
        style |= TVS_FULLROWSELECT;
    return style;
}

void TCustomTreeView::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, WC_TREEVIEW);
    // Drag and drop is always turned off, whatever the flags.
    params.Style |= TreeStyle() | TVS_DISABLEDRAGDROP;
    // The edge is only read when the window is made, which is why SetBorderStyle recreates the
    // window.
    if (borderStyle_ == bsSingle)
        params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomTreeView::CreateWnd()
{
    TWinControl::CreateWnd();
    // A new window starts with none of these settings, so each one is sent again.
    const HWND h = handle_;
    SendMessage(h, WM_SETFONT, ToWParam(Font()->Handle()), 0);
    SendMessage(h, TVM_SETINDENT, static_cast<WPARAM>(indent_), 0);
    SendMessage(h, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    SendImageList(TVSIL_NORMAL, images_);
    SendImageList(TVSIL_STATE, stateImages_);
    RestoreSavedNodes();
    // Runs after the restore: when nodes are pending from a form resource it clears the list,
    // including the restored nodes, and adds those instead.
    items_->AddStreamed();
}

void TCustomTreeView::RestoreSavedNodes()
{
    const HWND h = handle_;
    if (saved_.empty())
        return;
    // The nodes come back from the last window, in their order and state, without events.
    keepingNodes_ = true;
    SendMessage(h, WM_SETREDRAW, FALSE, 0);
    std::vector<HTREEITEM> parents;
    for (const SavedNode& s : saved_) {
        // Skips nodes freed while there was no window.
        if (!items_->Owns(s.node))
            continue;
        // resize can also grow with null handles when an ancestor was skipped; a null parent then
        // puts the node at the root. Example: levels 0, 1 with the level-0 node gone give parents
        // [null] and the child lands at the top.
        parents.resize(static_cast<size_t>(s.level));
        const HTREEITEM parent = s.level > 0 && !parents.empty() ? parents.back() : TVI_ROOT;
        items_->InsertItem(s.node, parent ? parent : TVI_ROOT, TVI_LAST, s.expanded);
        parents.push_back(s.node->itemId_);
    }
    saved_.clear();
    // The selection and top item come back only if their nodes still belong to the list.
    if (savedSelected_ && items_->Owns(savedSelected_))
        SendMessage(h, TVM_SELECTITEM, TVGN_CARET, HTreeItemToLParam(savedSelected_->itemId_));
    if (savedTop_ && items_->Owns(savedTop_))
        SendMessage(h, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, HTreeItemToLParam(savedTop_->itemId_));
    savedSelected_ = savedTop_ = nullptr;
    // Drawing stays off when BeginUpdate is still in force.
    SendMessage(h, WM_SETREDRAW, items_->Updating() ? FALSE : TRUE, 0);
    keepingNodes_ = false;
}

void TCustomTreeView::DestroyWnd()
{
    // When the control itself is being destroyed nothing is noted, and the items' deletion
    // notifications free the nodes as usual.
    if (!ComponentState().Contains(csDestroying)) {
        // The nodes outlive the window; their places are noted for the next one.
        saved_.clear();
        for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
            saved_.push_back({ n, n->Level(), n->Expanded() });
        savedSelected_ = Selected();
        savedTop_ = TopItem();
        // Keeps the base DestroyWnd's deletion notifications from freeing the nodes that are to
        // come back.
        keepingNodes_ = true;
    }
    TWinControl::DestroyWnd();
    keepingNodes_ = false;
    // The handles belonged to the destroyed window; the next window gives the nodes new ones on
    // restore.
    for (const SavedNode& s : saved_)
        s.node->itemId_ = nullptr;
}

void TCustomTreeView::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case WM_PAINT:
    case WM_ERASEBKGND:
        // The standard class draws everything.
        DefaultHandler(m);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        // The standard class selects and expands first; then the mouse events.
        TWeakLink<TControl> self(this);
        DefaultHandler(m);
        if (self)
            TWinControl::Dispatch(m);
        return;
    }
    case CN_NOTIFY:
        CNNotify(m);
        return;
    case CM_FONTCHANGED:
        // Font and colour changes are pushed into a live window and still go on to the base class.
        if (HandleAllocated())
            SendMessage(handle_, WM_SETFONT, ToWParam(Font()->Handle()), TRUE);
        break;
    case CM_COLORCHANGED:
        if (HandleAllocated())
            SendMessage(handle_, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
        break;
    default:
        break;
    }
    TWinControl::Dispatch(m);
}

TTreeNode* TCustomTreeView::NodeOf(const TVITEM& item) const
{
    // An item's lParam holds its node; the value is compared with the list's own nodes, so
    // anything else gives nullptr.
    auto* node = reinterpret_cast<TTreeNode*>(item.lParam);
    return items_->Owns(node) ? node : nullptr;
}

void TCustomTreeView::CNNotify(TMessage& m)
{
    auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
    // 0 is the default answer, which lets selection and expansion go ahead.
    m.Result = 0;
    if (!hdr)
        return;
    switch (hdr->code) {
    case TVN_DELETEITEM: {
        TTreeNode* node = NodeOf(reinterpret_cast<NMTREEVIEW*>(hdr)->itemOld);
        // During window recreation the node stays; otherwise OnDeletion runs and the node is
        // released.
        if (!node || keepingNodes_)
            return;
        // OnDeletion may free the node itself, so Release runs only if it is still alive;
        // deleting_ lets code reached from the handler see that the node is going.
        TWeakLink<TTreeNode> alive(node);
        node->deleting_ = true;
        Delete(node);
        if (alive)
            items_->Release(node);
        return;
    }
    case TVN_SELCHANGING:
        if (!keepingNodes_)
            m.Result = CanChange(NodeOf(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew)) ? 0 : 1;
        return;
    case TVN_SELCHANGED:
        if (!keepingNodes_)
            Change(NodeOf(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew));
        return;
    case TVN_ITEMEXPANDING: {
        // Nothing is asked while manualNotify_ is set or the window is being rebuilt.
        if (manualNotify_ || keepingNodes_)
            return;
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        TTreeNode* node = NodeOf(nm->itemNew);
        if (!node)
            return;
        // Only an expand goes to CanExpand; every other action is treated as a collapse.
        const bool allowed = (nm->action & TVE_TOGGLE) == TVE_EXPAND ? CanExpand(node) : CanCollapse(node);
        m.Result = allowed ? 0 : 1;
        return;
    }
    case TVN_ITEMEXPANDED: {
        if (manualNotify_ || keepingNodes_)
            return;
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        if (TTreeNode* node = NodeOf(nm->itemNew)) {
            if ((nm->action & TVE_TOGGLE) == TVE_EXPAND)
                Expand(node);
            else
                Collapse(node);
        }
        return;
    }
    case TVN_GETDISPINFO: {
        auto* di = reinterpret_cast<NMTVDISPINFO*>(hdr);
        TTreeNode* node = NodeOf(di->item);
        if (!node)
            return;
        TWeakLink<TTreeNode> alive(node);
        // The handler may set the node's index; it is read back only if the node survived, and the
        // selected image is skipped once the node is gone.
        if (di->item.mask & TVIF_IMAGE) {
            GetImageIndex(node);
            if (alive)
                di->item.iImage = node->ImageIndex();
        }
        if ((di->item.mask & TVIF_SELECTEDIMAGE) && alive) {
            GetSelectedIndex(node);
            if (alive)
                di->item.iSelectedImage = node->SelectedIndex();
        }
        return;
    }
    default:
        return;
    }
}

// ---- events

bool TCustomTreeView::CanChange(TTreeNode* node)
{
    bool allow = true;
    // allow starts true, so with no handler the change is allowed; the same holds for expanding
    // and collapsing.
    if (OnChanging)
        OnChanging(this, node, allow);
    return allow;
}

void TCustomTreeView::Change(TTreeNode* node)
{
    if (OnChange)
        OnChange(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node)
{
    bool allow = true;
    if (OnExpanding)
        OnExpanding(this, node, allow);
    return allow;
}

void TCustomTreeView::Expand(TTreeNode* node)
{
    if (OnExpanded)
        OnExpanded(this, node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* node)
{
    bool allow = true;
    if (OnCollapsing)
        OnCollapsing(this, node, allow);
    return allow;
}

void TCustomTreeView::Collapse(TTreeNode* node)
{
    if (OnCollapsed)
        OnCollapsed(this, node);
}

void TCustomTreeView::Delete(TTreeNode* node)
{
    if (OnDeletion)
        OnDeletion(this, node);
}

void TCustomTreeView::GetImageIndex(TTreeNode* node)
{
    if (OnGetImageIndex)
        OnGetImageIndex(this, node);
}

void TCustomTreeView::GetSelectedIndex(TTreeNode* node)
{
    if (OnGetSelectedIndex)
        OnGetSelectedIndex(this, node);
}

// ---- properties

TTreeNode* TCustomTreeView::Selected() const
{
    if (!HandleAllocated())
        return nullptr;
    // The caret item is the selection; without a window there is none.
    return items_->GetNode(HTreeItemFromLParam(SendMessage(handle_, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

void TCustomTreeView::SetSelected(TTreeNode* node)
{
    // A node of another list is ignored; nullptr clears the selection.
    if (node && !items_->Owns(node))
        return;
    SendMessage(Handle(), TVM_SELECTITEM, TVGN_CARET, node ? HTreeItemToLParam(node->itemId_) : 0);
}

TTreeNode* TCustomTreeView::TopItem() const
{
    if (!HandleAllocated())
        return nullptr;
    return items_->GetNode(HTreeItemFromLParam(SendMessage(handle_, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

void TCustomTreeView::SetTopItem(TTreeNode* node)
{
    if (node && items_->Owns(node))
        SendMessage(Handle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, HTreeItemToLParam(node->itemId_));
}

int TCustomTreeView::Indent() const
{
    // The window's value when it exists, otherwise the stored one.
    return HandleAllocated() ? static_cast<int>(SendMessage(handle_, TVM_GETINDENT, 0, 0)) : indent_;
}

void TCustomTreeView::SetIndent(int value)
{
    indent_ = value;
    if (HandleAllocated()) {
        SendMessage(handle_, TVM_SETINDENT, static_cast<WPARAM>(value), 0);
        // Stores the value the window actually kept rather than the one asked for.
        indent_ = static_cast<int>(SendMessage(handle_, TVM_GETINDENT, 0, 0));
    }
}

void TCustomTreeView::SetStyleFlag(bool& field, bool value)
{
    // Without a window only the field changes; CreateParams takes it up when the window is made.
    if (field == value)
        return;
    field = value;
    if (!HandleAllocated())
        return;
    const DWORD mask = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS
        | TVS_FULLROWSELECT;
    const auto style = static_cast<DWORD>(GetWindowLong(handle_, GWL_STYLE));
    // Only the tree-style bits in mask are replaced; every other style bit is kept.
    SetWindowLong(handle_, GWL_STYLE, static_cast<LONG>((style & ~mask) | TreeStyle()));
    Invalidate();
}

void TCustomTreeView::SetBorderStyle(TFormBorderStyle value)
{
    // Any value other than bsNone becomes bsSingle, so only two states exist.
    if (value != bsNone)
        value = bsSingle;
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    RecreateWnd();
}

void TCustomTreeView::SendImageList(WPARAM which, TCustomImageList* list)
{
    if (HandleAllocated())
        SendMessage(handle_, TVM_SETIMAGELIST, which, list ? static_cast<LPARAM>(list->Handle().raw()) : 0);
}

void TCustomTreeView::SetImageList(TCustomImageList*& field, TCustomImageList* list, WPARAM which)
{
    if (field == list)
        return;
    // The state list and the normal list each have their own change link.
    TChangeLink* link = which == TVSIL_STATE ? stateLink_.get() : imageLink_.get();
    if (field) {
        field->UnRegisterChanges(link);
        field->RemoveFreeNotification(this);
    }
    field = list;
    if (list) {
        list->RegisterChanges(link);
        list->FreeNotification(this);
    }
    // The window gets the list now if it exists, otherwise in CreateWnd.
    SendImageList(which, list);
}

void TCustomTreeView::SetImages(TCustomImageList* list)
{
    SetImageList(images_, list, TVSIL_NORMAL);
}

void TCustomTreeView::SetStateImages(TCustomImageList* list)
{
    SetImageList(stateImages_, list, TVSIL_STATE);
}

void TCustomTreeView::ImageListChange(TObject* sender)
{
    if (sender == images_)
        SendImageList(TVSIL_NORMAL, images_);
    else if (sender == stateImages_)
        SendImageList(TVSIL_STATE, stateImages_);
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // A list being freed is forgotten and taken from the window, so no pointer to it remains.
    if (operation != opRemove)
        return;
    if (component == images_) {
        images_ = nullptr;
        SendImageList(TVSIL_NORMAL, nullptr);
    }
    if (component == stateImages_) {
        stateImages_ = nullptr;
        SendImageList(TVSIL_STATE, nullptr);
    }
}

// ---- sorting

namespace {

// Lives on CustomSortChildren's stack; the window calls the comparer during the synchronous sort
// message, so the context outlives every call.
struct SortContext {
    TCustomTreeView* tree;
    const TTVCompare* compare;
    intptr_t data;
};

int SortTrampoline(LPARAM node1, LPARAM node2, LPARAM context)
{
    auto* c = reinterpret_cast<SortContext*>(context);
    auto* a = reinterpret_cast<TTreeNode*>(node1);
    auto* b = reinterpret_cast<TTreeNode*>(node2);
    // AlphaSort passes nullptr, which becomes an empty function, so the call falls back to
    // Compare.
    if (c->compare && *c->compare)
        return (*c->compare)(a, b, c->data);
    return c->tree->Compare(a, b, c->data);
}

} // namespace

int TCustomTreeView::Compare(TTreeNode* node1, TTreeNode* node2, intptr_t data)
{
    // OnCompare wins when set; its data is narrowed to int.
    if (OnCompare) {
        int result = 0;
        OnCompare(this, node1, node2, static_cast<int>(data), result);
        return result;
    }
    // stData orders by the data pointers' values; any other sort type compares the texts through
    // rtl::AnsiCompareText.
    if (sortType_ == stData) {
        const auto a = reinterpret_cast<uintptr_t>(node1->Data());
        const auto b = reinterpret_cast<uintptr_t>(node2->Data());
        return a < b ? -1 : a > b ? 1 : 0;
    }
    return rtl::AnsiCompareText(node1->Text(), node2->Text());
}

bool TCustomTreeView::CustomSortChildren(
    HTREEITEM parent, const TTVCompare& compare, intptr_t data, bool recurse)
{
    if (!HandleAllocated())
        return false;
    SortContext context { this, &compare, data };
    TVSORTCB sort;
    sort.hParent = parent;
    sort.lpfnCompare = &SortTrampoline;
    sort.lParam = reinterpret_cast<LPARAM>(&context);
    const bool done = SendMessage(handle_, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)) != 0;
    // The order changed, so the index cache in TTreeNodes is dropped.
    items_->cacheNode_ = nullptr;
    if (!done || !recurse)
        return done;
    // Children are gathered before recursing, and the first failed sort stops the whole walk with
    // false.
    std::vector<HTREEITEM> children;
    for (auto h
         = HTreeItemFromLParam(SendMessage(handle_, TVM_GETNEXTITEM, TVGN_CHILD, HTreeItemToLParam(parent)));
         h; h = HTreeItemFromLParam(SendMessage(handle_, TVM_GETNEXTITEM, TVGN_NEXT, HTreeItemToLParam(h))))
        children.push_back(h);
    for (HTREEITEM h : children)
        if (!CustomSortChildren(h, compare, data, true))
            return false;
    return true;
}

bool TCustomTreeView::AlphaSort(bool recurse)
{
    return CustomSortChildren(TVI_ROOT, nullptr, 0, recurse);
}

bool TCustomTreeView::CustomSort(const TTVCompare& compare, intptr_t data, bool recurse)
{
    return CustomSortChildren(TVI_ROOT, compare, data, recurse);
}

void TCustomTreeView::SetSortType(TSortType value)
{
    if (sortType_ == value)
        return;
    sortType_ = value;
    // Setting a sort type sorts the whole tree once; stNone leaves the order as it is.
    if (value != stNone && HandleAllocated())
        AlphaSort(true);
}

// ---- expansion and hit tests

void TCustomTreeView::FullExpand()
{
    // Weak links, because expanding fires events that may free nodes; freed ones are skipped.
    // FullCollapse does the same.
    std::vector<TWeakLink<TTreeNode>> tops;
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextSibling())
        tops.emplace_back(n);
    for (auto& n : tops)
        if (TTreeNode* node = n.Get())
            node->Expand(true);
}

void TCustomTreeView::FullCollapse()
{
    std::vector<TWeakLink<TTreeNode>> tops;
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextSibling())
        tops.emplace_back(n);
    for (auto& n : tops)
        if (TTreeNode* node = n.Get())
            node->Collapse(true);
}

THitTests TCustomTreeView::GetHitTestInfoAt(int x, int y)
{
    TVHITTESTINFO info;
    info.pt = { x, y };
    SendMessage(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    THitTests result;
    // Flags are mapped one by one, since the window can set several at once.
    const UINT f = info.flags;
    if (f & TVHT_ABOVE)
        result.Include(htAbove);
    if (f & TVHT_BELOW)
        result.Include(htBelow);
    if (f & TVHT_NOWHERE)
        result.Include(htNowhere);
    if (f & TVHT_ONITEM)
        result.Include(htOnItem);
    if (f & TVHT_ONITEMBUTTON)
        result.Include(htOnButton);
    if (f & TVHT_ONITEMICON)
        result.Include(htOnIcon);
    if (f & TVHT_ONITEMINDENT)
        result.Include(htOnIndent);
    if (f & TVHT_ONITEMLABEL)
        result.Include(htOnLabel);
    if (f & TVHT_ONITEMRIGHT)
        result.Include(htOnRight);
    if (f & TVHT_ONITEMSTATEICON)
        result.Include(htOnStateIcon);
    if (f & TVHT_TOLEFT)
        result.Include(htToLeft);
    if (f & TVHT_TORIGHT)
        result.Include(htToRight);
    return result;
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y)
{
    TVHITTESTINFO info;
    info.pt = { x, y };
    // The hit test returns the item under the point or null, and GetNode gives nullptr for null or
    // an unknown item.
    const auto item
        = HTreeItemFromLParam(SendMessage(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    return items_->GetNode(item);
}

// ---- TTreeView

void TTreeView::Publish(TPublisher<TTreeView>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    // Each Default marks the value that is not written to a form resource.
    p.Property("BorderStyle", &TTreeView::BorderStyle, &TTreeView::SetBorderStyle).Default(bsSingle);
    p.Property("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection).Default(true);
    p.Property("Images", &TTreeView::Images, &TTreeView::SetImages);
    p.Property("Indent", &TTreeView::Indent, &TTreeView::SetIndent).Default(19);
    p.Property("Items", &TTreeView::Items, &TTreeView::SetItems);
    p.Property("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly).Default(false);
    p.Property("RowSelect", &TTreeView::RowSelect, &TTreeView::SetRowSelect).Default(false);
    p.Property("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons).Default(true);
    p.Property("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines).Default(true);
    p.Property("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot).Default(true);
    p.Property("SortType", &TTreeView::SortType, &TTreeView::SetSortType).Default(stNone);
    p.Property("StateImages", &TTreeView::StateImages, &TTreeView::SetStateImages);
    p.Event(
        "OnChange", [](const TTreeView& t) { return t.OnChange; },
        [](TTreeView& t, TTVChangedEvent e) { t.OnChange = e; });
    p.Event(
        "OnChanging", [](const TTreeView& t) { return t.OnChanging; },
        [](TTreeView& t, TTVChangingEvent e) { t.OnChanging = e; });
    p.Event(
        "OnCollapsed", [](const TTreeView& t) { return t.OnCollapsed; },
        [](TTreeView& t, TTVExpandedEvent e) { t.OnCollapsed = e; });
    p.Event(
        "OnCollapsing", [](const TTreeView& t) { return t.OnCollapsing; },
        [](TTreeView& t, TTVCollapsingEvent e) { t.OnCollapsing = e; });
    p.Event(
        "OnCompare", [](const TTreeView& t) { return t.OnCompare; },
        [](TTreeView& t, TTVCompareEvent e) { t.OnCompare = e; });
    // OnDeletion, OnGetImageIndex and OnGetSelectedIndex share OnExpanded's single-node event
    // type.
    p.Event(
        "OnDeletion", [](const TTreeView& t) { return t.OnDeletion; },
        [](TTreeView& t, TTVExpandedEvent e) { t.OnDeletion = e; });
    p.Event(
        "OnExpanded", [](const TTreeView& t) { return t.OnExpanded; },
        [](TTreeView& t, TTVExpandedEvent e) { t.OnExpanded = e; });
    p.Event(
        "OnExpanding", [](const TTreeView& t) { return t.OnExpanding; },
        [](TTreeView& t, TTVExpandingEvent e) { t.OnExpanding = e; });
    p.Event(
        "OnGetImageIndex", [](const TTreeView& t) { return t.OnGetImageIndex; },
        [](TTreeView& t, TTVExpandedEvent e) { t.OnGetImageIndex = e; });
    p.Event(
        "OnGetSelectedIndex", [](const TTreeView& t) { return t.OnGetSelectedIndex; },
        [](TTreeView& t, TTVExpandedEvent e) { t.OnGetSelectedIndex = e; });
}

} // namespace vcl
