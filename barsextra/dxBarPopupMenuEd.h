#pragma once

// The sub-menu editor: a caption bar with a sub-menu window held just below it, in which the
// links of a sub item or popup menu are edited in place while the manager customizes (commands
// dragged into it, links dragged within and out of it). At most one exists; it goes when its
// links' owner goes, and its close button hides the sub-menu. The Customize dialog's "SubMenu
// Editor..." command opens it. User-interface thread only.

#include "platform/vcl/Form.h"

namespace bars {
class TdxBarItemLinks;
class TdxBarSubMenuControl;
} // namespace bars

namespace barsextra {

class TdxBarSubMenuEditor : public vcl::TForm {
    VCL_DECLARE_CLASS(TdxBarSubMenuEditor, vcl::TForm)
    explicit TdxBarSubMenuEditor(vcl::TComponent* owner);
    ~TdxBarSubMenuEditor() override;
    static void Publish(vcl::TPublisher<TdxBarSubMenuEditor>& p);

    bars::TdxBarItemLinks* ItemLinks() const noexcept { return itemLinks_; }
    // Null frees the editor.
    void SetItemLinks(bars::TdxBarItemLinks* links);
    // The sub-menu window of the links, or null while none shows.
    bars::TdxBarSubMenuControl* SubMenu() const;

    void FormActivate(rtl::TObject* sender);
    void FormClose(rtl::TObject* sender, vcl::TCloseAction& action);
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void Dispatch(vcl::TMessage& message) override;

private:
    void FollowWithSubMenu();

    bars::TdxBarItemLinks* itemLinks_ = nullptr;
    vcl::TComponent* linksOwner_ = nullptr;
    // The width the window is held to: the sub-menu's, or the last one known.
    int heldWidth_ = 0;
};

// Opens (or reuses) the editor for the links; the links' manager enters customizing mode.
void ShowdxBarSubMenuEditor(bars::TdxBarItemLinks* links);
// The open editor, or null.
TdxBarSubMenuEditor* dxBarSubMenuEditor();
// Frees the open editor, if any.
void FreeSubMenuEditor();

// Makes the editor's class known to form resources.
void RegisterSubMenuEditorClasses();

} // namespace barsextra
