/*
 * A single caption-only form hosts the sub-menu window of one item-link list, so links can be
 * edited in place while the bar manager customizes. The sub-menu is created on activation and kept
 * directly beneath the caption. ShowdxBarSubMenuEditor creates the one instance or reuses it; the
 * instance is a function-local static that the destructor clears. The editor watches its links'
 * owner through free notification and frees itself when that owner goes or the links are set to
 * null. Window messages hold the form to the sub-menu's width, move the sub-menu with the caption,
 * and let the close button hide it.
 */
#include "barsextra/dxBarPopupMenuEd.h"

#include "bars/BarInput.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubMenuControl.h"
#include "barsextra/dxBarCustomizingForm.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/PageControl.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace barsextra {

namespace {

// The one editor, or null while none exists; every path that frees the editor passes through the
// destructor, which resets it.
TdxBarSubMenuEditor*& SubMenuEditorInstance()
{
    static TdxBarSubMenuEditor* editor = nullptr;
    return editor;
}

} // namespace

VCL_IMPLEMENT_CLASS(TdxBarSubMenuEditor)

TdxBarSubMenuEditor::TdxBarSubMenuEditor(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

TdxBarSubMenuEditor::~TdxBarSubMenuEditor()
{
    if (SubMenuEditorInstance() == this)
        SubMenuEditorInstance() = nullptr;
    if (bars::TdxBarSubMenuControl* sub = SubMenu())
        sub->Hide();
    if (linksOwner_)
        linksOwner_->RemoveFreeNotification(this);
}

void TdxBarSubMenuEditor::Publish(vcl::TPublisher<TdxBarSubMenuEditor>& p)
{
    p.Method("FormActivate", &TdxBarSubMenuEditor::FormActivate);
    p.Method("FormClose", &TdxBarSubMenuEditor::FormClose);
}

bars::TdxBarSubMenuControl* TdxBarSubMenuEditor::SubMenu() const
{
    return itemLinks_ ? dynamic_cast<bars::TdxBarSubMenuControl*>(itemLinks_->BarControl()) : nullptr;
}

void TdxBarSubMenuEditor::SetItemLinks(bars::TdxBarItemLinks* links)
{
    // Setting the same links again keeps their sub-menu showing.
    if (links == itemLinks_)
        return;
    // The old links' sub-menu is hidden and their owner's notification dropped before switching.
    if (bars::TdxBarSubMenuControl* sub = SubMenu())
        sub->Hide();
    if (linksOwner_) {
        linksOwner_->RemoveFreeNotification(this);
        linksOwner_ = nullptr;
    }
    itemLinks_ = links;
    if (!links) {
        // Nothing may touch members after the free, hence the immediate return.
        vcl::Free(this);
        return;
    }
    // Only an owner that is a component can report its removal; any other owner leaves the editor
    // unwatched.
    if (auto* owner = dynamic_cast<vcl::TComponent*>(links->Owner())) {
        linksOwner_ = owner;
        owner->FreeNotification(this);
    }
}

void TdxBarSubMenuEditor::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TForm::Notification(component, operation);
    if (operation != vcl::opRemove || component != linksOwner_)
        return;
    // The owner is half gone and its links with it: they are only forgotten, and the editor goes.
    linksOwner_ = nullptr;
    itemLinks_ = nullptr;
    vcl::Free(this);
}

void TdxBarSubMenuEditor::CreateParams(vcl::TCreateParams& params)
{
    vcl::TForm::CreateParams(params);
    // The style is replaced, not added to: a popup with caption and system menu and no sizing
    // frame.
    params.Style = win::WS_POPUP | win::WS_CLIPSIBLINGS | win::WS_CAPTION | win::WS_SYSMENU;
    params.ExStyle = win::WS_EX_DLGMODALFRAME | win::WS_EX_WINDOWEDGE;
    params.WindowClassStyle = win::CS_SAVEBITS | win::CS_OWNDC;
    // Owned by the Customize dialog: its activation then stays among the dialog's windows
    // instead of being handed to the customized form, which would hand it on to the dialog.
    if (TdxBarCustomizingForm* dialog = dxBarCustomizingForm(); dialog && dialog->HandleAllocated())
        params.WndParent = dialog->WindowHandle();
}

void TdxBarSubMenuEditor::FormActivate(rtl::TObject*)
{
    // Without links or a window there is nowhere to place the sub-menu.
    if (!itemLinks_ || !HandleAllocated())
        return;
    bars::TdxBarManager* manager = itemLinks_->BarManager();
    // A command the owning sub item cannot hold is being dragged: the menu stays as it is.
    if (manager && manager->IsDragging()) {
        auto* owner = dynamic_cast<bars::IdxBarSubItem*>(itemLinks_->Owner());
        bars::TdxBarItem* dragged = manager->DraggingItem();
        if (owner && dragged && !owner->CanContainItem(dragged))
            return;
    }
    // A sub-menu that already exists is left where it is.
    if (itemLinks_->BarControl())
        return;
    auto* sub = dynamic_cast<bars::TdxBarSubMenuControl*>(itemLinks_->CreateBarControl());
    if (!sub)
        return;
    win::RECT r {};
    win::GetWindowRect(WindowHandle(), &r);
    // Placed at the editor's bottom-left corner, with the editor's height passed as the owner
    // size.
    sub->SetLeft(r.left);
    sub->SetTop(r.bottom);
    sub->SetOwnerSize(0, r.bottom - r.top);
    sub->Show();
    // The editor takes the shown sub-menu's width, and heldWidth_ keeps it for WM_GETMINMAXINFO.
    if (sub->HandleAllocated()) {
        win::RECT s {};
        win::GetWindowRect(sub->WindowHandle(), &s);
        heldWidth_ = s.right - s.left;
        SetWidth(heldWidth_);
    }
}

void TdxBarSubMenuEditor::FollowWithSubMenu()
{
    bars::TdxBarSubMenuControl* sub = SubMenu();
    // Moves only, without resizing, reordering or activating, so focus stays with the editor.
    if (!sub || !sub->HandleAllocated() || !HandleAllocated())
        return;
    win::RECT r {};
    win::GetWindowRect(WindowHandle(), &r);
    win::SetWindowPos(sub->WindowHandle(), win::HWND(), r.left, r.bottom, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
}

void TdxBarSubMenuEditor::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_GETMINMAXINFO: {
        // The base handler fills in its defaults first; the track limits are then overwritten.
        vcl::TForm::Dispatch(m);
        auto* info = reinterpret_cast<win::MINMAXINFO*>(m.LParam);
        if (!info || !HandleAllocated())
            return;
        // Only the caption shows: the height stays, the width is the sub-menu's.
        win::RECT r {};
        win::GetWindowRect(WindowHandle(), &r);
        if (bars::TdxBarSubMenuControl* sub = SubMenu(); sub && sub->HandleAllocated()) {
            win::RECT s {};
            win::GetWindowRect(sub->WindowHandle(), &s);
            heldWidth_ = s.right - s.left;
        }
        // Until a sub-menu has been measured, the window's own width is held.
        const int width = heldWidth_ > 0 ? heldWidth_ : r.right - r.left;
        // Equal minimum and maximum make the frame unresizable: a caption 24 pixels tall over a
        // 180-pixel sub-menu tracks only at 180 by 24.
        info->ptMinTrackSize = { width, r.bottom - r.top };
        info->ptMaxTrackSize = { width, r.bottom - r.top };
        return;
    }
    case win::WM_MOVE:
        vcl::TForm::Dispatch(m);
        // After the base handler has moved the window, the sub-menu is moved under it.
        FollowWithSubMenu();
        return;
    case win::WM_NCLBUTTONDOWN:
        // The close button hides the sub-menu before the close begins; a click anywhere else on
        // the frame rebuilds a sub-menu that has gone, as activation does.
        if (m.WParam == win::HTCLOSE) {
            if (bars::TdxBarSubMenuControl* sub = SubMenu())
                sub->Hide();
        } else {
            FormActivate(nullptr);
        }
        vcl::TForm::Dispatch(m);
        return;
    default:
        vcl::TForm::Dispatch(m);
    }
}

void TdxBarSubMenuEditor::FormClose(rtl::TObject*, vcl::TCloseAction& action)
{
    // The form frees itself when closed, and its destructor then clears the instance.
    action = vcl::caFree;
}

void ShowdxBarSubMenuEditor(bars::TdxBarItemLinks* links)
{
    if (!links)
        return;
    if (bars::TdxBarManager* manager = links->BarManager()) {
        // The Customize dialog's TabSheet2 page is selected only when this call switched
        // customizing on, so an already open dialog keeps its page.
        const bool was = manager->Customizing();
        manager->Customizing(true);
        if (!was && manager->Customizing())
            if (TdxBarCustomizingForm* dialog = dxBarCustomizingForm())
                dialog->SelectPage(dialog->TabSheet2->PageIndex());
    }
    TdxBarSubMenuEditor*& editor = SubMenuEditorInstance();
    if (!editor) {
        editor = vcl::Create<TdxBarSubMenuEditor>(static_cast<vcl::TComponent*>(nullptr));
        editor->SetCaption(bars::dxBarStr(bars::dxSBAR_SUBMENUEDITORCAPTION));
    }
    // A zero client height leaves only the caption bar; the links' items show in the sub-menu
    // below it.
    editor->SetClientHeight(0);
    editor->SetItemLinks(links);
    // Pending mouse messages are handled before showing; if they freed the editor, the cleared
    // instance keeps it from being shown.
    bars::ProcessMouseMessages();
    if (TdxBarSubMenuEditor* shown = SubMenuEditorInstance())
        shown->Show();
}

TdxBarSubMenuEditor* dxBarSubMenuEditor()
{
    return SubMenuEditorInstance();
}

void FreeSubMenuEditor()
{
    if (TdxBarSubMenuEditor* editor = SubMenuEditorInstance())
        vcl::Free(editor);
}

void RegisterSubMenuEditorClasses()
{
    vcl::RegisterClasses({ TdxBarSubMenuEditor::StaticClass() });
}

} // namespace barsextra
