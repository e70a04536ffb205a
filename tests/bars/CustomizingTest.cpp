// Customizing mode: which drop positions change anything, dragging links between and off toolbars
// with real input through the drag loop, the toolbars popup, and the reset of usage data.

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "platform/base/Clock.h"
#include "platform/base/Environment.h"
#include "platform/base/InputState.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Sound.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

#include "bars/dxBarCustomizingPopup.h"
#include "bars/dxBarWinControl.h"
#include "tests/bars/CustomizingDialogDouble.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;

// Fixture for customizing-mode tests on a headless 800 x 600 display with a virtual clock. Each
// test gets a fresh form at 600 x 400 and a bar manager owned by it.
class CustomizingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment and window system are reset before the display and application are
        // built, so each test starts from the same state.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        // The virtual clock lets the tests decide when timers come due, which Script relies on to
        // run steps inside the drag loop.
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::RegisterClasses({ TdxBarManager::StaticClass(), TdxBarButton::StaticClass() });
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 600, 400);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        // The timer callback in Schedule is a captureless lambda and cannot reach the fixture any
        // other way, so it reads this static pointer.
        current_ = this;
    }
    void TearDown() override
    {
        // Teardown runs roughly in the reverse order of SetUp: application, bars, display backend,
        // then window system and environment, and the real clock last.
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
        win::UseRealClock();
    }
    // Adds a visible bar with one button per name, each button owned by the form and named and
    // captioned after the string. Recent-items use is off, so every link stays shown. The docking
    // style is set only after the links exist.
    TdxBar* NewBar(const std::string& caption, TdxBarDockingStyle style, const std::vector<std::string>& buttons,
        int row = 0)
    {
        TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        bar->SetUseRecentItems(false);
        bar->SetRow(row);
        bar->SetOneOnRow(true);
        for (const std::string& name : buttons) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetName(name);
            button->SetCaption(name);
            bar->ItemLinks()->Add()->SetItem(button);
        }
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
        return bar;
    }
    // Renders the bar's links as a string, each name prefixed by "|" when its link begins a group
    // and by a space otherwise. For example A, B (beginning a group) and C give " A|B C".
    static std::string Names(TdxBar* bar)
    {
        std::string names;
        for (int i = 0; i < bar->ItemLinks()->Count(); ++i) {
            TdxBarItemLink* link = bar->ItemLinks()->Items(i);
            names += (link->BeginGroup() ? "|" : " ") + link->Item()->Name();
        }
        return names;
    }
    // The centre of a link on its bar window, in screen coordinates.
    static win::POINT Centre(TdxBarItemLink* link)
    {
        // Integer midpoint of the link's rectangle in its bar window's client coordinates. For
        // example {10, 2, 40, 24} gives (25, 13) before the conversion to screen.
        const win::RECT& r = link->ItemRect();
        return link->BarControl()->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    }
    // Runs `steps` from inside the drag loop, one per 10 ms thread timer of the virtual clock.
    void Script(std::vector<std::function<void()>> steps)
    {
        // The steps are stored on the fixture because each timer callback takes the next one
        // through current_ and next_.
        steps_ = std::move(steps);
        next_ = 0;
        Schedule();
    }
    void Schedule()
    {
        // Each step gets a one-shot 10 ms thread timer. The callback kills its timer, runs the
        // step, schedules the following step, then advances the clock 10 ms so that timer is
        // already due when the loop next looks for messages. After the last step nothing more is
        // scheduled.
        win::SetTimer(win::HWND(), 0, 10, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            CustomizingTest* self = current_;
            if (self->next_ < self->steps_.size()) {
                auto step = self->steps_[self->next_++];
                step();
                self->Schedule();
                win::AdvanceClock(10);
            }
        });
    }
    // Drags the link from its centre along the moves (screen points) and ends with `finish`.
    void Drag(TdxBarItemLink* link, std::vector<win::POINT> moves, std::function<void()> finish)
    {
        // The pointer starts on the link's centre so the drag begins where the link is.
        const win::POINT start = Centre(link);
        win::InputMouseMove(start);
        std::vector<std::function<void()>> steps;
        for (win::POINT p : moves)
            steps.push_back([p] { win::InputMouseMove(p); });
        // The finish step drops or cancels. The ReleaseCapture step after it ends the loop if the
        // finish step did not.
        steps.push_back(std::move(finish));
        steps.push_back([] { win::ReleaseCapture(); });
        Script(std::move(steps));
        // Advancing the clock first makes the first step's timer due as soon as the drag loop
        // inside DragAndDrop pumps messages.
        win::AdvanceClock(10);
        // This call returns only when the drag loop ends, so all scripted steps have run by then.
        manager_->DragAndDrop(link->Item(), link);
    }
    // Dispatches queued messages without translating them. The cap of 1000 keeps a window that
    // keeps posting from hanging the test.
    static void Pump()
    {
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
    }
    // Builds a step that lets go of the left button at p, which drops the dragged link there.
    static std::function<void()> Release(win::POINT p)
    {
        return [p] { win::InputMouseButton(win::MouseButton::Left, false, p); };
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    // Set to the running fixture in SetUp and read by Schedule's timer callback.
    static inline CustomizingTest* current_ = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

// Whether a position changes anything, for a link L dragged on a bar A |B C D (B begins a group).
TEST_F(CustomizingTest, OnlyPositionsThatChangeSomethingAreRealMoves)
{
    // Bar A B C D. B is made to begin a group next, so the cases can probe the group gap zones.
    TdxBar* bar = NewBar("Tools", dsTop, { "A", "B", "C", "D" });
    TdxBarItemLinks* links = bar->ItemLinks();
    links->Items(1)->SetBeginGroup(true);
    auto control = [&](int i) { return links->Items(i)->Control(); };
    struct Case {
        const char* what;
        // An index into the bar's links.
        int dragged; // -1: a new link
        bool ctrl;
        // The link index whose control is under the pointer.
        int target; // -1: no control under the pointer
        // zone means the pointer is on the target's group gap. firstHalf means it is on the first
        // half of the target.
        bool zone, firstHalf;
        // The expected answer of dxBarIsRealDragMove.
        bool real;
    };
    const Case cases[] = {
        { "no control under the pointer", 2, false, -1, false, false, false },
        { "a new link anywhere", -1, false, 2, false, false, true },
        { "Ctrl copies anywhere", 2, true, 2, false, false, true },
        { "on itself", 2, false, 2, false, true, false },
        { "on its own group gap, first half", 2, false, 2, true, true, true },
        { "second half of the previous entry", 2, false, 1, false, false, false },
        { "first half of the previous entry", 2, false, 1, false, true, true },
        { "previous entry when the link begins a group", 1, false, 0, false, false, true },
        { "the last link anywhere else", 3, false, 0, false, false, true },
        { "an entry farther on", 0, false, 2, false, false, true },
        { "first half of the next entry", 2, false, 3, false, true, false },
        { "second half of the next entry", 2, false, 3, false, false, true },
        { "the next entry's group gap, first half", 0, false, 1, true, true, false },
        { "the next entry begins a group", 0, false, 1, false, true, true },
    };
    // The predicate is called directly with the case's link and control, with no customizing mode
    // and no input.
    for (const Case& c : cases) {
        const TdxBarItemLink* dragged = c.dragged < 0 ? nullptr : links->Items(c.dragged);
        const TdxBarItemControl* target = c.target < 0 ? nullptr : control(c.target);
        EXPECT_EQ(dxBarIsRealDragMove(dragged, c.ctrl, target, c.zone, c.firstHalf), c.real) << c.what;
    }
}

TEST_F(CustomizingTest, DroppingALinkOffEveryBarRemovesItAndCtrlKeepsIt)
{
    TdxBar* bar = NewBar("Tools", dsTop, { "A", "B", "C" });
    // Drag and drop of links only works in customizing mode, which the assertion checks before any
    // drag.
    manager_->Customizing(true);
    ASSERT_TRUE(manager_->GetIsCustomizing());
    // A screen point on the form away from the bar. Each drag passes (200, 250) on the way there.
    const win::POINT away { 300, 300 };

    // Ctrl is held through the whole drag via the async key state, so the drop off the bar copies
    // rather than moves.
    win::SetAsyncKeyDown(win::VK_CONTROL, true);
    Drag(bar->ItemLinks()->Items(1), { { 200, 250 }, away }, Release(away));
    win::SetAsyncKeyDown(win::VK_CONTROL, false);
    EXPECT_EQ(Names(bar), " A B C") << "Ctrl copies: nothing is removed";

    // Without Ctrl the same drop off every bar removes B and marks the manager modified. The drag
    // state is cleared once the loop returns.
    Drag(bar->ItemLinks()->Items(1), { { 200, 250 }, away }, Release(away));
    EXPECT_EQ(Names(bar), " A C");
    EXPECT_TRUE(manager_->Modified());
    EXPECT_FALSE(manager_->IsDragging());
    EXPECT_EQ(manager_->DraggingItemLink(), nullptr);

    // Esc ends the drag with everything as it was.
    Drag(bar->ItemLinks()->Items(0), { { 200, 250 }, away },
        [] { win::InputKey(win::VK_ESCAPE, true); });
    // The Esc finish step leaves the links as they were and the capture released.
    EXPECT_EQ(Names(bar), " A C");
    EXPECT_EQ(win::GetCapture(), win::HWND());
}

TEST_F(CustomizingTest, PressingAndMovingAnEntryStartsTheDragOnlyPastTheDragRectangle)
{
    TdxBar* bar = NewBar("Tools", dsTop, { "A", "B", "C" });
    manager_->Customizing(true);
    int clicks = 0;
    // Counts clicks on B, to show that customizing-mode presses never fire the item's OnClick.
    manager_->GetItemByName("B")->OnClick = [&](rtl::TObject*) { ++clicks; };
    const win::POINT b = Centre(bar->ItemLinks()->Items(1));
    const win::POINT away { 300, 300 };
    // A press and release in place selects the entry and clicks nothing.
    win::InputMouseMove(b);
    win::InputMouseButton(win::MouseButton::Left, true, b);
    win::InputMouseMove(win::POINT { b.x + 1, b.y });
    win::InputMouseButton(win::MouseButton::Left, false, win::POINT { b.x + 1, b.y });
    Pump();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(manager_->SelectedItem(), bar->ItemLinks()->Items(1)->Control());
    EXPECT_EQ(Names(bar), " A B C");
    // Moving on past the rectangle runs the drag; released off every bar, the link goes.
    Script({ [&] { win::InputMouseMove(away); }, Release(away), [] { win::ReleaseCapture(); } });
    win::InputMouseMove(b);
    win::InputMouseButton(win::MouseButton::Left, true, b);
    win::InputMouseMove(win::POINT { b.x + 20, b.y + 20 });
    // Makes the first scripted timer due once the drag loop starts pumping.
    win::AdvanceClock(10);
    Pump();
    EXPECT_EQ(Names(bar), " A C");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(win::GetCapture(), win::HWND());
}

TEST_F(CustomizingTest, TheEntrySelectedForCustomizingIsFramed)
{
    // Flat style, caption-only buttons and a 260 x 90 form fix the picture compared against the
    // golden image.
    manager_->SetStyle(bmsFlat);
    form_->SetBounds(0, 0, 260, 90);
    TdxBar* bar = NewBar("Tools", dsTop, { "Open", "Save", "Print" });
    for (int i = 0; i < 3; ++i)
        static_cast<TdxBarButton*>(bar->ItemLinks()->Items(i)->Item())->SetPaintStyle(psCaption);
    manager_->Customizing(true);
    const win::POINT save = Centre(bar->ItemLinks()->Items(1));
    // A press and release on Save selects it without moving it.
    win::InputMouseMove(save);
    win::InputMouseButton(win::MouseButton::Left, true, save);
    win::InputMouseButton(win::MouseButton::Left, false, save);
    Pump();
    // Paint messages are processed so the frame around the selected entry is drawn before the
    // pixels are read.
    ProcessPaintMessages();
    auto pixels = display_->WindowPixels(form_->Handle());
    ASSERT_TRUE(pixels);
    EXPECT_GOLDEN(*pixels, "bars/customizing-selected-entry");
}

TEST_F(CustomizingTest, NudgingALinkOnItselfBeginsOrEndsAGroupFromFourPixels)
{
    TdxBar* bar = NewBar("Tools", dsTop, { "A", "B", "C" });
    manager_->Customizing(true);
    struct Case {
        int dx;
        const char* expected;
    };
    // The cases run in order on the same bar, so each one starts from the previous result. A
    // 3-pixel nudge right changes nothing, 4 makes B begin a group, a 3-pixel nudge left keeps the
    // group, and 4 ends it again.
    const Case cases[] = { { 3, " A B C" }, { 4, " A|B C" }, { -3, " A|B C" }, { -4, " A B C" } };
    for (const Case& c : cases) {
        TdxBarItemLink* link = bar->ItemLinks()->Items(1);
        const win::POINT start = Centre(link);
        const win::POINT end { start.x + c.dx, start.y };
        // The drag passes the halfway point (integer dx / 2, so 1 for dx = 3 and -1 for dx = -3)
        // before reaching and dropping at the end point.
        Drag(link, { { start.x + c.dx / 2, start.y }, end }, Release(end));
        EXPECT_EQ(Names(bar), c.expected) << c.dx << " pixels";
    }
}

TEST_F(CustomizingTest, LinksMoveBetweenBarsAndCommandsLandOnlyWhereTheyFit)
{
    TdxBar* tools = NewBar("Tools", dsTop, { "A", "B", "C" });
    // Three bars on rows 0, 1 and 2. The third has no links, so it can test drops on an empty bar.
    TdxBar* other = NewBar("Other", dsTop, { "X", "Y" }, 1);
    TdxBar* empty = NewBar("Empty", dsTop, {}, 2);
    manager_->Customizing(true);

    // A onto the second half of Y: after it, and gone from Tools.
    TdxBarItemLink* y = other->ItemLinks()->Items(1);
    const win::RECT& r = y->ItemRect();
    // Two pixels inside Y's right edge, so the drop point lies on Y's second half and A lands
    // after Y.
    const win::POINT afterY = other->Control()->ClientToScreen(win::POINT { r.right - 2, (r.top + r.bottom) / 2 });
    Drag(tools->ItemLinks()->Items(0), { { afterY.x - 5, afterY.y }, afterY }, Release(afterY));
    EXPECT_EQ(Names(tools), " B C");
    EXPECT_EQ(Names(other), " X Y A");

    // A command (no link) dropped on the empty bar is added.
    ASSERT_TRUE(empty->Control());
    // A point 4 pixels into the empty bar's client area. The scripted move is 1 pixel further.
    const win::POINT inEmpty = empty->Control()->ClientToScreen(win::POINT { 4, 4 });
    win::InputMouseMove(inEmpty);
    Script({ [&] { win::InputMouseMove(win::POINT { inEmpty.x + 1, inEmpty.y }); },
        Release(win::POINT { inEmpty.x + 1, inEmpty.y }), [] { win::ReleaseCapture(); } });
    win::AdvanceClock(10);
    // A null link means a command from the item list rather than an existing link. Its drop adds a
    // new link and leaves C's link on Tools in place.
    manager_->DragAndDrop(manager_->GetItemByName("C"), nullptr);
    EXPECT_EQ(Names(empty), " C");
    EXPECT_EQ(Names(tools), " B C") << "the command's own links stay";

    // On the empty end of a bar that has links the command lands after the last one.
    const win::RECT client = tools->Control()->ClientRect();
    // Three pixels in from the right end of the Tools window. The assertion proves this lies past
    // the last link, C, so it hits no link.
    const win::POINT emptyEnd = tools->Control()->ClientToScreen(win::POINT { client.right - 3, client.bottom / 2 });
    const win::RECT last = tools->ItemLinks()->Items(1)->ItemRect();
    ASSERT_GT(emptyEnd.x, tools->Control()->ClientToScreen(win::POINT { last.right, 0 }).x);
    win::InputMouseMove(emptyEnd);
    Script({ [&] { win::InputMouseMove(win::POINT { emptyEnd.x - 1, emptyEnd.y }); },
        Release(win::POINT { emptyEnd.x - 1, emptyEnd.y }), [] { win::ReleaseCapture(); } });
    win::AdvanceClock(10);
    manager_->DragAndDrop(manager_->GetItemByName("X"), nullptr);
    EXPECT_EQ(Names(tools), " B C X");
}

// The empty end of a line belongs to the line's last entry: a command dropped there lands after
// it, on a main menu bar across the whole row and on the first line of a bar of several lines.
TEST_F(CustomizingTest, ACommandDroppedOnTheEmptyEndOfALineLandsAfterItsLastEntry)
{
    struct Case {
        const char* name;
        bool mainMenu;
        std::vector<std::string> buttons;
        std::string after;
    };
    // The main-menu case also checks the whole order. The several-line case has an empty expected
    // string, so it is checked only by the index of the new link.
    const Case cases[] = {
        { "main menu bar", true, { "File", "View", "Help" }, " File View Help Z" },
        { "bar of several lines", false,
            { "Connect", "Disconnect", "Poll", "Holding", "Input", "Coils", "Discrete", "Refresh", "Compare",
                "Archive", "Verify", "Statistics", "Print", "Export", "Settings" },
            "" },
    };
    // One command, Z, is dropped on every case's bar.
    auto* command = vcl::Create<TdxBarButton>(form_);
    command->SetName("Z");
    command->SetCaption("Z");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 5 keeps each case's bar on a row of its own.
        TdxBar* bar = NewBar(c.name, dsTop, c.buttons, 5);
        // The bar is hidden while it becomes a main menu or multi-line, and then shown again.
        bar->SetVisible(false);
        if (c.mainMenu)
            bar->SetIsMainMenu(true);
        else
            bar->SetMultiLine(true);
        bar->SetVisible(true);
        Pump();
        manager_->Customizing(true);
        TdxBarControl* window = bar->Control();
        // The first line's last entry, with room after it.
        int lastOfLine = -1;
        // Stops at the first control flagged LastInRow, which is the end of the first line.
        for (int i = 0; i < bar->ItemLinks()->Count() && lastOfLine < 0; ++i)
            if (bar->ItemLinks()->Items(i)->Control()->LastInRow)
                lastOfLine = i;
        ASSERT_GE(lastOfLine, 0);
        const win::RECT r = bar->ItemLinks()->Items(lastOfLine)->ItemRect();
        // Needs more than 8 pixels after the entry, because the drop point is 6 pixels past its
        // right edge and the scripted move adds 1 more.
        ASSERT_LT(r.right + 8, window->ClientWidth()) << "room after the line's last entry";
        // Only the several-line case needs entries after the first line. This keeps its drop at
        // the end of the first line rather than the end of the bar.
        ASSERT_TRUE(c.mainMenu || lastOfLine + 1 < bar->ItemLinks()->Count()) << "a second line";
        const win::POINT end = window->ClientToScreen(win::POINT { r.right + 6, (r.top + r.bottom) / 2 });
        win::InputMouseMove(end);
        Script({ [&] { win::InputMouseMove(win::POINT { end.x + 1, end.y }); },
            Release(win::POINT { end.x + 1, end.y }), [] { win::ReleaseCapture(); } });
        win::AdvanceClock(10);
        manager_->DragAndDrop(command, nullptr);
        ASSERT_EQ(bar->ItemLinks()->Count(), static_cast<int>(c.buttons.size()) + 1);
        // Z must sit right after the line's last entry, even when later lines follow.
        EXPECT_EQ(bar->ItemLinks()->Items(lastOfLine + 1)->Item(), command);
        if (!c.after.empty()) {
            EXPECT_EQ(Names(bar), c.after);
        }
        // Customizing is ended and the bar hidden, so the next case starts outside customizing
        // mode with this bar out of the way.
        manager_->Customizing(false);
        bar->SetVisible(false);
    }
}

TEST_F(CustomizingTest, TheToolbarsPopupListsClosableBarsAndTogglesThem)
{
    TdxBar* tools = NewBar("Tools", dsTop, { "A" });
    TdxBar* hidden = NewBar("Hidden", dsTop, { "B" }, 1);
    // A hidden bar is left out of the list. Format is invisible but still listed, unpressed.
    hidden->SetHidden(true);
    NewBar("Format", dsTop, { "C" }, 2)->SetVisible(false);
    // An invisible floating bar whose links only serve as the container that
    // CreateToolbarsPopupList fills.
    TdxBar* holder = NewBar("Holder", dsNone, {});
    holder->SetVisible(false);
    TdxBarItemLinks* links = holder->ItemLinks();
    manager_->CreateToolbarsPopupList(links);
    std::vector<std::string> captions;
    for (int i = 0; i < links->Count(); ++i)
        captions.push_back(links->Items(i)->Item()->Caption());
    // After Tools and Format at least one more entry follows. The last one is "Customize...",
    // clicked further down.
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions[0], "Tools");
    EXPECT_EQ(captions[1], "Format");
    auto* toolsButton = static_cast<TdxBarButton*>(links->Items(0)->Item());
    // A visible bar's entry is pressed down.
    EXPECT_TRUE(toolsButton->Down());
    EXPECT_FALSE(static_cast<TdxBarButton*>(links->Items(1)->Item())->Down());

    // Clicking a bar's entry toggles that bar, here hiding Tools.
    manager_->ToolbarsPopupClick(toolsButton);
    EXPECT_FALSE(tools->Visible());
    manager_->ToolbarsPopupClick(links->Items(links->Count() - 1)->Item());
    EXPECT_TRUE(manager_->Customizing()) << "\"Customize...\" enters customizing mode";
}

TEST_F(CustomizingTest, UsageDataResetAsksFirstAndTheUseCountFollowsThePercentage)
{
    std::vector<std::pair<std::string, unsigned>> asked;
    // Records each question's text and flags and answers No, so no usage data is reset.
    vcl::Application()->SetMessageBoxHandler([&](const std::string& text, const std::string&, unsigned flags) {
        asked.emplace_back(text, flags);
        return vcl::IDNO;
    });
    manager_->ResetUsageDataWithConfirmation();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, dxBarStr(dxSBAR_WANTTORESETUSAGEDATA));
    // The flags are compared bit for bit as given.
    EXPECT_EQ(asked[0].second, 0x134u);
    EXPECT_FALSE(manager_->CanReset()) << "a manager made at run time has no resource to go back to";

    struct Case {
        int percent, count;
    };
    // The table pins the percentage-to-count mapping, including both ends, 0 and 100.
    for (Case c : { Case { 95, 20 }, Case { 50, 2 }, Case { 100, 0 }, Case { 0, 1 }, Case { 99, 100 }, Case { 1, 2 } }) {
        manager_->SetMostRecentItemsPercents(c.percent);
        EXPECT_EQ(manager_->MostRecentlyUsedUseCount(), c.count) << c.percent << "%";
    }
}

TEST_F(CustomizingTest, CustomizingShowsEveryLinkAndEndsWithTheManager)
{
    TdxBar* bar = NewBar("Tools", dsTop, { "A", "B" });
    // B is shown only in customizing mode, so one link is visible outside it.
    manager_->GetItemByName("B")->SetVisible(ivInCustomizing);
    ASSERT_EQ(bar->ItemLinks()->VisibleItemCount(), 1);
    int shown = 0, closed = 0;
    // A hook counts the dialog being shown and closed. It is cleared at the end of the test so
    // later tests get the default services.
    dxBarCustomizingServices().ShowDialog = [&](TdxBarManager*, bool show) { ++(show ? shown : closed); };
    manager_->Customizing(true);
    EXPECT_EQ(bar->ItemLinks()->VisibleItemCount(), 2);
    // Entering customizing mode makes the bar window build controls for the link that has just
    // become visible.
    EXPECT_TRUE(bar->ItemLinks()->Items(1)->Control()) << "the window made controls for the new link";
    manager_->Customizing(false);
    EXPECT_EQ(bar->ItemLinks()->VisibleItemCount(), 1);
    manager_->Customizing(true);
    // Freeing a manager that is still customizing closes its dialog. That is the second close,
    // after the one from Customizing(false).
    vcl::Free(manager_);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(closed, 2) << "the dying manager closes its dialog";
    dxBarCustomizingServices() = {};
}

// The customizing dialog disables the form; its toolbars still take the mouse while the dialog is
// the active window.
TEST_F(CustomizingTest, ToolbarsOfTheFormDisabledByTheDialogTakeTheMouse)
{
    TdxBar* bar = NewBar("Tools", dsTop, { "A", "B", "C" });
    CustomizingDialogDouble dialog(win::RECT { 610, 0, 790, 120 });
    manager_->Customizing(true);
    ASSERT_TRUE(dialog.Form());
    ASSERT_FALSE(win::IsWindowEnabled(form_->Handle()));
    ASSERT_EQ(win::GetActiveWindow(), dialog.Form()->Handle());
    // A visible popup of its own below the dialog, used to make some window other than the dialog
    // active.
    const win::HWND other = win::CreateWindowEx(0, "STATIC", "", win::WS_POPUP | win::WS_VISIBLE, 610, 200,
        150, 100, win::HWND(), win::HMENU(), win::HINSTANCE(), nullptr);
    ASSERT_TRUE(other);
    // A full left click at p, then its messages dispatched.
    auto click = [](win::POINT p) {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
        Pump();
    };

    // With another window active the click stays with the disabled form.
    win::SetActiveWindow(other);
    click(Centre(bar->ItemLinks()->Items(1)));
    // With the other window active, the click on B selects nothing.
    EXPECT_EQ(manager_->SelectedItem(), nullptr);

    // The dialog active again: the form's manager hands the activation back to the dialog, once.
    win::SetActiveWindow(dialog.Form()->Handle());
    click(Centre(bar->ItemLinks()->Items(1)));
    EXPECT_EQ(manager_->SelectedItem(), bar->ItemLinks()->Items(1)->Control());
    // Clicking the toolbar does not take the activation away from the dialog for good: after the
    // click the dialog is still the active window.
    EXPECT_EQ(win::GetActiveWindow(), dialog.Form()->Handle()) << "the dialog stays in front";
    click(Centre(bar->ItemLinks()->Items(0)));
    EXPECT_EQ(manager_->SelectedItem(), bar->ItemLinks()->Items(0)->Control());

    // A press and a move past the drag rectangle, queued together (the pointer is off the toolbar
    // when the press is taken), drag the entry; dropped off every bar, it goes.
    const win::POINT b = Centre(bar->ItemLinks()->Items(1));
    const win::POINT away { 300, 300 };
    // As in the drag-rectangle test, the script runs once the queued press and move start the drag
    // loop.
    Script({ [&] { win::InputMouseMove(away); }, Release(away), [] { win::ReleaseCapture(); } });
    win::InputMouseMove(b);
    win::InputMouseButton(win::MouseButton::Left, true, b);
    win::InputMouseMove(win::POINT { b.x + 20, b.y + 20 });
    win::AdvanceClock(10);
    Pump();
    EXPECT_EQ(Names(bar), " A C");
    manager_->Customizing(false);
    // Leaving customizing mode enables the form again.
    EXPECT_TRUE(win::IsWindowEnabled(form_->Handle()));
    win::DestroyWindow(other);
}

// Leaving the customizing popup's name field gives the focus back to the customizing dialog, which
// comes to the front: the popup and the floating toolbar it was opened on stay above it.
TEST_F(CustomizingTest, LeavingThePopupsFieldForTheDialogKeepsThePopupAndItsToolbarInFront)
{
    // The dialog covers x 400 to 790. The floating bar at x 380 starts left of it and reaches
    // under it.
    CustomizingDialogDouble dialog(win::RECT { 400, 0, 790, 300 });
    TdxBar* bar = NewBar("Tools", dsNone, { "A", "B", "C" });
    // The float position is set while the bar is hidden and takes effect when it is shown.
    bar->SetVisible(false);
    bar->SetFloatLeft(380);
    bar->SetFloatTop(60);
    bar->SetVisible(true);
    Pump();
    // Its right end lies under the dialog; its first entry is in the open.
    ASSERT_LT(Centre(bar->ItemLinks()->Items(0)).x, 400);
    ASSERT_GT(bar->Control()->BoundsRect().right, 400);
    manager_->Customizing(true);
    Pump();
    ASSERT_TRUE(dialog.Form());
    const win::HWND dialogWindow = dialog.Form()->Handle();
    ASSERT_EQ(win::GetFocus(), dialogWindow);
    const win::HWND toolbar = bar->Control()->Handle();
    // The z-order position of a top-level window, 0 the topmost.
    auto z = [](win::HWND wnd) {
        int i = 0;
        for (win::HWND w = win::GetTopWindow(win::HWND()); w; w = win::GetWindow(w, win::GW_HWNDNEXT), ++i)
            if (w == wnd)
                return i;
        return -1;
    };
    ASSERT_LT(z(dialogWindow), z(toolbar)) << "the dialog starts in front of the toolbar";

    const win::POINT b = Centre(bar->ItemLinks()->Items(0));
    win::InputMouseMove(b);
    // A right click on an entry in customizing mode opens the customizing popup.
    win::InputMouseButton(win::MouseButton::Right, true, b);
    win::InputMouseButton(win::MouseButton::Right, false, b);
    Pump();
    TdxBarCustomizingPopup* popup = dxBarCustomizingPopup();
    ASSERT_TRUE(popup);
    // The popup's third entry is its name field. Clicking it focuses the field.
    const win::POINT name = Centre(popup->ItemLinks()->Items(2));
    win::InputMouseMove(name);
    win::InputMouseButton(win::MouseButton::Left, true, name);
    win::InputMouseButton(win::MouseButton::Left, false, name);
    Pump();
    auto* field = dynamic_cast<TdxBarWinControl*>(popup->ItemLinks()->Items(2)->Control());
    ASSERT_TRUE(field && field->Focused());
    // Typed keys reach the field although the manager customizes.
    win::InputKeyWithChar('X', true, 'X');
    win::InputKeyWithChar('X', false, 'X');
    win::MSG msg;
    // Unlike Pump, this loop translates messages, so the key presses also produce the character
    // that reaches the field.
    for (int i = 0; i < 100 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    EXPECT_EQ(field->GetText(), "X");
    // Escape takes the focus out of the field but keeps the popup open, as the assertion below
    // checks.
    win::InputKey(win::VK_ESCAPE, true);
    win::InputKey(win::VK_ESCAPE, false);
    Pump();
    ASSERT_FALSE(field->Focused());
    ASSERT_EQ(dxBarCustomizingPopup(), popup) << "Escape leaves the field, not the popup";
    EXPECT_EQ(win::GetFocus(), dialogWindow) << "the focus went back to the dialog";
    // After the focus returns, the popup and the toolbar are above the dialog in z-order, but
    // without the topmost style.
    EXPECT_LT(z(popup->Handle()), z(dialogWindow));
    EXPECT_LT(z(toolbar), z(dialogWindow)) << "the toolbar the popup was opened on stays in front";
    EXPECT_EQ(win::GetWindowLong(popup->Handle(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0)
        << "the chain is back among the other windows";
    EXPECT_EQ(win::GetWindowLong(toolbar, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0);
    // The popup is closed and customizing ended before teardown.
    popup->HideAll();
    manager_->Customizing(false);
}

} // namespace
