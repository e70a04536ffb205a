/*
 * Maps framework node objects onto the items of a standard tree view window. Each TTreeNode is
 * owned by its TTreeNodes in nodes_, holds its window item in itemId_, and that item's lParam
 * points back to the node. Shape and state queries (parent, siblings, children, expanded,
 * selected) ask the window each time, and GetNode turns the answers back into nodes, accepting
 * only pointers found in nodes_. Nodes are added through InternalAdd and InsertItem. Deleting
 * sends TVM_DELETEITEM and relies on the view's notification to call Release, with a fallback when
 * no notification arrives. Item() caches the last node and index it found; every add, release or
 * clear resets that cache.
 */
#include "platform/vcl/TreeNodes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/TreeView.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <cstring>
#include <vector>

namespace vcl {

using namespace win;

VCL_IMPLEMENT_CLASS(TTreeNode)
VCL_IMPLEMENT_CLASS(TTreeNodes)

namespace {

// With no window, every query answers 0, which the callers read as "no item" or "no state".
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return hwnd ? SendMessage(hwnd, msg, wParam, lParam) : 0;
}

LPARAM ItemParam(HTREEITEM item)
{
    return HTreeItemToLParam(item);
}

} // namespace

// ---- TTreeNode

TTreeNode::TTreeNode(TTreeNodes* owner)
    : owner_(owner)
{
}

TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const
{
    return owner_->Owner();
}

// code is a TVGN_ relation sent to TVM_GETNEXTITEM; a missing item, a window that is not there, or
// an lParam not owned here all give nullptr.
TTreeNode* TTreeNode::Node(WPARAM code) const
{
    if (!itemId_)
        return nullptr;
    const auto h = HTreeItemFromLParam(Send(owner_->Handle(), TVM_GETNEXTITEM, code, ItemParam(itemId_)));
    return owner_->GetNode(h);
}

// TVM_GETITEMSTATE takes the item in wParam and returns only the bits in mask.
UINT TTreeNode::State(UINT mask) const
{
    if (!itemId_)
        return 0;
    return static_cast<UINT>(
        Send(owner_->Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(itemId_), mask));
}

// TVIF_HANDLE makes hItem name the item, and the window reads only the fields named in mask. The
// text pointer is used during the synchronous SendMessage only.
void TTreeNode::UpdateItem(UINT mask)
{
    if (!itemId_ || !owner_->Owner()->HandleAllocated())
        return;
    TVITEM item;
    item.mask = mask | TVIF_HANDLE;
    item.hItem = itemId_;
    if (mask & TVIF_TEXT)
        item.pszText = const_cast<char*>(text_.c_str());
    // Both images are set to callbacks so that the window asks for them when it paints, instead of
    // storing an index.
    if (mask & TVIF_IMAGE)
        item.iImage = I_IMAGECALLBACK;
    if (mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = I_IMAGECALLBACK;
    if (mask & TVIF_STATE) {
        // The state image occupies 4 bits: index 3 is shifted into the state field, 17 is masked
        // down to 1, and 0 or -1 means no state image.
        item.state = INDEXTOSTATEIMAGEMASK(stateIndex_ > 0 ? static_cast<UINT>(stateIndex_ & 0xF) : 0);
        item.stateMask = TVIS_STATEIMAGEMASK;
    }
    SendMessage(owner_->Handle(), TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
}

void TTreeNode::SetText(const std::string& text)
{
    text_ = text;
    UpdateItem(TVIF_TEXT);
    // Under text sorting, only this node's siblings are re-sorted: the parent's children, or the
    // top level.
    if (TreeView()->SortType() == stText || TreeView()->SortType() == stBoth) {
        if (TTreeNode* parent = Parent())
            parent->AlphaSort();
        else
            TreeView()->AlphaSort(false);
    }
}

// The window asks for the indexes when it paints (they are set while it asks, in
// OnGetImageIndex): only a change repaints the row.
void TTreeNode::SetImageIndex(int index)
{
    if (imageIndex_ == index)
        return;
    imageIndex_ = index;
    // The window keeps asking for the index, so the item itself does not change; the message
    // still goes out for descendants that follow their nodes, and the row repaints.
    UpdateItem(TVIF_IMAGE);
    InvalidateRow();
}

void TTreeNode::SetSelectedIndex(int index)
{
    if (selectedIndex_ == index)
        return;
    selectedIndex_ = index;
    UpdateItem(TVIF_SELECTEDIMAGE);
    InvalidateRow();
}

void TTreeNode::InvalidateRow() const
{
    // DisplayRect returns an empty rectangle when the row is not shown, so only a real row is
    // invalidated, and without erasing its background.
    if (!itemId_ || !owner_->Owner()->HandleAllocated())
        return;
    const RECT r = DisplayRect(false);
    if (r.bottom > r.top)
        InvalidateRect(owner_->Handle(), &r, FALSE);
}

void TTreeNode::SetStateIndex(int index)
{
    // Values below -1 are held at -1; both -1 and 0 send no state image.
    stateIndex_ = index < -1 ? -1 : index;
    UpdateItem(TVIF_STATE);
}

TTreeNode* TTreeNode::Parent() const
{
    return Node(TVGN_PARENT);
}

TTreeNode* TTreeNode::getFirstChild() const
{
    return Node(TVGN_CHILD);
}

TTreeNode* TTreeNode::GetLastChild() const
{
    // Walks the whole sibling chain, so each call costs one window query per child.
    TTreeNode* last = getFirstChild();
    while (TTreeNode* next = last ? last->GetNextSibling() : nullptr)
        last = next;
    return last;
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    return Node(TVGN_NEXT);
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    return Node(TVGN_PREVIOUS);
}

TTreeNode* TTreeNode::GetNextVisible() const
{
    return IsVisible() ? Node(TVGN_NEXTVISIBLE) : nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const
{
    return Node(TVGN_PREVIOUSVISIBLE);
}

// Visits nodes in pre-order: first child, then next sibling, then the nearest ancestor's next
// sibling. Example: A has children A1 and A2 and is followed by B; from A2 this returns B.
TTreeNode* TTreeNode::GetNext() const
{
    if (TTreeNode* child = getFirstChild())
        return child;
    for (const TTreeNode* n = this; n; n = n->Parent())
        if (TTreeNode* sibling = n->GetNextSibling())
            return sibling;
    return nullptr;
}

// The reverse of GetNext: the deepest last descendant of the previous sibling, otherwise the
// parent.
TTreeNode* TTreeNode::GetPrev() const
{
    TTreeNode* prev = GetPrevSibling();
    if (!prev)
        return Parent();
    while (TTreeNode* last = prev->GetLastChild())
        prev = last;
    return prev;
}

int TTreeNode::Count() const
{
    int count = 0;
    for (TTreeNode* c = getFirstChild(); c; c = c->GetNextSibling())
        ++count;
    return count;
}

TTreeNode* TTreeNode::Item(int index) const
{
    // A negative index, or one past the last child, throws a list index error instead of returning
    // nullptr.
    TTreeNode* c = index >= 0 ? getFirstChild() : nullptr;
    for (int i = 0; c && i < index; ++i)
        c = c->GetNextSibling();
    if (!c)
        rtl::ThrowListIndexError(index);
    return c;
}

// Reads the window's children flag, which SetHasChildren can set with no child items present, so
// that the expand button shows.
bool TTreeNode::HasChildren() const
{
    if (!itemId_)
        return false;
    TVITEM item;
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = itemId_;
    Send(owner_->Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return item.cChildren > 0;
}

void TTreeNode::SetHasChildren(bool value)
{
    if (!itemId_)
        return;
    TVITEM item;
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = itemId_;
    item.cChildren = value ? 1 : 0;
    Send(owner_->Handle(), TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
}

bool TTreeNode::Expanded() const
{
    return State(TVIS_EXPANDED) != 0;
}

void TTreeNode::SetExpanded(bool value)
{
    if (value)
        Expand(false);
    else
        Collapse(false);
}

bool TTreeNode::Selected() const
{
    return State(TVIS_SELECTED) != 0;
}

void TTreeNode::SetSelected(bool value)
{
    if (value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

bool TTreeNode::Focused() const
{
    return Selected() && TreeView()->Focused();
}

void TTreeNode::SetFocused(bool value)
{
    if (value)
        SetSelected(true);
}

// Visible here means every ancestor is expanded, not that the row is scrolled into view.
bool TTreeNode::IsVisible() const
{
    for (TTreeNode* p = Parent(); p; p = p->Parent())
        if (!p->Expanded())
            return false;
    return true;
}

int TTreeNode::Level() const
{
    int level = 0;
    // Top-level nodes are level 0.
    for (TTreeNode* p = Parent(); p; p = p->Parent())
        ++level;
    return level;
}

int TTreeNode::Index() const
{
    int index = 0;
    for (TTreeNode* s = GetPrevSibling(); s; s = s->GetPrevSibling())
        ++index;
    return index;
}

// Counts every node before this one in pre-order, with one GetPrev chain per step, so the cost
// grows with the tree's size.
int TTreeNode::AbsoluteIndex() const
{
    int index = 0;
    for (TTreeNode* n = GetPrev(); n; n = n->GetPrev())
        ++index;
    return index;
}

bool TTreeNode::HasAsParent(const TTreeNode* node) const
{
    if (!node)
        return false;
    for (TTreeNode* p = Parent(); p; p = p->Parent())
        if (p == node)
            return true;
    return false;
}

void TTreeNode::ExpandItem(bool expand, bool recurse)
{
    TCustomTreeView* tree = TreeView();
    // Handlers called below may delete this node; the weak link is checked after each call before
    // the node is touched again.
    TWeakLink<TTreeNode> self(this);
    // Nothing to open, or nothing changes: no events.
    if (expand ? !Expanded() && HasChildren() : Expanded()) {
        // The counter stays raised while this code calls the view's CanExpand, CanCollapse, Expand
        // and Collapse itself; the ScopeExit lowers it even when a handler throws.
        ++tree->manualNotify_;
        rtl::ScopeExit release([&] { --tree->manualNotify_; });
        if ((expand ? tree->CanExpand(this) : tree->CanCollapse(this)) && self && itemId_) {
            Send(owner_->Handle(), TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, ItemParam(itemId_));
            // The events fire only when the window actually changed the expanded state.
            if (self && Expanded() == expand) {
                if (expand)
                    tree->Expand(this);
                else
                    tree->Collapse(this);
            }
        }
    }
    if (!recurse || !self)
        return;
    // Children are first collected as weak links, because expanding one child can run handlers
    // that delete its siblings.
    std::vector<TWeakLink<TTreeNode>> children;
    for (TTreeNode* c = getFirstChild(); c; c = c->GetNextSibling())
        children.emplace_back(c);
    for (auto& c : children)
        if (TTreeNode* child = c.Get())
            child->ExpandItem(expand, true);
}

void TTreeNode::Expand(bool recurse)
{
    ExpandItem(true, recurse);
}

void TTreeNode::Collapse(bool recurse)
{
    ExpandItem(false, recurse);
}

void TTreeNode::MakeVisible()
{
    if (itemId_)
        Send(owner_->Handle(), TVM_ENSUREVISIBLE, 0, ItemParam(itemId_));
}

RECT TTreeNode::DisplayRect(bool textOnly) const
{
    RECT r {};
    if (!itemId_)
        return r;
    // TVM_GETITEMRECT reads the item handle from the start of the rectangle it then fills; on
    // failure an empty rectangle is returned.
    std::memcpy(static_cast<void*>(&r), &itemId_, sizeof itemId_);
    if (!Send(owner_->Handle(), TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)))
        r = RECT {};
    return r;
}

void TTreeNode::Delete()
{
    // The window's notification frees this node: nothing of it is touched afterwards.
    TTreeNodes* owner = owner_;
    if (!itemId_ || !owner->Owner()->HandleAllocated()) {
        owner->Release(this);
        return;
    }
    const HTREEITEM item = itemId_;
    const HWND hwnd = owner->Handle();
    // The handle and window are copied first because the notification sent back during this call
    // can free this node.
    SendMessage(hwnd, TVM_DELETEITEM, 0, ItemParam(item));
    // No notification came back (the window has no parent to reflect it): free it here.
    if (owner->Owns(this) && owner->GetNode(item) == nullptr)
        owner->Release(this);
}

void TTreeNode::DeleteChildren()
{
    // Each Delete removes the first child from the window, so the next call finds the following
    // one.
    while (TTreeNode* child = getFirstChild())
        child->Delete();
}

bool TTreeNode::AlphaSort(bool recurse)
{
    // A null compare function asks CustomSortChildren for a plain text sort.
    return CustomSort(nullptr, 0, recurse);
}

bool TTreeNode::CustomSort(const TTVCompare& compare, intptr_t data, bool recurse)
{
    if (!itemId_)
        return false;
    return TreeView()->CustomSortChildren(itemId_, compare, data, recurse);
}

void TTreeNode::Assign(const rtl::TPersistent* source)
{
    const auto* node = dynamic_cast<const TTreeNode*>(source);
    if (!node) {
        TPersistent::Assign(source);
        return;
    }
    data_ = node->data_;
    imageIndex_ = node->imageIndex_;
    selectedIndex_ = node->selectedIndex_;
    stateIndex_ = node->stateIndex_;
    // Only the source's children flag is copied, not its children; the text goes through SetText,
    // which may re-sort, and the images and state are pushed in one message.
    const bool children = node->HasChildren();
    SetText(node->text_);
    UpdateItem(TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE);
    if (children)
        SetHasChildren(true);
}

// ---- TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView* owner)
    : owner_(owner)
{
}

TTreeNodes::~TTreeNodes() = default;

HWND TTreeNodes::Handle() const
{
    return owner_->Handle();
}

int TTreeNodes::Count() const
{
    return owner_->HandleAllocated() ? static_cast<int>(SendMessage(Handle(), TVM_GETCOUNT, 0, 0)) : 0;
}

TTreeNode* TTreeNodes::GetFirstNode() const
{
    if (!owner_->HandleAllocated())
        return nullptr;
    // TVGN_ROOT gives the first top-level item.
    return GetNode(HTreeItemFromLParam(SendMessage(Handle(), TVM_GETNEXTITEM, TVGN_ROOT, 0)));
}

TTreeNode* TTreeNodes::GetNode(HTREEITEM item) const
{
    if (!item || !owner_->HandleAllocated())
        return nullptr;
    TVITEM tv;
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    if (!SendMessage(owner_->Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv)))
        return nullptr;
    auto* node = reinterpret_cast<TTreeNode*>(tv.lParam);
    // Rejects an lParam that does not point at a node in this collection.
    return Owns(node) ? node : nullptr;
}

TTreeNode* TTreeNodes::Item(int index) const
{
    TTreeNode* node = nullptr;
    int at = 0;
    // Example: with index 5 cached, Item(8) walks three GetNext steps from the cached node;
    // Item(3) starts again from the first node.
    if (cacheNode_ && Owns(cacheNode_) && cacheIndex_ <= index && cacheIndex_ >= 0) {
        node = cacheNode_;
        at = cacheIndex_;
    } else {
        node = index >= 0 ? GetFirstNode() : nullptr;
    }
    while (node && at < index) {
        node = node->GetNext();
        ++at;
    }
    if (!node || index < 0)
        rtl::ThrowListIndexError(index);
    cacheNode_ = node;
    cacheIndex_ = index;
    return node;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data)
{
    // A null sibling, or a top-level one, gives a null parent and so a top-level node.
    return InternalAdd(sibling ? sibling->Parent() : nullptr, text, data, naAddChild);
}

TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* sibling, const std::string& text, void* data)
{
    return InternalAdd(sibling ? sibling->Parent() : nullptr, text, data, naAddChildFirst);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data)
{
    return InternalAdd(parent, text, data, naAddChild);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* parent, const std::string& text, void* data)
{
    return InternalAdd(parent, text, data, naAddChildFirst);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const std::string& text, void* data)
{
    return InternalAdd(sibling, text, data, naInsert);
}

void TTreeNodes::InsertItem(TTreeNode* node, HTREEITEM parent, HTREEITEM after, bool expanded)
{
    TVINSERTSTRUCT is;
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    is.item.pszText = const_cast<char*>(node->text_.c_str());
    is.item.iImage = I_IMAGECALLBACK;
    is.item.iSelectedImage = I_IMAGECALLBACK;
    // This lParam is what GetNode reads back to find the node.
    is.item.lParam = reinterpret_cast<LPARAM>(node);
    is.item.state
        = INDEXTOSTATEIMAGEMASK(node->stateIndex_ > 0 ? static_cast<UINT>(node->stateIndex_ & 0xF) : 0)
        | (expanded ? TVIS_EXPANDED : 0);
    // TVIS_EXPANDED is in the mask so that the flag is always set one way or the other, not
    // inherited.
    is.item.stateMask = TVIS_STATEIMAGEMASK | TVIS_EXPANDED;
    node->itemId_
        = HTreeItemFromLParam(SendMessage(Handle(), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
}

TTreeNode* TTreeNodes::InternalAdd(
    TTreeNode* relative, const std::string& text, void* data, TNodeAttachMode mode)
{
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM after = TVI_LAST;
    switch (mode) {
    case naAdd:
    case naAddChild:
        if (relative)
            parent = relative->itemId_;
        break;
    case naAddFirst:
    case naAddChildFirst:
        if (relative)
            parent = relative->itemId_;
        after = TVI_FIRST;
        break;
    // Inserting before relative means inserting after its previous sibling: with siblings X, Y and
    // Z and relative Y, the new item goes after X, or first when relative has no previous sibling.
    case naInsert:
        if (relative) {
            if (TTreeNode* p = relative->Parent())
                parent = p->itemId_;
            TTreeNode* prev = relative->GetPrevSibling();
            after = prev ? prev->itemId_ : TVI_FIRST;
        }
        break;
    }
    // Only a text sort with no OnCompare handler lets the window place the item itself; other sort
    // types sort the siblings after insertion.
    const bool plainTextSort = owner_->SortType() == stText && !owner_->OnCompare;
    if (plainTextSort)
        after = TVI_SORT;
    // The node is owned before the window item exists, so if creation fails the exception frees
    // it; it enters nodes_ only after the item is made.
    auto owned = MakeOwned<TTreeNode>(this);
    TTreeNode* node = owned.get();
    node->text_ = text;
    node->data_ = data;
    InsertItem(node, parent, after, false);
    if (!node->itemId_)
        throw rtl::EOutOfResources("Failed to create a tree view item");
    nodes_.emplace(node, std::move(owned));
    // Indexes after the new node shift, so the cached position is dropped.
    cacheNode_ = nullptr;
    if (owner_->SortType() != stNone && !plainTextSort) {
        if (TTreeNode* p = node->Parent())
            p->AlphaSort(false);
        else
            owner_->AlphaSort(false);
    }
    return node;
}

void TTreeNodes::Delete(TTreeNode* node)
{
    if (node && Owns(node))
        node->Delete();
}

void TTreeNodes::Clear()
{
    cacheNode_ = nullptr;
    // Deleting TVI_ROOT removes every item; the notification for each normally releases its node.
    if (owner_->HandleAllocated())
        SendMessage(Handle(), TVM_DELETEITEM, 0, HTreeItemToLParam(TVI_ROOT));
    // Nodes no notification reached (a window without a parent to reflect it).
    while (!nodes_.empty()) {
        auto it = nodes_.begin();
        // The flag is set and the owner moved out before erase, so the node is destroyed only
        // after its map entry is gone.
        it->first->deleting_ = true;
        TOwned<TTreeNode> doomed = std::move(it->second);
        nodes_.erase(it);
    }
}

void TTreeNodes::Release(TTreeNode* node)
{
    const auto it = nodes_.find(node);
    // A node not in the map is ignored, so a second release of the same node does nothing.
    if (it == nodes_.end())
        return;
    node->deleting_ = true;
    cacheNode_ = nullptr; // the indexes after it move up
    TOwned<TTreeNode> doomed = std::move(it->second);
    nodes_.erase(it);
}

void TTreeNodes::BeginUpdate()
{
    // Calls nest: only the outermost Begin turns drawing off, only the matching End turns it back
    // on and repaints, and an unmatched End is ignored.
    if (updateCount_++ == 0 && owner_->HandleAllocated())
        SendMessage(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate()
{
    if (updateCount_ == 0)
        return;
    if (--updateCount_ == 0 && owner_->HandleAllocated()) {
        SendMessage(Handle(), WM_SETREDRAW, TRUE, 0);
        owner_->Invalidate();
    }
}

void TTreeNodes::Assign(const rtl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TTreeNodes*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this)
        return;
    // Nodes read from a form resource whose window is not made yet are copied as read.
    if (!other->owner_->HandleAllocated() && !other->streamed_.empty()) {
        streamed_ = other->streamed_;
        if (owner_->HandleAllocated())
            AddStreamed();
        return;
    }
    BeginUpdate();
    // The ScopeExit pairs BeginUpdate with EndUpdate even when adding a node throws.
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    // Depth first, each copy under the copy of its parent.
    std::vector<std::pair<TTreeNode*, TTreeNode*>> pending; // (source, copy's parent)
    std::vector<TTreeNode*> tops;
    for (TTreeNode* n = other->GetFirstNode(); n; n = n->GetNextSibling())
        tops.push_back(n);
    // Tops are pushed in reverse so that popping from the back yields them in order: with tops A
    // and B, A and its whole subtree are copied before B.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        pending.emplace_back(*it, nullptr);
    while (!pending.empty()) {
        auto [from, parent] = pending.back();
        pending.pop_back();
        // A null parent adds the copy at the top level.
        TTreeNode* copy = AddChildObject(parent, from->Text(), from->Data());
        copy->Assign(from);
        std::vector<TTreeNode*> children;
        for (TTreeNode* c = from->getFirstChild(); c; c = c->GetNextSibling())
            children.push_back(c);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, copy);
    }
}

} // namespace vcl
