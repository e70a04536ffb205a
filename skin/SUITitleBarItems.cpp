// The title bar's caption buttons and picture sections, their collections, and its system menu.

#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "skin/SUICaption.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/SUIResDef.h"
#include "skin/SUITitleBar.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiTitleBarButton)
VCL_IMPLEMENT_CLASS(TsuiTitleBarButtons)
VCL_IMPLEMENT_CLASS(TsuiTitleBarSection)
VCL_IMPLEMENT_CLASS(TsuiTitleBarSections)
VCL_IMPLEMENT_CLASS(TsuiTitleBarPopupMenu)

namespace {

// The frame of the 18-frame button strip for the normal picture; mouse-on and mouse-down follow.
int TitleButtonFirstFrame(TsuiTitleBarBtnType type, bool maximized)
{
    // Each button type owns three frames in a row of the 18-frame strip, starting at the index
    // returned here. A close button, for example, uses frames 16, 17 and 18 for normal, mouse-on
    // and mouse-down. A maximize button on a maximized form uses 10 to 12 instead of 7 to 9. The 0
    // returned for suiCustom tells LoadPictures to load nothing.
    switch (type) {
    case suiControlBox:
        return 1;
    case suiHelp:
        return 4;
    case suiMax:
        return maximized ? 10 : 7;
    case suiMin:
        return 13;
    case suiClose:
        return 16;
    case suiCustom:
        break;
    }
    return 0;
}

// A null bar, or a bar with no parent form, counts as not maximized.
bool TitleBarFormMaximized(const TsuiTitleBar* bar)
{
    const vcl::TCustomForm* form = bar ? vcl::GetParentForm(bar) : nullptr;
    return form && form->WindowState() == vcl::wsMaximized;
}

// The main form goes down through the window system's command; any other form by its state.
void MinimizeTitleBarForm(vcl::TCustomForm* form)
{
    // The system command is sent only when the main form already has a window handle. A main form
    // without one takes the same state change as any other form.
    if (form == vcl::Application()->MainForm() && form->HandleAllocated())
        win::SendMessage(form->Handle(), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
    else
        form->SetWindowState(vcl::wsMinimized);
}

} // namespace

// Shows a modal error box with a single OK button. The setters that call it return right after, so
// the property keeps its old value.
void SUITitleBarError(const std::string& text)
{
    vcl::MessageDlg(text, vcl::mtError, { vcl::mbOK }, 0);
}

// ---- TsuiTitleBarButton

TsuiTitleBarButton::TsuiTitleBarButton(vcl::TCollection* collection)
    : vcl::TCollectionItem(collection)
    , picNormal_(vcl::MakeOwned<vcl::TPicture>())
    , picMouseOn_(vcl::MakeOwned<vcl::TPicture>())
    , picMouseDown_(vcl::MakeOwned<vcl::TPicture>())
{
}

TsuiTitleBarButton::~TsuiTitleBarButton() = default;

void TsuiTitleBarButton::Publish(vcl::TPublisher<TsuiTitleBarButton>& p)
{
    using B = TsuiTitleBarButton;
    p.Property("ButtonType", &B::ButtonType, &B::SetButtonType);
    p.Property("Transparent", &B::Transparent, &B::SetTransparent);
    p.Property("Top", &B::Top, &B::SetTop);
    p.Property("UIStyle", &B::UIStyle, &B::SetUIStyle);
    p.Property("PicNormal", &B::PicNormal, &B::SetPicNormal);
    p.Property("PicMouseOn", &B::PicMouseOn, &B::SetPicMouseOn);
    p.Property("PicMouseDown", &B::PicMouseDown, &B::SetPicMouseDown);
    p.Property("ControlBoxMenu", &B::ControlBoxMenu, &B::SetControlBoxMenu);
    p.Property("Visible", &B::Visible, &B::SetVisible);
}

// The three pictures are copied into this item's own picture objects through Assign. The
// control-box menu is a plain pointer, so both items end up referring to the same menu. A source
// of any other type goes to the base class.
void TsuiTitleBarButton::Assign(const rtl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TsuiTitleBarButton*>(source);
    if (!other) {
        vcl::TCollectionItem::Assign(source);
        return;
    }
    visible_ = other->visible_;
    buttonType_ = other->buttonType_;
    transparent_ = other->transparent_;
    top_ = other->top_;
    uiStyle_ = other->uiStyle_;
    picNormal_->Assign(other->picNormal_.get());
    picMouseOn_->Assign(other->picMouseOn_.get());
    picMouseDown_->Assign(other->picMouseDown_.get());
    controlBoxMenu_ = other->controlBoxMenu_;
    Repaint();
}

// Returns null when the item is not in a TsuiTitleBarButtons collection. Every caller here checks
// for null before using the bar or its theme.
TsuiTitleBar* TsuiTitleBarButton::TitleBar() const
{
    const auto* buttons = dynamic_cast<const TsuiTitleBarButtons*>(Collection());
    return buttons ? buttons->TitleBar() : nullptr;
}

void TsuiTitleBarButton::Repaint()
{
    if (TsuiTitleBar* bar = TitleBar())
        bar->Repaint();
}

void TsuiTitleBarButton::SetVisible(bool value)
{
    visible_ = value;
    Repaint();
}

// The scan skips this item itself, so setting suiControlBox again on the button that already has
// it is accepted. After the type changes, UpdateUIStyle reloads Transparent, Top and the pictures
// from the theme. That overwrites values set by hand earlier, and it does so for a custom button
// too, except for its pictures.
void TsuiTitleBarButton::SetButtonType(TsuiTitleBarBtnType value)
{
    if (value == suiControlBox && Collection())
        for (int i = 0; i < Collection()->Count(); ++i) {
            const auto* other = Collection()->ItemAs<TsuiTitleBarButton>(i);
            if (other != this && other->buttonType_ == suiControlBox) {
                SUITitleBarError("Sorry, only one button's ButtonType property can be \"suiControlBox\"");
                return;
            }
        }
    buttonType_ = value;
    const TsuiTitleBar* bar = TitleBar();
    UpdateUIStyle(uiStyle_, bar ? bar->FileTheme() : nullptr);
    Repaint();
}

void TsuiTitleBarButton::SetTransparent(bool value)
{
    transparent_ = value;
    Repaint();
}

void TsuiTitleBarButton::SetTop(int value)
{
    top_ = value;
    Repaint();
}

// Like SetButtonType, this reapplies the theme's Transparent and Top values and the pictures of
// the new style. Without a bar, the null file theme is passed on.
void TsuiTitleBarButton::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    const TsuiTitleBar* bar = TitleBar();
    UpdateUIStyle(value, bar ? bar->FileTheme() : nullptr);
    Repaint();
}

void TsuiTitleBarButton::SetPicNormal(const vcl::TPicture* value)
{
    picNormal_->Assign(value);
    Repaint();
}

void TsuiTitleBarButton::SetPicMouseOn(const vcl::TPicture* value)
{
    picMouseOn_->Assign(value);
    Repaint();
}

void TsuiTitleBarButton::SetPicMouseDown(const vcl::TPicture* value)
{
    picMouseDown_->Assign(value);
    Repaint();
}

void TsuiTitleBarButton::SetControlBoxMenu(vcl::TPopupMenu* value)
{
    controlBoxMenu_ = value;
    Repaint();
}

// For a maximize button, which frames are loaded depends on the form's state at the moment of
// loading. So after the window state changes, ProcessMaxBtn has to run again to swap the restore
// and maximize pictures.
void TsuiTitleBarButton::LoadPictures(TsuiUIStyle style, TsuiFileTheme* fileTheme)
{
    const int first = TitleButtonFirstFrame(buttonType_, TitleBarFormMaximized(TitleBar()));
    if (first == 0)
        return; // custom buttons keep the user's pictures
    vcl::TPicture* pictures[] = { picNormal_.get(), picMouseOn_.get(), picMouseDown_.get() };
    for (int i = 0; i < 3; ++i) {
        auto frame = vcl::MakeOwned<vcl::TBitmap>();
        ThemeBitmap(fileTheme, style, SUI_THEME_TITLEBAR_BUTTON_IMAGE, frame.get(), 18, first + i);
        pictures[i]->SetBitmap(frame.get());
    }
}

// Transparent and Top come from the theme first; only then are the pictures loaded for the same
// style and theme.
void TsuiTitleBarButton::UpdateUIStyle(TsuiUIStyle style, TsuiFileTheme* fileTheme)
{
    transparent_ = ThemeBool(fileTheme, style, SUI_THEME_TITLEBAR_BUTTON_TRANSPARENT_BOOL);
    top_ = ThemeInt(fileTheme, style, SUI_THEME_TITLEBAR_BUTTON_TOP_INT);
    LoadPictures(style, fileTheme);
}

// Only maximize buttons react here. A bar that reports Custom() keeps whatever pictures its
// buttons already have. A button with no bar still reloads, using the null theme.
void TsuiTitleBarButton::ProcessMaxBtn()
{
    const TsuiTitleBar* bar = TitleBar();
    if (buttonType_ != suiMax || (bar && bar->Custom()))
        return;
    LoadPictures(uiStyle_, bar ? bar->FileTheme() : nullptr);
    Repaint();
}

// Nothing happens without a parent form. Help and custom buttons do no work in this method.
void TsuiTitleBarButton::DoClick()
{
    TsuiTitleBar* bar = TitleBar();
    vcl::TCustomForm* form = bar ? vcl::GetParentForm(bar) : nullptr;
    if (!form)
        return;
    switch (buttonType_) {
    case suiMax: {
        // Changing the window state can run code that frees this button. The weak link lets
        // ProcessMaxBtn be skipped in that case.
        vcl::TWeakLink<TsuiTitleBarButton> self(this);
        if (form->WindowState() != vcl::wsMaximized) {
            form->SetWindowState(vcl::wsMaximized);
            // A bar that is not InForm has its form sized to the work area by hand: 2 pixels past
            // the left and top edges, 4 pixels wider and 1 pixel taller. For a work area of
            // 0,0,1920,1040 the bounds become -2, -2, 1924 and 1041.
            if (!bar->InForm()) {
                const win::RECT work = GetWorkAreaRect();
                form->SetBounds(
                    work.left - 2, work.top - 2, work.right - work.left + 4, work.bottom - work.top + 1);
            }
        } else {
            form->SetWindowState(vcl::wsNormal);
        }
        if (self)
            ProcessMaxBtn();
        break;
    }
    case suiMin:
        MinimizeTitleBarForm(form);
        break;
    case suiClose:
        form->Close();
        break;
    case suiControlBox:
        // The menu opens just under the bar, at its client left edge, or 176 pixels in for
        // right-to-left layout. A negative screen x is raised to 0.
        if (vcl::TPopupMenu* menu = ControlBoxMenu()) {
            const int x = MiddleEastRightToLeft(bar) ? 176 : 0;
            win::POINT at = bar->ClientToScreen({ x, bar->Height() });
            at.x = std::max<int>(at.x, 0);
            menu->Popup(at.x, at.y);
        }
        break;
    case suiHelp:
    case suiCustom:
        break;
    }
}

// ---- TsuiTitleBarButtons

TsuiTitleBarButtons::TsuiTitleBarButtons(TsuiTitleBar* titleBar)
    : vcl::TCollection(TsuiTitleBarButton::StaticClass())
    , titleBar_(titleBar)
{
}

vcl::TPersistent* TsuiTitleBarButtons::GetOwner() const
{
    return titleBar_;
}

// The base class runs first. The bar is then only invalidated, unlike the items' own setters,
// which repaint at once.
void TsuiTitleBarButtons::Update(vcl::TCollectionItem* item)
{
    vcl::TCollection::Update(item);
    // Not painted at once: an item being added is not whole yet.
    titleBar_->Invalidate();
}

// ---- TsuiTitleBarSection

TsuiTitleBarSection::TsuiTitleBarSection(vcl::TCollection* collection)
    : vcl::TCollectionItem(collection)
    , picture_(vcl::MakeOwned<vcl::TPicture>())
{
}

TsuiTitleBarSection::~TsuiTitleBarSection() = default;

void TsuiTitleBarSection::Publish(vcl::TPublisher<TsuiTitleBarSection>& p)
{
    using S = TsuiTitleBarSection;
    p.Property("Width", &S::Width, &S::SetWidth);
    p.Property("Align", &S::Align, &S::SetAlign);
    p.Property("Picture", &S::Picture, &S::SetPicture);
    p.Property("Stretch", &S::Stretch, &S::SetStretch);
    p.Property("AutoSize", &S::AutoSize, &S::SetAutoSize);
}

// The picture is copied into this section's own picture object. Any other source type goes to the
// base class.
void TsuiTitleBarSection::Assign(const rtl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TsuiTitleBarSection*>(source);
    if (!other) {
        vcl::TCollectionItem::Assign(source);
        return;
    }
    width_ = other->width_;
    align_ = other->align_;
    picture_->Assign(other->picture_.get());
    stretch_ = other->stretch_;
    autoSize_ = other->autoSize_;
    Repaint();
}

TsuiTitleBar* TsuiTitleBarSection::TitleBar() const
{
    const auto* sections = dynamic_cast<const TsuiTitleBarSections*>(Collection());
    return sections ? sections->TitleBar() : nullptr;
}

void TsuiTitleBarSection::Repaint()
{
    if (TsuiTitleBar* bar = TitleBar())
        bar->Repaint();
}

// An empty picture (width 0) leaves the width alone. Otherwise, a 40-pixel picture with AutoSize
// on sets Width to 40.
void TsuiTitleBarSection::FitWidth()
{
    if (autoSize_ && picture_->Width() > 0)
        width_ = picture_->Width();
}

// AutoSize is not checked here, so a width set by hand stands until the next SetPicture or
// SetAutoSize.
void TsuiTitleBarSection::SetWidth(int value)
{
    width_ = value;
    Repaint();
}

// At most one section may be suiClient, and the scan skips this item itself. Becoming suiClient
// forces Stretch on; moving to another alignment does not clear it.
void TsuiTitleBarSection::SetAlign(TsuiTitleBarAlign value)
{
    if (value == suiClient && Collection())
        for (int i = 0; i < Collection()->Count(); ++i) {
            const auto* other = Collection()->ItemAs<TsuiTitleBarSection>(i);
            if (other != this && other->align_ == suiClient) {
                SUITitleBarError("Sorry, only one section's Align property can be \"suiClient\"");
                return;
            }
        }
    align_ = value;
    if (value == suiClient)
        stretch_ = true;
    Repaint();
}

void TsuiTitleBarSection::SetPicture(const vcl::TPicture* value)
{
    picture_->Assign(value);
    FitWidth();
    Repaint();
}

// A client section stays stretched whatever value is passed.
void TsuiTitleBarSection::SetStretch(bool value)
{
    stretch_ = value || align_ == suiClient;
    Repaint();
}

// Turning AutoSize off keeps the width it last had.
void TsuiTitleBarSection::SetAutoSize(bool value)
{
    autoSize_ = value;
    FitWidth();
    Repaint();
}

// ---- TsuiTitleBarSections

TsuiTitleBarSections::TsuiTitleBarSections(TsuiTitleBar* titleBar)
    : vcl::TCollection(TsuiTitleBarSection::StaticClass())
    , titleBar_(titleBar)
{
}

vcl::TPersistent* TsuiTitleBarSections::GetOwner() const
{
    return titleBar_;
}

// As with the buttons, the bar is only invalidated after the base update.
void TsuiTitleBarSections::Update(vcl::TCollectionItem* item)
{
    vcl::TCollection::Update(item);
    // Not painted at once: an item being added is not whole yet.
    titleBar_->Invalidate();
}

// ---- TsuiTitleBarPopupMenu

TsuiTitleBarPopupMenu::TsuiTitleBarPopupMenu(TsuiTitleBar* titleBar)
    : TsuiPopupMenu(titleBar)
    , titleBar_(titleBar)
{
    // With hotkeys set to manual, the menu adds no accelerator letters of its own; the captions
    // show exactly as loaded.
    SetAutoHotkeys(vcl::maManual);
    // Creates a menu item owned by this menu and appends it. An id of 0 makes a separator with no
    // click handler. The returned pointers are kept so that Popup can enable or disable each
    // entry.
    auto add = [this](int id, void (TsuiTitleBarPopupMenu::*click)(rtl::TObject*)) {
        auto* item = vcl::Create<vcl::TMenuItem>(this);
        item->SetCaption(id ? SUILoadResString(id) : "-");
        if (click)
            item->SetOnClick([this, click](rtl::TObject* sender) { (this->*click)(sender); });
        Items()->Add(item);
        return item;
    };
    minimize_ = add(_SUI_TITLE_MENUITEM_MINIMIZE, &TsuiTitleBarPopupMenu::MinimizeClick);
    maximize_ = add(_SUI_TITLE_MENUITEM_MAXIMIZE, &TsuiTitleBarPopupMenu::MaximizeClick);
    add(0, nullptr);
    close_ = add(_SUI_TITLE_MENUITEM_CLOSE, &TsuiTitleBarPopupMenu::CloseClick);
    MenuAdded();
}

// An entry is enabled only when the bar has a visible button of the matching type. With a hidden
// minimize button, or none at all, Minimize is greyed out. For right-to-left layout the menu is
// moved 176 pixels right.
void TsuiTitleBarPopupMenu::Popup(int x, int y)
{
    if (MiddleEastRightToLeft(titleBar_))
        x += 176;
    bool min = false, max = false, close = false;
    TsuiTitleBarButtons* buttons = titleBar_->Buttons();
    for (int i = 0; i < buttons->Count(); ++i) {
        const TsuiTitleBarButton* b = buttons->Items(i);
        if (!b->Visible())
            continue;
        min = min || b->ButtonType() == suiMin;
        max = max || b->ButtonType() == suiMax;
        close = close || b->ButtonType() == suiClose;
    }
    minimize_->SetEnabled(min);
    maximize_->SetEnabled(max);
    close_->SetEnabled(close);
    TsuiPopupMenu::Popup(x, y);
}

// Minimizes the form the same way the minimize button does.
void TsuiTitleBarPopupMenu::MinimizeClick(rtl::TObject*)
{
    if (vcl::TCustomForm* form = vcl::GetParentForm(titleBar_))
        MinimizeTitleBarForm(form);
}

// Each visible maximize button is clicked in turn. The weak link stops the loop once the bar is
// gone, and the count is read again on every pass.
void TsuiTitleBarPopupMenu::MaximizeClick(rtl::TObject*)
{
    // A click may change the buttons (or free the bar with its form): the rest are found again.
    vcl::TWeakLink<TsuiTitleBar> bar(titleBar_);
    for (int i = 0; bar && i < bar->Buttons()->Count(); ++i) {
        TsuiTitleBarButton* b = bar->Buttons()->Items(i);
        if (b->Visible() && b->ButtonType() == suiMax)
            b->DoClick();
    }
}

// Closes the bar's parent form, if it has one.
void TsuiTitleBarPopupMenu::CloseClick(rtl::TObject*)
{
    if (vcl::TCustomForm* form = vcl::GetParentForm(titleBar_))
        form->Close();
}

} // namespace skin
