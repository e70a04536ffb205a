#pragma once

// A window caption drawn from theme pictures: a left, a stretched middle and a right picture, a
// row of caption buttons cut from one strip, the application's icon or a control-box button at
// the left and the caption between them. Dragging it moves its form (through the window system's
// move loop), a double click maximises or restores, and its control box opens a small system menu
// (minimise, maximise/restore, close).
//
// The bar remembers which button was under the mouse when it last painted (the hot button) by its
// index; a release checks that index against the buttons it has now. A button whose click closes
// the form (close, the control box's double click, the menu's "&Close") touches neither the bar
// nor the form afterwards: OnClose may free them.
//
// Inside a skinned form the bar asks the form's window for its left border's width (message
// 0x26C3) and starts its pictures under the form's top border; the skinned forms are recognised
// by class name.
//
// Callers: skinned forms and any form that carries a bar, user-interface thread only.

#include "platform/classes/Collection.h"
#include "platform/classes/Create.h"
#include "platform/classes/WeakLink.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Picture.h"
#include "skin/SUIPopupMenu.h"
#include "skin/SUIThemes.h"

#include <cstdint>
#include <functional>

namespace vcl {
class TBitmap;
class TCanvas;
class TPopupMenu;
} // namespace vcl

namespace skin {

class TsuiFileTheme;
class TsuiTitleBar;

// Asked of the window of the form that holds the bar: the width of its left border picture.
inline constexpr win::UINT SUIM_GETBORDERWIDTH = 0x26C3;

enum TsuiTitleBarBtnType : uint8_t { suiMax, suiMin, suiClose, suiHelp, suiControlBox, suiCustom };
enum TsuiTitleBarAlign : uint8_t { suiLeft, suiRight, suiClient };

// Sender: the bar; the index of the button in Buttons.
using TsuiTitleBarButtonClickEvent = std::function<void(rtl::TObject* sender, int buttonIndex)>;

class TsuiTitleBarButton : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TsuiTitleBarButton, vcl::TCollectionItem)

    explicit TsuiTitleBarButton(vcl::TCollection* collection);
    ~TsuiTitleBarButton() override;
    static void Publish(vcl::TPublisher<TsuiTitleBarButton>& p);
    void Assign(const rtl::TPersistent* source) override;

    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool value);
    TsuiTitleBarBtnType ButtonType() const noexcept { return buttonType_; }
    // Only one button of a bar may be the control box: a second is refused with an error box.
    void SetButtonType(TsuiTitleBarBtnType value);
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool value);
    int Top() const noexcept { return top_; }
    void SetTop(int value);
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    vcl::TPicture* PicNormal() const noexcept { return picNormal_.get(); }
    void SetPicNormal(const vcl::TPicture* value);
    vcl::TPicture* PicMouseOn() const noexcept { return picMouseOn_.get(); }
    void SetPicMouseOn(const vcl::TPicture* value);
    vcl::TPicture* PicMouseDown() const noexcept { return picMouseDown_.get(); }
    void SetPicMouseDown(const vcl::TPicture* value);
    // Not owned; reads null once the menu is gone.
    vcl::TPopupMenu* ControlBoxMenu() const noexcept { return controlBoxMenu_.Get(); }
    void SetControlBoxMenu(vcl::TPopupMenu* value);

    TsuiTitleBar* TitleBar() const;
    // What the button does to its form (nothing without one).
    void DoClick();
    // A maximise button shows the restore glyph while its form is maximised.
    void ProcessMaxBtn();
    // Transparency, pictures and top from the file theme or the built-in style.
    void UpdateUIStyle(TsuiUIStyle style, TsuiFileTheme* fileTheme);

private:
    void Repaint();
    void LoadPictures(TsuiUIStyle style, TsuiFileTheme* fileTheme);

    bool visible_ = true;
    TsuiTitleBarBtnType buttonType_ = suiCustom;
    bool transparent_ = false;
    int top_ = 2;
    TsuiUIStyle uiStyle_ = DeepBlue;
    vcl::TOwned<vcl::TPicture> picNormal_;
    vcl::TOwned<vcl::TPicture> picMouseOn_;
    vcl::TOwned<vcl::TPicture> picMouseDown_;
    vcl::TWeakLink<vcl::TPopupMenu> controlBoxMenu_;
};

class TsuiTitleBarButtons : public vcl::TCollection {
    VCL_DECLARE_CLASS(TsuiTitleBarButtons, vcl::TCollection)

    explicit TsuiTitleBarButtons(TsuiTitleBar* titleBar);
    TsuiTitleBarButton* Add() { return static_cast<TsuiTitleBarButton*>(vcl::TCollection::Add()); }
    TsuiTitleBarButton* Items(int index) const { return ItemAs<TsuiTitleBarButton>(index); }
    TsuiTitleBar* TitleBar() const noexcept { return titleBar_; }
    vcl::TPersistent* GetOwner() const override;

protected:
    void Update(vcl::TCollectionItem* item) override;

private:
    TsuiTitleBar* titleBar_;
};

class TsuiTitleBarSection : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TsuiTitleBarSection, vcl::TCollectionItem)

    explicit TsuiTitleBarSection(vcl::TCollection* collection);
    ~TsuiTitleBarSection() override;
    static void Publish(vcl::TPublisher<TsuiTitleBarSection>& p);
    void Assign(const rtl::TPersistent* source) override;

    int Width() const noexcept { return width_; }
    void SetWidth(int value);
    TsuiTitleBarAlign Align() const noexcept { return align_; }
    // suiClient forces Stretch on; only one section may have it (a second is refused with an
    // error box).
    void SetAlign(TsuiTitleBarAlign value);
    vcl::TPicture* Picture() const noexcept { return picture_.get(); }
    void SetPicture(const vcl::TPicture* value);
    bool Stretch() const noexcept { return stretch_; }
    // Stays on while Align is suiClient.
    void SetStretch(bool value);
    // On, with a picture: Width follows the picture's width.
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);

    TsuiTitleBar* TitleBar() const;

private:
    void Repaint();
    void FitWidth();

    int width_ = 10;
    TsuiTitleBarAlign align_ = suiLeft;
    vcl::TOwned<vcl::TPicture> picture_;
    bool stretch_ = false;
    bool autoSize_ = false;
};

class TsuiTitleBarSections : public vcl::TCollection {
    VCL_DECLARE_CLASS(TsuiTitleBarSections, vcl::TCollection)

    explicit TsuiTitleBarSections(TsuiTitleBar* titleBar);
    TsuiTitleBarSection* Add() { return static_cast<TsuiTitleBarSection*>(vcl::TCollection::Add()); }
    TsuiTitleBarSection* Items(int index) const { return ItemAs<TsuiTitleBarSection>(index); }
    TsuiTitleBar* TitleBar() const noexcept { return titleBar_; }
    vcl::TPersistent* GetOwner() const override;

protected:
    void Update(vcl::TCollectionItem* item) override;

private:
    TsuiTitleBar* titleBar_;
};

// The bar's system menu: "Mi&nimize", "Ma&ximize/Restore", a line and "&Close", each enabled
// only while the bar shows the button that does the same.
class TsuiTitleBarPopupMenu : public TsuiPopupMenu {
    VCL_DECLARE_CLASS(TsuiTitleBarPopupMenu, TsuiPopupMenu)

    explicit TsuiTitleBarPopupMenu(TsuiTitleBar* titleBar);
    void Popup(int x, int y) override;

    vcl::TMenuItem* MinimizeItem() const noexcept { return minimize_; }
    vcl::TMenuItem* MaximizeItem() const noexcept { return maximize_; }
    vcl::TMenuItem* CloseItem() const noexcept { return close_; }

private:
    void MinimizeClick(rtl::TObject* sender);
    void MaximizeClick(rtl::TObject* sender);
    void CloseClick(rtl::TObject* sender);

    TsuiTitleBar* titleBar_;
    vcl::TMenuItem* minimize_ = nullptr;
    vcl::TMenuItem* maximize_ = nullptr;
    vcl::TMenuItem* close_ = nullptr;
};

class TsuiTitleBar : public vcl::TCustomPanel {
    VCL_DECLARE_CLASS(TsuiTitleBar, vcl::TCustomPanel)

    explicit TsuiTitleBar(vcl::TComponent* owner);
    ~TsuiTitleBar() override;
    static void Publish(vcl::TPublisher<TsuiTitleBar>& p);

    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    TsuiTitleBarSections* Sections() const noexcept { return sections_.get(); }
    void SetSections(const TsuiTitleBarSections* value);
    TsuiTitleBarButtons* Buttons() const noexcept { return buttons_.get(); }
    void SetButtons(const TsuiTitleBarButtons* value);
    bool AutoSize() const noexcept { return autoSize_; }
    // Either value: with a section the height becomes its picture's (3 less inside a skinned
    // form); without one AutoSize turns off.
    void SetAutoSize(bool value);
    int ButtonInterval() const noexcept { return buttonInterval_; }
    void SetButtonInterval(int value);
    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(const std::string& value);
    bool FormActive() const noexcept { return formActive_; }
    void SetFormActive(bool value);
    int LeftBtnXOffset() const noexcept { return leftBtnXOffset_; }
    void SetLeftBtnXOffset(int value);
    int RightBtnXOffset() const noexcept { return rightBtnXOffset_; }
    void SetRightBtnXOffset(int value);
    bool DrawAppIcon() const noexcept { return drawAppIcon_; }
    void SetDrawAppIcon(bool value);
    int RoundCorner() const noexcept { return roundCorner_; }
    void SetRoundCorner(int value) { roundCorner_ = value; }
    int RoundCornerBottom() const noexcept { return roundCornerBottom_; }
    void SetRoundCornerBottom(int value) { roundCornerBottom_ = value; }
    // On: style changes leave the sections, buttons and font colour alone.
    bool Custom() const noexcept { return custom_; }
    void SetCustom(bool value) { custom_ = value; }

    TsuiTitleBarPopupMenu* SystemMenu() const noexcept { return popupMenu_; }
    // The button under the mouse at the last paint, -1 for none.
    int HotButton() const noexcept { return hotButton_; }
    int ButtonTop() const noexcept { return buttonTop_; }
    int ButtonHeight() const noexcept { return buttonHeight_; }

    // Every visible maximise button shows the glyph that fits its form's state.
    void ProcessMaxBtn();
    // The bar stands in a skinned form (its parent a TsuiForm, or its owner a TsuiMDIForm).
    bool InForm() const;
    // Its owner is a TsuiMDIForm and it has a parent.
    bool InMDIForm() const;
    // Exactly three sections, each with its picture.
    bool CanPaint() const;
    vcl::TBitmap* GetLeftImage() const;
    vcl::TBitmap* GetRightImage() const;
    vcl::TBitmap* GetCenterImage() const;

    virtual void DrawSectionsTo(vcl::TBitmap* bitmap);
    virtual void DrawButtons(vcl::TBitmap* bitmap);

    TsuiTitleBarButtonClickEvent OnCustomBtnsClick;
    TsuiTitleBarButtonClickEvent OnHelpBtnClick;

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    // At the top of a skinned form's panel the bar spans the panel's whole width, over the
    // frame's side strips that continue its pictures.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void DblClick() override;

private:
    friend class TsuiTitleBarButton;
    void UpdateTheme(TsuiUIStyle style);
    // The answer of the form's window to SUIM_GETBORDERWIDTH (0 without a form window).
    int FormBorderWidth() const;
    // The button the mouse is over now (the last paint's rule), -1 for none.
    int HotButtonNow();

    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    vcl::TOwned<TsuiTitleBarSections> sections_;
    vcl::TOwned<TsuiTitleBarButtons> buttons_;
    bool autoSize_ = false;
    int buttonInterval_ = 0;
    std::string caption_;
    bool formActive_ = true;
    int leftBtnXOffset_ = 0;
    int rightBtnXOffset_ = 0;
    int roundCorner_ = 0;
    int roundCornerBottom_ = 0;
    bool drawAppIcon_ = false;
    bool fontColorLocked_ = false;
    TsuiTitleBarPopupMenu* popupMenu_ = nullptr; // owned (a component of the bar)
    bool custom_ = false;
    bool mouseDown_ = false;
    int hotButton_ = -1;
    int buttonHeight_ = 0;
    int buttonTop_ = 0;
};

// `text` shortened by whole UTF-8 characters until it and "..." fit in `width` (in the canvas's
// font); "..." at the shortest. A text that fits is kept whole.
std::string SUITitleBarEllipsis(vcl::TCanvas* canvas, const std::string& text, int width);

// Shows an error box with an OK button (the collections' refusals).
void SUITitleBarError(const std::string& text);

void RegisterSUITitleBarClasses();

} // namespace skin

VCL_ENUM_NAMES(
    skin::TsuiTitleBarBtnType, "suiMax", "suiMin", "suiClose", "suiHelp", "suiControlBox", "suiCustom")
VCL_ENUM_NAMES(skin::TsuiTitleBarAlign, "suiLeft", "suiRight", "suiClient")
