// Links on toolbars, in sub items and in edit windows, reached through the interfaces that the
// toolbar, its window, sub items and edit windows implement; the classes here stand in for them.

#include "bars/BarGlobals.h"
#include "bars/BarItemServices.h"
#include "bars/ItemLinkOwners.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;

// A toolbar's window: how it stands and what it was asked.
class TTestToolbarWindow : public TCustomdxBarControl, public IdxBarToolbarWindow {
    VCL_DECLARE_CLASS(TTestToolbarWindow, TCustomdxBarControl)
    using TCustomdxBarControl::TCustomdxBarControl;
    // The three flags below are what the links ask the window when they pick and show controls;
    // tests flip them directly between calls instead of docking a real toolbar.
    bool Vertical() const override { return vertical; }
    bool RotateWhenVertical() const override { return rotate; }
    bool ShowsRecentItemsOnly() const override { return recentOnly; }
    // Records each request instead of taking the keyboard, so a test can check which control was
    // handed over and how many times.
    void BarGetFocus(TdxBarItemControl* control) override { focused.push_back(control); }

    bool vertical = false;
    bool rotate = false;
    bool recentOnly = false;
    std::vector<TdxBarItemControl*> focused;
};
VCL_IMPLEMENT_CLASS(TTestToolbarWindow)

// A toolbar: owns a collection and builds its window.
class TTestToolbar : public vcl::TComponent, public IdxBarToolbar {
public:
    using vcl::TComponent::TComponent;
    // Reached through links->CreateBarControl in ShowToolbar; the window is owned by the toolbar's
    // owner (the form) and tied to the collection that asked. The manager argument goes unused.
    TCustomdxBarControl* CreateToolbarControl(TdxBarManager*, TdxBarItemLinks* links) override
    {
        return vcl::Create<TTestToolbarWindow>(Owner(), links);
    }
    bool ToolbarLockUpdate() const override { return false; }
};

// A sub item with its own links; it may not hold an item whose sub-menu holds it.
class TTestSubItem : public TdxBarItem, public IdxBarSubItem {
    VCL_DECLARE_CLASS(TTestSubItem, TdxBarItem)
    explicit TTestSubItem(vcl::TComponent* owner)
        : TdxBarItem(owner)
        , links_(std::make_unique<TdxBarItemLinks>(BarManager()))
    {
        // Ties the links back to this item, which is how SubItemsHoldLinksButNeverThemselves sees
        // ItemLinksChanged after an entry is placed in them.
        links_->SetOwner(this);
    }
    // Frees the links in the body, before the TdxBarItem part of the object is torn down.
    ~TTestSubItem() override { links_.reset(); }
    TdxBarItemLinks* SubItemLinks() const override { return links_.get(); }
    // Refuses the item itself and any sub item whose links already hold this one. For example,
    // with File holding Recent, putting File into Recent's links asks Recent about File: File's
    // links hold Recent, so the answer is false and SetItem throws.
    bool CanContainItem(const TdxBarItem* item) const override
    {
        IdxBarSubItem* sub = AsSubItem(item);
        return item != this && !(sub && sub->SubItemLinks()->HasItem(this));
    }
    bool HasDesignTimeLinks() const override { return true; }
    // The search goes down into this item's own links, so a toolbar's IsShortCut reaches a button
    // two sub-menus deep.
    bool SubItemIsShortCut(rtl::TShortCut shortCut) override { return links_->IsShortCut(shortCut); }
    void ItemLinksChanged() override { ++linksChanged; }

    int linksChanged = 0;

private:
    std::unique_ptr<TdxBarItemLinks> links_;
};
VCL_IMPLEMENT_CLASS(TTestSubItem)

// Every control of the kinds below can be made active (the item then has a current link).
class TActiveControl : public TdxBarItemControl {
public:
    using TdxBarItemControl::TdxBarItemControl;
    // A flag that tests set by hand; for an edit item, an active control makes GetCurText and
    // SetCurText go through the window's text instead of the stored Text.
    bool IsActive() const override { return active; }
    bool active = false;
};

// An edit window standing in for the real one.
class TTestEditControl : public TActiveControl, public IdxBarWindowControl {
public:
    using TActiveControl::TActiveControl;
    // The window text is a plain string, so a test can put typed text in and read replaced text
    // back.
    std::string WindowText() const override { return text; }
    void SetWindowText(const std::string& t) override { text = t; }
    bool WindowFocused() const override { return focused; }
    // Records whether each click came by mouse; a keyboard focus arrives here as false.
    void ControlClick(bool byMouse) override { clicks.push_back(byMouse); }

    std::string text;
    bool focused = false;
    std::vector<bool> clicks;
};

// A class of its own so SetUp can register it with TTestEditControl as its control.
class TTestEdit : public TdxBarEdit {
    VCL_DECLARE_CLASS(TTestEdit, TdxBarEdit)
    using TdxBarEdit::TdxBarEdit;
};
VCL_IMPLEMENT_CLASS(TTestEdit)

TdxBarItemControl* CreateEditControl(TdxBarItemLink* link)
{
    // Factory for the registry entry below; the link that asks gets a fresh control each time it
    // builds one.
    return new TTestEditControl(link);
}
TdxBarItemControl* CreateActiveControl(TdxBarItemLink* link)
{
    return new TActiveControl(link);
}
// Registered in SetUp, so links to TTestEdit build TTestEditControl (unless the window turns its
// items) and links to TTestSubItem build TActiveControl.
const TdxBarItemControlClassInfo kEditControl { "TTestEditControl", &CreateEditControl };
const TdxBarItemControlClassInfo kActiveControl { "TActiveControl", &CreateActiveControl };

class ToolbarLinksTest : public ::testing::Test {
protected:
    // The order matters: a fresh window system and headless 640 x 480 display go in before the
    // application starts, bar startup comes before items are registered, and the form exists and
    // is shown before the manager and toolbar are created on it.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        dxBarRegisterItem(TTestEdit::StaticClass(), &kEditControl, false);
        dxBarRegisterItem(TTestSubItem::StaticClass(), &kActiveControl, false);
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 400, 300);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        toolbar_ = vcl::Create<TTestToolbar>(form_);
        // The toolbar component owns the collection, so CreateBarControl asks it for a window; the
        // fixture keeps the collection itself in a unique_ptr.
        links_ = std::make_unique<TdxBarItemLinks>(manager_);
        links_->SetOwner(toolbar_);
    }
    void TearDown() override
    {
        // Teardown runs the other way round: the links go first while manager and form still
        // exist, and the display backend is cleared before the display it points to is destroyed.
        links_.reset();
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // The toolbar's window, shown on the form, 200 x 24.
    TTestToolbarWindow* ShowToolbar()
    {
        // The cast holds because the collection's owner is the TTestToolbar, whose factory makes a
        // TTestToolbarWindow. The 200 width decides which entries fit in
        // AcceleratorsCycleOverTheEntriesThatFit.
        auto* window = dynamic_cast<TTestToolbarWindow*>(links_->CreateBarControl());
        window->SetParent(form_);
        window->SetBounds(0, 0, 200, 24);
        window->Show();
        return window;
    }
    template<class T> T* NewItem(const std::string& caption)
    {
        // Owned by the form, so each item goes when the application is done.
        T* item = vcl::Create<T>(form_);
        item->SetCaption(caption);
        return item;
    }
    static TdxBarItemLink* Place(TdxBarItemLinks* links, TdxBarItem* item)
    {
        // The link joins the collection before SetItem; if SetItem throws, as for a recursive sub
        // item, the link stays there with no item.
        TdxBarItemLink* link = links->Add();
        link->SetItem(item);
        return link;
    }
    // A button with its caption shown, laid out at `left` on the toolbar.
    TdxBarItemLink* PlaceButton(const std::string& caption, int left)
    {
        auto* button = NewItem<TdxBarButton>(caption);
        // Caption style makes the caption show on a toolbar, so the button's accelerator counts
        // there.
        button->SetPaintStyle(psCaption);
        TdxBarItemLink* link = Place(links_.get(), button);
        // Each button is 50 wide; building the control puts the link among the entries the window
        // shows.
        link->SetItemRect({ left, 0, left + 50, 24 });
        link->CreateControl();
        return link;
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TTestToolbar* toolbar_ = nullptr;
    std::unique_ptr<TdxBarItemLinks> links_;
};

TEST_F(ToolbarLinksTest, AcceleratorsCycleOverTheEntriesThatFit)
{
    // With a 200-wide window, Open, Save and Options end at 50, 100 and 150 and fit; Other spans
    // 180 to 230, runs past the edge and is not counted.
    TTestToolbarWindow* window = ShowToolbar();
    TdxBarItemLink* open = PlaceButton("&Open", 0);
    PlaceButton("&Save", 50);
    TdxBarItemLink* options = PlaceButton("&Options", 100);
    PlaceButton("&Other", 180); // runs past the window's right edge: behind the more-buttons mark
    EXPECT_EQ(links_->GetRealVisibleItemCount(), 3);
    // Next after the last fitting entry wraps round to the first, skipping Other.
    EXPECT_EQ(links_->Next(options), open) << "Next wraps over the entries that fit";

    // The first search carries Alt and no start; each later one starts after the previous find. O
    // then runs Open, Options, Open, and Other never comes up.
    TdxBarItemLink* found = links_->FindItemWithAccel('O', { vcl::ssAlt }, nullptr);
    EXPECT_EQ(found, open);
    found = links_->FindItemWithAccel('O', {}, found);
    EXPECT_EQ(found, options);
    found = links_->FindItemWithAccel('O', {}, found);
    EXPECT_EQ(found, open);
    EXPECT_EQ(links_->FindItemWithAccel('X', {}, nullptr), nullptr);

    // The bar window's own Hide closes menus; the toolbar window is hidden as a control.
    static_cast<vcl::TControl*>(window)->SetVisible(false);
    EXPECT_EQ(links_->FindItemWithAccel('O', {}, nullptr), nullptr) << "a hidden toolbar answers nothing";
}

TEST_F(ToolbarLinksTest, ButtonAcceleratorsWorkOnToolbarsOnlyWhereTheCaptionShows)
{
    struct Case {
        TdxBarPaintStyle style;
        bool glyph;
        bool onToolbar;
        bool enabled;
        bool accel;
    };
    const Case cases[] = {
        { psStandard, true, true, true, false }, // glyph only
        { psStandard, false, true, true, true }, // no image: the caption shows instead
        { psCaption, true, true, true, true },
        { psCaptionGlyph, true, true, true, true },
        { psCaptionInMenu, true, true, true, false },
        { psStandard, true, false, true, true }, // menus always show the caption
        { psCaption, true, true, false, false },
    };
    // The toolbar collection needs its window; the menu collection has none, which is what makes
    // it a menu in the cases marked off the toolbar.
    ShowToolbar();
    auto menu = std::make_unique<TdxBarItemLinks>(manager_);
    // One 16 x 16 bitmap serves every case that wants an image.
    auto glyph = vcl::MakeOwned<vcl::TBitmap>();
    glyph->SetSize(16, 16);
    for (const Case& c : cases) {
        auto* button = NewItem<TdxBarButton>("&Print");
        button->SetPaintStyle(c.style);
        if (c.glyph)
            button->SetGlyph(glyph.get());
        button->SetEnabled(c.enabled);
        TdxBarItemLink* link = Place(c.onToolbar ? links_.get() : menu.get(), button);
        link->CreateControl();
        EXPECT_EQ(button->HasAccel(link), c.accel)
            << c.style << " glyph " << c.glyph << " toolbar " << c.onToolbar;
    }

    // An edit link shows no caption by default, so its accelerator only counts once
    // SetShowCaption(true) is called.
    auto* edit = NewItem<TdxBarEdit>("&Find");
    TdxBarItemLink* editLink = Place(links_.get(), edit);
    EXPECT_FALSE(edit->HasAccel(editLink));
    edit->SetShowCaption(true);
    EXPECT_TRUE(edit->HasAccel(editLink));
}

TEST_F(ToolbarLinksTest, PersonalisedToolbarRebuildsWhenItsShownEntriesChange)
{
    manager_->SetStyle(bmsFlat);
    TTestToolbarWindow* window = ShowToolbar();
    // Set before any entries go in, so the collection shows only entries in its recent list.
    window->recentOnly = true;
    TdxBarItemLink* a = PlaceButton("a", 0);
    TdxBarItemLink* b = PlaceButton("b", 50);
    // With a ranked first and a recent count of 1, only a is shown and b is hidden (index -1).
    a->SetRecentIndex(0);
    links_->SetRecentItemCount(1);
    ASSERT_EQ(links_->VisibleIndexOf(b), -1);
    // Counts and removes the repaint-bar messages posted to the window; each rebuild of the shown
    // entries posts one.
    auto repaints = [&] {
        int n = 0;
        win::MSG msg;
        while (win::PeekMessage(&msg, window->WindowHandle(), WM_REPAINTBAR, WM_REPAINTBAR, win::PM_REMOVE))
            ++n;
        return n;
    };
    // Throws away the messages posted while the entries were set up, so each later count covers
    // one call only.
    repaints();

    b->BringToTopInRecentList(true);
    EXPECT_EQ(repaints(), 1) << "an entry that was hidden comes up";
    // Bringing an entry up sets its use count to one above the manager's most recent one.
    EXPECT_EQ(b->UseCount(), manager_->MostRecentlyUsedUseCount() + 1);
    b->BringToTopInRecentList(true);
    EXPECT_EQ(repaints(), 0) << "an entry already shown changes nothing";
    b->SendToBottomInRecentList();
    EXPECT_EQ(repaints(), 1);

    // Once the window shows every entry, reordering changes nothing it shows, so nothing is
    // posted.
    window->recentOnly = false;
    b->BringToTopInRecentList(false);
    EXPECT_EQ(repaints(), 0) << "a toolbar that shows everything has nothing to rebuild";
}

TEST_F(ToolbarLinksTest, WindowItemsOnToolbarsThatTurnTheirItemsShowAsButtons)
{
    struct Case {
        bool vertical;
        bool rotate;
        bool button;
    };
    const Case cases[] = {
        { false, false, false },
        { true, false, false },
        { true, true, true },
    };
    TTestToolbarWindow* window = ShowToolbar();
    for (const Case& c : cases) {
        // Set before CreateControl because the control's kind is chosen when it is built; only an
        // upright window that turns its items makes a button, as the table shows.
        window->vertical = c.vertical;
        window->rotate = c.rotate;
        TdxBarItemLink* link = Place(links_.get(), NewItem<TTestEdit>("e"));
        link->CreateControl();
        ASSERT_TRUE(link->Control());
        EXPECT_EQ(dynamic_cast<TdxBarButtonControl*>(link->Control()) != nullptr, c.button)
            << c.vertical << c.rotate;
        EXPECT_EQ(dynamic_cast<TTestEditControl*>(link->Control()) != nullptr, !c.button);
    }
}

TEST_F(ToolbarLinksTest, CollectionsBuildAndFreeTheirWindows)
{
    TTestToolbarWindow* window = ShowToolbar();
    EXPECT_EQ(links_->BarControl(), window);
    // A weak link watches the window without keeping it, so its death can be checked after the
    // collection goes.
    vcl::TWeakLink<TTestToolbarWindow> weakWindow(window);

    auto* popup = vcl::Create<TdxBarPopupMenu>(form_);
    // A popup's links build a sub-menu window rather than a toolbar window.
    TCustomdxBarControl* menuWindow = popup->ItemLinks()->CreateBarControl();
    EXPECT_NE(dynamic_cast<TdxBarSubMenuControl*>(menuWindow), nullptr);
    EXPECT_EQ(popup->ItemLinks()->BarControl(), menuWindow);
    vcl::TWeakLink<TCustomdxBarControl> weakMenuWindow(menuWindow);
    vcl::Free(popup);
    EXPECT_FALSE(weakMenuWindow.Alive());

    Place(links_.get(), NewItem<TdxBarButton>("x"))->CreateControl();
    // Destroying the collection destroys the window it built.
    links_.reset();
    EXPECT_FALSE(weakWindow.Alive()) << "the toolbar's links took their window with them";
}

TEST_F(ToolbarLinksTest, SubItemsHoldLinksButNeverThemselves)
{
    auto* file = NewItem<TTestSubItem>("&File");
    auto* recent = NewItem<TTestSubItem>("&Recent");
    auto* open = NewItem<TdxBarButton>("&Open");
    // File holds Recent, Recent holds Open, and only File is placed on the toolbar.
    Place(file->SubItemLinks(), recent);
    Place(recent->SubItemLinks(), open);
    TdxBarItemLink* onToolbar = Place(links_.get(), file);
    EXPECT_TRUE(onToolbar->HasItem(open)) << "through two levels of sub-menus";
    EXPECT_TRUE(links_->HasItem(recent));
    EXPECT_GE(file->linksChanged, 1) << "a sub item hears of changes of its links";
    // The hint drops the & of the caption for a button but stays empty for a sub item.
    EXPECT_EQ(open->Hint(), "Open");
    EXPECT_EQ(file->Hint(), "") << "a sub-menu's caption does not make its hint";

    TdxBarItemLink* loop = recent->SubItemLinks()->Add();
    try {
        // Recent's CanContainItem refuses File because File's links already hold Recent.
        loop->SetItem(file);
        FAIL() << "a loop of sub-menus must be refused";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "You cannot create recursive subitems");
    }
    EXPECT_EQ(loop->Item(), nullptr);
    // Only the toolbar link refers to File; the refused link never counted.
    EXPECT_EQ(file->GetLinkCount(), 1) << "the refused link did not join the item";

    int opened = 0;
    // The shortcut is set after the item is placed; the search finds it two levels down and runs
    // its click once.
    open->SetShortCut(rtl::scCtrl | 'O');
    open->OnClick = [&](rtl::TObject*) { ++opened; };
    EXPECT_TRUE(links_->IsShortCut(rtl::scCtrl | 'O')) << "shortcuts reach into sub items";
    EXPECT_EQ(opened, 1);
}

TEST_F(ToolbarLinksTest, UsingASubMenuEntryRanksTheEntryThatLeadsToIt)
{
    manager_->SetStyle(bmsFlat);
    ShowToolbar();
    auto* file = NewItem<TTestSubItem>("&File");
    TdxBarItemLink* other = Place(links_.get(), NewItem<TdxBarButton>("other"));
    TdxBarItemLink* fileLink = Place(links_.get(), file);
    fileLink->CreateControl();
    // An active control gives File a current link, which is how use of an entry inside it is
    // credited to the toolbar entry.
    static_cast<TActiveControl*>(fileLink->Control())->active = true;
    // Other is ranked first, so the next check shows File taking the top place.
    other->BringToTopInRecentList(false);
    ASSERT_EQ(links_->RecentItems(0), other);

    TdxBarItemLink* entry = Place(file->SubItemLinks(), NewItem<TdxBarButton>("&Open"));
    const int before = fileLink->UseCount();
    // Using Open lifts the toolbar entry that leads to it, fileLink, to the top and adds one to
    // its use count.
    entry->BringToTopInRecentList(true);
    EXPECT_EQ(links_->RecentItems(0), fileLink);
    EXPECT_EQ(fileLink->UseCount(), before + 1);
}

TEST_F(ToolbarLinksTest, DropDownButtonsPassShortcutsOnAndForgetAFreedMenu)
{
    auto* popup = vcl::Create<TdxBarPopupMenu>(form_);
    auto* print = NewItem<TdxBarButton>("&Print");
    print->SetShortCut(rtl::scCtrl | 'P');
    int printed = 0;
    print->OnClick = [&](rtl::TObject*) { ++printed; };
    Place(popup->ItemLinks(), print);
    auto* button = NewItem<TdxBarButton>("&More");
    button->SetDropDownMenu(popup);
    Place(links_.get(), button);

    // With the plain button style the button's drop-down menu is not searched; switching to
    // bsDropDown lets Ctrl+P through to Print.
    EXPECT_FALSE(links_->IsShortCut(rtl::scCtrl | 'P')) << "a plain button's menu is not searched";
    button->SetButtonStyle(bsDropDown);
    EXPECT_TRUE(links_->IsShortCut(rtl::scCtrl | 'P'));
    EXPECT_EQ(printed, 1);

    // Freeing the popup clears the button's reference, so the search finds nothing afterwards.
    vcl::Free(popup);
    EXPECT_EQ(button->DropDownMenu(), nullptr);
    EXPECT_FALSE(links_->IsShortCut(rtl::scCtrl | 'P'));
}

TEST_F(ToolbarLinksTest, DropDownMenusOpenBesideTheirButton)
{
    struct Case {
        const char* where;
        bool byMouse;
        int ownerWidth, ownerHeight;
    };
    // On a level toolbar the owner height is the button's 24; upright or in a menu it is the
    // button's 50 width.
    const Case cases[] = {
        { "horizontal", false, 0, 24 },
        { "vertical", true, 50, 0 },
        { "menu", false, 50, 0 },
    };
    auto* popup = vcl::Create<TdxBarPopupMenu>(form_);
    Place(popup->ItemLinks(), NewItem<TdxBarButton>("&First"));
    auto* button = NewItem<TdxBarButton>("&More");
    button->SetButtonStyle(bsDropDown);
    button->SetDropDownMenu(popup);
    TTestToolbarWindow* toolbar = ShowToolbar();
    TdxBarItemLink* onToolbar = Place(links_.get(), button);
    onToolbar->SetItemRect({ 0, 0, 50, 24 });
    onToolbar->CreateControl();
    auto menuLinks = std::make_unique<TdxBarItemLinks>(manager_);
    // Made before the button is placed, so the menu link's control has this window as its parent
    // and it becomes the popup's parent bar.
    auto* subMenu = vcl::Create<TdxBarSubMenuControl>(menuLinks.get());
    TdxBarItemLink* inMenu = Place(menuLinks.get(), button);
    inMenu->SetItemRect({ 0, 0, 50, 20 });
    inMenu->CreateControl();

    for (const Case& c : cases) {
        const std::string where = c.where;
        // Set before each drop-down because the popup's owner size depends on how the window
        // stands.
        toolbar->vertical = where == "vertical";
        TdxBarItemLink* link = where == "menu" ? inMenu : onToolbar;
        // The popup opens at 100,100; opening by mouse leaves no entry selected, by keyboard the
        // first one is selected.
        button->DoDropDown(link->Control(), 100, 100, c.byMouse);
        TdxBarSubMenuControl* window = popup->SubMenuControl();
        ASSERT_TRUE(window) << where;
        EXPECT_EQ(window->OwnerWidth(), c.ownerWidth) << where;
        EXPECT_EQ(window->OwnerHeight(), c.ownerHeight) << where;
        EXPECT_EQ(window->ParentBar(), link->Control()->Parent()) << where;
        EXPECT_FALSE(popup->DropDownMode()) << "drop-down mode lasts for the call only";
        EXPECT_EQ(window->SelectedLink() != nullptr, !c.byMouse) << "the keyboard starts on the first entry";
        if (where == "menu") {
            EXPECT_EQ(subMenu->ChildBar(), window);
        }
        // Hiding the window clears the popup's sub-menu control, so each case opens a fresh one.
        window->Hide();
        EXPECT_EQ(popup->SubMenuControl(), nullptr);
    }
}

TEST_F(ToolbarLinksTest, AShortcutHandlerMayFreeTheMenuItRunsFrom)
{
    auto* popup = vcl::Create<TdxBarPopupMenu>(form_);
    auto* quit = NewItem<TdxBarButton>("&Quit");
    auto* later = NewItem<TdxBarButton>("later");
    // Both items answer Ctrl+Q, and quit comes first in the popup.
    quit->SetShortCut(rtl::scCtrl | 'Q');
    later->SetShortCut(rtl::scCtrl | 'Q');
    int laterClicks = 0;
    later->OnClick = [&](rtl::TObject*) { ++laterClicks; };
    quit->OnClick = [popup](rtl::TObject* sender) {
        // Freeing the item frees this handler: what it needs afterwards is copied first.
        TdxBarPopupMenu* menu = popup;
        vcl::Free(static_cast<TdxBarItem*>(sender));
        vcl::Free(menu);
    };
    Place(popup->ItemLinks(), quit);
    Place(popup->ItemLinks(), later);
    vcl::TWeakLink<TdxBarPopupMenu> weak(popup);
    // IsShortCut still reports true although the handler freed the popup it was searching.
    EXPECT_TRUE(popup->IsShortCut(rtl::scCtrl | 'Q'));
    EXPECT_FALSE(weak.Alive());
    EXPECT_EQ(laterClicks, 0) << "the first answer ends the search";
}

TEST_F(ToolbarLinksTest, AClickHandlerMayFreeTheLinkItCameThrough)
{
    ShowToolbar();
    auto* item = NewItem<TdxBarButton>("&Remove me");
    TdxBarItemLink* link = Place(links_.get(), item);
    Place(links_.get(), NewItem<TdxBarButton>("stays"));
    link->CreateControl();
    ASSERT_TRUE(link->Control());
    TdxBarItemLink* seen = nullptr;
    item->OnClick = [&seen](rtl::TObject* sender) {
        auto* clicked = static_cast<TdxBarItem*>(sender);
        // ClickItemLink names the link the click came through; the handler frees that link at
        // once.
        seen = clicked->ClickItemLink();
        vcl::Free(seen);
    };
    vcl::TWeakLink<TdxBarItemLink> weak(link);
    link->Control()->Click(true);
    EXPECT_EQ(seen, link) << "the handler is told which link was clicked";
    EXPECT_FALSE(weak.Alive());
    // After the handler the item holds no link, and the collection keeps only the "stays" entry.
    EXPECT_EQ(item->ClickItemLink(), nullptr);
    EXPECT_EQ(item->GetLinkCount(), 0);
    EXPECT_EQ(links_->Count(), 1);
    EXPECT_EQ(links_->VisibleItemCount(), 1);
}

TEST_F(ToolbarLinksTest, KeyMessagesBecomeShortcuts)
{
    struct Case {
        win::WPARAM key;
        bool shift, ctrl, altBit;
        rtl::TShortCut item;
        bool runs;
    };
    const Case cases[] = {
        { 'S', false, false, false, 'S', true },
        { 'S', true, false, false, rtl::TShortCut(0x2000 | 'S'), true },
        { 'S', false, true, false, rtl::TShortCut(0x4000 | 'S'), true },
        { 'S', true, true, true, rtl::TShortCut(0xE000 | 'S'), true },
        { win::VK_F2, false, false, true, rtl::TShortCut(0x8000 | win::VK_F2), true },
        { 'S', false, true, false, 'S', false }, // Ctrl held: not the plain key
        { 0x153, false, true, false, rtl::TShortCut(0x4000 | 'S'), true }, // the key code's low byte
        { 0x100, false, true, false, rtl::TShortCut(0x4000), false }, // key 0 is no shortcut
    };
    // Dispatches up to 100 pending messages so the key state set by InputKey settles before the
    // message is tested; the cap bounds the loop.
    auto drain = [] {
        win::MSG msg;
        for (int i = 0; i < 100 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
    };
    auto* popup = vcl::Create<TdxBarPopupMenu>(form_);
    auto* item = NewItem<TdxBarButton>("x");
    int runs = 0;
    item->OnClick = [&](rtl::TObject*) { ++runs; };
    Place(popup->ItemLinks(), item);
    for (const Case& c : cases) {
        item->SetShortCut(c.item);
        // Shift and Ctrl come from the keyboard state, while the Alt case is carried by a bit in
        // the message's lParam.
        win::InputKey(win::VK_SHIFT, c.shift);
        win::InputKey(win::VK_CONTROL, c.ctrl);
        drain();
        // Built by hand with the key as wParam; each row's expected shortcut adds the flag bits
        // the table pairs with the held modifiers.
        vcl::TMessage message { win::WM_KEYDOWN, c.key, c.altBit ? win::LPARAM(0x20000000) : 0, 0 };
        // Reset per case, so each row must run the click exactly once or not at all.
        runs = 0;
        EXPECT_EQ(popup->IsShortCutKey(message), c.runs) << std::hex << c.key << " " << c.item;
        EXPECT_EQ(runs, c.runs ? 1 : 0);
    }
    // Releases the modifiers so no key stays down for later tests.
    win::InputKey(win::VK_SHIFT, false);
    win::InputKey(win::VK_CONTROL, false);
    drain();
}

TEST_F(ToolbarLinksTest, WindowItemsTakeTheFocusOnlyOnToolbars)
{
    auto* find = NewItem<TTestEdit>("&Find");
    find->SetText("stored");
    // First in a menu window (never a toolbar), then on the toolbar.
    auto menuLinks = std::make_unique<TdxBarItemLinks>(manager_);
    // A sub-menu window gives the menu collection a window that is never a toolbar.
    vcl::Create<TdxBarSubMenuControl>(menuLinks.get());
    TdxBarItemLink* inMenu = Place(menuLinks.get(), find);
    inMenu->CreateControl();
    TTestToolbarWindow* window = ShowToolbar();
    TdxBarItemLink* onToolbar = Place(links_.get(), find);
    onToolbar->CreateControl();
    auto* menuEdit = dynamic_cast<TTestEditControl*>(inMenu->Control());
    auto* toolbarEdit = dynamic_cast<TTestEditControl*>(onToolbar->Control());
    ASSERT_TRUE(menuEdit && toolbarEdit);

    // The bar window's own Hide closes menus; the toolbar window is hidden as a control.
    static_cast<vcl::TControl*>(window)->SetVisible(false);
    // With true, the hidden toolbar is passed over and BarGetFocus is never called.
    find->SetFocus(true);
    EXPECT_TRUE(window->focused.empty()) << "a hidden toolbar does not qualify";
    // With false, the same hidden window gets its edit control and a keyboard click, while the
    // copy in the menu gets nothing.
    find->SetFocus(false);
    ASSERT_EQ(window->focused.size(), 1u);
    EXPECT_EQ(window->focused[0], toolbarEdit);
    EXPECT_EQ(toolbarEdit->clicks, std::vector<bool> { false });
    EXPECT_TRUE(menuEdit->clicks.empty());

    // The current text is the active edit window's while one is active.
    EXPECT_EQ(find->GetCurText(), "stored");
    // No control is active yet, so the current text is the item's stored Text.
    find->SetCurText("typed");
    EXPECT_EQ(find->Text(), "typed");
    // Once the toolbar control is active, reads and writes of the current text go through its
    // window, and the stored Text keeps "typed".
    toolbarEdit->active = true;
    toolbarEdit->text = "in the window";
    EXPECT_EQ(find->GetCurText(), "in the window");
    find->SetCurText("replaced");
    EXPECT_EQ(toolbarEdit->text, "replaced");
    EXPECT_EQ(find->Text(), "typed");
    // A focused link is reported only while the window says it has the focus.
    EXPECT_EQ(find->GetFocusedItemLink(), nullptr);
    toolbarEdit->focused = true;
    EXPECT_EQ(find->GetFocusedItemLink(), onToolbar);
}

TEST_F(ToolbarLinksTest, TheCustomizeEntryEndsAToolbarsPopup)
{
    auto popupLinks = std::make_unique<TdxBarItemLinks>(manager_);
    int clicked = 0;
    vcl::TNotifyEvent onClick = [&](rtl::TObject* sender) {
        clicked = static_cast<int>(static_cast<vcl::TComponent*>(sender)->Tag());
    };
    // The third argument true gives the link a stored group start; the last argument true greys
    // the item, as the next call shows.
    TdxBarItemLink* link
        = AddCustomizeLink(manager_, popupLinks.get(), true, TdxBarButton::StaticClass(), onClick, false);
    ASSERT_TRUE(link);
    TdxBarItem* item = link->Item();
    EXPECT_EQ(item->Caption(), "&Customize...");
    EXPECT_TRUE(link->StoredBeginGroup());
    EXPECT_TRUE(item->Enabled());
    EXPECT_EQ(item->BarManager(), manager_);
    // The new item is appended to the internal item list.
    EXPECT_EQ(InternalItemList().back(), item);
    // The handler reads the Tag of the item it is given, and the test expects 1000.
    item->Click();
    EXPECT_EQ(clicked, 1000);

    TdxBarItemLink* whileOpen
        = AddCustomizeLink(manager_, popupLinks.get(), false, TdxBarButton::StaticClass(), onClick, true);
    EXPECT_FALSE(whileOpen->Item()->Enabled()) << "greyed while the customizing dialog is open";

    // With customizing off, or with a class that is not an item, no link is made.
    manager_->SetCanCustomize(false);
    EXPECT_EQ(
        AddCustomizeLink(manager_, popupLinks.get(), false, TdxBarButton::StaticClass(), onClick, false),
        nullptr);
    EXPECT_EQ(
        AddCustomizeLink(manager_, popupLinks.get(), false, vcl::TComponent::StaticClass(), onClick, false),
        nullptr);
    // The links go first, then the internal list is emptied.
    popupLinks.reset();
    ClearInternalItemList();
    EXPECT_TRUE(InternalItemList().empty());
}

// Counts the repaints each control receives.
class TCountingControl : public TdxBarItemControl {
public:
    using TdxBarItemControl::TdxBarItemControl;
    // Counts each repaint instead of drawing.
    void Repaint() override { ++repaints; }
    int repaints = 0;
};

// Registered with TCountingControl in the test, so both of its links build counting controls.
class TCountedButton : public TdxBarButton {
    VCL_DECLARE_CLASS(TCountedButton, TdxBarButton)
    using TdxBarButton::TdxBarButton;
};
VCL_IMPLEMENT_CLASS(TCountedButton)

TdxBarItemControl* CreateCountingControl(TdxBarItemLink* link)
{
    return new TCountingControl(link);
}
const TdxBarItemControlClassInfo kCountingControl { "TCountingControl", &CreateCountingControl };

TEST_F(ToolbarLinksTest, ItemUpdatesSkipTheSelectedEntryOfAnActiveBar)
{
    dxBarRegisterItem(TCountedButton::StaticClass(), &kCountingControl, false);
    TTestToolbarWindow* window = ShowToolbar();
    auto* item = NewItem<TCountedButton>("x");
    // The same item is placed twice, so one Update reaches two controls.
    TdxBarItemLink* a = Place(links_.get(), item);
    TdxBarItemLink* b = Place(links_.get(), item);
    a->CreateControl();
    b->CreateControl();
    auto* ca = dynamic_cast<TCountingControl*>(a->Control());
    auto* cb = dynamic_cast<TCountingControl*>(b->Control());
    ASSERT_TRUE(ca && cb);
    // a is selected on an active bar, so Update skips it and repaints only b; once the bar is
    // inactive, a is repainted too.
    window->SetSelectedLink(a);
    window->SetIsActive(true);
    item->Update();
    EXPECT_EQ(ca->repaints, 0) << "the active bar repaints its selected entry itself";
    EXPECT_EQ(cb->repaints, 1);
    window->SetIsActive(false);
    item->Update();
    EXPECT_EQ(ca->repaints, 1);
}

} // namespace
