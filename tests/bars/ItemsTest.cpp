/*
 * Exercises bar items, their links and link collections through a Google Test fixture. Each test
 * gets a fresh environment, window system, application, form, bar manager and a link collection
 * owned by the fixture. TTestButton is registered with a control class that counts its
 * notifications, so a test can see what an item tells the controls of its links. The counts go
 * through the global g_calls, which SetUp points at the fixture's calls_ before any control can
 * exist and TearDown clears only after the application is done. Most tests are tables of cases,
 * and each row is traced against the effective values the item or link reports.
 */
#include "bars/BarGlobals.h"
#include "bars/BarItemServices.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarListItem.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarManager.h"
#include "tests/bars/FormSections.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Form.h"
#include "platform/classes/PropInfo.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/Environment.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace bars;

// Counts the notifications its link's item sends.
struct Calls {
    // Notification counts keyed by hook name; operator[] starts a missing key at zero, so a test
    // can read a count that was never bumped.
    std::map<std::string, int> n;
    // Bumped by each recording control's destructor, which shows when hiding an item drops its
    // controls.
    int destroyed = 0;
};
// Global because controls are made by a plain factory function with no context; any recording
// control that runs while it is null would dereference null.
Calls* g_calls = nullptr;

// Control class given to every link of a TTestButton once the link creates a control; each hook
// only increments its counter.
class TRecordingControl : public TdxBarItemControl {
public:
    using TdxBarItemControl::TdxBarItemControl;
    // Runs for each control freed, including those freed while the application shuts down, which
    // is why TearDown clears g_calls last.
    ~TRecordingControl() override { ++g_calls->destroyed; }
    void EnabledChanged() override { ++g_calls->n["Enabled"]; }
    void CaptionChanged() override { ++g_calls->n["Caption"]; }
    void GlyphChanged() override { ++g_calls->n["Glyph"]; }
    void VisibleChanged() override { ++g_calls->n["Visible"]; }
    void DownChanged() override { ++g_calls->n["Down"]; }
    void Repaint() override { ++g_calls->n["Repaint"]; }
};

// Factory with the signature the class info expects; ownership of the new control passes to the
// caller.
TdxBarItemControl* CreateRecording(TdxBarItemLink* link)
{
    return new TRecordingControl(link);
}
// Binds the control class name to its factory; registered for TTestButton in SetUp.
const TdxBarItemControlClassInfo kRecording { "TRecordingControl", &CreateRecording };

// A button kind of its own, so that its links get recording controls.
class TTestButton : public TdxBarButton {
    // Declares the class so StaticClass() exists for dxBarRegisterItem and for creation through
    // vcl::Create.
    VCL_DECLARE_CLASS(TTestButton, TdxBarButton)
    using TdxBarButton::TdxBarButton;
};
VCL_IMPLEMENT_CLASS(TTestButton)

class ItemsTest : public ::testing::Test {
protected:
    // Order matters: the environment and window system are reset first, the bar subsystem is
    // started before an item class is registered, and the form exists before the manager it owns.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        vcl::Application()->Initialize();
        dxBarStartup();
        // Links to TTestButton items get TRecordingControl controls through kRecording.
        dxBarRegisterItem(TTestButton::StaticClass(), &kRecording, false);
        vcl::Application()->CreateForm(form_);
        manager_ = vcl::Create<TdxBarManager>(form_);
        // The collection belongs to the fixture, not the form, so TearDown must free it
        // explicitly.
        links_ = std::make_unique<TdxBarItemLinks>(manager_);
        // Counts are reset and the global pointed at them before any test code can make a control.
        calls_ = {};
        g_calls = &calls_;
    }
    // Links go first while the manager and application still exist; g_calls is cleared only after
    // DoneApplication so control destructors running there still count safely.
    void TearDown() override
    {
        links_.reset();
        vcl::DoneApplication();
        dxBarShutdown();
        g_calls = nullptr;
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // Links get controls only while their collection is shown by a bar window.
    void ShowOnABar() { vcl::Create<TCustomdxBarControl>(form_, links_.get()); }
    // Items are owned by the form and, as the first test shows, join the form's manager on
    // creation.
    template<class T> T* NewItem(const std::string& caption)
    {
        T* item = vcl::Create<T>(form_);
        item->SetCaption(caption);
        return item;
    }
    // Appends a link and binds the item; no control is made until CreateControl is called and the
    // collection is shown by a bar window.
    TdxBarItemLink* Place(TdxBarItem* item)
    {
        TdxBarItemLink* link = links_->Add();
        link->SetItem(item);
        return link;
    }

    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    std::unique_ptr<TdxBarItemLinks> links_;
    Calls calls_;
};

// Built-in kinds are registered ahead of any test kind, so index 0 is the button and 1 the edit;
// freeing an item takes it out of the manager's list.
TEST_F(ItemsTest, ItemsJoinTheFormsManagerAndBuiltInKindsComeFirst)
{
    EXPECT_EQ(dxBarItemClass(0), TdxBarButton::StaticClass());
    EXPECT_EQ(dxBarItemClass(1), TdxBarEdit::StaticClass());
    auto* button = NewItem<TdxBarButton>("&Save");
    EXPECT_EQ(button->BarManager(), manager_);
    EXPECT_EQ(manager_->Items(0), button);
    EXPECT_EQ(button->GetIndex(), 0);
    EXPECT_TRUE(button->UnclickAfterDoing());
    vcl::Free(button);
    EXPECT_EQ(manager_->ItemCount(), 0);
}

// Two links share one item and each has a control, so every pushed change counts twice unless a
// link opts out.
TEST_F(ItemsTest, StateChangesArePushedToTheControlsOfEveryLink)
{
    ShowOnABar();
    auto* item = NewItem<TTestButton>("&Load");
    TdxBarItemLink* a = Place(item);
    TdxBarItemLink* b = Place(item);
    a->CreateControl();
    b->CreateControl();
    ASSERT_TRUE(a->Control());
    ASSERT_TRUE(b->Control());

    item->SetEnabled(false);
    EXPECT_EQ(calls_.n["Enabled"], 2);
    // Setting the value it already has sends no notification.
    item->SetEnabled(false); // unchanged: nothing to tell
    EXPECT_EQ(calls_.n["Enabled"], 2);
    EXPECT_FALSE(item->Enabled());

    // A link with its own caption keeps it, so only link a is told when the item's caption
    // changes.
    b->SetUserCaption("Mine");
    calls_.n["Caption"] = 0;
    item->SetCaption("&Open");
    EXPECT_EQ(calls_.n["Caption"], 1) << "a link with its own caption is not told";
    EXPECT_EQ(b->Caption(), "Mine");
    EXPECT_EQ(a->Caption(), "&Open");

    item->SetImageIndex(3);
    EXPECT_EQ(calls_.n["Glyph"], 2);

    // Hidden outside customizing: controls go, and come back when visible again.
    item->SetVisible(ivInCustomizing);
    EXPECT_EQ(calls_.destroyed, 2);
    EXPECT_FALSE(a->Control());
    EXPECT_EQ(links_->AvailableItemCount(), 0);
    item->SetVisible(ivAlways);
    EXPECT_TRUE(a->Control());
    EXPECT_TRUE(b->Control());
    EXPECT_EQ(links_->AvailableItemCount(), 2);

    // The checked style is needed first; as CheckButtonGroups shows, a default-style button never
    // goes down.
    item->SetButtonStyle(bsChecked);
    item->SetDown(true);
    EXPECT_EQ(calls_.n["Down"], 2);
}

// Rows trace the hint rule: an empty hint takes the new caption without '&' and "..."; a hint
// whose text before '|' matched the old caption has that part replaced and keeps the rest; an
// unrelated hint is left alone.
TEST_F(ItemsTest, CaptionDrivesTheHintAsATable)
{
    struct Case {
        const char* oldCaption;
        const char* oldHint;
        const char* caption;
        const char* hint;
    };
    const Case cases[] = {
        { "", "", "&Save As...", "Save As" },
        { "&Open...", "Open|Opens a file", "&Load...", "Load|Opens a file" },
        { "&Open", "Something else", "&Load", "Something else" },
        { "&Open", "Open", "E&xit", "Exit" },
    };
    // Each row uses a fresh item and frees it, so no state carries between rows.
    for (const Case& c : cases) {
        auto* item = NewItem<TdxBarButton>(c.oldCaption);
        item->SetHint(c.oldHint);
        item->SetCaption(c.caption);
        EXPECT_EQ(item->Hint(), c.hint) << c.caption;
        vcl::Free(item);
    }
}

// A fresh manager accepts category 0 but ignores 1 and -1, leaving the category unchanged.
TEST_F(ItemsTest, CategoryOutsideTheManagersListIsIgnored)
{
    auto* item = NewItem<TdxBarButton>("x");
    item->SetCategory(0);
    EXPECT_EQ(item->Category(), 0);
    item->SetCategory(1);
    EXPECT_EQ(item->Category(), 0);
    item->SetCategory(-1);
    EXPECT_EQ(item->Category(), 0);
}

// Click runs the manager's OnClickItem before the item's OnClick, giving "mc"; the sender check
// puts '?' in the trace for any other item.
TEST_F(ItemsTest, ClickChainAndHandlersThatFail)
{
    auto* item = NewItem<TdxBarButton>("x");
    std::string trace;
    manager_->OnClickItem = [&](rtl::TObject*, TdxBarItem* clicked) { trace += clicked == item ? "m" : "?"; };
    item->OnClick = [&](rtl::TObject*) { trace += "c"; };
    item->Click();
    EXPECT_EQ(trace, "mc");

    item->SetEnabled(false);
    // DirectClick on a disabled item calls neither handler.
    item->DirectClick();
    EXPECT_EQ(trace, "mc") << "a disabled item ignores the click";
    item->SetEnabled(true);

    std::string reported;
    // A throwing handler is caught inside Click and passed to the application's OnException rather
    // than escaping the call.
    vcl::Application()->OnException = [&](rtl::TObject*, const std::exception& e) { reported = e.what(); };
    item->OnClick = [](rtl::TObject*) { throw rtl::Exception("handler failed"); };
    EXPECT_NO_THROW(item->Click());
    EXPECT_EQ(reported, "handler failed");
}

// The click handler frees its own sender, so Click must not touch the item afterwards; the weak
// link shows it is gone.
TEST_F(ItemsTest, AHandlerMayFreeItsOwnItemOrLink)
{
    ShowOnABar();
    auto* item = NewItem<TTestButton>("x");
    TdxBarItemLink* link = Place(item);
    link->CreateControl();
    vcl::TWeakLink<TdxBarItem> weak(item);
    item->OnClick = [](rtl::TObject* sender) { vcl::Free(static_cast<TdxBarItem*>(sender)); };
    item->Click();
    EXPECT_FALSE(weak.Alive());
    EXPECT_EQ(links_->Count(), 0) << "the item took its links with it";
    // The one control of the freed link was destroyed exactly once.
    EXPECT_EQ(calls_.destroyed, 1);

    // A link assigned from a link without an item frees itself and the assignment stops there.
    auto* other = NewItem<TdxBarButton>("y");
    TdxBarItemLink* keeper = Place(other);
    // A second collection on the same manager supplies a link that has no item.
    TdxBarItemLinks empty(manager_);
    TdxBarItemLink* blank = empty.Add();
    vcl::TWeakLink<TdxBarItemLink> weakLink(keeper);
    // Assigning the itemless link makes keeper free itself, so weakLink dies and other loses its
    // only link.
    keeper->Assign(blank);
    EXPECT_FALSE(weakLink.Alive());
    EXPECT_EQ(links_->Count(), 0);
    EXPECT_EQ(other->GetLinkCount(), 0);
}

// Group index and Down only take effect for bsChecked buttons; once grouped, one button stays down
// until AllowAllUp, which every button of the group shares, lets all be up.
TEST_F(ItemsTest, CheckButtonGroups)
{
    auto* first = NewItem<TdxBarButton>("1");
    auto* second = NewItem<TdxBarButton>("2");
    first->SetGroupIndex(1);
    EXPECT_EQ(first->GroupIndex(), 0) << "a default button keeps group 0";
    first->SetDown(true);
    EXPECT_FALSE(first->Down()) << "a default button never goes down";
    for (TdxBarButton* b : { first, second }) {
        b->SetButtonStyle(bsChecked);
        b->SetGroupIndex(1);
    }
    first->SetDown(true);
    second->SetDown(true);
    EXPECT_FALSE(first->Down());
    EXPECT_TRUE(second->Down());
    second->SetDown(false);
    EXPECT_TRUE(second->Down()) << "the group keeps one button down";
    first->SetAllowAllUp(true);
    EXPECT_TRUE(second->AllowAllUp()) << "the group shares AllowAllUp";
    second->SetDown(false);
    EXPECT_FALSE(second->Down());
    // With AllowAllUp on and second up, clicking it puts it down.
    second->Click(); // the shortcut path toggles first
    EXPECT_TRUE(second->Down());
}

// An edit starts 100 wide, its width cannot go below 20 and a negative MaxLength becomes 0;
// OnChange fires only when the text actually changes.
TEST_F(ItemsTest, EditClampsWidthAndLength)
{
    auto* edit = NewItem<TdxBarEdit>("Find");
    EXPECT_EQ(edit->Width(), 100);
    edit->SetWidth(5);
    EXPECT_EQ(edit->Width(), 20);
    edit->SetMaxLength(-3);
    EXPECT_EQ(edit->MaxLength(), 0);
    EXPECT_FALSE(edit->CanClicked());
    int changes = 0;
    edit->OnChange = [&](rtl::TObject*) { ++changes; };
    edit->SetText("abc");
    edit->SetText("abc");
    EXPECT_EQ(changes, 1);
}

// A link reports the item's paint style until UserDefine holds udPaintStyle; then the user value
// wins even when the item changes.
TEST_F(ItemsTest, LinksGiveEffectiveValues)
{
    auto* button = NewItem<TdxBarButton>("&Restore");
    button->SetPaintStyle(psCaption);
    TdxBarItemLink* link = Place(button);
    EXPECT_EQ(link->PaintStyle(), psCaption);
    link->SetUserDefine(TdxBarUserDefines { udPaintStyle });
    link->SetUserPaintStyle(psCaptionGlyph);
    EXPECT_EQ(link->PaintStyle(), psCaptionGlyph);
    button->SetPaintStyle(psStandard);
    EXPECT_EQ(link->PaintStyle(), psCaptionGlyph);

    // The width is clamped to 20 as for an edit, and setting it also adds udWidth to UserDefine.
    link->SetUserWidth(5);
    EXPECT_EQ(link->UserWidth(), 20);
    EXPECT_TRUE(link->UserDefine().Contains(udWidth));
    link->SetUserCaption("Mine");
    // Dropping udCaption from UserDefine clears the user caption, so the item's caption shows
    // again.
    link->SetUserDefine(TdxBarUserDefines { udPaintStyle, udWidth });
    EXPECT_EQ(link->UserCaption(), "");
    EXPECT_EQ(link->Caption(), "&Restore");

    auto* edit = NewItem<TdxBarEdit>("e");
    TdxBarItemLink* editLink = Place(edit);
    // Without a user width, a link to an edit reports the edit's own width of 100.
    EXPECT_EQ(editLink->Width(), 100);
}

// Each row binds a button, an edit or nothing, sets all four user values, then narrows UserDefine
// to the row's set and checks both effective and remaining user values.
TEST_F(ItemsTest, EffectiveValuesOfLinksAsATable)
{
    enum Kind { kButton, kEdit, kNone };
    struct Case {
        Kind kind;
        TdxBarUserDefines define;
        TdxBarPaintStyle itemStyle;
        const char* caption;
        bool userGlyph;
        TdxBarPaintStyle style;
        int width;
    };
    // Every row sets the user values "Mine", psCaptionGlyph and 40, then narrows UserDefine.
    const Case cases[] = {
        { kButton, {}, psCaption, "&Item", false, psCaption, 0 },
        { kButton, { udCaption }, psCaption, "Mine", false, psCaption, 0 },
        { kButton, { udGlyph }, psStandard, "&Item", true, psStandard, 0 },
        { kButton, { udPaintStyle }, psStandard, "&Item", false, psCaptionGlyph, 0 },
        { kButton, { udWidth }, psStandard, "&Item", false, psStandard, 40 },
        { kEdit, {}, psStandard, "&Item", false, psStandard, 100 },
        { kEdit, { udWidth, udCaption }, psStandard, "Mine", false, psStandard, 40 },
        // Without an item the link shows what it has of its own.
        { kNone, { udWidth, udCaption, udPaintStyle }, psStandard, "Mine", true, psCaptionGlyph, 40 },
        { kNone, {}, psStandard, "", true, psStandard, 0 },
    };
    for (const Case& c : cases) {
        // Clear frees only the links; items from earlier rows stay on the form and in the manager.
        links_->Clear();
        TdxBarItemLink* link = links_->Add();
        if (c.kind == kButton) {
            auto* button = NewItem<TdxBarButton>("&Item");
            button->SetPaintStyle(c.itemStyle);
            link->SetItem(button);
        } else if (c.kind == kEdit) {
            link->SetItem(NewItem<TdxBarEdit>("&Item"));
        }
        auto glyph = vcl::MakeOwned<vcl::TBitmap>();
        glyph->SetSize(4, 4);
        link->SetUserCaption("Mine");
        link->SetUserGlyph(glyph.get());
        link->SetUserPaintStyle(psCaptionGlyph);
        link->SetUserWidth(40);
        link->SetUserDefine(c.define);
        // The row number is the element's offset in the array, printed with each failure.
        const std::string row = std::to_string(&c - cases);
        EXPECT_EQ(link->Caption(), c.caption) << row;
        // Compares pointers only: the link's glyph is its user glyph even where the user glyph was
        // emptied, as in both itemless rows.
        EXPECT_EQ(link->Glyph() == link->UserGlyph(), c.userGlyph) << row;
        EXPECT_EQ(link->PaintStyle(), c.style) << row;
        EXPECT_EQ(link->Width(), c.width) << row;
        // What UserDefine lost is reset.
        EXPECT_EQ(link->UserCaption().empty(), !c.define.Contains(udCaption)) << row;
        EXPECT_EQ(link->UserWidth() == 0, !c.define.Contains(udWidth)) << row;
        EXPECT_EQ(link->UserGlyph()->Empty(), !c.define.Contains(udGlyph)) << row;
    }
}

// Both forms hold a button named "Save"; a plain Assign keeps the source item and its Data.
TEST_F(ItemsTest, AssignedLinksTakeTheItemOfTheSameNameWhileAnAncestorStreams)
{
    vcl::TForm* ancestorForm = nullptr;
    vcl::Application()->CreateForm(ancestorForm);
    auto* ancestorManager = vcl::Create<TdxBarManager>(ancestorForm);
    auto* theirs = vcl::Create<TdxBarButton>(ancestorForm);
    ASSERT_EQ(theirs->BarManager(), ancestorManager);
    theirs->SetName("Save");
    auto* mine = NewItem<TdxBarButton>("&Save");
    mine->SetName("Save");
    TdxBarItemLinks source(ancestorManager);
    TdxBarItemLink* from = source.Add();
    from->SetItem(theirs);
    from->SetData(7);

    TdxBarItemLink* plain = links_->Add();
    plain->Assign(from);
    EXPECT_EQ(plain->Item(), theirs);
    EXPECT_EQ(plain->Data(), 7);

    // Between Updating and Updated, Assign instead looks up the item of the same name in the
    // target's manager, so streamed gets mine.
    manager_->Updating();
    TdxBarItemLink* streamed = links_->Add();
    streamed->Assign(from);
    manager_->Updated();
    EXPECT_EQ(streamed->Item(), mine);
}

// Rows compare the stored BeginGroup flag with the one each visible link reports.
TEST_F(ItemsTest, BeginGroupPassesOverHiddenLinks)
{
    struct Case {
        bool hidden[4];
        bool stored[4];
        bool shown[4];
    };
    const Case cases[] = {
        { { false, false, false, false }, { true, false, true, false }, { false, false, true, false } },
        // A hidden link at position 2 passes its separator to the next visible link.
        { { false, false, true, false }, { false, false, true, false }, { false, false, false, true } },
        // The first visible link never shows one.
        { { true, false, false, false }, { true, false, false, false }, { false, false, false, false } },
    };
    for (const Case& c : cases) {
        links_->Clear();
        // BeginGroup is stored before visibility changes, so what is read back depends only on the
        // final state.
        for (int i = 0; i < 4; ++i) {
            TdxBarItemLink* link = Place(NewItem<TdxBarButton>(std::to_string(i)));
            link->SetBeginGroup(c.stored[i]);
            link->SetVisible(!c.hidden[i]);
        }
        for (int i = 0; i < 4; ++i) {
            // Hidden links are skipped; only visible ones have a shown separator to check.
            if (!c.hidden[i]) {
                EXPECT_EQ(links_->Items(i)->BeginGroup(), c.shown[i]) << i;
            }
        }
    }
}

// The dragged link is freed while the manager marks it as dragging; the check reads the stored
// flags the two remaining links end with.
TEST_F(ItemsTest, ALinkDraggedAwayHandsItsSeparatorOn)
{
    struct Case {
        int dragged;
        bool stored[3];
        bool after[2]; // the stored flags of the two links left
    };
    const Case cases[] = {
        // The first link goes and the next one began a group: that separator would top the bar.
        { 0, { false, true, false }, { false, false } },
        // A link with a separator goes: the next link takes it.
        { 1, { false, true, false }, { false, true } },
        // Nothing to hand over.
        { 1, { false, false, true }, { false, true } },
    };
    for (const Case& c : cases) {
        links_->Clear();
        for (int i = 0; i < 3; ++i)
            Place(NewItem<TdxBarButton>(std::to_string(i)))->SetBeginGroup(c.stored[i]);
        TdxBarItemLink* dragged = links_->Items(c.dragged);
        manager_->SetDraggingItemLink(dragged);
        vcl::Free(dragged);
        manager_->SetDraggingItemLink(nullptr);
        ASSERT_EQ(links_->Count(), 2);
        EXPECT_EQ(links_->Items(0)->StoredBeginGroup(), c.after[0]) << c.dragged;
        EXPECT_EQ(links_->Items(1)->StoredBeginGroup(), c.after[1]) << c.dragged;
    }
}

// Rows show the '&' rule: Shift is accepted for a letter but not a digit, Ctrl never matches, "&&"
// is a literal ampersand, and with two markers only the last counts.
TEST_F(ItemsTest, AcceleratorsMatchKeysAndCycle)
{
    struct Case {
        const char* caption;
        win::WORD key;
        vcl::TShiftState shift;
        bool match;
    };
    const Case cases[] = {
        { "Save &As", 'A', {}, true },
        { "Save &As", 'A', { vcl::ssShift }, true },
        { "Save &As", 'A', { vcl::ssCtrl }, false },
        { "&&Print", 'P', {}, false },
        { "Page &1", '1', {}, true },
        { "Page &1", '1', { vcl::ssShift }, false },
        { "&x&y", 'Y', {}, true },
        { "&x&y", 'X', {}, false },
    };
    for (const Case& c : cases) {
        // Links accumulate over the rows; each row checks only its own link.
        TdxBarItemLink* link = Place(NewItem<TdxBarButton>(c.caption));
        EXPECT_EQ(link->IsAccel(c.key, c.shift), c.match) << c.caption << " " << c.key;
    }

    links_->Clear();
    TdxBarItemLink* open = Place(NewItem<TdxBarButton>("&Open"));
    Place(NewItem<TdxBarButton>("&Save"));
    TdxBarItemLink* options = Place(NewItem<TdxBarButton>("&Options"));
    // A null start searches from the top; passing the last find continues after it and wraps
    // round, so 'O' alternates between open and options.
    TdxBarItemLink* found = links_->FindItemWithAccel('O', { vcl::ssAlt }, nullptr);
    EXPECT_EQ(found, open);
    found = links_->FindItemWithAccel('O', {}, found);
    EXPECT_EQ(found, options);
    found = links_->FindItemWithAccel('O', {}, found);
    EXPECT_EQ(found, open);
    options->Item()->SetEnabled(false);
    // With options disabled, the search from open wraps round to open itself.
    EXPECT_EQ(links_->FindItemWithAccel('O', {}, open), open) << "a disabled item's accelerator is skipped";
}

// As the rows show, a link counts as recent when its use count reaches the top count times (100 −
// percents) %, rounded; -1 means every link counts and nothing is hidden.
TEST_F(ItemsTest, RecentEntriesThresholds)
{
    struct Case {
        int percents;
        int counts[4];
        int expected;
    };
    const Case cases[] = {
        { 95, { 20, 20, 3, 0 }, 3 },
        { 95, { 5, 5, 5, 5 }, -1 },
        { 50, { 20, 10, 4, 0 }, 2 },
        { 95, { 0, 0, 0, 7 }, -1 },
        // 5 % of 30 is 1.5, which rounds to 2: the link used once is not among the recent ones.
        { 95, { 30, 2, 1, 0 }, 2 },
        // Every link ranks at 100 %: nothing to hide.
        { 100, { 9, 5, 1, 0 }, -1 },
    };
    // Recent ranking is enabled on the manager once for all rows.
    manager_->SetMenusShowRecentItemsFirst(true);
    for (const Case& c : cases) {
        links_->Clear();
        manager_->SetMostRecentItemsPercents(c.percents);
        for (int i = 0; i < 4; ++i)
            Place(NewItem<TdxBarButton>(std::to_string(i)));
        for (int i = 0; i < 4; ++i) {
            // Recent indexes follow place order so the ranking depends only on the counts.
            links_->Items(i)->SetUseCount(c.counts[i]);
            links_->Items(i)->SetRecentIndex(i);
        }
        EXPECT_EQ(links_->GetMostRecentItemCount(), c.expected) << c.counts[0] << "," << c.counts[2];
    }
    // With recent items off, the ranking returns -1 and the recent count no longer limits what
    // shows.
    links_->SetUseRecentItems(false);
    EXPECT_EQ(links_->GetMostRecentItemCount(), -1);
    links_->SetRecentItemCount(1);
    EXPECT_EQ(links_->VisibleItemCount(), 4) << "without recent items every can-visible link shows";

    links_->SetUseRecentItems(true);
    // Back on, only two links show and RecentItems(1) is among them.
    links_->SetRecentItemCount(2);
    EXPECT_EQ(links_->VisibleItemCount(), 2);
    EXPECT_LT(links_->VisibleIndexOf(links_->RecentItems(1)), 2);
    links_->SetRecentItemCount(0);
    EXPECT_EQ(links_->VisibleItemCount(), 0);

    manager_->SetMostRecentItemsPercents(100);
    EXPECT_EQ(manager_->MostRecentlyUsedUseCount(), 0);
    manager_->SetMostRecentItemsPercents(50);
    EXPECT_EQ(manager_->MostRecentlyUsedUseCount(), 2);
    manager_->SetMostRecentItemsPercents(95);
    EXPECT_EQ(manager_->MostRecentlyUsedUseCount(), 20);

    TdxBarItemLink* cold = Place(NewItem<TdxBarButton>("cold"));
    // A link marked not most recently used drops to zero uses and moves to the last recent index.
    cold->SetMostRecentlyUsed(false);
    EXPECT_EQ(cold->UseCount(), 0);
    EXPECT_EQ(cold->RecentIndex(), links_->RecentCount() - 1);
    // Loaded use counts are clamped to 1000000.
    cold->SetLoadedUseCount(2147483647);
    EXPECT_EQ(cold->LoadedUseCount(), 1000000) << "stored counts are kept small enough to rank";
}

// Loaded rebuilds the recent order from each link's loaded index and the use counts from the
// loaded counts.
TEST_F(ItemsTest, StoredUsageDataIsRestoredInPlaceOrder)
{
    for (int i = 0; i < 3; ++i)
        Place(NewItem<TdxBarButton>(std::to_string(i)));
    // Stored places: link 2 first, link 0 second, link 1 last; one count is absurdly large.
    const int places[] = { 1, 2, 0 };
    // -5 comes back as 0 and 2000000000 as 1000000, the same clamp SetLoadedUseCount applies.
    const int counts[] = { 7, -5, 2000000000 };
    for (int i = 0; i < 3; ++i) {
        links_->Items(i)->SetLoadedRecentIndex(places[i]);
        links_->Items(i)->SetLoadedUseCount(counts[i]);
    }
    links_->Loaded(false);
    EXPECT_EQ(links_->RecentItems(0), links_->Items(2));
    EXPECT_EQ(links_->RecentItems(1), links_->Items(0));
    EXPECT_EQ(links_->RecentItems(2), links_->Items(1));
    EXPECT_EQ(links_->Items(0)->UseCount(), 7);
    EXPECT_EQ(links_->Items(1)->UseCount(), 0);
    EXPECT_EQ(links_->Items(2)->UseCount(), 1000000);
    // The loaded index is reset to -1 after it has been applied.
    EXPECT_EQ(links_->Items(0)->LoadedRecentIndex(), -1);
    EXPECT_EQ(links_->GetMostRecentItemCount(), 1)
        << "only the heavily used link ranks above 5 % of the range";

    // Hidden links sink below every can-visible one, each group keeping its order.
    links_->Items(2)->SetVisible(false);
    links_->Items(1)->SetRecentIndex(0);
    // Link 2 is hidden, so CheckVisibleIntegrity moves it to the last recent place.
    links_->CheckVisibleIntegrity();
    EXPECT_EQ(links_->RecentItems(2), links_->Items(2));
}

// Both items share Ctrl+S; the disabled one would add 100, so a total of 1 shows only the enabled
// item ran, once.
TEST_F(ItemsTest, ShortcutsRunTheFirstEnabledItem)
{
    auto* disabled = NewItem<TdxBarButton>("a");
    auto* enabled = NewItem<TdxBarButton>("b");
    const rtl::TShortCut ctrlS = rtl::scCtrl | 'S';
    disabled->SetShortCut(ctrlS);
    enabled->SetShortCut(ctrlS);
    disabled->SetEnabled(false);
    int clicks = 0;
    disabled->OnClick = [&](rtl::TObject*) { clicks += 100; };
    enabled->OnClick = [&](rtl::TObject*) { ++clicks; };
    Place(disabled);
    Place(enabled);
    // A zero shortcut and Shift+S match nothing.
    EXPECT_FALSE(links_->IsShortCut(0));
    EXPECT_FALSE(links_->IsShortCut(rtl::scShift | 'S'));
    EXPECT_TRUE(links_->IsShortCut(ctrlS));
    EXPECT_EQ(clicks, 1);
}

// Existing names are compared without regard to case, so DXBARBUTTON1 blocks 1; names held by
// other form components are avoided too, and each class keeps its own numbering.
TEST_F(ItemsTest, GeneratedNamesAvoidItemsAndFormComponents)
{
    auto* a = NewItem<TdxBarButton>("a");
    a->SetName("DXBARBUTTON1");
    auto* b = NewItem<TdxBarButton>("b");
    b->SetName("dxBarButton2");
    EXPECT_EQ(dxGenBarItemName(manager_, TdxBarButton::StaticClass()), "dxBarButton3");
    auto* other = vcl::Create<vcl::TComponent>(form_);
    other->SetName("dxBarButton3");
    EXPECT_EQ(dxGenBarItemName(manager_, TdxBarButton::StaticClass()), "dxBarButton4");
    EXPECT_EQ(dxGenBarItemName(manager_, TdxBarEdit::StaticClass()), "dxBarEdit1");
    EXPECT_EQ(VisibleTodxBarVisible(false), ivNever);
    EXPECT_EQ(VisibleTodxBarVisible(true), ivAlways);
}

// Only the item with a live control survives ClearInternalItemList, and the list keeps just the
// survivor.
TEST_F(ItemsTest, InternalItemsWithoutControlsAreFreed)
{
    ShowOnABar();
    auto* shown = NewItem<TTestButton>("shown");
    auto* unused = NewItem<TdxBarButton>("unused");
    Place(shown)->CreateControl();
    InternalItemList().push_back(shown);
    InternalItemList().push_back(unused);
    vcl::TWeakLink<TdxBarItem> weakUnused(unused), weakShown(shown);
    ClearInternalItemList();
    EXPECT_FALSE(weakUnused.Alive());
    EXPECT_TRUE(weakShown.Alive());
    EXPECT_EQ(InternalItemList().size(), 1u);
}

} // namespace

namespace {

using namespace bars;

TEST_F(ItemsTest, AnActionDrivesItsItemWhileTheItemFollowsIt)
{
    // The action's caption and shortcut are copied onto the item on SetAction, and its Enabled,
    // Caption and Visible changes follow.
    auto* action = vcl::Create<vcl::TAction>(form_);
    action->SetCaption("&Save");
    action->SetShortCut(rtl::scCtrl | 'S');
    int executed = 0;
    action->SetOnExecute([&](rtl::TObject*) { ++executed; });
    auto* item = NewItem<TdxBarButton>("");
    item->SetAction(action);
    EXPECT_EQ(item->Caption(), "&Save");
    EXPECT_EQ(item->ShortCut(), rtl::scCtrl | 'S');

    action->SetEnabled(false);
    EXPECT_FALSE(item->Enabled());
    action->SetEnabled(true);
    action->SetCaption("&Store");
    EXPECT_EQ(item->Caption(), "&Store");
    // Properties taken from the action are not streamed; once the item has a caption of its own,
    // it is.
    const vcl::TPropInfo& caption = vcl::GetPropInfo(item, "Caption");
    EXPECT_FALSE(caption.IsStored(*item)) << "a caption that follows the action is not streamed";
    item->SetCaption("Mine");
    EXPECT_TRUE(caption.IsStored(*item));
    EXPECT_FALSE(vcl::GetPropInfo(item, "ShortCut").IsStored(*item)) << "the shortcut follows the action";
    EXPECT_FALSE(vcl::GetPropInfo(item, "OnClick").IsStored(*item)) << "so does the click handler";

    // The click handler copied from the action runs its OnExecute.
    item->Click();
    EXPECT_EQ(executed, 1) << "the copied handler runs the action through the link";
    int own = 0;
    // Setting the item's own handler replaces that one, so the action no longer runs.
    item->SetOnClick([&](rtl::TObject*) { ++own; });
    item->Click();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(executed, 1);

    // A shortcut lets the action update the item before it looks at it.
    Place(item);
    // IsShortCut lets the action's OnUpdate run first; it disables the action, so the shortcut is
    // refused and the item reads disabled.
    action->SetOnUpdate([](rtl::TObject* sender) { static_cast<vcl::TAction*>(sender)->SetEnabled(false); });
    EXPECT_FALSE(links_->IsShortCut(rtl::scCtrl | 'S'));
    EXPECT_FALSE(item->Enabled());
    action->SetOnUpdate(nullptr);

    action->SetVisible(false);
    EXPECT_EQ(item->Visible(), ivNever);
    // Freeing the action clears the item's reference to it.
    vcl::Free(action);
    EXPECT_EQ(item->Action(), nullptr);
}

// Both sub item kinds publish the picture, paint, detaching, click and image index properties.
TEST_F(ItemsTest, SubItemsStoreTheirPictureAndPaintEventsAndFollowTheirManager)
{
    for (TCustomdxBarSubItem* sub : std::initializer_list<TCustomdxBarSubItem*> {
             NewItem<TdxBarSubItem>("&File"), NewItem<TdxBarListItem>("&Recent") })
        for (const char* name : { "Glyph", "OnPaintBar", "OnDetaching", "OnClick", "ImageIndex" })
            EXPECT_TRUE(vcl::IsPublishedProp(sub, name)) << sub->ClassName() << "." << name;

    // A stored form carries the picture.
    auto* file = NewItem<TdxBarSubItem>("&File");
    file->SetName("FileMenu");
    // Gives the glyph a size so there is picture data to write into the form text.
    file->Glyph()->SetSize(16, 16);
    const std::string text = vcl::WriteComponentResText(form_);
    EXPECT_NE(test::ObjectSection(text, "FileMenu").find("Glyph.Data"), std::string::npos) << text;

    int detaching = 0;
    file->OnDetaching = [&](rtl::TObject* sender) { detaching += sender == file; };
    // DoDetaching raises OnDetaching with the item itself as sender.
    file->DoDetaching();
    EXPECT_EQ(detaching, 1);

    // Moved to another form's manager, its links go with it.
    vcl::TForm* other = nullptr;
    vcl::Application()->CreateForm(other);
    auto* otherManager = vcl::Create<TdxBarManager>(other);
    file->ItemLinks()->Add()->SetItem(NewItem<TdxBarButton>("&Open"));
    // Reparenting to another form's manager moves the item, and its link collection reports the
    // new manager as well.
    file->SetParentComponent(otherManager);
    ASSERT_EQ(file->BarManager(), otherManager);
    EXPECT_EQ(file->ItemLinks()->BarManager(), otherManager);
}

} // namespace
