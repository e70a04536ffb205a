/*
 * A main menu that draws its own items in the skinned look. Each item gets measure and draw
 * callbacks that reach this menu through a weak link, and the component given to SetForm, when it
 * is a menu bar host, is told to rebuild, update or repaint its bar as the menu or its look
 * changes. A private check-mark list is the base menu's image list whenever the user gives none,
 * and Images hides it from callers. Free notifications follow the file theme and the form, and
 * losing the theme drops the look back to DeepBlue.
 */
#include "skin/SUIMainMenu.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Form.h"
#include "platform/classes/WeakLink.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPopupMenu.h"

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiMainMenu)

TsuiMainMenu::TsuiMainMenu(vcl::TComponent* owner)
    : vcl::TMainMenu(owner)
    , checkMarks_(MakeSUIMenuCheckMarks())
{
    // The check-mark list is the base menu's images from the start, so item drawing always has
    // check marks to draw from.
    vcl::TMainMenu::SetImages(checkMarks_.get());
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiMainMenu::~TsuiMainMenu()
{
    UnlinkFileTheme(this, look_.fileTheme);
    if (form_)
        form_->RemoveFreeNotification(this);
    // The list goes before the menu's own teardown: the menu lets go of it first.
    if (vcl::TMenu::Images() == checkMarks_.get())
        vcl::TMainMenu::SetImages(nullptr);
}

void TsuiMainMenu::Publish(vcl::TPublisher<TsuiMainMenu>& p)
{
    PublishSUIMenuLook(p);
    p.Property("Images", &TsuiMainMenu::Images, &TsuiMainMenu::SetImages);
}

void TsuiMainMenu::AfterConstruction()
{
    vcl::TMainMenu::AfterConstruction();
    // The owning form is left with no menu of its own set.
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(Owner()))
        form->SetMenu(nullptr);
}

void TsuiMainMenu::SetUIStyle(TsuiUIStyle value)
{
    look_.ApplyStyle(value);
}

void TsuiMainMenu::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, look_.fileTheme, value);
    SetUIStyle(look_.uiStyle);
}

void TsuiMainMenu::SetSeparatorHeight(int value)
{
    // Under the MacOS style the given height is dropped and the style's own separator height
    // stays.
    if (look_.uiStyle != MacOS)
        look_.separatorHeight = value;
}

void TsuiMainMenu::SetUseSystemFont(bool value)
{
    look_.useSystemFont = value;
    // Only a repaint is asked for: the font choice changes how items draw, not which items there
    // are.
    if (TsuiMenuBarHost* host = Host())
        host->RepaintMenuBar();
}

vcl::TCustomImageList* TsuiMainMenu::Images() const
{
    vcl::TCustomImageList* images = vcl::TMainMenu::Images();
    // While the check-mark list stands in, callers and the published Images property see nullptr,
    // never the private list.
    return images == checkMarks_.get() ? nullptr : images;
}

void TsuiMainMenu::SetImages(vcl::TCustomImageList* images)
{
    // Null puts the check-mark list back instead of leaving the base menu with no list.
    vcl::TMainMenu::SetImages(images ? images : checkMarks_.get());
}

void TsuiMainMenu::SetForm(vcl::TComponent* form)
{
    if (form_ == form)
        return;
    // The old form stops notifying this menu; the new one will call Notification, which clears
    // form_, if it is freed.
    if (form_)
        form_->RemoveFreeNotification(this);
    form_ = form;
    if (form_)
        form_->FreeNotification(this);
}

TsuiMenuBarHost* TsuiMainMenu::Host() const
{
    // Null unless the form is a menu bar host; every host call in this file is then skipped.
    return dynamic_cast<TsuiMenuBarHost*>(form_);
}

void TsuiMainMenu::HookItem(vcl::TMenuItem* item)
{
    // The callbacks hold only a weak link, so an item that outlives this menu measures and draws
    // nothing through it.
    vcl::TWeakLink<TsuiMainMenu> self(this);
    Menu_SetItemEvent(
        item,
        [self](rtl::TObject* sender, vcl::TCanvas* canvas, int& width, int& height) {
            if (TsuiMainMenu* menu = self.Get())
                menu->MeasureItem(sender, canvas, width, height);
        },
        [self](rtl::TObject* sender, vcl::TCanvas* canvas, win::RECT rect, bool selected) {
            if (TsuiMainMenu* menu = self.Get())
                menu->DrawItem(sender, canvas, rect, selected);
        });
}

void TsuiMainMenu::MenuAdded()
{
    // Only the top-level items are hooked here; items inserted later are hooked in Notification on
    // opInsert.
    for (int i = 0; i < Items()->Count(); ++i)
        HookItem(Items()->Items(i));
    if (TsuiMenuBarHost* host = Host())
        host->UpdateMenu();
}

void TsuiMainMenu::MeasureItem(rtl::TObject* sender, vcl::TCanvas* canvas, int& width, int& height)
{
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(sender))
        SUIMeasureMenuItem(look_, item, canvas, width, height);
}

void TsuiMainMenu::DrawItem(rtl::TObject* sender, vcl::TCanvas* canvas, win::RECT rect, bool selected)
{
    // Item images come only from a list the user gave; the check mark from the menu's own.
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(sender))
        SUIDrawMenuItem(look_, { Images(), checkMarks_.get() }, this, item, canvas, rect, selected);
}

void TsuiMainMenu::Loaded()
{
    vcl::TMainMenu::Loaded();
    // Items read during loading are hooked here all at once, and the host then rebuilds its bar.
    MenuAdded();
}

void TsuiMainMenu::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TMainMenu::Notification(component, operation);
    if (operation == vcl::opInsert) {
        if (auto* item = dynamic_cast<vcl::TMenuItem*>(component))
            HookItem(item);
        return;
    }
    if (operation != vcl::opRemove)
        return;
    if (component == look_.fileTheme) {
        look_.fileTheme = nullptr;
        // With its theme gone the look falls back to DeepBlue instead of keeping the freed theme's
        // settings.
        SetUIStyle(DeepBlue);
    }
    if (component == form_)
        form_ = nullptr;
}

void TsuiMainMenu::MenuChanged(rtl::TObject* sender, vcl::TMenuItem* source, bool rebuild)
{
    vcl::TMainMenu::MenuChanged(sender, source, rebuild);
    // Only a menu owned by a form passes its changes on to the host.
    if (!dynamic_cast<vcl::TCustomForm*>(Owner()))
        return;
    TsuiMenuBarHost* host = Host();
    if (!host)
        return;
    host->UpdateTopMenu();
    const vcl::TComponentState state = ComponentState();
    // In the designer, once loading is over, each change also rebuilds the host's whole menu so
    // the bar follows the edits; at run time only the top menu is updated.
    if (state.Contains(vcl::csDesigning) && !state.Contains(vcl::csLoading))
        host->UpdateMenu();
}

void RegisterSUIMainMenuClasses()
{
    vcl::RegisterClasses({ TsuiMainMenu::StaticClass() });
}

} // namespace skin
