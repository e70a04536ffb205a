// The popups a right click opens: the toolbars popup on dock sites and toolbars, and the
// customizing popup on bar windows while the manager customizes or designs, with the entries
// each situation offers and what they do.

#include "ToolbarWindowFixture.h"
#include "tests/support/golden/Golden.h"

#include "bars/BarCustomizing.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarCustomizingPopup.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarToolbarsPopup.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/win/Sound.h"

namespace {

using namespace bars;

// The open framework popup of class T, or null.
template<class T> T* OpenPopup()
{
    // Walks every open bar control window and returns the first whose control is a T.
    for (TBarControlHandle h : BarControlHandles())
        if (auto* p = dynamic_cast<T*>(BarControlOf(h)))
            return p;
    return nullptr;
}

// The captions of a popup's entries; a group separator shows as "|" before the caption, a
// disabled entry as "-" after it, a checked one as "*".
std::string Entries(TCustomdxBarControl* popup)
{
    // For example, "Units* Log |&Customize..." is a checked Units, an unchecked Log and a
    // separator before Customize. An edit adds its text in brackets, as in "&Name:[Stop]". The
    // marks follow in the order |, caption, -, *, so "Defa&ult style-*" is disabled and checked.
    std::string out;
    TdxBarItemLinks* links = popup->ItemLinks();
    for (int i = 0; i < links->Count(); ++i) {
        TdxBarItemLink* link = links->Items(i);
        TdxBarItem* item = link->Item();
        if (!out.empty())
            out += ' ';
        if (link->BeginGroup())
            out += '|';
        // Every link of the popup must have an item; a null one is not checked for.
        out += item->Caption();
        if (!item->Enabled())
            out += '-';
        if (auto* b = dynamic_cast<TdxBarButton*>(item); b && b->ButtonStyle() == bsChecked && b->Down())
            out += '*';
        if (auto* e = dynamic_cast<TdxBarEdit*>(item))
            out += "[" + e->Text() + "]";
    }
    return out;
}

// Builds a fresh 800 x 600 display and an application whose main form is 560 x 330 and shown, with
// one manager on it. Toolbars come from NewBar and the designed form from Designed.
class CustomizingPopupTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        // SetUp is called again from inside tests after TearDown, so it rebuilds everything it
        // uses from nothing.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 560, 330);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
    }
    void RightClick(win::POINT screen)
    {
        // The pointer moves first, then both button events go to the same point, and Pump lets the
        // resulting popup open before the test looks.
        win::InputMouseMove(screen);
        win::InputMouseButton(win::MouseButton::Right, true, screen);
        win::InputMouseButton(win::MouseButton::Right, false, screen);
        Pump();
    }
    static win::POINT Centre(TdxBarItemLink* link)
    {
        // ItemRect is in the bar control's client coordinates. The midpoint is turned into a
        // screen point; for example, a rect from 10 to 31 gives 20 by integer division.
        const win::RECT& r = link->ItemRect();
        return link->BarControl()->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    }
    // A designed form with its own manager and one docked toolbar of two buttons and an edit.
    TdxBarManager* Designed()
    {
        vcl::Application()->CreateForm(designed_);
        // Placed from y 340, below the main form's 330, so a click meant for one form never lands
        // on the other.
        designed_->SetBounds(0, 340, 500, 200);
        // Marked as designing before its manager and items are created.
        designed_->SetDesigning(true);
        designed_->Show();
        auto* manager = vcl::Create<TdxBarManager>(designed_);
        TdxBar* bar = manager->Bars()->Add();
        bar->SetCaption("Units");
        bar->SetUseRecentItems(false);
        for (const char* name : { "Poll", "Stop" }) {
            auto* button = vcl::Create<TdxBarButton>(designed_);
            button->SetName(name);
            button->SetCaption(name);
            bar->ItemLinks()->Add()->SetItem(button);
        }
        auto* edit = vcl::Create<TdxBarEdit>(designed_);
        edit->SetName("Address");
        edit->SetCaption("Address");
        bar->ItemLinks()->Add()->SetItem(edit);
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(true);
        Pump();
        // Kept for tests that need the toolbar itself rather than the manager.
        designedBar_ = bar;
        return manager;
    }
    vcl::TForm* designed_ = nullptr;
    TdxBar* designedBar_ = nullptr;
};

TEST_F(CustomizingPopupTest, ARightClickOnAToolbarOrADockSiteOpensTheToolbarsPopup)
{
    // Units is shown, Hidden is hidden and Log is not visible. The popup lists Units checked and
    // Log unchecked, and leaves out the hidden bar.
    TdxBar* units = NewBar("Units", dsTop, { "Poll", "Stop" });
    TdxBar* hidden = NewBar("Hidden", dsTop, { "Reset" }, {}, 1);
    hidden->SetHidden(true);
    NewBar("Log", dsTop, { "Clear" }, {}, 2)->SetVisible(false);
    Pump();
    const win::RECT r = WindowRect(units);
    RightClick(win::POINT { r.right - 3, r.top + 3 });
    auto* popup = OpenPopup<TdxBarToolbarsPopup>();
    ASSERT_TRUE(popup) << "a right click on the toolbar";
    EXPECT_EQ(Entries(popup), "Units* Log |&Customize...");

    // Choosing an entry toggles that toolbar; the popup closes with the click.
    Click(Centre(popup->ItemLinks()->Items(0)));
    // The first entry was Units; choosing it hid the toolbar and closed the popup.
    EXPECT_FALSE(units->Visible());
    EXPECT_FALSE(OpenPopup<TdxBarToolbarsPopup>());

    win::RECT dock {};
    win::GetWindowRect(Dock(dsTop)->Handle(), &dock);
    // A point just inside the top dock site's bottom-right corner.
    RightClick(win::POINT { dock.right - 5, dock.bottom - 3 });
    popup = OpenPopup<TdxBarToolbarsPopup>();
    ASSERT_TRUE(popup) << "a right click on the dock site";
    // Units is now listed unchecked.
    EXPECT_EQ(Entries(popup), "Units Log |&Customize...");
    // The popup is closed so it does not outlive the test.
    popup->HideAll();
    Pump();
}

TEST_F(CustomizingPopupTest, TheToolbarsPopupIsNeverShownEmpty)
{
    // The only bar cannot be closed and customizing is off, so neither a toolbar entry nor
    // Customize remains; no popup opens and no bar control is active.
    TdxBar* menu = NewBar("Menu", dsTop, { "File" });
    menu->SetAllowClose(false);
    manager_->SetCanCustomize(false);
    Pump();
    const win::RECT r = WindowRect(menu);
    RightClick(win::POINT { r.right - 3, r.top + 3 });
    EXPECT_FALSE(OpenPopup<TdxBarToolbarsPopup>());
    EXPECT_FALSE(ActiveBarControl());
}

TEST_F(CustomizingPopupTest, TheEventMayAddEntries)
{
    TdxBar* units = NewBar("Units", dsTop, { "Poll" });
    Pump();
    // The event runs with the links already filled, so Extra comes after Customize and without a
    // separator.
    manager_->OnShowToolbarsPopup = [](TdxBarManager* manager, TdxBarItemLinks* links) {
        auto* extra = vcl::Create<TdxBarButton>(manager->Owner());
        extra->SetCaption("Extra");
        links->Add()->SetItem(extra);
    };
    const win::RECT r = WindowRect(units);
    RightClick(win::POINT { r.right - 3, r.top + 3 });
    auto* popup = OpenPopup<TdxBarToolbarsPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Entries(popup), "Units* |&Customize... Extra");
    popup->HideAll();
    Pump();
}

// The entries per situation: run-time customizing or design mode, on an entry or off any, on a
// toolbar or in a sub-menu, with or without recent items.
TEST_F(CustomizingPopupTest, TheCustomizingPopupOffersTheEntriesOfEachSituation)
{
    // Designed builds the design-mode manager; run-time cases use the fixture's own manager
    // instead.
    TdxBarManager* designer = Designed();
    TdxBar* bar = designedBar_;
    TdxBarItemLinks* links = bar->ItemLinks();
    auto* sub = vcl::Create<TdxBarSubItem>(designed_);
    sub->SetCaption("More");
    struct Case {
        const char* name;
        bool runTime;
        int link; // -1: none
        bool inSubMenu;
        TdxBarManagerStyle style;
        const char* entries;
    };
    // The registered kinds, joined by commas in registry order, which "Add &Item" must list in the
    // same order.
    const std::string kinds = [] {
        std::string s;
        for (int i = 0; i < dxBarVisibleItemCount(); ++i)
            s += std::string(i ? "," : "") + dxBarVisibleItemClass(i)->ClassName();
        return s;
    }();
    // Run-time cases list eight entries. Design cases put Add SubItem, Add Button, Add Item and
    // Delete Bar in front, leave out Delete Bar in a sub-menu, and end with Visible and, under the
    // flat look, Most recently used. Begin a Group is disabled on the first link, and the styles
    // are disabled on an edit.
    const Case cases[] = {
        { "run time, on the second button (shown as text)", true, 1, false, bmsFlat,
            "&Reset &Delete |&Name:[Stop] |Defa&ult style &Text Only (Always)* Text &Only (in Menus) Image &and Text "
            "|Begin a &Group" },
        { "run time, first link: no group", true, 0, false, bmsFlat,
            "&Reset &Delete |&Name:[Poll] |Defa&ult style &Text Only (Always)* Text &Only (in Menus) Image &and Text "
            "|Begin a &Group-" },
        { "run time, edit: the styles disabled, default checked", true, 2, false, bmsFlat,
            "&Reset &Delete |&Name:[Address] |Defa&ult style-* &Text Only (Always)- Text &Only (in Menus)- "
            "Image &and Text- |Begin a &Group" },
        { "design, on a button with recent items", false, 1, false, bmsFlat,
            "Add &SubItem Add &Button Add &Item |Delete Bar |&Reset &Delete |&Caption:[Stop] |Defa&ult style* &Text Only (Always) "
            "Text &Only (in Menus) Image &and Text |Begin a &Group &Visible* &Most recently used*" },
        { "design, on a button, standard look: no recent items", false, 1, false, bmsStandard,
            "Add &SubItem Add &Button Add &Item |Delete Bar |&Reset &Delete |&Caption:[Stop] |Defa&ult style* &Text Only (Always) "
            "Text &Only (in Menus) Image &and Text |Begin a &Group &Visible*" },
        { "design, empty part of a toolbar", false, -1, false, bmsFlat,
            "Add &SubItem Add &Button Add &Item |Delete Bar" },
        { "design, empty part of a sub-menu", false, -1, true, bmsFlat, "Add &SubItem Add &Button Add &Item" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdxBarManager* manager = c.runTime ? manager_ : designer;
        manager->SetStyle(c.style);
        TdxBarItemLinks* target = links;
        if (c.runTime) {
            // All run-time cases share one Tools bar. The first case creates it and adds an
            // Address edit as the third link; later cases find three links and add nothing.
            TdxBar* tools = manager_->Bars()->Count() ? manager_->Bars()->Items(0) : NewBar("Tools", dsTop, { "Poll", "Stop" });
            if (tools->ItemLinks()->Count() == 2) {
                auto* edit = vcl::Create<TdxBarEdit>(form_);
                edit->SetCaption("Address");
                tools->ItemLinks()->Add()->SetItem(edit);
            }
            target = tools->ItemLinks();
        } else if (c.inSubMenu) {
            target = sub->ItemLinks();
        }
        TdxBarItemLink* clicked = c.link < 0 ? nullptr : target->Items(c.link);
        // Built without being shown; Entries reads its links straight away.
        auto* popup = vcl::Create<TdxBarCustomizingPopup>(manager, clicked, target);
        EXPECT_EQ(Entries(popup), c.entries);
        // Worked values: 0 at run time, 3 for the empty part of a sub-menu where Delete Bar is
        // left out, and 4 otherwise.
        EXPECT_EQ(popup->DesignItemCount(), c.runTime ? 0 : (c.link < 0 && c.inSubMenu ? 3 : 4));
        if (!c.runTime) {
            // The third entry is "Add &Item", a sub-item holding one button per kind.
            auto* addItem = dynamic_cast<TdxBarSubItem*>(popup->ItemLinks()->Items(2)->Item());
            ASSERT_TRUE(addItem);
            std::string listed;
            for (int i = 0; i < addItem->ItemLinks()->Count(); ++i)
                listed += std::string(i ? "," : "") + addItem->ItemLinks()->Items(i)->Item()->Caption();
            EXPECT_EQ(listed, kinds) << "\"Add &Item\" lists the kinds the user may add";
            // Filled anew for each popup: no change to the design.
            EXPECT_TRUE(addItem->Internal());
            EXPECT_FALSE(addItem->ItemLinks()->IsDesignTimeLinks());
        }
        // Each case frees its popup before the next case builds one.
        vcl::Free(popup);
    }
}

TEST_F(CustomizingPopupTest, ARightClickInCustomizingModeOpensItOnTheEntryAndItsEntriesAct)
{
    // Run-time entries by position: 0 Reset, 1 Delete, 2 Name, 3 Default style, 4 Text Only
    // (Always), 5 Text Only (in Menus), 6 Image and Text, 7 Begin a Group. The clicks below use
    // these positions.
    TdxBar* tools = NewBar("Tools", dsTop, { "Poll", "Stop", "Reset" });
    Pump();
    // Customizing mode is what makes a right click on an entry open this popup rather than the
    // toolbars popup.
    manager_->Customizing(true);
    Pump();
    TdxBarItemLink* stop = tools->ItemLinks()->Items(1);
    RightClick(Centre(stop));
    auto* popup = OpenPopup<TdxBarCustomizingPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(dxBarCustomizingPopup(), popup);
    EXPECT_EQ(dxBarCustomizingPopupItemLink(), stop);
    EXPECT_EQ(dxBarCustomizingPopupItemLinks(), tools->ItemLinks());

    // The popup's own entries run although the manager customizes.
    Click(Centre(popup->ItemLinks()->Items(6)));
    // Entry 6, Image and Text, gives the caption-and-glyph style and records it as the user's
    // choice.
    EXPECT_EQ(stop->UserPaintStyle(), psCaptionGlyph);
    EXPECT_TRUE(stop->UserDefine().Contains(udPaintStyle));
    EXPECT_FALSE(dxBarCustomizingPopup()) << "a chosen entry closes the popup";

    // The popup has to be opened again for each action, since a chosen entry closes it.
    RightClick(Centre(stop));
    popup = OpenPopup<TdxBarCustomizingPopup>();
    ASSERT_TRUE(popup);
    Click(Centre(popup->ItemLinks()->Items(7)));
    EXPECT_TRUE(stop->BeginGroup());

    RightClick(Centre(stop));
    popup = OpenPopup<TdxBarCustomizingPopup>();
    ASSERT_TRUE(popup);
    Click(Centre(popup->ItemLinks()->Items(0)));
    EXPECT_TRUE(stop->UserDefine().Empty()) << "\"&Reset\" drops the user's overrides";

    RightClick(Centre(stop));
    popup = OpenPopup<TdxBarCustomizingPopup>();
    ASSERT_TRUE(popup);
    // Entry 1 deletes Stop: three links become two, and the popup's remembered link is cleared.
    Click(Centre(popup->ItemLinks()->Items(1)));
    EXPECT_EQ(tools->ItemLinks()->Count(), 2);
    EXPECT_FALSE(dxBarCustomizingPopupItemLink());
    // Customizing is switched off so the manager leaves that mode before TearDown.
    manager_->Customizing(false);
    Pump();
}

TEST_F(CustomizingPopupTest, HoveringItsEntriesLeavesTheCustomizedEntrySelected)
{
    manager_->SetStyle(bmsFlat);
    TdxBar* tools = NewBar("Tools", dsTop, { "Poll", "Stop", "Reset" });
    Pump();
    manager_->Customizing(true);
    Pump();
    TdxBarItemLink* stop = tools->ItemLinks()->Items(1);
    RightClick(Centre(stop));
    auto* popup = OpenPopup<TdxBarCustomizingPopup>();
    ASSERT_TRUE(popup);
    ASSERT_EQ(manager_->SelectedItem(), stop->Control());
    // Entry 4 is Text Only (Always); hovering it moves only the popup's own selection.
    TdxBarItemLink* entry = popup->ItemLinks()->Items(4);
    MoveTo(Centre(entry));
    Pump();
    ASSERT_EQ(popup->SelectedLink(), entry);
    EXPECT_EQ(manager_->SelectedItem(), stop->Control()) << "the popup's entry does not take the selection";
    // No customizing frame (two rings in the window-text colour) around the hovered entry.
    const win::RECT r = entry->ItemRect();
    // One pixel inside the entry's top-left corner, where such a frame would be drawn.
    const win::POINT corner = popup->ClientToScreen(win::POINT { r.left + 1, r.top + 1 });
    EXPECT_NE(gdi::ColorFromPixel(display_->Snapshot()->At(corner.x, corner.y)),
        win::GetSysColor(win::COLOR_WINDOWTEXT));
    popup->HideAll();
    manager_->Customizing(false);
    Pump();
}

TEST_F(CustomizingPopupTest, RenamingTakesTheTextAndABlankNameIsRefused)
{
    TdxBar* tools = NewBar("Tools", dsTop, { "Poll", "Stop" });
    Pump();
    manager_->Customizing(true);
    TdxBarItemLink* stop = tools->ItemLinks()->Items(1);
    std::vector<std::pair<std::string, unsigned>> boxes;
    // The title becomes the message box's caption. The handler records each box and answers OK
    // without showing one.
    vcl::Application()->SetTitle("Live Status");
    vcl::Application()->SetMessageBoxHandler([&](const std::string& text, const std::string& caption, unsigned flags) {
        boxes.emplace_back(text + " / " + caption, flags);
        return vcl::IDOK;
    });
    auto* popup = vcl::Create<TdxBarCustomizingPopup>(manager_, stop, tools->ItemLinks());
    popup->SetLeft(100);
    popup->SetTop(100);
    popup->Show();
    // The third entry is the name edit; setting its text renames the link at once.
    auto* edit = dynamic_cast<TdxBarEdit*>(popup->ItemLinks()->Items(2)->Item());
    ASSERT_TRUE(edit);
    edit->SetText("Stop all");
    EXPECT_EQ(stop->Caption(), "Stop all");
    EXPECT_TRUE(stop->UserDefine().Contains(udCaption));
    EXPECT_TRUE(boxes.empty());

    edit->SetText("");
    EXPECT_EQ(stop->Caption(), "Stop all") << "the old name stays";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "A command name cannot be blank. Please enter a name. / Live Status");
    EXPECT_EQ(boxes[0].second, win::MB_ICONSTOP);
    // Pumped so the popup, which closed before the message box, is gone when checked.
    Pump();
    EXPECT_FALSE(dxBarCustomizingPopup()) << "the popup closed before the message";
    manager_->Customizing(false);
}

TEST_F(CustomizingPopupTest, InDesignModeAnAddedItemFollowsTheClickedEntryInTheDefaultCategory)
{
    TdxBarManager* designer = Designed();
    // The categories are rebuilt so that Default sits at index 2, the number the new item's
    // category must have.
    designer->Categories()->Clear();
    designer->Categories()->Add("Units");
    designer->Categories()->Add("Tools");
    designer->Categories()->Add("Default");
    // A replacement of the text on screen does not move the category the item goes to.
    lookandfeel::cxSetResourceString(&dxSBAR_DEFAULTCATEGORYNAME, "Standard");
    TdxBarItemLinks* links = designedBar_->ItemLinks();
    std::vector<TdxBarItem*> refreshed;
    dxBarCustomizingServices().CommandAdded = [&](TdxBarItem* item) { refreshed.push_back(item); };
    auto* popup = vcl::Create<TdxBarCustomizingPopup>(designer, links->Items(0), links);
    // Entry 1 is Add Button, called straight on the popup without showing it. With link 0 clicked,
    // the new button lands at position 1 and the count goes from three to four.
    popup->ItemClick(popup->ItemLinks()->Items(1)->Item()); // "Add &Button"
    ASSERT_EQ(links->Count(), 4);
    TdxBarItem* added = links->Items(1)->Item();
    EXPECT_EQ(added->ClassName(), "TdxBarButton");
    EXPECT_EQ(added->Caption(), "New Item");
    EXPECT_EQ(added->Name(), "dxBarButton1");
    EXPECT_EQ(added->Category(), 2);
    EXPECT_EQ(added->Owner(), designed_);
    EXPECT_EQ(refreshed, std::vector<TdxBarItem*> { added });
    // No add is still in progress once ItemClick returns.
    EXPECT_FALSE(CustomizingPopupBusy());
    vcl::Free(popup);
    dxBarCustomizingServices().CommandAdded = nullptr;
    // The resource string is global, so the test puts the old text back for later tests.
    lookandfeel::cxSetResourceString(&dxSBAR_DEFAULTCATEGORYNAME, "Default");
}

// Only design mode, with the clicked entry itself selected, drops both the bar's and the manager's
// selection when the popup is freed.
TEST_F(CustomizingPopupTest, ClosingItInDesignModeDropsTheSelectionOfTheClickedEntry)
{
    struct Case {
        const char* name;
        bool design;
        bool clickedSelected; // else another entry is
        bool dropped;
    };
    const Case cases[] = {
        { "design mode, the clicked entry selected", true, true, true },
        { "design mode, another entry selected", true, false, false },
        { "customizing at run time", false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh application, so a design-mode form from one case does not
        // carry into the next.
        TearDown();
        SetUp();
        TdxBarManager* manager = manager_;
        TdxBarItemLinks* links = nullptr;
        if (c.design) {
            manager = Designed();
            links = designedBar_->ItemLinks();
        } else {
            links = NewBar("Tools", dsTop, { "Poll", "Stop" })->ItemLinks();
            Pump();
            manager_->Customizing(true);
            Pump();
        }
        TdxBarItemLink* clicked = links->Items(0);
        TdxBarItemLink* selected = c.clickedSelected ? clicked : links->Items(1);
        TCustomdxBarControl* bar = clicked->BarControl();
        ASSERT_TRUE(bar && selected->Control());
        // The selection is set both on the bar and on the manager, since both are checked after
        // the popup goes.
        bar->SetSelectedLink(selected);
        manager->SetSelectedItem(selected->Control());
        auto* popup = vcl::Create<TdxBarCustomizingPopup>(manager, clicked, links);
        // Freed without being shown; the drop, where it happens, comes with freeing.
        vcl::Free(popup);
        EXPECT_EQ(bar->SelectedLink() == nullptr, c.dropped);
        EXPECT_EQ(manager->SelectedItem() == nullptr, c.dropped);
        if (!c.design)
            manager_->Customizing(false);
        Pump();
    }
}

TEST_F(CustomizingPopupTest, DeleteBarForgetsTheBarAndTheAddItemButtonsGoWithThePopup)
{
    TdxBarManager* designer = Designed();
    TdxBarItemLinks* links = designedBar_->ItemLinks();
    std::vector<TdxBar*> forgotten;
    dxBarCustomizingServices().BarDeleted = [&](TdxBar* bar) { forgotten.push_back(bar); };
    {
        // With no clicked link, this is the design popup for an empty part of the toolbar, whose
        // fourth entry is Delete Bar.
        auto* popup = vcl::Create<TdxBarCustomizingPopup>(designer, nullptr, links);
        auto* addItem = dynamic_cast<TdxBarSubItem*>(popup->ItemLinks()->Items(2)->Item());
        ASSERT_TRUE(addItem && addItem->ItemLinks()->Count() > 0);
        // A weak link is used because the button is freed along with the popup; a raw pointer
        // could not be tested afterwards.
        vcl::TWeakLink<TdxBarItem> kindButton(addItem->ItemLinks()->Items(0)->Item());
        vcl::Free(popup);
        EXPECT_FALSE(kindButton.Alive()) << "the buttons of \"Add &Item\" go with the popup";
    }
    auto* popup = vcl::Create<TdxBarCustomizingPopup>(designer, nullptr, links);
    TdxBar* bar = designedBar_;
    // Deleting the bar calls BarDeleted with it, empties the manager's bars and clears the
    // remembered popup links.
    popup->ItemClick(popup->ItemLinks()->Items(3)->Item()); // "Delete Bar"
    EXPECT_EQ(forgotten, std::vector<TdxBar*> { bar });
    EXPECT_EQ(designer->Bars()->Count(), 0);
    EXPECT_FALSE(dxBarCustomizingPopupItemLinks());
    vcl::Free(popup);
    // Cleared so the callback, which captures a local vector, is not called after the test.
    dxBarCustomizingServices().BarDeleted = nullptr;
}

} // namespace

namespace {

TEST_F(CustomizingPopupTest, TheCustomizingPopupInEveryLook)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* golden;
    };
    // One golden image per look; each look starts from a fresh application.
    for (const Look look : { Look { bmsFlat, "bars/flat-customizing-popup" },
             Look { bmsOffice11, "bars/office11-customizing-popup" } }) {
        SCOPED_TRACE(look.golden);
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        TdxBar* tools = NewBar("Tools", dsTop, { "Poll", "Stop", "Reset" });
        Pump();
        manager_->Customizing(true);
        Pump();
        RightClick(Centre(tools->ItemLinks()->Items(1)));
        auto* popup = OpenPopup<TdxBarCustomizingPopup>();
        ASSERT_TRUE(popup);
        // Entry 4 is hovered so the image includes a highlighted entry.
        const win::RECT r = popup->ItemLinks()->Items(4)->ItemRect();
        MoveTo(popup->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
        Pump();
        win::RECT w {};
        win::GetWindowRect(popup->Handle(), &w);
        // Six pixels around the window are taken in too, so whatever is drawn just outside it is
        // part of the image.
        win::InflateRect(&w, 6, 6);
        auto screen = display_->Snapshot();
        gdi::Surface part(w.right - w.left, w.bottom - w.top);
        // Copies the screen rectangle into a surface of its own size, row by row.
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x)
                part.At(x, y) = screen->At(w.left + x, w.top + y);
        EXPECT_GOLDEN(part, look.golden);
        // Closed, with customizing switched off, before the next look's TearDown.
        popup->HideAll();
        manager_->Customizing(false);
        Pump();
    }
}

} // namespace
