#pragma once

// A main menu drawn like the skinned pop-up menus, whose top level a skinned form shows in its
// own menu bar (the form's native menu is switched off). It keeps its own check-mark list, which
// serves as Images until the user gives it a list of their own: Images reads null meanwhile.
//
// Callers: skinned forms and form resources, user-interface thread only. The form that shows the
// menu implements TsuiMenuBarHost and tells the menu with SetForm.

#include "platform/classes/Create.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Menus.h"
#include "skin/SUIMenu.h"

namespace skin {

// What a form that shows a skinned main menu in its own bar does when the menu changes.
class TsuiMenuBarHost {
public:
    // Builds the bar's top-level buttons again.
    virtual void UpdateMenu() = 0;
    // Refreshes the top-level buttons (captions, states).
    virtual void UpdateTopMenu() = 0;
    virtual void RepaintMenuBar() = 0;

protected:
    ~TsuiMenuBarHost() = default;
};

class TsuiMainMenu : public vcl::TMainMenu {
    VCL_DECLARE_CLASS(TsuiMainMenu, vcl::TMainMenu)

    explicit TsuiMainMenu(vcl::TComponent* owner);
    ~TsuiMainMenu() override;
    static void Publish(vcl::TPublisher<TsuiMainMenu>& p);
    // The owner form's native menu is switched off.
    void AfterConstruction() override;

    const TsuiMenuLook& Look() const noexcept { return look_; }
    TsuiMenuLook& MutableLook() noexcept { return look_; }
    TsuiUIStyle UIStyle() const noexcept { return look_.uiStyle; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return look_.fileTheme; }
    void SetFileTheme(TsuiFileTheme* value);
    // Always stored; the separator height is ignored while the style is MacOS.
    void SetMenuItemHeight(int value) { look_.menuItemHeight = value; }
    void SetSeparatorHeight(int value);
    // Stores and lets the form repaint its bar.
    void SetUseSystemFont(bool value);

    bool OwnerDraw() const override { return true; }
    void SetOwnerDraw(bool) override { }
    // The user's image list; null while the menu uses its own check-mark list.
    vcl::TCustomImageList* Images() const;
    // Null gives the menu its own check-mark list back.
    void SetImages(vcl::TCustomImageList* images) override;
    vcl::TCustomImageList* CheckMarks() const noexcept { return checkMarks_.get(); }

    // The skinned form that shows the menu (free-notified), or null.
    vcl::TComponent* Form() const noexcept { return form_; }
    void SetForm(vcl::TComponent* form);

    // Hooks every item, through all levels, then lets the form build its bar again.
    void MenuAdded();
    void MeasureItem(rtl::TObject* sender, vcl::TCanvas* canvas, int& width, int& height);
    void DrawItem(rtl::TObject* sender, vcl::TCanvas* canvas, win::RECT rect, bool selected);

    void Loaded() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void MenuChanged(rtl::TObject* sender, vcl::TMenuItem* source, bool rebuild) override;

private:
    void HookItem(vcl::TMenuItem* item);
    TsuiMenuBarHost* Host() const;

    vcl::TOwned<vcl::TImageList> checkMarks_;
    TsuiMenuLook look_;
    vcl::TComponent* form_ = nullptr;
};

void RegisterSUIMainMenuClasses();

} // namespace skin
