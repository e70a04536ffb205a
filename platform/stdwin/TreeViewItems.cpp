/*
 * Keeps the items of a tree view control as a linked tree of Item records, owned by a map keyed by
 * id, under a root sentinel at level -1. Insert, Delete, SetItem, the sorts and Expand edit the
 * sibling links and then call RowsChanged, SizesChanged or InvalidateItem so the visible rows and
 * painting follow. Each notification to the parent window (TVN_DELETEITEM, TVN_GETDISPINFO,
 * selection and expansion) may change the tree or clear alive. So after each one the code checks
 * alive and finds items again by id rather than trusting pointers it held. Text, images and the
 * child count may be left to the parent through callbacks, and are cached when the parent answers
 * with TVIF_DI_SETITEM.
 */
#include "platform/rtl/Utf8.h"
#include "platform/stdwin/TreeViewState.h"

#include <algorithm>
#include <cstring>

namespace vcl::treeview {

using namespace win;

namespace {

// Size of the buffer lent to TVN_GETDISPINFO for text; at most 259 characters are read back from
// it, leaving room for the terminator.
constexpr int kDispTextMax = 260;

// A merge sort that stays within bounds whatever the comparison answers (a user's compare
// handler need not be a strict weak order), and keeps equal items in their order.
template<class Less> void MergeSort(std::vector<Item*>& v, Less less)
{
    // Bottom-up passes: width 1, 2, 4 and so on. For 5 items, width 1 merges (0,1) and (2,3) and
    // copies 4, width 2 merges [0,4) and copies 4, and width 4 merges [0,4) with [4,5).
    std::vector<Item*> buffer(v.size());
    // Each pass writes every position of the buffer, so swapping it into v after the pass leaves
    // nothing stale in the result.
    for (size_t width = 1; width < v.size(); width *= 2) {
        for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, v.size());
            const size_t hi = std::min(lo + 2 * width, v.size());
            size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                buffer[out++] = less(v[b], v[a]) ? v[b++] : v[a++];
            while (a < mid)
                buffer[out++] = v[a++];
            while (b < hi)
                buffer[out++] = v[b++];
        }
        // After the swap, v holds runs twice as long and buffer is scratch for the next pass.
        v.swap(buffer);
    }
}

} // namespace

// Level -1 makes top-level items level 0, and the expanded state means top-level items always
// count as rows.
TreeState::TreeState(HWND window)
    : hwnd(window)
{
    root_.level = -1;
    root_.state = TVIS_EXPANDED;
}

TreeState::~TreeState() = default;

// Gives null for an id never issued or already erased.
Item* TreeState::FindId(uintptr_t id) const
{
    const auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.get();
}

Item* TreeState::Find(HTREEITEM handle) const
{
    // A null handle gives null rather than a lookup.
    return handle ? FindId(HTreeItemId(handle)) : nullptr;
}

// A null handle or TVI_ROOT means the root sentinel; any other unknown handle gives null.
Item* TreeState::FindParentOrRoot(HTREEITEM handle)
{
    if (!handle || handle == TVI_ROOT)
        return &root_;
    return Find(handle);
}

// Starts from the item's parent, so an item is never its own descendant. A null item gives false.
bool TreeState::IsDescendant(const Item* item, const Item* ancestor) const
{
    for (const Item* p = item ? item->parent : nullptr; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

// Places item after `after`, or first when after is null, and fixes parent->first and
// parent->last. Example: children A,B and Link(p, X, A) give A,X,B with B->prev set to X.
void TreeState::Link(Item* parent, Item* item, Item* after)
{
    item->parent = parent;
    item->prev = after;
    item->next = after ? after->next : parent->first;
    if (item->next)
        item->next->prev = item;
    else
        parent->last = item;
    if (after)
        after->next = item;
    else
        parent->first = item;
}

// Leaves item->parent set; callers that drop the item clear it themselves.
void TreeState::Unlink(Item* item)
{
    Item* parent = item->parent;
    if (item->prev)
        item->prev->next = item->next;
    else
        parent->first = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        parent->last = item->prev;
    item->prev = item->next = nullptr;
}

HTREEITEM TreeState::Insert(const TVINSERTSTRUCT& insert)
{
    Item* parent = FindParentOrRoot(insert.hParent);
    // Adding under an item that Delete has already marked is refused, so nothing lands in a
    // subtree being torn down.
    if (!parent || parent->deleting)
        return nullptr;
    auto owned = std::make_unique<Item>();
    Item* item = owned.get();
    // Ids come from a counter that only grows, so a handle to an erased item finds nothing later.
    item->id = nextId_++;
    const TVITEM& src = insert.item;
    if (src.mask & TVIF_TEXT) {
        // LPSTR_TEXTCALLBACK defers the text to TVN_GETDISPINFO; a null pszText leaves the text
        // empty.
        item->textCallback = src.pszText == LPSTR_TEXTCALLBACK;
        if (!item->textCallback && src.pszText)
            item->text = src.pszText;
    }
    if (src.mask & TVIF_IMAGE)
        item->image = src.iImage;
    if (src.mask & TVIF_SELECTEDIMAGE)
        item->selectedImage = src.iSelectedImage;
    if (src.mask & TVIF_STATE)
        item->state = src.state & src.stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED);
    if (src.mask & TVIF_CHILDREN) {
        item->children = src.cChildren;
        item->childrenSet = true;
    }
    if (src.mask & TVIF_PARAM)
        item->lParam = src.lParam;
    item->level = parent->level + 1;

    // Appending is the default for TVI_LAST, and for a handle that is unknown or belongs to
    // another parent.
    Item* after = parent->last;
    if (insert.hInsertAfter == TVI_FIRST) {
        after = nullptr;
    } else if (insert.hInsertAfter == TVI_SORT) {
        // Before the first sibling whose text sorts after the new one.
        after = nullptr;
        // Callback texts sort as empty strings instead of asking the parent here.
        const std::string text = item->textCallback ? std::string() : item->text;
        // Example: siblings "a","c" and new "b". "a" is not greater, so after becomes "a"; "c"
        // stops the loop, and "b" goes between them. Equal texts go after existing equals.
        for (Item* s = parent->first; s; s = s->next) {
            if (rtl::AnsiCompareText(s->textCallback ? std::string() : s->text, text) > 0)
                break;
            after = s;
        }
    } else if (insert.hInsertAfter && insert.hInsertAfter != TVI_LAST) {
        Item* sibling = Find(insert.hInsertAfter);
        if (sibling && sibling->parent == parent)
            after = sibling;
    }
    Link(parent, item, after);
    items_.emplace(item->id, std::move(owned));
    // Rows change only when the parent's children are shown: always under the root, otherwise when
    // the parent has a row and is expanded.
    if (parent == &root_ || (parent->row >= 0 && (parent->state & TVIS_EXPANDED)))
        RowsChanged();
    else if (parent->row >= 0)
        InvalidateItem(parent); // its button may appear
    return item->Handle();
}

bool TreeState::Delete(Item* target)
{
    if (!target || target->deleting)
        return false;
    // Deleting the root removes every item but keeps the sentinel itself.
    const bool all = target == &root_;
    // The selection leaves the doomed items first, so that its notifications name live ones.
    if (selected && (selected == target || IsDescendant(selected, target))) {
        if (all) {
            selected->state &= ~TVIS_SELECTED;
            selected = nullptr;
        } else {
            // The selection moves to the next sibling, else the previous one, else the parent, but
            // never the root.
            Item* next = target->next ? target->next : target->prev;
            if (!next && target->parent != &root_)
                next = target->parent;
            Select(next, TVC_UNKNOWN);
            if (!alive)
                return false;
            // The handler may have vetoed or picked another doomed item, so the selection is then
            // dropped without notifications.
            if (selected && (selected == target || IsDescendant(selected, target))) {
                selected->state &= ~TVIS_SELECTED;
                selected = nullptr;
            }
        }
    }
    if (dropHilite && (dropHilite == target || IsDescendant(dropHilite, target)))
        dropHilite = nullptr;

    // Children before their parent, each told to the parent window while it still exists.
    std::vector<uintptr_t> order;
    std::vector<Item*> stack;
    for (Item* c = target->first; c; c = c->next)
        stack.push_back(c);
    std::vector<Item*> visit;
    while (!stack.empty()) {
        Item* i = stack.back();
        stack.pop_back();
        // Marking before any notification makes Insert under these items and nested Delete of them
        // refuse.
        i->deleting = true;
        visit.push_back(i);
        for (Item* c = i->first; c; c = c->next)
            stack.push_back(c);
    }
    // visit holds parents before children; walk it backwards for children first.
    for (auto it = visit.rbegin(); it != visit.rend(); ++it)
        order.push_back((*it)->id);
    if (!all) {
        target->deleting = true;
        order.push_back(target->id);
    }
    // Captured now, before the target's row disappears.
    const bool wasShown = all || target->row >= 0;
    // The target is gone after the loop; its parent is looked up again then, since a handler
    // may have deleted that too.
    const uintptr_t parentId = all || !target->parent ? 0 : target->parent->id;
    // Ids, not pointers, since any TVN_DELETEITEM handler may delete items itself.
    for (const uintptr_t id : order) {
        Item* item = FindId(id);
        if (!item)
            continue;
        NotifyTree(TVN_DELETEITEM, 0, item, nullptr);
        // If alive was cleared, the remaining items are left as they are and true is returned.
        if (!alive)
            return true;
        item = FindId(id);
        if (!item)
            continue;
        // Children the handler added meanwhile go with it.
        while (item->first) {
            // Children added during the notification are erased with their whole subtree, without
            // TVN_DELETEITEM of their own.
            Item* orphan = item->first;
            Unlink(orphan);
            orphan->parent = nullptr;
            std::vector<Item*> drop { orphan };
            while (!drop.empty()) {
                Item* d = drop.back();
                drop.pop_back();
                for (Item* c = d->first; c; c = c->next)
                    drop.push_back(c);
                if (d->row >= 0)
                    DropRows();
                items_.erase(d->id);
            }
        }
        Unlink(item);
        if (item->row >= 0)
            DropRows();
        items_.erase(id);
    }
    // A shown target rebuilds the rows; a hidden one only repaints its parent, whose button may
    // change.
    if (wasShown)
        RowsChanged();
    else if (Item* parent = parentId ? FindId(parentId) : nullptr; parent && parent->row >= 0)
        InvalidateItem(parent); // its button may go
    return true;
}

// Fills a TVITEM for notifications; a null item yields a zeroed struct with mask 0.
void TreeState::Describe(TVITEM& out, const Item* item)
{
    out = TVITEM {};
    if (!item)
        return;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = item->Handle();
    out.state = item->state;
    out.stateMask = 0xFFFF;
    out.lParam = item->lParam;
}

std::string TreeState::TextOf(Item* item)
{
    if (!item->textCallback)
        return item->text;
    const uintptr_t id = item->id;
    // Zeroed so that a handler that writes nothing yields empty text.
    char buffer[kDispTextMax] = {};
    NMTVDISPINFO info;
    info.item.mask = TVIF_TEXT;
    info.item.hItem = item->Handle();
    info.item.state = item->state;
    info.item.lParam = item->lParam;
    info.item.pszText = buffer;
    info.item.cchTextMax = kDispTextMax;
    Notify(info.hdr, TVN_GETDISPINFO);
    std::string text;
    if (info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK) {
        // If the handler points pszText at its own string, up to 1024 characters are read from it.
        // The lent buffer is capped at 259, so an unterminated buffer is never overrun.
        const size_t limit = info.item.pszText == buffer ? kDispTextMax - 1 : 1024;
        text.assign(info.item.pszText, strnlen(info.item.pszText, limit));
    }
    // TVIF_DI_SETITEM stores the answer, and the item stops being a callback item.
    if (alive && (info.item.mask & TVIF_DI_SETITEM)) {
        if (Item* still = FindId(id)) {
            still->text = text;
            still->textCallback = false;
        }
    }
    return text;
}

int TreeState::ImageOf(Item* item)
{
    // A selected item shows its selected image, and only that one is asked for.
    const bool useSelected = item->state & TVIS_SELECTED;
    const int value = useSelected ? item->selectedImage : item->image;
    if (value != I_IMAGECALLBACK)
        return value;
    const uintptr_t id = item->id;
    NMTVDISPINFO info;
    info.item.mask = useSelected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    info.item.hItem = item->Handle();
    info.item.state = item->state;
    info.item.lParam = item->lParam;
    // Preset so that a handler that does not answer yields -1.
    info.item.iImage = -1;
    info.item.iSelectedImage = -1;
    Notify(info.hdr, TVN_GETDISPINFO);
    const int answer = useSelected ? info.item.iSelectedImage : info.item.iImage;
    if (alive && (info.item.mask & TVIF_DI_SETITEM)) {
        if (Item* still = FindId(id))
            (useSelected ? still->selectedImage : still->image) = answer;
    }
    // A callback answer is reported as -1 and is never cached as a value.
    return answer == I_IMAGECALLBACK ? -1 : answer;
}

bool TreeState::HasChildren(Item* item)
{
    // Without an explicit count, only real children count. Example: cChildren 1 on an item with no
    // children still shows a button.
    if (!item->childrenSet)
        return item->first != nullptr;
    if (item->children != I_CHILDRENCALLBACK)
        return item->children != 0;
    const uintptr_t id = item->id;
    NMTVDISPINFO info;
    info.item.mask = TVIF_CHILDREN;
    info.item.hItem = item->Handle();
    info.item.state = item->state;
    info.item.lParam = item->lParam;
    Notify(info.hdr, TVN_GETDISPINFO);
    if (alive && (info.item.mask & TVIF_DI_SETITEM)) {
        if (Item* still = FindId(id))
            still->children = info.item.cChildren;
    }
    // Only a positive answer counts as having children.
    return info.item.cChildren > 0;
}

bool TreeState::GetItem(TVITEM& out)
{
    Item* item = Find(out.hItem);
    if (!item)
        return false;
    // Text goes through TextOf so callback texts are resolved; the other fields give the stored
    // values, callback markers included.
    if (out.mask & TVIF_TEXT) {
        if (out.pszText && out.cchTextMax > 0) {
            const std::string text = TextOf(item);
            // TextOf notified the parent, so the item is found again before it is used.
            if (!alive || !(item = Find(out.hItem)))
                return false;
            // Truncates to fit: cchTextMax 5 and text "branch" copy 4 characters, giving "bran"
            // and a terminator.
            const size_t n = std::min(text.size(), static_cast<size_t>(out.cchTextMax - 1));
            std::memcpy(out.pszText, text.data(), n);
            out.pszText[n] = '\0';
        }
    }
    if (out.mask & TVIF_IMAGE)
        out.iImage = item->image;
    if (out.mask & TVIF_SELECTEDIMAGE)
        out.iSelectedImage = item->selectedImage;
    if (out.mask & TVIF_STATE)
        out.state = item->state & out.stateMask;
    if (out.mask & TVIF_CHILDREN)
        out.cChildren = item->childrenSet ? item->children : (item->first ? 1 : 0);
    if (out.mask & TVIF_PARAM)
        out.lParam = item->lParam;
    return true;
}

bool TreeState::SetItem(const TVITEM& in)
{
    Item* item = Find(in.hItem);
    if (!item)
        return false;
    // Only a real change repaints: a parent that sets an item while answering for it during
    // painting must not start another painting.
    bool changed = false;
    bool sizes = false;
    // Marks a change only when the value differs, so repeating a value does not repaint.
    auto set = [&changed](auto& field, auto value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    if (in.mask & TVIF_TEXT) {
        const bool callback = in.pszText == LPSTR_TEXTCALLBACK;
        const std::string text = callback || !in.pszText ? std::string() : std::string(in.pszText);
        if (callback != item->textCallback || text != item->text) {
            item->textCallback = callback;
            item->text = text;
            changed = sizes = true;
        }
    }
    if (in.mask & TVIF_IMAGE)
        set(item->image, in.iImage);
    if (in.mask & TVIF_SELECTEDIMAGE)
        set(item->selectedImage, in.iSelectedImage);
    if (in.mask & TVIF_CHILDREN) {
        set(item->children, in.cChildren);
        set(item->childrenSet, true);
    }
    // lParam is not drawn, so it never counts as a change.
    if (in.mask & TVIF_PARAM)
        item->lParam = in.lParam;
    if (in.mask & TVIF_STATE) {
        // The caret and drop target move only through TVM_SELECTITEM.
        const UINT mask = in.stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED);
        const UINT old = item->state;
        item->state = (item->state & ~mask) | (in.state & mask);
        if (old != item->state)
            changed = true;
        if ((old ^ item->state) & TVIS_EXPANDED) {
            // Collapsing over the selection moves it to the collapsed item directly, without
            // selection notifications.
            if (!(item->state & TVIS_EXPANDED) && selected && IsDescendant(selected, item)) {
                selected->state &= ~TVIS_SELECTED;
                selected = item;
                item->state |= TVIS_SELECTED;
            }
            if (item->row >= 0)
                RowsChanged();
        }
        // A new state image changes the drawn width as much as new text does.
        if ((old ^ item->state) & TVIS_STATEIMAGEMASK)
            sizes = true;
    }
    if (sizes) {
        // Reset to -1 whenever the text or the state image changes.
        item->textWidth = -1;
        if (item->row >= 0)
            SizesChanged();
    }
    if (changed && item->row >= 0)
        InvalidateItem(item);
    return true;
}

Item* TreeState::Next(Item* item, WPARAM code)
{
    // The codes in this switch ignore item, apart from TVGN_CHILD.
    switch (code) {
    case TVGN_ROOT:
        return root_.first;
    case TVGN_CARET:
        return selected;
    case TVGN_DROPHILITE:
        return dropHilite;
    case TVGN_FIRSTVISIBLE: {
        const auto& rows = Rows();
        // top indexes the first row shown; out of range gives null.
        return top >= 0 && top < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(top)] : nullptr;
    }
    case TVGN_LASTVISIBLE: {
        const auto& rows = Rows();
        return rows.empty() ? nullptr : rows.back();
    }
    case TVGN_CHILD:
        if (!item)
            return root_.first;
        return item == &root_ ? root_.first : item->first;
    default:
        break;
    }
    // The remaining codes need a real item; the root has no siblings or parent.
    if (!item || item == &root_)
        return nullptr;
    switch (code) {
    case TVGN_NEXT:
        return item->next;
    case TVGN_PREVIOUS:
        return item->prev;
    case TVGN_PARENT:
        // Top-level items report no parent rather than the sentinel.
        return item->parent == &root_ ? nullptr : item->parent;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const auto& rows = Rows();
        // An item without a row has no visible neighbours.
        if (item->row < 0)
            return nullptr;
        const int row = item->row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : nullptr;
    }
    default:
        return nullptr;
    }
}

// Rebuilds only the sibling links in the given order; the children are the same, so their parent
// pointers stay right.
void TreeState::Relink(Item* parent, const std::vector<Item*>& order)
{
    parent->first = parent->last = nullptr;
    Item* after = nullptr;
    for (Item* i : order) {
        i->prev = after;
        i->next = nullptr;
        if (after)
            after->next = i;
        else
            parent->first = i;
        after = i;
    }
    parent->last = after;
    if (parent == &root_ || parent->row >= 0)
        RowsChanged();
}

bool TreeState::SortChildren(Item* parent, bool recurse)
{
    if (!parent)
        return false;
    std::vector<Item*> order;
    for (Item* c = parent->first; c; c = c->next)
        order.push_back(c);
    // Texts are read once: a callback text asks the parent, which may change the tree.
    std::unordered_map<Item*, std::string> texts;
    const uintptr_t parentId = parent->id;
    for (Item* c : order)
        texts.emplace(c, TextOf(c));
    // Aborts if the handlers removed the parent or any child, or moved a child elsewhere.
    if (!alive || (parent != &root_ && !FindId(parentId)))
        return false;
    for (Item* c : order)
        if (!FindId(c->id) || c->parent != parent)
            return false;
    // The merge sort is stable, so items with equal texts keep their relative order.
    MergeSort(order, [&](Item* a, Item* b) { return rtl::AnsiCompareText(texts[a], texts[b]) < 0; });
    Relink(parent, order);
    // Recursion goes as deep as the subtree; an abort below stops the rest.
    if (recurse)
        for (Item* c : order)
            if (!SortChildren(c, true))
                return false;
    return true;
}

// The compare function receives each item's lParam plus sort.lParam. A null or TVI_ROOT parent
// sorts the top level.
bool TreeState::SortChildrenCB(const TVSORTCB& sort)
{
    Item* parent = FindParentOrRoot(sort.hParent);
    if (!parent || !sort.lpfnCompare)
        return false;
    std::vector<Item*> order;
    for (Item* c = parent->first; c; c = c->next)
        order.push_back(c);
    // The comparison may throw; the tree is relinked only once the order is known.
    MergeSort(
        order, [&](Item* a, Item* b) { return sort.lpfnCompare(a->lParam, b->lParam, sort.lParam) < 0; });
    Relink(parent, order);
    return true;
}

bool TreeState::Select(Item* item, UINT action)
{
    // Reselecting the current item only scrolls it into view, with no notifications.
    if (item == selected) {
        if (item)
            EnsureVisible(item);
        return true;
    }
    const uintptr_t newId = item ? item->id : 0;
    // A nonzero answer to TVN_SELCHANGING vetoes the change.
    if (NotifyTree(TVN_SELCHANGING, action, selected, item) != 0 || !alive)
        return false;
    item = newId ? FindId(newId) : nullptr;
    if (newId && !item)
        return false;
    Item* old = selected;
    if (old) {
        old->state &= ~TVIS_SELECTED;
        if (old->row >= 0)
            InvalidateItem(old);
    }
    selected = item;
    if (item) {
        item->state |= TVIS_SELECTED;
        EnsureVisible(item);
        if (!alive)
            return true;
        // EnsureVisible may expand, and so notify, so the new item is found again.
        if ((item = FindId(newId)) && item->row >= 0)
            InvalidateItem(item);
        // The selected image may have another width.
        SizesChanged();
    }
    const uintptr_t oldId = old ? old->id : 0;
    // The old item may have been deleted meanwhile; TVN_SELCHANGED then names it as null.
    old = oldId ? FindId(oldId) : nullptr;
    NotifyTree(TVN_SELCHANGED, action, old, item);
    return true;
}

bool TreeState::Expand(Item* item, UINT action, bool byUser)
{
    if (!item || item == &root_)
        return false;
    // TVE_TOGGLE covers both direction bits; reset is a separate flag.
    const UINT code = action & TVE_TOGGLE;
    const bool reset = action & TVE_COLLAPSERESET;
    if (code == 0)
        return false;
    const bool expanded = item->state & TVIS_EXPANDED;
    const bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !expanded);
    // Already in the wanted state means success, unless a collapse with reset still has children
    // to drop.
    if (expand == expanded && !reset)
        return true;
    if (expand && !HasChildren(item))
        return false;
    // HasChildren may have notified the parent.
    if (!alive)
        return false;
    const uintptr_t id = item->id;
    // Calls not made by the user notify only until the item has been expanded once; user actions
    // always notify.
    const bool notify = byUser || !(item->state & TVIS_EXPANDEDONCE);
    const UINT what = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (notify) {
        if (NotifyTree(TVN_ITEMEXPANDING, what, nullptr, item) != 0 || !alive)
            return false;
        if (!(item = FindId(id)))
            return false;
    }
    if (expand) {
        item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        item->state &= ~TVIS_EXPANDED;
        if (reset)
            item->state &= ~TVIS_EXPANDEDONCE;
    }
    if (item->row >= 0)
        RowsChanged();
    // The selection moves up to the collapsed item if it was inside.
    if (!expand && selected && IsDescendant(selected, item)) {
        Select(item, TVC_UNKNOWN);
        if (!alive || !(item = FindId(id)))
            return true;
    }
    if (!expand && reset) {
        // Each child goes through Delete, with its own notifications, one at a time.
        while (item->first) {
            Delete(item->first);
            if (!alive || !(item = FindId(id)))
                return true;
        }
    }
    if (notify)
        NotifyTree(TVN_ITEMEXPANDED, what, nullptr, item);
    return true;
}

void TreeState::ExpandAll(Item* item)
{
    // Depth first by id: children are pushed last to first, so the first child is expanded next.
    std::vector<uintptr_t> pending { item->id };
    while (!pending.empty()) {
        Item* i = FindId(pending.back());
        pending.pop_back();
        if (!i)
            continue;
        Expand(i, TVE_EXPAND, true);
        if (!alive)
            return;
        if (!(i = FindId(i->id)))
            continue;
        for (Item* c = i->last; c; c = c->prev)
            pending.push_back(c->id);
    }
}

bool TreeState::EnsureVisible(Item* item)
{
    // Ancestors are gathered by id and expanded from the outermost down, since each expansion may
    // notify.
    const uintptr_t id = item->id;
    std::vector<uintptr_t> chain;
    for (Item* p = item->parent; p && p != &root_; p = p->parent)
        chain.push_back(p->id);
    bool expandedAny = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Item* p = FindId(*it);
        if (p && !(p->state & TVIS_EXPANDED)) {
            Expand(p, TVE_EXPAND, false);
            expandedAny = true;
            if (!alive)
                return false;
        }
    }
    if (!(item = FindId(id)))
        return false;
    // Rows() is called for its effect before item->row is read.
    const auto& rows = Rows();
    (void)rows;
    if (item->row < 0)
        return false;
    // At least one row, so a tiny window still scrolls. Example: top 10, 5 rows shown, row 17
    // scrolls to 13, making 17 the last full row.
    const int shown = std::max(1, FullRowsShown());
    if (item->row < top)
        ScrollTo(item->row, xOffset);
    else if (item->row >= top + shown)
        ScrollTo(item->row - shown + 1, xOffset);
    else
        return !expandedAny;
    // The result is true only when the item was on a row and no ancestor had to be expanded.
    return !expandedAny;
}

} // namespace vcl::treeview
