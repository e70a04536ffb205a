/*
 * Skins the MDI parent form it is placed on: it adds a skinned title bar and a top panel that
 * carries the menu bar plus three buttons for a maximised child, and it paints its own frame.
 * Through the frame base it subclasses the form, and it also hooks the MDI client window and the
 * top panel. The client hook answers MDI messages by rebuilding the menu, the caption, the control
 * buttons or the layout of the children, and both the client and the panel hooks keep those
 * windows inside the painted frame strips. SetUIStyle sets all the colours, and destroying_ stops
 * the hooks once teardown has begun.
 */
#include "skin/SUIMDIForm.h"

#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ApplicationEvents.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/win/MdiClient.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIForm.h"
#include "skin/SUIFormBorder.h"
#include "skin/SUIFormMenuBar.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/SUISmallButtons.h"

#include <cmath>

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiMDIForm)

namespace {

vcl::TForm* RequireForm(vcl::TComponent* owner)
{
    // Any owner that is not a TForm makes construction fail with an exception.
    auto* form = dynamic_cast<vcl::TForm*>(owner);
    if (!form)
        throw rtl::Exception("Sorry, TsuiMDIForm must be placed on a form");
    return form;
}

bool IsChildMinimised(vcl::TCustomForm* child)
{
    // With a window the real iconic state counts; without one, the stored window state does.
    return child->HandleAllocated() ? win::IsIconic(child->Handle())
                                    : child->WindowState() == vcl::wsMinimized;
}

} // namespace

TsuiMDIForm::TsuiMDIForm(vcl::TComponent* owner)
    : vcl::TComponent(owner)
    , TsuiFormFrame(this)
{
    AttachForm(RequireForm(owner));
    form_->Constraints()->SetMinHeight(50);
    form_->Constraints()->SetMinWidth(125);
    // The form's own menu is removed; menus show on the skinned menu bar.
    form_->SetMenu(nullptr);
    const vcl::TFormBorderStyle border = form_->BorderStyle();
    // Borderless, single and tool-window forms get a dialog border; other border styles are kept.
    if (border == vcl::bsNone || border == vcl::bsSingle || border == vcl::bsToolWindow)
        form_->SetBorderStyle(vcl::bsDialog);
    form_->SetBorderWidth(0);
    titleBar_ = vcl::Create<TsuiTitleBar>(this);
    titleBar_->SetParent(form_);
    titleBar_->SetLeft(0);
    titleBar_->SetTop(0);
    titleBar_->SetCaption(form_->Caption());
    drawChildCaptions_ = true;
    drawChildMenus_ = true;
    // The menu bar exists before UpdateMenu and SetUIStyle, which fill and colour it, and the
    // hooks come last, once everything they touch exists.
    CreateMenuBar();
    UpdateMenu();
    SetUIStyle(DeepBlue);
    form_->SetAutoScroll(false);
    RemoveCaption();
    HookClient();
    HookForm();
}

TsuiMDIForm::~TsuiMDIForm()
{
    // The window items are freed first. destroying_ and the hook removal come before the menu bar
    // is freed, so no hook callback reaches the freed panel.
    ClearWindowMenu();
    destroying_ = true;
    ReleaseHooks();
    DestroyMenuBar();
    FreeFrame();
}

// The form makes a new client window whenever its own window is made again (another border or
// form style): the hook moves to the new one by the next message the form handles.
void TsuiMDIForm::HookClient()
{
    const win::HWND client = form_->ClientHandle();
    // The hook is installed again only when none is installed, the window it watched was
    // destroyed, or the form now has another client window.
    if (clientHook_.Installed() && !clientGone_ && clientHook_.Window() == client)
        return;
    clientHook_.Remove();
    clientGone_ = false;
    // Without a client window yet, no hook is installed; NewParentWndProc calls this on each
    // message and tries again.
    if (client)
        clientHook_.Install(client, [this](win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
            return NewClientWndProc(h, msg, w, l);
        });
}

void TsuiMDIForm::ReleaseHooks()
{
    // destroying_ is set first, so callbacks that still arrive do nothing.
    destroying_ = true;
    clientHook_.Remove();
    topPanelHook_.Remove();
    ReleaseFormHook();
}

void TsuiMDIForm::Publish(vcl::TPublisher<TsuiMDIForm>& p)
{
    using T = TsuiMDIForm;
    p.Property("UIStyle", &T::UIStyle, &T::SetUIStyle);
    p.Property("FileTheme", &T::FileTheme, &T::SetFileTheme);
    p.Property("Menu", &T::Menu, &T::SetMenu);
    p.Property("MenuBarColor", &T::MenuBarColor, &T::SetMenuBarColor);
    p.Property("BorderColor", &T::BorderColor, &T::SetBorderColor);
    p.Property("Caption", &T::Caption, &T::SetCaption);
    p.Property("TitleBarDrawAppIcon", &T::TitleBarDrawAppIcon, &T::SetTitleBarDrawAppIcon).Default(false);
    p.Property("TitleBarCustom", &T::TitleBarCustom, &T::SetTitleBarCustom).Default(false);
    p.Property("TitleBarVisible", &T::TitleBarVisible, &T::SetTitleBarVisible).Default(true);
    p.Property("TitleBarButtons", &T::TitleBarButtons, &T::SetTitleBarButtons);
    p.Property("TitleBarSections", &T::TitleBarSections, &T::SetTitleBarSections);
    p.Property("TitleBarDrawChildCaptions", &T::TitleBarDrawChildCaptions, &T::SetTitleBarDrawChildCaptions)
        .Default(true);
    p.Property("TitleBarDrawChildMenus", &T::TitleBarDrawChildMenus, &T::SetTitleBarDrawChildMenus)
        .Default(true);
    p.Property("RoundCorner", &T::RoundCorner, &T::SetRoundCorner);
    p.Property("RoundCornerBottom", &T::RoundCornerBottom, &T::SetRoundCornerBottom);
}

void TsuiMDIForm::Loaded()
{
    vcl::TComponent::Loaded();
    UpdateMenu();
}

TsuiToolBarSpeedButton* TsuiMDIForm::ControlButton(int index) const
{
    // Index 1 is the close button, 2 restore and 3 minimise, matching the order CreateMenuBar
    // fills buttons_; any other index gives null.
    return index >= 1 && index <= 3 ? buttons_[index - 1] : nullptr;
}

// ---- style

void TsuiMDIForm::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    TsuiUIStyle use = value;
    // ApplyFrameStyle reports whether a theme file applies and sets use to the built-in style
    // otherwise; the menu bar colour comes from the file's form background or from use's.
    const bool fromFile = ApplyFrameStyle(value, use);
    if (fromFile)
        menuBarColor_
            = ThemeMenuBarColor(value, ThemeColor(fileTheme_, value, SUI_THEME_FORM_BACKGROUND_COLOR));
    else
        menuBarColor_ = GetInsideThemeColor(use, SUI_THEME_FORM_BACKGROUND_COLOR);
    ApplyMenuStyle();
    if (titleBar_) {
        titleBar_->SetFileTheme(fileTheme_);
        titleBar_->SetUIStyle(value);
        // The title bar's corners stay square; ApplyStyleCorners shapes the form's.
        titleBar_->SetRoundCorner(0);
        titleBar_->SetRoundCornerBottom(0);
    }
    ApplyStyleCorners(value, use, fromFile);
    // Pushes the colour to the menu bar, the panel and the buttons.
    SetMenuBarColor(menuBarColor_);
    // The client window keeps clear of the new frame.
    if (form_->HandleAllocated())
        form_->Realign();
    PaintBorder();
}

// Taking the same theme again re-applies it (a theme file that loaded again).
void TsuiMDIForm::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiMDIForm::SetMenuBarColor(vcl::TColor value)
{
    menuBarColor_ = value;
    if (menuBar_)
        menuBar_->SetColor(value);
    if (topPanel_)
        topPanel_->SetColor(value);
    // The buttons exist only outside design time.
    if (!ComponentState().Contains(vcl::csDesigning))
        for (TsuiToolBarSpeedButton* b : buttons_)
            if (b)
                b->SetColor(value);
}

void TsuiMDIForm::SetBorderColor(vcl::TColor value)
{
    borderColor_ = value;
    if (!ComponentState().Contains(vcl::csDesigning))
        PaintBorder();
}

void TsuiMDIForm::SetRoundCorner(int value)
{
    roundCorner_ = value;
    // RegionWindow reshapes the window with the new corner radius.
    RegionWindow();
}

void TsuiMDIForm::SetRoundCornerBottom(int value)
{
    roundCornerBottom_ = value;
    RegionWindow();
}

std::string TsuiMDIForm::Caption() const
{
    return form_->Caption();
}

void TsuiMDIForm::SetCaption(const std::string& value)
{
    form_->SetCaption(value);
    if (titleBar_)
        titleBar_->SetCaption(value);
}

void TsuiMDIForm::RefreshCaption()
{
    // Copies the form's current caption onto the title bar.
    SetCaption(form_->Caption());
}

void TsuiMDIForm::SetTitleBarVisible(bool value)
{
    // Nothing changes when the visibility is already the one asked for.
    if (!titleBar_ || titleBar_->Visible() == value)
        return;
    titleBar_->SetVisible(value);
    titleBar_->SetTop(0);
}

// ---- queries

vcl::TMainMenu* TsuiMDIForm::GetMainMenu() const
{
    // The active child's own menu wins, then the menu of a skinned form inside it, then this
    // component's; with child menus off or no title bar, only this component's counts.
    if (!drawChildMenus_ || !titleBar_)
        return menu_;
    vcl::TCustomForm* child = form_->ActiveMDIChild();
    if (!child)
        return menu_;
    if (child->Menu())
        return child->Menu();
    if (TsuiForm* skinned = GetActiveChildSUIForm(); skinned && skinned->Menu())
        return skinned->Menu();
    return menu_;
}

TsuiForm* TsuiMDIForm::GetActiveChildSUIForm() const
{
    vcl::TCustomForm* child = form_->ActiveMDIChild();
    if (!child)
        return nullptr;
    // The first TsuiForm among the child's direct controls is taken.
    for (int i = 0; i < child->ControlCount(); ++i)
        if (auto* skinned = dynamic_cast<TsuiForm*>(child->Controls(i)))
            return skinned;
    return nullptr;
}

int TsuiMDIForm::GetTitleBarHeight() const
{
    // Only visible parts count: the title bar plus the top panel.
    int h = titleBar_ && titleBar_->Visible() ? titleBar_->Height() : 0;
    if (topPanel_ && topPanel_->Visible())
        h += topPanel_->Height();
    return h;
}

std::vector<vcl::TMenuItem*> TsuiMDIForm::WindowMenuItems() const
{
    std::vector<vcl::TMenuItem*> out;
    // Items that were already freed are skipped.
    for (const auto& link : windowItems_)
        if (vcl::TMenuItem* item = link.Get())
            out.push_back(item);
    return out;
}

// ---- menu bar and buttons

void TsuiMDIForm::CreateMenuBar()
{
    // The panel, menu bar and buttons are created only once.
    if (menuBar_)
        return;
    topPanel_ = vcl::Create<vcl::TPanel>(this);
    topPanel_->SetParent(form_);
    topPanel_->SetAlign(vcl::alTop);
    topPanel_->SetBevelOuter(vcl::bvNone);
    topPanel_->SetBevelInner(vcl::bvNone);
    topPanel_->SetCaption("");
    topPanel_->SetAutoSize(true);
    // The panel's moves are kept inside the frame before the saved handler sees them.
    topPanelHook_.Install(topPanel_, [this](vcl::TMessage& m) {
        if (m.Msg == win::WM_WINDOWPOSCHANGING && !destroying_)
            KeepInsideFrame(reinterpret_cast<win::WINDOWPOS*>(m.LParam));
        topPanelHook_.CallSaved(m);
    });
    MakeMenuBar(topPanel_, true);
    menuBar_->MDIForm = this;
    menuBar_->SetAutoSize(true);
    if (titleBar_)
        titleBar_->SetTop(0);
    // At design time the bar has no control buttons.
    if (ComponentState().Contains(vcl::csDesigning))
        return;
    RegisterSUIFormPictures();
    auto strip = vcl::MakeOwned<vcl::TBitmap>();
    strip->LoadFromResourceName({}, "MDI_CONTROL_BUTTON");
    struct Kind {
        int frame;
        int tag;
    };
    // Each button takes one frame of the three-frame strip. Anchored right, close sits 20 pixels
    // from the panel's right edge, restore 38 and minimise 56; all stay hidden until a child is
    // maximised.
    static constexpr Kind kinds[3] { { 3, SUI_MDI_CLOSE_TAG }, { 2, SUI_MDI_RESTORE_TAG },
        { 1, SUI_MDI_MINIMIZE_TAG } };
    for (int i = 0; i < 3; ++i) {
        auto* b = vcl::Create<TsuiToolBarSpeedButton>(this);
        auto glyph = vcl::MakeOwned<vcl::TBitmap>();
        SpitBitmap(strip.get(), glyph.get(), 3, kinds[i].frame);
        b->SetGlyph(glyph.get());
        b->SetParent(topPanel_);
        b->SetTop(1);
        b->SetLeft(topPanel_->Width() - 20 - 18 * i);
        b->SetAnchors({ vcl::akTop, vcl::akRight });
        b->SetColor(menuBarColor_);
        b->SetVisible(false);
        b->SetTag(kinds[i].tag);
        b->OnClick = [this](rtl::TObject* sender) { OnControlButtonClick(sender); };
        buttons_[i] = b;
    }
}

void TsuiMDIForm::DestroyMenuBar()
{
    // The buttons are freed only where they were created.
    if (!ComponentState().Contains(vcl::csDesigning))
        for (TsuiToolBarSpeedButton*& b : buttons_)
            vcl::FreeAndNil(b);
    vcl::FreeAndNil(menuBar_);
    topPanelHook_.Remove();
    vcl::FreeAndNil(topPanel_);
    AdoptMenu(nullptr);
}

void TsuiMDIForm::SetMenu(vcl::TMainMenu* value)
{
    AdoptMenu(value);
    UpdateMenu();
}

void TsuiMDIForm::ShowMenuBar()
{
    if (menuBar_ && topPanel_)
        topPanel_->Show();
}

void TsuiMDIForm::HideMenuBar()
{
    if (menuBar_ && topPanel_)
        topPanel_->Hide();
}

void TsuiMDIForm::HideControlButtons()
{
    for (TsuiToolBarSpeedButton* b : buttons_)
        if (b)
            b->Hide();
}

void TsuiMDIForm::ShowControlButtons()
{
    TsuiForm* skinned = GetActiveChildSUIForm();
    if (!skinned || !skinned->TitleBar())
        return;
    TsuiTitleBarButtons* list = skinned->TitleBar()->Buttons();
    for (int i = 0; i < list->Count(); ++i) {
        TsuiTitleBarButton* button = list->Items(i);
        if (!button->Visible())
            continue;
        // The child's minimise, maximise and close buttons map to indexes 3, 2 and 1; any other
        // type maps to 0 and is skipped.
        const int index = button->ButtonType() == suiMin ? 3
            : button->ButtonType() == suiMax             ? 2
            : button->ButtonType() == suiClose           ? 1
                                                         : 0;
        if (index && buttons_[index - 1])
            buttons_[index - 1]->Show();
    }
}

void TsuiMDIForm::UpdateMenu()
{
    if (!menuBar_ || !topPanel_)
        return;
    vcl::TMainMenu* current = GetMainMenu();
    // Without any menu the bar's panel is hidden.
    if (!current) {
        topPanel_->Hide();
        return;
    }
    if (titleBar_)
        titleBar_->SetTop(0);
    SUIMenuBarFont(menuBar_, menu_);
    topPanel_->Constraints()->SetMinHeight(menuBar_->Height());
    vcl::TMenuItem* items = current->Items();
    // The number of buttons is matched to the number of items: extra buttons are freed from the
    // front and missing ones are appended.
    while (menuBar_->ButtonCount() > items->Count())
        vcl::Free(menuBar_->Buttons(0));
    while (menuBar_->ButtonCount() < items->Count()) {
        auto* button = vcl::Create<vcl::TToolButton>(this);
        button->SetParent(menuBar_);
        button->SetGrouped(true);
        button->SetAutoSize(true);
    }
    // Each button then takes item i's menu item, caption and enabled state.
    for (int i = items->Count() - 1; i >= 0; --i) {
        vcl::TToolButton* button = menuBar_->Buttons(i);
        button->SetMenuItem(items->Items(i));
        button->SetCaption(items->Items(i)->Caption());
        button->SetEnabled(items->Items(i)->Enabled());
    }
    topPanel_->Show();
    // The panel's size follows the menu bar's height once it is shown.
    topPanel_->Constraints()->SetMinHeight(menuBar_->Height());
    topPanel_->SetHeight(menuBar_->Height());
    // The window list is rebuilt after every menu update.
    UpdateWindowMenu();
}

TsuiMenuBarLook TsuiMDIForm::MenuBarLook() const
{
    TsuiMenuBarLook look;
    look.uiStyle = uiStyle_;
    look.fileTheme = fileTheme_;
    look.menu = dynamic_cast<TsuiMainMenu*>(menu_);
    // Disabled items are not greyed on this bar.
    look.greyDisabled = false;
    return look;
}

// ---- window list

void TsuiMDIForm::ClearWindowMenu()
{
    // The items go with the window menu when the form frees it first.
    for (auto& link : windowItems_)
        if (vcl::TMenuItem* item = link.Get())
            vcl::Free(item);
    windowItems_.clear();
}

void TsuiMDIForm::UpdateWindowMenu()
{
    vcl::TMenuItem* windowMenu = form_->WindowMenu();
    // Adding the items changes the menu, which asks for the bar (and the list) again.
    if (!windowMenu || !menu_ || GetMainMenu() != menu_ || updatingWindowMenu_)
        return;
    updatingWindowMenu_ = true;
    // The flag is reset even if building the list raises an exception.
    rtl::ScopeExit done([this] { updatingWindowMenu_ = false; });
    ClearWindowMenu();
    auto add = [&](const std::string& caption) {
        auto* item = vcl::Create<vcl::TMenuItem>(this);
        item->SetCaption(caption);
        windowMenu->Add(item);
        windowItems_.emplace_back(item);
        return item;
    };
    // A separator comes first, then one item per child, from the last index to the first.
    add("-");
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) {
        vcl::TCustomForm* child = form_->MDIChildren(i);
        // Children that are being destroyed get no item.
        if (!child || child->ComponentState().Contains(vcl::csDestroying))
            continue;
        vcl::TMenuItem* item = add(child->Caption());
        // The tag holds the child's address.
        item->SetTag(reinterpret_cast<intptr_t>(child));
        // The child may be freed while the item stays: the item then does nothing.
        vcl::TWeakLink<vcl::TCustomForm> target(child);
        vcl::TWeakLink<vcl::TForm> frame(form_);
        item->SetOnClick([target, frame](rtl::TObject*) {
            vcl::TCustomForm* c = target.Get();
            if (!c)
                return;
            // A minimised child is restored first, then brought to front and activated through the
            // client window.
            if (IsChildMinimised(c))
                c->SetWindowState(vcl::wsNormal);
            c->BringToFront();
            if (vcl::TForm* f = frame.Get(); f && f->ClientHandle() && c->HandleAllocated())
                win::SendMessage(
                    f->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(c->Handle().raw()), 0);
        });
    }
    // A skinned main menu is told that items were added.
    if (auto* skinned = dynamic_cast<TsuiMainMenu*>(menu_))
        skinned->MenuAdded();
}

void TsuiMDIForm::OnControlButtonClick(rtl::TObject* sender)
{
    auto* button = dynamic_cast<TsuiToolBarSpeedButton*>(sender);
    vcl::TCustomForm* child = form_->ActiveMDIChild();
    if (!button || !child)
        return;
    // Minimise goes through ShowWindow, restore through the window state, close through Close; an
    // unknown tag returns without processing messages.
    switch (button->Tag()) {
    case SUI_MDI_MINIMIZE_TAG:
        win::ShowWindow(child->Handle(), win::SW_SHOWMINIMIZED);
        break;
    case SUI_MDI_RESTORE_TAG:
        child->SetWindowState(vcl::wsNormal);
        break;
    case SUI_MDI_CLOSE_TAG:
        child->Close();
        break;
    default:
        return;
    }
    // Pending messages are processed so the child's new state takes effect at once.
    if (vcl::Application())
        vcl::Application()->ProcessMessages();
}

// ---- arranging

void TsuiMDIForm::Tile()
{
    std::vector<vcl::TCustomForm*> shown;
    bool anyMinimised = false;
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) {
        vcl::TCustomForm* child = form_->MDIChildren(i);
        // Minimised children are not tiled but reserve 25 pixels at the bottom.
        if (IsChildMinimised(child))
            anyMinimised = true;
        else
            shown.push_back(child);
    }
    const int n = static_cast<int>(shown.size());
    if (n == 0)
        return;
    int h = form_->ClientHeight();
    for (int i = 0; i < form_->ControlCount(); ++i) {
        vcl::TControl* c = form_->Controls(i);
        // Visible bars aligned top or bottom take their height away: a 600-high client with a
        // 40-pixel panel and one minimised child leaves 535.
        if (c->Visible() && (c->Align() == vcl::alTop || c->Align() == vcl::alBottom))
            h -= c->Height();
    }
    if (anyMinimised)
        h -= 25;
    const int w = form_->ClientWidth();
    for (int k = 0; k < n; ++k) {
        vcl::TCustomForm* child = shown[static_cast<size_t>(k)];
        if (form_->TileMode() == vcl::tbHorizontal) {
            // Three children and h 535 give a step of 176 (535 / 3 - 2), placed at y 0, 176 and
            // 352; the 0 bound keeps sizes from going negative.
            const int step = std::max(0, h / n - 2);
            child->SetBounds(0, k * step, std::max(0, w - 4), step);
        } else {
            const int step = std::max(0, w / n - 2);
            child->SetBounds(k * step, 0, step, std::max(0, h - 4));
        }
    }
}

void TsuiMDIForm::Cascade()
{
    // A 1000x500 client gives children 800x300, placed at 0, 22, 44 and so on.
    const int w = static_cast<int>(std::nearbyint(form_->ClientWidth() * 0.8));
    const int h = static_cast<int>(std::nearbyint(form_->ClientHeight() * 0.6));
    int offset = 0;
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) {
        vcl::TCustomForm* child = form_->MDIChildren(i);
        // Minimised children keep their place and take no offset.
        if (IsChildMinimised(child))
            continue;
        child->SetBounds(offset, offset, w, h);
        offset += 22;
    }
}

// ---- frame

void TsuiMDIForm::PaintBorder()
{
    // Nothing is painted during teardown, without a linked form, or before the form has a window.
    if (destroying_ || !formLink_ || !form_->HandleAllocated())
        return;
    // Aligned forms get no border width.
    if (form_->Align() != vcl::alNone)
        form_->SetBorderWidth(0);
    TsuiFormBorder b;
    if (!BorderBase(b))
        return;
    const bool titleShown = titleBar_ && titleBar_->Visible();
    const bool menuShown = menuBar_ && topPanel_ && topPanel_->Visible();
    // The strip inside the frame takes the form's colour when it has a left border and no menu
    // bar, and the menu bar colour otherwise.
    b.inner = leftBorder_ && !menuBar_ ? form_->Color() : menuBarColor_;
    b.titleBar = titleShown ? titleBar_ : nullptr;
    b.titleHeight = GetTitleBarHeight();
    // The menu strip starts right below a visible title bar.
    b.menuTop = titleShown ? titleBar_->Height() : 0;
    b.menuHeight = menuShown ? menuBar_->Height() : 0;
    b.menuColor = menuBarColor_;
    b.roundCorner = roundCorner_;
    SUIPaintFormBorder(form_->Handle(), b);
}

void TsuiMDIForm::RegionCorners(int& top, int& bottom) const
{
    // Without a visible title bar, the corners are square.
    const bool titleShown = TitleBarVisible();
    top = titleShown ? roundCorner_ : 0;
    bottom = titleShown ? roundCornerBottom_ : 0;
}

win::RECT TsuiMDIForm::FrameClientRect(const win::WINDOWPOS& pos) const
{
    return SUIMDIFormClientRect(pos, LeftBorderWidth(), bottomBorderHeight_);
}

// ---- hooks

void TsuiMDIForm::NewParentWndProc(vcl::TMessage& m)
{
    // When the frame base returns false, nothing more is done with the message here.
    if (!FrameWndProc(m))
        return;
    HookClient();
    switch (m.Msg) {
    case win::WM_KEYDOWN:
        // Keys reaching the form may be shortcuts of the shown menu.
        ProcessKeyPress(KeyMessage(form_->Handle(), m));
        break;
    case win::WM_NCPAINT:
    // The form paints its background around the client window, over the frame's strips.
    case win::WM_PAINT:
        PaintBorder();
        break;
    case win::WM_CREATE:
    case vcl::CM_RECREATEWND:
        // A new or recreated window takes the frame state again.
        ReAssign();
        break;
    case win::WM_ACTIVATE:
        if (titleBar_)
            titleBar_->SetFormActive(win::LOWORD(m.WParam) != win::WA_INACTIVE);
        break;
    case win::WM_SIZE:
        // A maximised form is placed by PlaceMaximised, except at design time, when the border and
        // region are left as they are.
        if (win::IsZoomed(form_->Handle())) {
            if (Designing())
                break;
            PlaceMaximised();
        }
        PaintBorder();
        RegionWindow();
        break;
    default:
        break;
    }
}

win::LRESULT TsuiMDIForm::NewClientWndProc(
    win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    // The client window is kept inside the frame before its saved handler sees the move.
    if (msg == win::WM_WINDOWPOSCHANGING && !destroying_)
        KeepInsideFrame(reinterpret_cast<win::WINDOWPOS*>(lParam));
    // The saved handler runs first, so the MDI state is current when it is read below.
    const win::LRESULT result = clientHook_.CallSaved(hwnd, msg, wParam, lParam);
    // The window takes its subclasses with it.
    if (msg == win::WM_NCDESTROY)
        clientGone_ = true;
    // During teardown only the result is passed back.
    if (destroying_)
        return result;
    switch (msg) {
    case win::WM_MDIREFRESHMENU:
        // A menu refresh rebuilds the bar, since the active child may have changed.
        UpdateMenu();
        RefreshCaption();
        break;
    case win::WM_MDIMAXIMIZE:
        // A maximised child's buttons appear on the bar and hide again on restore.
        ShowControlButtons();
        RefreshCaption();
        break;
    case win::WM_MDIRESTORE:
        HideControlButtons();
        RefreshCaption();
        break;
    case win::WM_MDITILE:
        Tile();
        break;
    case win::WM_MDICASCADE:
        Cascade();
        break;
    default:
        break;
    }
    return result;
}

// The client window's sunken edge and the menu bar's panel would cover the frame's left, right and
// bottom strips: wherever the form places them, they stay inside.
void TsuiMDIForm::KeepInsideFrame(win::WINDOWPOS* pos)
{
    win::RECT free {};
    if (!pos || !FrameFreeRect(form_->Handle(), free))
        return;
    // The window system has filled in the current place where the caller keeps it.
    const int left = std::max(pos->x, static_cast<int>(free.left));
    // With the free area {4, 0, 796, 590} and pos x 0, y 50, cx 800, cy 600, the window becomes x
    // 4, cx 792, cy 540.
    const int right = std::max(left, std::min(pos->x + pos->cx, static_cast<int>(free.right)));
    const int bottom = std::max(pos->y, std::min(pos->y + pos->cy, static_cast<int>(free.bottom)));
    // A place that already fits is left untouched.
    if (left == pos->x && right - left == pos->cx && bottom - pos->y == pos->cy)
        return;
    pos->x = left;
    pos->cx = right - left;
    pos->cy = bottom - pos->y;
    // The move and size flags are cleared so the changed place is applied.
    pos->flags &= ~(win::SWP_NOMOVE | win::SWP_NOSIZE);
}

// ---- keys

bool TsuiMDIForm::ProcessKeyPress(const win::MSG& msg)
{
    // Nothing is matched during teardown or before the form has a window.
    if (destroying_ || !form_->HandleAllocated())
        return false;
    // Only keys typed in the frame or in one of its children (they live in its client window);
    // another form's keys are that form's.
    const win::HWND frame = form_->Handle();
    if (!msg.hwnd || (msg.hwnd != frame && !win::IsChild(frame, msg.hwnd)))
        return false;
    vcl::TMainMenu* current = GetMainMenu();
    // A key counts as handled only when it is a shortcut of the menu shown now.
    return current && current->IsShortCut(msg.wParam, msg.lParam);
}

void TsuiMDIForm::OnApplicationMessage(win::MSG& msg, bool& handled)
{
    // A message already handled elsewhere is left alone.
    if (handled || destroying_)
        return;
    if (msg.message == win::WM_KEYDOWN)
        handled = ProcessKeyPress(msg);
}

// ---- notifications

void TsuiMDIForm::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TComponent::Notification(component, operation);
    if (operation == vcl::opInsert) {
        // A new component must not push the menu bar or the title bar down.
        if (menuBar_)
            menuBar_->SetTop(0);
        if (titleBar_)
            titleBar_->SetTop(0);
        return;
    }
    if (component == this) {
        // When this component goes, a skinned menu pointing back to it is detached and the hooks
        // are released.
        if (auto* skinned = dynamic_cast<TsuiMainMenu*>(menu_); skinned && skinned->Form() == this)
            skinned->SetForm(nullptr);
        ReleaseHooks();
        return;
    }
    if (component == menu_) {
        menu_ = nullptr;
        // The bar is rebuilt without the removed menu.
        UpdateMenu();
    }
    Forget(component);
    // The hook goes with the panel, before the pointer is cleared.
    if (component == topPanel_) {
        topPanelHook_.Remove();
        topPanel_ = nullptr;
    }
    for (TsuiToolBarSpeedButton*& b : buttons_)
        if (component == b)
            b = nullptr;
    // When the file theme goes away, the form falls back to DeepBlue.
    if (component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
}

void RegisterSUIMDIFormClasses()
{
    // Registered so form resources can create the component by name.
    vcl::RegisterClasses({ TsuiMDIForm::StaticClass() });
}

} // namespace skin
