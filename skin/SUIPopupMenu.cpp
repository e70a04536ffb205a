/*
 * Skinned pop-up menu. Each item gets measure and draw callbacks that lead back to the menu, which
 * paints the item through look_. It uses the menu's own images and one process-wide check-mark
 * list. That list lives in a function-local holder that StartSUIPopupMenus fills and
 * ShutdownSUIPopupMenus empties. DrawItem reads it at paint time, so it is null outside that
 * window. Items are hooked after loading and on each insert, and a removed file theme drops the
 * menu back to DeepBlue.
 */
#include "skin/SUIPopupMenu.h"

#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/WeakLink.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiPopupMenu)

namespace {

vcl::TOwned<vcl::TImageList>& PopupCheckMarks()
{
    // Built on first use and emptied by the shut-down call; StartSUIPopupMenus is what fills it.
    static vcl::TOwned<vcl::TImageList> list;
    return list;
}

} // namespace

vcl::TOwned<vcl::TImageList> MakeSUIMenuCheckMarks()
{
    // The picture must be registered before "MENU_CHECKED" can be loaded by name; the registration
    // itself runs only once however often this is called.
    RegisterSUIMenuPictures();
    auto list = vcl::MakeOwned<vcl::TImageList>(nullptr);
    list->SetSize(16, 16);
    auto mark = vcl::MakeOwned<vcl::TBitmap>();
    mark->LoadFromResourceName({}, "MENU_CHECKED");
    mark->SetTransparent(true);
    // White pixels of the mark become the mask, so only the black strokes reach the menu.
    list->AddMasked(mark.get(), vcl::clWhite);
    return list;
}

void StartSUIPopupMenus()
{
    // A second start keeps the existing list rather than building another.
    if (!PopupCheckMarks())
        PopupCheckMarks() = MakeSUIMenuCheckMarks();
}

void ShutdownSUIPopupMenus()
{
    PopupCheckMarks().reset();
}

vcl::TCustomImageList* SUIPopupMenuCheckMarks()
{
    return PopupCheckMarks().get();
}

TsuiPopupMenu::TsuiPopupMenu(vcl::TComponent* owner)
    : vcl::TPopupMenu(owner)
{
    // Takes the style of the form that owns the menu.
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiPopupMenu::~TsuiPopupMenu()
{
    UnlinkFileTheme(this, look_.fileTheme);
}

void TsuiPopupMenu::Publish(vcl::TPublisher<TsuiPopupMenu>& p)
{
    PublishSUIMenuLook(p);
}

void TsuiPopupMenu::SetUIStyle(TsuiUIStyle value)
{
    look_.ApplyStyle(value);
}

void TsuiPopupMenu::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, look_.fileTheme, value);
    // Reapplies the current style so the look is rebuilt once the theme link has changed.
    SetUIStyle(look_.uiStyle);
}

void TsuiPopupMenu::SetMenuItemHeight(int value)
{
    if (look_.uiStyle != MacOS)
        look_.menuItemHeight = value;
}

void TsuiPopupMenu::SetSeparatorHeight(int value)
{
    if (look_.uiStyle != MacOS)
        look_.separatorHeight = value;
}

void TsuiPopupMenu::HookItem(vcl::TMenuItem* item)
{
    // Weak: an item taken out of the menu may outlive it.
    vcl::TWeakLink<TsuiPopupMenu> self(this);
    // The callbacks hold only a weak link, so an item that outlives the menu calls nothing.
    Menu_SetItemEvent(
        item,
        [self](rtl::TObject* sender, vcl::TCanvas* canvas, int& width, int& height) {
            if (TsuiPopupMenu* menu = self.Get())
                menu->MeasureItem(sender, canvas, width, height);
        },
        [self](rtl::TObject* sender, vcl::TCanvas* canvas, win::RECT rect, bool selected) {
            if (TsuiPopupMenu* menu = self.Get())
                menu->DrawItem(sender, canvas, rect, selected);
        });
}

void TsuiPopupMenu::MenuAdded()
{
    for (int i = 0; i < Items()->Count(); ++i)
        HookItem(Items()->Items(i));
}

void TsuiPopupMenu::MeasureItem(rtl::TObject* sender, vcl::TCanvas* canvas, int& width, int& height)
{
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(sender))
        SUIMeasureMenuItem(look_, item, canvas, width, height);
}

void TsuiPopupMenu::DrawItem(rtl::TObject* sender, vcl::TCanvas* canvas, win::RECT rect, bool selected)
{
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(sender))
        SUIDrawMenuItem(look_, { Images(), SUIPopupMenuCheckMarks() }, this, item, canvas, rect, selected);
}

void TsuiPopupMenu::Loaded()
{
    vcl::TPopupMenu::Loaded();
    // Items read from the form file are hooked here, after the base class has finished loading
    // them.
    MenuAdded();
}

void TsuiPopupMenu::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TPopupMenu::Notification(component, operation);
    if (operation == vcl::opInsert) {
        if (auto* item = dynamic_cast<vcl::TMenuItem*>(component))
            HookItem(item);
    } else if (operation == vcl::opRemove && component == look_.fileTheme) {
        look_.fileTheme = nullptr;
        // Cleared before the style is reapplied, so the look no longer refers to the destroyed
        // theme.
        SetUIStyle(DeepBlue);
    }
}

void RegisterSUIPopupMenuClasses()
{
    vcl::RegisterClasses({ TsuiPopupMenu::StaticClass() });
}

} // namespace skin
