#pragma once

// The tree view combo: a combo whose drop-down is a tree of nodes. The chosen node's text is the
// item's text, and its image may show in the item's field. The drop-down (a TdxBarTreeView in
// its popup role) floats over the screen with a system panel drawn by the painter: a size grip in
// the corner away from the item and a close button. It keeps its size from one drop-down to the
// next; a click on the item without an OnClick handler opens the modal dialog "Select item" with
// a copy of the nodes, whose size goes back to the drop-down when it closes.
//
// The selected node follows the text: a text looks its node up (depth first, ignoring case), a
// chosen node sets the text, and a deleted node is forgotten. Sizes read from a stream are held
// within the work area, and the walks over the nodes keep no recursion.
//
// User-interface thread only. The item owns its drop-down tree; the dialog and its controls live
// only while it is open, and a handler may free the item while it is.

#include "bars/ItemRegistry.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"
#include "lookandfeel/dxCommon.h"
#include "platform/classes/Create.h"
#include "platform/vcl/TreeView.h"

#include <functional>
#include <string>
#include <utility>

namespace vcl {
class TButton;
class TForm;
} // namespace vcl

namespace barsextra {

class TdxBarTreeViewCombo;

using TdxBarTreeViewComboCanSelectNodeEvent
    = std::function<void(rtl::TObject* sender, vcl::TTreeNode* node, bool& canSelect)>;

class TdxBarTreeView : public vcl::TCustomTreeView {
    VCL_DECLARE_CLASS(TdxBarTreeView, vcl::TCustomTreeView)
    explicit TdxBarTreeView(vcl::TComponent* owner);
    ~TdxBarTreeView() override;

    TdxBarTreeViewCombo* Combo() const { return combo_; }
    void SetCombo(TdxBarTreeViewCombo* combo) { combo_ = combo; }
    // The combo's drop-down (true) or the dialog's tree.
    bool Popup() const { return popup_; }
    void SetPopup(bool v) { popup_ = v; }
    // The system panel's parts, in screen coordinates, as last painted.
    const win::RECT& CloseButtonRect() const { return closeButtonRect_; }
    const win::RECT& GripRect() const { return gripRect_; }
    bool CloseButtonHot() const { return closeButtonHot_; }
    bool CloseButtonPressed() const { return closeButtonPressed_; }
    lookandfeel::TdxCorner GripCorner() const { return gripCorner_; }

    // The first node, depth first, whose text equals the text ignoring case; null when none.
    vcl::TTreeNode* FindNode(const std::string& text) const;
    // Chooses the selected node, unless the combo refuses it.
    void SaveAndHide();
    // The drop-down never takes the focus.
    void SetFocus() override { }

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void DblClick() override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void Change(vcl::TTreeNode* node) override;
    void Delete(vcl::TTreeNode* node) override;

private:
    bool IsOnNode(int x, int y);
    // Ends the active state of the item's bar and so the drop-down, without a choice.
    void CloseDropDown();
    void RepaintFrame();
    void NCHitTest(vcl::TMessage& message);

    win::RECT closeButtonRect_ {};
    win::RECT gripRect_ {};
    bool closeButtonPressed_ = false;
    TdxBarTreeViewCombo* combo_ = nullptr;
    lookandfeel::TdxCorner gripCorner_ = lookandfeel::coBottomRight;
    bool closeButtonHot_ = false;
    bool popup_ = false;
};

class TdxBarTreeViewCombo : public bars::TCustomdxBarCombo {
    VCL_DECLARE_CLASS(TdxBarTreeViewCombo, bars::TCustomdxBarCombo)
    explicit TdxBarTreeViewCombo(vcl::TComponent* owner);
    ~TdxBarTreeViewCombo() override;
    static void Publish(vcl::TPublisher<TdxBarTreeViewCombo>& p);

    bool AllowResizing() const { return allowResizing_; }
    void SetAllowResizing(bool v) { allowResizing_ = v; }
    bool ChooseByDblClick() const { return chooseByDblClick_; }
    void SetChooseByDblClick(bool v) { chooseByDblClick_ = v; }
    bool FullExpand() const { return fullExpand_; }
    void SetFullExpand(bool v) { fullExpand_ = v; }
    bool ShowImageInEdit() const { return showImageInEdit_; }
    void SetShowImageInEdit(bool v);
    // At least 100, and no more than the work area holds.
    int DropDownHeight() const;
    void SetDropDownHeight(int v);
    int DropDownWidth() const;
    void SetDropDownWidth(int v);

    // Passed through to the drop-down tree.
    vcl::TCustomImageList* Images() const;
    void SetImages(vcl::TCustomImageList* v);
    vcl::TCustomImageList* StateImages() const;
    void SetStateImages(vcl::TCustomImageList* v);
    int Indent() const;
    void SetIndent(int v);
    vcl::TTreeNodes* Items() const;
    void SetItems(const vcl::TTreeNodes* v);
    bool ShowButtons() const;
    void SetShowButtons(bool v);
    bool ShowLines() const;
    void SetShowLines(bool v);
    bool ShowRoot() const;
    void SetShowRoot(bool v);
    vcl::TSortType SortType() const;
    void SetSortType(vcl::TSortType v);

    // The drop-down tree's events, passed through: the tree fires them, as their sender. Without
    // the tree they read empty and setting them does nothing.
    vcl::TTVExpandedEvent OnExpanded() const { return TreeEvent(&vcl::TCustomTreeView::OnExpanded); }
    void SetOnExpanded(vcl::TTVExpandedEvent e) { SetTreeEvent(&vcl::TCustomTreeView::OnExpanded, std::move(e)); }
    vcl::TTVExpandingEvent OnExpanding() const { return TreeEvent(&vcl::TCustomTreeView::OnExpanding); }
    void SetOnExpanding(vcl::TTVExpandingEvent e) { SetTreeEvent(&vcl::TCustomTreeView::OnExpanding, std::move(e)); }
    vcl::TTVChangingEvent OnChanging() const { return TreeEvent(&vcl::TCustomTreeView::OnChanging); }
    void SetOnChanging(vcl::TTVChangingEvent e) { SetTreeEvent(&vcl::TCustomTreeView::OnChanging, std::move(e)); }
    vcl::TTVExpandedEvent OnCollapsed() const { return TreeEvent(&vcl::TCustomTreeView::OnCollapsed); }
    void SetOnCollapsed(vcl::TTVExpandedEvent e) { SetTreeEvent(&vcl::TCustomTreeView::OnCollapsed, std::move(e)); }
    vcl::TTVCollapsingEvent OnCollapsing() const { return TreeEvent(&vcl::TCustomTreeView::OnCollapsing); }
    void SetOnCollapsing(vcl::TTVCollapsingEvent e)
    {
        SetTreeEvent(&vcl::TCustomTreeView::OnCollapsing, std::move(e));
    }
    vcl::TTVCompareEvent OnCompare() const { return TreeEvent(&vcl::TCustomTreeView::OnCompare); }
    void SetOnCompare(vcl::TTVCompareEvent e) { SetTreeEvent(&vcl::TCustomTreeView::OnCompare, std::move(e)); }
    vcl::TTVExpandedEvent OnGetImageIndex() const { return TreeEvent(&vcl::TCustomTreeView::OnGetImageIndex); }
    void SetOnGetImageIndex(vcl::TTVExpandedEvent e)
    {
        SetTreeEvent(&vcl::TCustomTreeView::OnGetImageIndex, std::move(e));
    }
    vcl::TTVExpandedEvent OnGetSelectedIndex() const { return TreeEvent(&vcl::TCustomTreeView::OnGetSelectedIndex); }
    void SetOnGetSelectedIndex(vcl::TTVExpandedEvent e)
    {
        SetTreeEvent(&vcl::TCustomTreeView::OnGetSelectedIndex, std::move(e));
    }
    // The tree's own change event (the item's OnChange is the text's).
    vcl::TTVChangedEvent OnTreeViewChange() const { return TreeEvent(&vcl::TCustomTreeView::OnChange); }
    void SetOnTreeViewChange(vcl::TTVChangedEvent e) { SetTreeEvent(&vcl::TCustomTreeView::OnChange, std::move(e)); }

    TdxBarTreeView* TreeView() const { return treeView_; }
    vcl::TTreeNode* SelectedNode() const { return selectedNode_; }
    void SetSelectedNode(vcl::TTreeNode* node);
    // Forgets the node without a word (it is being deleted).
    void ForgetSelectedNode() { selectedNode_ = nullptr; }
    bool HasImageInEdit() const;
    virtual bool DoCanSelectNode(vcl::TTreeNode* node);
    virtual void DoSelectedNodeChanged();

    // The open dialog and its parts; null while no dialog is open.
    vcl::TForm* DialogForm() const { return dialog_; }
    TdxBarTreeView* DialogTree() const { return dialogTree_; }
    vcl::TButton* DialogOk() const { return dialogOk_; }
    vcl::TButton* DialogCancel() const { return dialogCancel_; }
    // The dialog's resize handler: the tree takes the room the buttons leave.
    void FormSize(rtl::TObject* sender);

    void SetText(const std::string& v) override;
    void Loaded() override;
    bool CheckKeyForDropDownWindow(win::WPARAM key, vcl::TShiftState shift) override;
    win::HWND GetDropDownWindow() override;
    void DropDown(int x, int y) override;
    void DoClick() override;
    void DrawInterior(bars::TdxBarItemControl* control, vcl::TCanvas* canvas, const win::RECT& r,
        bars::TdxBarItemLink* link) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

    TdxBarTreeViewComboCanSelectNodeEvent OnCanSelectNode;

private:
    void RunDialog();
    template<class E> E TreeEvent(E vcl::TCustomTreeView::*event) const
    {
        return treeView_ ? treeView_->*event : E();
    }
    template<class E> void SetTreeEvent(E vcl::TCustomTreeView::*event, E handler)
    {
        if (treeView_)
            treeView_->*event = std::move(handler);
    }

    bool allowResizing_ = true;
    vcl::TButton* dialogOk_ = nullptr;
    vcl::TButton* dialogCancel_ = nullptr;
    bool chooseByDblClick_ = true;
    vcl::TForm* dialog_ = nullptr;
    TdxBarTreeView* dialogTree_ = nullptr;
    TdxBarTreeView* treeView_ = nullptr;
    bool fullExpand_ = false;
    bool selectingNode_ = false;
    std::string loadedText_;
    vcl::TTreeNode* selectedNode_ = nullptr;
    bool showImageInEdit_ = true;
};

class TdxBarTreeViewComboControl : public bars::TCustomdxBarComboControl {
public:
    using bars::TCustomdxBarComboControl::TCustomdxBarComboControl;

    TdxBarTreeViewCombo* GetItem() const;
    int Height(bars::TdxBarPaintType type) const override;
    void SetFocused(bool value) override;

    static bars::TdxBarItemControlClass StaticControlClass();
};

} // namespace barsextra
