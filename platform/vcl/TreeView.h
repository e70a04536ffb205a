#pragma once

#include "platform/vcl/Form.h"
#include "platform/vcl/ImageList.h"
#include "platform/classes/PropInfo.h"
#include "platform/vcl/TreeNodes.h"
#include "platform/vcl/WinControl.h"

#include <functional>
#include <memory>
#include <vector>

// TCustomTreeView and TTreeView: the framework's face of the tree view standard class. The
// window's notifications come back reflected (CN_NOTIFY) and become the events; an item's
// deletion frees its node.
namespace vcl {

enum THitTest {
    htAbove,
    htBelow,
    htNowhere,
    htOnItem,
    htOnButton,
    htOnIcon,
    htOnIndent,
    htOnLabel,
    htOnRight,
    htOnStateIcon,
    htToLeft,
    htToRight
};
using THitTests = TSet<THitTest>;

enum TSortType { stNone, stData, stText, stBoth };

using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVChangingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVExpandingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowCollapse)>;
using TTVCompareEvent
    = std::function<void(TObject* sender, TTreeNode* node1, TTreeNode* node2, int data, int& compare)>;

class TCustomTreeView : public TWinControl {
    VCL_DECLARE_CLASS(TCustomTreeView, TWinControl)

    explicit TCustomTreeView(TComponent* owner);
    ~TCustomTreeView() override;
    void BeforeDestruction() override;

    TTreeNodes* Items() const { return items_.get(); }
    void SetItems(const TTreeNodes* items) { items_->Assign(items); }
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* node);

    int Indent() const;
    void SetIndent(int value);
    bool ShowButtons() const noexcept { return showButtons_; }
    void SetShowButtons(bool value) { SetStyleFlag(showButtons_, value); }
    bool ShowLines() const noexcept { return showLines_; }
    void SetShowLines(bool value) { SetStyleFlag(showLines_, value); }
    bool ShowRoot() const noexcept { return showRoot_; }
    void SetShowRoot(bool value) { SetStyleFlag(showRoot_, value); }
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool value) { SetStyleFlag(readOnly_, value); }
    bool HideSelection() const noexcept { return hideSelection_; }
    void SetHideSelection(bool value) { SetStyleFlag(hideSelection_, value); }
    bool RowSelect() const noexcept { return rowSelect_; }
    void SetRowSelect(bool value) { SetStyleFlag(rowSelect_, value); }
    // bsSingle (a sunken edge) or bsNone.
    TFormBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);

    TCustomImageList* Images() const noexcept { return images_; }
    void SetImages(TCustomImageList* list);
    TCustomImageList* StateImages() const noexcept { return stateImages_; }
    void SetStateImages(TCustomImageList* list);

    TSortType SortType() const noexcept { return sortType_; }
    // Sorts the nodes at once unless the new type is stNone.
    void SetSortType(TSortType value);
    bool AlphaSort(bool recurse = true);
    bool CustomSort(const TTVCompare& compare, intptr_t data, bool recurse = true);

    void FullExpand();
    void FullCollapse();
    // Where a client point is, relative to the items.
    THitTests GetHitTestInfoAt(int x, int y);
    // The node of the row at a client point (anywhere on the row), or nullptr.
    TTreeNode* GetNodeAt(int x, int y);
    bool IsEditing() const { return false; }

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVCompareEvent OnCompare;
    TTVExpandedEvent OnDeletion;
    TTVExpandedEvent OnGetImageIndex;
    TTVExpandedEvent OnGetSelectedIndex;

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

    // The order OnCompare gives, else by data (stData) or text.
    virtual int Compare(TTreeNode* node1, TTreeNode* node2, intptr_t data);

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;

    virtual bool CanChange(TTreeNode* node);
    virtual void Change(TTreeNode* node);
    virtual bool CanExpand(TTreeNode* node);
    virtual void Expand(TTreeNode* node);
    virtual bool CanCollapse(TTreeNode* node);
    virtual void Collapse(TTreeNode* node);
    virtual void Delete(TTreeNode* node);
    virtual void GetImageIndex(TTreeNode* node);
    virtual void GetSelectedIndex(TTreeNode* node);
    // The reflected WM_NOTIFY.
    virtual void CNNotify(TMessage& message);

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    void SetStyleFlag(bool& field, bool value);
    // The nodes of the last window come back into a new one.
    void RestoreSavedNodes();
    win::DWORD TreeStyle() const;
    void ImageListChange(TObject* sender);
    void SendImageList(win::WPARAM which, TCustomImageList* list);
    void SetImageList(TCustomImageList*& field, TCustomImageList* list, win::WPARAM which);
    TTreeNode* NodeOf(const win::TVITEM& item) const;
    // Sorts the children of an item (TVI_ROOT: the top-level nodes) by compare, or by Compare
    // without one.
    bool CustomSortChildren(win::HTREEITEM parent, const TTVCompare& compare, intptr_t data, bool recurse);

    TOwned<TTreeNodes> items_;
    int indent_ = 19;
    bool showButtons_ = true;
    bool showLines_ = true;
    bool showRoot_ = true;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    bool rowSelect_ = false;
    TFormBorderStyle borderStyle_ = bsSingle;
    TSortType sortType_ = stNone;
    TCustomImageList* images_ = nullptr;
    TCustomImageList* stateImages_ = nullptr;
    std::unique_ptr<TChangeLink> imageLink_;
    std::unique_ptr<TChangeLink> stateLink_;
    // Expanding through a node's own methods fires the events itself.
    int manualNotify_ = 0;
    // While the window is recreated its items' deletions keep their nodes, and the nodes'
    // return into the new window is not news.
    bool keepingNodes_ = false;
    struct SavedNode {
        TTreeNode* node;
        int level;
        bool expanded;
    };
    std::vector<SavedNode> saved_;
    TTreeNode* savedSelected_ = nullptr;
    TTreeNode* savedTop_ = nullptr;
};

class TTreeView : public TCustomTreeView {
    VCL_DECLARE_CLASS(TTreeView, TCustomTreeView)
    using TCustomTreeView::TCustomTreeView;
    static void Publish(TPublisher<TTreeView>& p);
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TSortType, "stNone", "stData", "stText", "stBoth")
VCL_ENUM_NAMES(vcl::THitTest, "htAbove", "htBelow", "htNowhere", "htOnItem", "htOnButton", "htOnIcon",
    "htOnIndent", "htOnLabel", "htOnRight", "htOnStateIcon", "htToLeft", "htToRight")
