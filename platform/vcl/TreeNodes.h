#pragma once

#include "platform/classes/Create.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/PropInfo.h"
#include "platform/win/TreeViewControl.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rtl {
class TStream;
}

// The nodes of a tree view. A node is the framework's face of one item of the window: the
// window keeps the order and the expanded and selected states, the node keeps its own text,
// data and image indexes, so that the nodes survive a recreated window. A node is freed when
// the window tells that its item was deleted.
namespace vcl {

class TCustomTreeView;
class TTreeNodes;
class TTreeNode;

enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

// Answers < 0 when node1 goes before node2.
using TTVCompare = std::function<int(TTreeNode* node1, TTreeNode* node2, intptr_t data)>;

class TTreeNode : public TPersistent {
    VCL_DECLARE_CLASS(TTreeNode, TPersistent)

    explicit TTreeNode(TTreeNodes* owner);
    ~TTreeNode() override;

    TTreeNodes* Owner() const noexcept { return owner_; }
    TCustomTreeView* TreeView() const;
    win::HTREEITEM ItemId() const noexcept { return itemId_; }
    bool Deleting() const noexcept { return deleting_; }

    const std::string& Text() const noexcept { return text_; }
    void SetText(const std::string& text);
    void* Data() const noexcept { return data_; }
    void SetData(void* data) noexcept { data_ = data; }
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int index);
    int SelectedIndex() const noexcept { return selectedIndex_; }
    void SetSelectedIndex(int index);
    // An index into the state images; -1 for none. The window shows no state image for 0,
    // which it keeps for "none", so lists start their state pictures at 1.
    int StateIndex() const noexcept { return stateIndex_; }
    void SetStateIndex(int index);

    TTreeNode* Parent() const;
    int Count() const;
    TTreeNode* Item(int index) const; // raises EListError out of range
    bool HasChildren() const;
    void SetHasChildren(bool value);
    bool Expanded() const;
    void SetExpanded(bool value);
    bool Selected() const;
    void SetSelected(bool value);
    // Selected while the tree has the keyboard focus.
    bool Focused() const;
    void SetFocused(bool value);
    bool IsVisible() const; // every parent is expanded
    int Level() const;
    int Index() const;
    int AbsoluteIndex() const;
    bool HasAsParent(const TTreeNode* node) const;

    TTreeNode* getFirstChild() const;
    TTreeNode* GetLastChild() const;
    TTreeNode* GetNext() const; // depth first over the whole tree
    TTreeNode* GetPrev() const;
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    TTreeNode* GetNextChild(const TTreeNode* child) const
    {
        return child ? child->GetNextSibling() : nullptr;
    }
    TTreeNode* GetPrevChild(const TTreeNode* child) const
    {
        return child ? child->GetPrevSibling() : nullptr;
    }

    void Expand(bool recurse);
    void Collapse(bool recurse);
    void MakeVisible();
    // The item's rectangle (the label with textOnly) in client coordinates; empty when hidden.
    win::RECT DisplayRect(bool textOnly) const;
    // Deletes the item; the window's notification frees this node and its children.
    void Delete();
    void DeleteChildren();
    bool AlphaSort(bool recurse = false);
    bool CustomSort(const TTVCompare& compare, intptr_t data, bool recurse = false);

    // Copies the text, data, image indexes and children flag of another node (not its children).
    void Assign(const rtl::TPersistent* source) override;

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    TTreeNode* Node(win::WPARAM code) const;
    win::UINT State(win::UINT mask) const;
    void UpdateItem(win::UINT mask);
    void InvalidateRow() const;
    void ExpandItem(bool expand, bool recurse);

    TTreeNodes* owner_;
    win::HTREEITEM itemId_ = nullptr;
    std::string text_;
    void* data_ = nullptr;
    int imageIndex_ = 0;
    int selectedIndex_ = 0;
    int stateIndex_ = -1;
    bool deleting_ = false;
};

class TTreeNodes : public TPersistent {
    VCL_DECLARE_CLASS(TTreeNodes, TPersistent)

    explicit TTreeNodes(TCustomTreeView* owner);
    ~TTreeNodes() override;

    TCustomTreeView* Owner() const noexcept { return owner_; }
    int Count() const;
    // By absolute index (depth first); raises EListError out of range.
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const;
    // The node of an item of the window, or nullptr.
    TTreeNode* GetNode(win::HTREEITEM item) const;

    // Add: the last sibling of `sibling` (a top-level node without one). AddFirst: the first.
    // AddChild: the last child of `parent`. AddChildFirst: its first. Insert: just before
    // `sibling`.
    TTreeNode* Add(TTreeNode* sibling, const std::string& text) { return AddObject(sibling, text, nullptr); }
    TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
    TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text)
    {
        return AddObjectFirst(sibling, text, nullptr);
    }
    TTreeNode* AddObjectFirst(TTreeNode* sibling, const std::string& text, void* data);
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text)
    {
        return AddChildObject(parent, text, nullptr);
    }
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text)
    {
        return AddChildObjectFirst(parent, text, nullptr);
    }
    TTreeNode* AddChildObjectFirst(TTreeNode* parent, const std::string& text, void* data);
    TTreeNode* Insert(TTreeNode* sibling, const std::string& text)
    {
        return InsertObject(sibling, text, nullptr);
    }
    TTreeNode* InsertObject(TTreeNode* sibling, const std::string& text, void* data);

    void Delete(TTreeNode* node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const noexcept { return updateCount_ > 0; }

    // Replaces the nodes with copies of another list's, children included.
    void Assign(const rtl::TPersistent* source) override;

    // Whether the node is one of this list's (the pointer alone, never dereferenced).
    bool Owns(const TTreeNode* node) const { return nodes_.count(const_cast<TTreeNode*>(node)) != 0; }

protected:
    // Form resources keep the nodes as "Data": their texts, image indexes and levels, depth
    // first. Nodes read before the window exists join it when it is made.
    void DefineProperties(TFiler& filer) override;

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    struct StreamedNode {
        uint32_t level = 0;
        int32_t imageIndex = 0;
        int32_t selectedIndex = 0;
        int32_t stateIndex = -1;
        std::string text;
    };
    // Refuses (EReadError) data that does not read back whole; keeps nothing of it then.
    void ReadData(rtl::TStream& stream);
    void WriteData(rtl::TStream& stream) const;
    // The nodes read while there was no window, added now.
    void AddStreamed();
    std::vector<StreamedNode> streamed_;
    TTreeNode* InternalAdd(TTreeNode* node, const std::string& text, void* data, TNodeAttachMode mode);
    // Puts the node's item into the window under parent, after `after`.
    void InsertItem(TTreeNode* node, win::HTREEITEM parent, win::HTREEITEM after, bool expanded);
    // The window deleted the node's item: the node goes.
    void Release(TTreeNode* node);
    win::HWND Handle() const;

    TCustomTreeView* owner_;
    std::unordered_map<TTreeNode*, TOwned<TTreeNode>> nodes_;
    int updateCount_ = 0;
    // The last node found by index, so that walking Item(0..n) is not quadratic.
    mutable TTreeNode* cacheNode_ = nullptr;
    mutable int cacheIndex_ = -1;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TNodeAttachMode, "naAdd", "naAddFirst", "naAddChild", "naAddChildFirst", "naInsert")
