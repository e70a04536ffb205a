#pragma once

// A pop-up menu that draws its items itself in the colours of a built-in style or a file theme:
// owner drawing is always on, and every item (those added later included) is measured and drawn
// by the menu. The check mark of every skinned pop-up menu comes from one shared image list, made
// by StartSUIPopupMenus and freed by ShutdownSUIPopupMenus; between them none is drawn.
//
// Callers: forms and the title bar's system menu, user-interface thread only.

#include "platform/classes/Create.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Menus.h"
#include "skin/SUIMenu.h"

namespace skin {

class TsuiPopupMenu : public vcl::TPopupMenu {
    VCL_DECLARE_CLASS(TsuiPopupMenu, vcl::TPopupMenu)

    explicit TsuiPopupMenu(vcl::TComponent* owner);
    ~TsuiPopupMenu() override;
    static void Publish(vcl::TPublisher<TsuiPopupMenu>& p);

    const TsuiMenuLook& Look() const noexcept { return look_; }
    TsuiMenuLook& MutableLook() noexcept { return look_; }
    TsuiUIStyle UIStyle() const noexcept { return look_.uiStyle; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return look_.fileTheme; }
    void SetFileTheme(TsuiFileTheme* value);
    // Ignored while the style is MacOS.
    void SetMenuItemHeight(int value);
    void SetSeparatorHeight(int value);
    void SetUseSystemFont(bool value) { look_.useSystemFont = value; }

    bool OwnerDraw() const override { return true; }
    void SetOwnerDraw(bool) override { }

    // Hooks every item, through all levels.
    void MenuAdded();
    void MeasureItem(rtl::TObject* sender, vcl::TCanvas* canvas, int& width, int& height);
    void DrawItem(rtl::TObject* sender, vcl::TCanvas* canvas, win::RECT rect, bool selected);

    void Loaded() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void HookItem(vcl::TMenuItem* item);

private:
    TsuiMenuLook look_;
};

// The shared check-mark list of the skinned pop-up menus: made once (a second call does
// nothing), freed by the shut-down call.
void StartSUIPopupMenus();
void ShutdownSUIPopupMenus();
// The list while it exists, else null.
vcl::TCustomImageList* SUIPopupMenuCheckMarks();
// A 16 x 16 image list holding the check mark, white keyed out.
vcl::TOwned<vcl::TImageList> MakeSUIMenuCheckMarks();

void RegisterSUIPopupMenuClasses();

} // namespace skin
