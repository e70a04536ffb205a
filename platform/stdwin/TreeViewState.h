#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Notify.h"
#include "platform/win/TreeViewControl.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The state of one "SysTreeView32" window: its items, the rows they show in, scrolling and
// geometry. Items are kept in a table by id; their links to each other are plain pointers that
// never outlive the table entry. Everything that can call out (a notification to the parent)
// refinds items by id afterwards, since the parent may have deleted them meanwhile.
namespace vcl::treeview {

struct Item {
    uintptr_t id = 0;
    Item* parent = nullptr;
    Item* first = nullptr;
    Item* last = nullptr;
    Item* prev = nullptr;
    Item* next = nullptr;
    std::string text;
    bool textCallback = false;
    int image = 0;
    int selectedImage = 0;
    win::UINT state = 0;
    int children = 0; // meaningful when childrenSet; else the item has children when it has them
    bool childrenSet = false;
    win::LPARAM lParam = 0;
    int level = 0; // 0 for a top-level item
    int row = -1; // index among the shown rows, -1 when hidden under a collapsed parent
    int textWidth = -1; // measured on demand
    bool deleting = false;

    win::HTREEITEM Handle() const { return win::HTreeItemFromId(id); }
};

class TreeState {
public:
    explicit TreeState(win::HWND hwnd);
    ~TreeState();
    TreeState(const TreeState&) = delete;
    TreeState& operator=(const TreeState&) = delete;

    // Cleared when the window is gone; everything after a notification checks it.
    bool alive = true;
    win::HWND hwnd;
    win::HWND notifyParent;

    // ---- items (TreeViewItems.cpp)
    Item* Find(win::HTREEITEM handle) const;
    Item* FindId(uintptr_t id) const;
    // Null and TVI_ROOT name the invisible root above the top-level items.
    Item* FindParentOrRoot(win::HTREEITEM handle);
    Item* Root() { return &root_; }
    size_t Count() const { return items_.size(); }
    win::HTREEITEM Insert(const win::TVINSERTSTRUCT& insert);
    bool Delete(Item* item); // the root: everything
    bool GetItem(win::TVITEM& item);
    bool SetItem(const win::TVITEM& item);
    Item* Next(Item* item, win::WPARAM code);
    bool SortChildren(Item* parent, bool recurse);
    bool SortChildrenCB(const win::TVSORTCB& sort);
    // The item's text, asking the parent for a callback text.
    std::string TextOf(Item* item);
    // The image shown for the item (its selected image while selected), asking the parent for
    // callback indexes; -1 when none.
    int ImageOf(Item* item);
    bool HasChildren(Item* item);
    static int StateImageIndex(const Item* item) { return static_cast<int>((item->state >> 12) & 0xF); }
    bool IsDescendant(const Item* item, const Item* ancestor) const;

    // ---- selection and expansion (TreeViewItems.cpp)
    Item* selected = nullptr;
    Item* dropHilite = nullptr;
    // Answers false when the parent refused the change.
    bool Select(Item* item, win::UINT action);
    // byUser: from the mouse or keys, always notified; from TVM_EXPAND only until the item has
    // been expanded once.
    bool Expand(Item* item, win::UINT action, bool byUser);
    void ExpandAll(Item* item);
    bool EnsureVisible(Item* item);

    // ---- notifications (TreeViewWindow.cpp)
    win::LRESULT Notify(win::NMHDR& hdr, win::UINT code);
    win::LRESULT NotifyTree(
        win::UINT code, win::UINT action, Item* oldItem, Item* newItem, win::POINT pt = {});
    static void Describe(win::TVITEM& out, const Item* item);

    // ---- layout (TreeViewLayout.cpp)
    int indent = 19;
    win::HIMAGELIST images;
    win::HIMAGELIST stateImages;
    win::HFONT font;
    int customItemHeight = -1;
    win::COLORREF bkColor = win::CLR_INVALID; // CLR_INVALID: the system colour
    win::COLORREF textColor = win::CLR_INVALID;
    win::COLORREF lineColor = win::CLR_INVALID;
    bool redraw = true;
    bool focused = false;
    bool mousePressed = false; // a left press began in the window: its release is a click
    int top = 0; // first shown row
    int xOffset = 0; // horizontal scroll in pixels

    win::DWORD Style() const;
    int ItemHeight();
    const std::vector<Item*>& Rows();
    // Items were added, removed, expanded or collapsed: the rows are rebuilt when next needed.
    void RowsChanged();
    // Texts or images changed sizes.
    void SizesChanged();
    // The font, the image lists or the item height changed: every size is measured again.
    void MetricsChanged();
    // Rebuilds what is stale, updates the scroll bars and repaints when drawing is on.
    void Layout();
    void Invalidate();
    void InvalidateItem(Item* item);
    int FullRowsShown();
    void ScrollTo(int row, int x);
    void ScrollVertical(win::WPARAM wParam);
    void ScrollHorizontal(win::WPARAM wParam);

    // Geometry of a shown item, in client coordinates.
    struct ItemGeometry {
        int top = 0;
        int bottom = 0;
        int buttonCenterX = 0; // meaningful when displayLevel > 0
        int centerY = 0;
        int displayLevel = 0;
        int stateLeft = 0;
        int stateWidth = 0;
        int imageLeft = 0;
        int imageWidth = 0;
        int labelLeft = 0;
        int labelRight = 0;
    };
    ItemGeometry Geometry(Item* item);
    bool HasButton(Item* item);
    win::HTREEITEM HitTest(win::TVHITTESTINFO& info);
    bool ItemRect(Item* item, bool textOnly, win::RECT& rect);
    int TextWidth(Item* item);

    // ---- painting (TreeViewPaint.cpp)
    void Paint(win::HDC dc, const win::RECT& clip);

private:
    void Unlink(Item* item);
    void Link(Item* parent, Item* item, Item* after); // after null: first
    void RebuildRows();
    // Forgets the rows at once: an item that is in them is about to be freed.
    void DropRows();
    void UpdateScrollBars();
    void Relink(Item* parent, const std::vector<Item*>& order);

    Item root_;
    std::unordered_map<uintptr_t, std::unique_ptr<Item>> items_;
    uintptr_t nextId_ = 1;
    std::vector<Item*> rows_;
    bool rowsDirty_ = true;
    int contentWidth_ = 0;
    bool inLayout_ = false;
    int itemHeight_ = 0;
};

} // namespace vcl::treeview
