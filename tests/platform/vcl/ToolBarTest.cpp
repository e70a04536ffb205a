/*
 * Drives tool bars on a shown form with simulated mouse and keyboard input, then checks the
 * results. Add appends buttons to the fixture's bar, and Middle gives the screen point that input
 * is aimed at. The tests cover custom-draw handlers and the states they are offered, clicks and
 * check groups, menu-bar buttons that drop their item's sub-items, and button order and row layout
 * after drops and random edits. They end with a golden image. While a modal menu is open, IdleHook
 * plays queued steps from the shared deque, and each test must leave the deque empty.
 */
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/base/Kernel.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/Menus.h"
#include "platform/base/SysColors.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using vcltest::ColorAt;

// A menu bar hears of the pop-up menus made on it, as a skinned form's bar does.
class TProbeMenuBar : public TToolBar {
    VCL_DECLARE_CLASS(TProbeMenuBar, TToolBar)
    using TToolBar::TToolBar;
    // Each pop-up menu inserted into the bar as owner is kept, so a test can count the menus the
    // bar made and read the first one's entries.
    void Notification(TComponent* component, TOperation operation) override
    {
        TToolBar::Notification(component, operation);
        if (operation == opInsert && dynamic_cast<TPopupMenu*>(component))
            menusMade.push_back(static_cast<TPopupMenu*>(component));
    }
    // The pointers are kept after their menus go; the test reads the size, and the first element
    // only while its menu is open.
    std::vector<TPopupMenu*> menusMade;
};

VCL_IMPLEMENT_CLASS(TProbeMenuBar)

// Steps run while a menu is open and waiting for input; with none left the menu ends.
std::deque<std::function<void()>> steps;

// A WH_CALLWNDPROC hook on the test thread, with lParam as the CWPSTRUCT. Each WM_ENTERIDLE sent
// by the menu loop runs one queued step, or closes the menu if none is left, so the modal loop can
// never wait on input that will not come.
win::LRESULT IdleHook(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const win::CWPSTRUCT*>(lParam);
    if (code >= 0 && cwp && cwp->message == win::WM_ENTERIDLE && cwp->wParam == win::MSGF_MENU) {
        if (steps.empty()) {
            win::EndMenu();
        } else {
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        }
    }
    // Passed on to the hook chain whether or not a step ran.
    return win::CallNextHookEx(win::HHOOK(), code, wParam, lParam);
}

// Press and release are both sent as input, so the menu loop reads them as one keystroke.
void Key(int vk)
{
    win::InputKey(vk, true);
    win::InputKey(vk, false);
}

// Joins the set states in table order with "+", e.g. hot and selected give "hot+selected"; an
// empty set gives "normal".
std::string StateText(TCustomDrawState s)
{
    std::string t;
    const std::pair<TCustomDrawStateItem, const char*> names[] = { { cdsHot, "hot" },
        { cdsSelected, "selected" }, { cdsChecked, "checked" }, { cdsDisabled, "disabled" } };
    for (auto [item, name] : names)
        if (s.Contains(item))
            t += std::string(t.empty() ? "" : "+") + name;
    return t.empty() ? "normal" : t;
}

class ToolBarTest : public vcltest::CommonControlTest {
protected:
    // The bar is owned by and shown on the fixture's form, and stored in the member that Add and
    // Middle use.
    TToolBar* MakeBar()
    {
        bar = Create<TToolBar>(form);
        bar->SetParent(form);
        return bar;
    }
    // Appends a button at the end of the bar.
    TToolButton* Add(const std::string& caption, TToolButtonStyle style = tbsButton)
    {
        // The name comes from the count before adding, so the third button is "b2". The Left of
        // 10000 lies past every existing button; since the bar orders a button by where it lands,
        // it goes last.
        auto* b = Create<TToolButton>(form);
        b->SetName("b" + std::to_string(bar->ButtonCount()));
        b->SetCaption(caption);
        b->SetStyle(style);
        b->SetLeft(10000);
        b->SetParent(bar);
        return b;
    }
    win::POINT Middle(TToolButton* b) const
    {
        // Client point at the button's centre, turned into screen coordinates for the simulated
        // mouse.
        return bar->ClientToScreen({ b->Left() + b->Width() / 2, b->Top() + b->Height() / 2 });
    }
    TToolBar* bar = nullptr;
};

TEST_F(ToolBarTest, ButtonHandlersSeeEachStateAndCanTakeOverTheDrawing)
{
    MakeBar();
    bar->SetFlat(true);
    TToolButton* plain = Add("Plain");
    TToolButton* check = Add("Check", tbsCheck);
    Add("", tbsSeparator);
    TToolButton* off = Add("Off");
    off->SetEnabled(false);
    check->SetDown(true);

    std::vector<std::string> seen;
    std::vector<std::string> stages;
    // Called once per paint for the whole bar, with its full client rectangle and default drawing
    // still on.
    bar->OnCustomDraw = [&](TToolBar* sender, const win::RECT& r, bool& defaultDraw) {
        EXPECT_EQ(sender, bar);
        EXPECT_EQ(r.right, bar->ClientWidth());
        EXPECT_TRUE(defaultDraw);
        stages.push_back("bar");
    };
    // A skinned bar: hot and pressed buttons are its own, the rest is the default look.
    bar->OnCustomDrawButton
        = [&](TToolBar* sender, TToolButton* b, TCustomDrawState state, bool& defaultDraw) {
              // Each offered button is logged with its state text; Check shows "checked" because
              // it was set down before showing.
              seen.push_back(b->Caption() + ":" + StateText(state));
              // Only hot or pressed buttons are painted red with default drawing turned off, so
              // the red pixel proves the handler's drawing stayed on screen.
              if (state.Contains(cdsHot) || state.Contains(cdsSelected)) {
                  sender->Canvas()->Brush()->SetColor(clRed);
                  sender->Canvas()->FillRect(b->BoundsRect());
                  defaultDraw = false;
              }
          };
    ShowForm();
    EXPECT_EQ(seen, (std::vector<std::string> { "Plain:normal", "Check:checked", "Off:disabled" }))
        << "separators are not offered";
    EXPECT_EQ(stages, std::vector<std::string> { "bar" });

    const win::COLORREF red = win::RGB(255, 0, 0);
    // Sampled 3 px inside the button's top-left corner, which is the red fill when the handler
    // draws it.
    auto pixel = [&](TToolButton* b) { return ColorAt(*Pixels(bar->Handle()), b->Left() + 3, b->Top() + 3); };
    EXPECT_NE(pixel(plain), red);

    seen.clear();
    // Hovering makes Plain hot and repaints it, which offers it again as "Plain:hot".
    display->MoveMouse(Middle(plain));
    Pump();
    EXPECT_EQ(bar->HotButton(), plain);
    EXPECT_EQ(pixel(plain), red) << "the handler drew the hot button and the default drawing stayed away";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Plain:hot"), seen.end());

    seen.clear();
    // A press while hovering gives the combined state "hot+selected".
    display->Press(win::MouseButton::Left, Middle(plain));
    Pump();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Plain:hot+selected"), seen.end());
    display->Release(win::MouseButton::Left, Middle(plain));
    // The point near the bar's right end is away from every button, so the hot button clears and
    // Plain is drawn by default again.
    display->MoveMouse(bar->ClientToScreen({ bar->ClientWidth() - 2, 2 }));
    Pump();
    EXPECT_EQ(bar->HotButton(), nullptr);
    EXPECT_NE(pixel(plain), red) << "back to the default look";

    // A disabled button is never hot.
    display->MoveMouse(Middle(off));
    Pump();
    EXPECT_EQ(bar->HotButton(), nullptr);
}

TEST_F(ToolBarTest, AdvancedHandlersGetEveryStageInOrder)
{
    MakeBar();
    TToolButton* one = Add("One");
    Add("", tbsSeparator);
    Add("Two");
    std::vector<std::string> log;
    // Stage values are logged as numbers. The expected log shows the bar getting three stages
    // before any button, then two stages per button with the separator skipped, and the bar's last
    // stage after all of them.
    bar->OnAdvancedCustomDraw = [&](TToolBar*, const win::RECT&, TCustomDrawStage stage, bool&) {
        log.push_back("bar" + std::to_string(stage));
    };
    bar->OnAdvancedCustomDrawButton = [&](TToolBar*, TToolButton* b, TCustomDrawState, TCustomDrawStage stage,
                                          TTBCustomDrawFlags& flags, bool&) {
        log.push_back(b->Caption() + std::to_string(stage));
        flags.Include(tbNoEdges);
    };
    ShowForm();
    EXPECT_EQ(
        log, (std::vector<std::string> { "bar2", "bar3", "bar0", "One0", "One1", "Two0", "Two1", "bar1" }));

    // Clearing the flag before the paint stage leaves the whole bar to the handler.
    log.clear();
    // With the plain handler refusing default drawing, the log stops after the bar's third stage.
    // No button stages follow, and the bar's final stage does not come either.
    bar->OnCustomDraw = [&](TToolBar*, const win::RECT&, bool& defaultDraw) { defaultDraw = false; };
    bar->Invalidate();
    Pump();
    EXPECT_EQ(log, (std::vector<std::string> { "bar2", "bar3", "bar0" }));
    (void)one;
}

TEST_F(ToolBarTest, ClicksAndCheckGroups)
{
    // a, b and c sit between two separators and d stands after the second one. With all four
    // Grouped, the groups shown below are {a, b, c} and {d}.
    MakeBar();
    TToolButton* go = Add("Go");
    Add("", tbsSeparator);
    TToolButton* a = Add("A", tbsCheck);
    TToolButton* b = Add("B", tbsCheck);
    TToolButton* c = Add("C", tbsCheck);
    Add("", tbsSeparator);
    TToolButton* d = Add("D", tbsCheck);
    for (TToolButton* g : { a, b, c, d })
        g->SetGrouped(true);
    std::vector<std::string> clicks;
    // x is captured by value because the loop variable names a different button on each pass.
    for (TToolButton* x : { go, a, b, c, d })
        x->OnClick = [&clicks, x](TObject*) { clicks.push_back(x->Caption()); };
    ShowForm();

    auto click = [&](TToolButton* x) {
        display->Click(Middle(x));
        Pump();
    };
    // One digit per button in the order a, b, c, d, with "1" for down, e.g. "0010" is only c down.
    auto downs = [&] {
        std::string s;
        for (TToolButton* x : { a, b, c, d })
            s += x->Down() ? '1' : '0';
        return s;
    };
    click(go);
    EXPECT_EQ(clicks, std::vector<std::string> { "Go" });
    click(a);
    EXPECT_EQ(downs(), "1000");
    click(c);
    EXPECT_EQ(downs(), "0010");
    click(c);
    EXPECT_EQ(downs(), "0010") << "a group keeps one button down";
    click(d);
    EXPECT_EQ(downs(), "0011") << "the separator ends the group";
    // With AllowAllUp, clicking the only down button in c's group lifts it, so the result goes
    // from "0011" to "0001".
    c->SetAllowAllUp(true);
    click(c);
    EXPECT_EQ(downs(), "0001");
    // Setting b down and then a lifts b again, leaving a and d down.
    b->SetDown(true);
    a->SetDown(true);
    EXPECT_EQ(downs(), "1001") << "pressing down in code lets the group up too";
    // C appears three times, so a click is reported even when it leaves the group's state
    // unchanged.
    EXPECT_EQ(clicks, (std::vector<std::string> { "Go", "A", "C", "C", "D", "C" }));

    // Released elsewhere: no click.
    clicks.clear();
    // The press on Go is released far from it, which counts as a cancel: there is no click and no
    // pressed look.
    display->Drag(Middle(go), bar->ClientToScreen({ bar->ClientWidth() - 2, 2 }));
    Pump();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(bar->ButtonState(go).Contains(cdsSelected));
}

TEST_F(ToolBarTest, MenuBarButtonsComeInOrderWrapAndDropTheirMenus)
{
    // The probe subclass is used so the test can see the pop-up menus the bar creates for its
    // buttons.
    auto* menuBar = Create<TProbeMenuBar>(form);
    bar = menuBar;
    bar->SetParent(form);
    bar->SetAlign(alNone); // a width of its own
    bar->SetFlat(true);
    bar->SetShowCaptions(true);
    bar->SetEdgeBorders({});
    bar->SetAutoSize(true);
    bar->SetWrapable(true);
    auto* mainMenu = Create<TMainMenu>(form);
    // Each "&" marks the letter that CM_DIALOGCHAR later matches, for example "h" for &Help.
    const char* captions[] = { "&File", "&Edit", "&View", "&Window", "&Help" };
    std::vector<TMenuItem*> items;
    for (const char* c : captions) {
        items.push_back(Create<TMenuItem>(form));
        items.back()->SetCaption(c);
        mainMenu->Items()->Add(items.back());
    }
    // &Window is disabled, so its button follows and its accelerator must go unanswered.
    items[3]->SetEnabled(false);
    std::vector<std::string> clicks;
    // &File gets two sub-items whose clicks are logged; &Help gets none and has a click of its own
    // instead.
    for (const char* c : { "&Open", "E&xit" }) {
        auto* sub = Create<TMenuItem>(form);
        sub->SetCaption(c);
        sub->SetOnClick([&clicks, sub](TObject*) { clicks.push_back(sub->Caption()); });
        items[0]->Add(sub);
    }
    items[4]->SetOnClick([&clicks](TObject*) { clicks.push_back("&Help"); });
    // Built from the last item to the first, each new button going in front.
    for (int i = 4; i >= 0; --i) {
        // Grouped buttons tied to menu items and sized by their captions; the captions assert
        // below shows their final order is File through Help.
        auto* button = Create<TToolButton>(form);
        button->SetGrouped(true);
        // The button takes its caption and enabled state from the item, and drops the link when
        // the item is freed.
        button->SetMenuItem(items[static_cast<size_t>(i)]);
        button->SetAutoSize(true);
        button->SetParent(bar);
    }
    ASSERT_EQ(bar->ButtonCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->Buttons(i)->Caption(), captions[i]);
    EXPECT_FALSE(bar->Buttons(3)->Enabled()) << "the button follows its item";
    EXPECT_LT(bar->Buttons(0)->Left(), bar->Buttons(1)->Left());
    EXPECT_LT(bar->Buttons(1)->Width(), bar->Buttons(3)->Width()) << "sized by their captions";
    const int oneRow = bar->Height();
    EXPECT_EQ(oneRow, bar->Buttons(0)->Height());

    // The width ends 5 px past the third button. Window and Help no longer fit, so the wrapping,
    // auto-sized bar grows to two rows, with Window starting the second row at the left edge.
    bar->SetWidth(bar->Buttons(2)->Left() + bar->Buttons(2)->Width() + 5);
    EXPECT_EQ(bar->Height(), 2 * oneRow) << "the rest wraps to a second row";
    EXPECT_EQ(bar->Buttons(3)->Left(), 0);
    EXPECT_EQ(bar->Buttons(3)->Top(), oneRow);

    ShowForm();
    // Hooked to this thread only, so IdleHook sees the WM_ENTERIDLE calls from the menu loop that
    // the click below starts.
    const win::HHOOK hook
        = win::SetWindowsHookEx(win::WH_CALLWNDPROC, &IdleHook, win::HINSTANCE(), win::GetCurrentThreadId());
    // A click drops the item's sub-items down from a menu of the bar's own, and the chosen one runs.
    bool pressedWhileOpen = false;
    // Both flags are filled in by the step below, from inside the menu loop, and checked after the
    // loop has returned.
    int entriesShown = 0;
    // Runs while File's drop-down is open: it records the pressed look and the number of entries
    // in the only pop-up made so far. Two Downs and Return then choose the second entry, "E&xit",
    // which closes the menu.
    steps.push_back([&] {
        pressedWhileOpen = bar->ButtonState(bar->Buttons(0)).Contains(cdsSelected);
        ASSERT_EQ(menuBar->menusMade.size(), 1u);
        entriesShown = menuBar->menusMade[0]->Items()->Count();
        Key(win::VK_DOWN);
        Key(win::VK_DOWN);
        Key(win::VK_RETURN);
    });
    // The click does not return until the menu has closed.
    display->Click(Middle(bar->Buttons(0)));
    Pump();
    EXPECT_TRUE(pressedWhileOpen) << "shown pressed while its menu is open";
    EXPECT_EQ(entriesShown, 2);
    EXPECT_EQ(clicks, std::vector<std::string> { "E&xit" });
    // The sub-items are lent to the pop-up while it is shown and then returned to their item in
    // their order.
    EXPECT_EQ(items[0]->Count(), 2) << "the sub-items went back to their item";
    EXPECT_EQ(items[0]->Items(0)->Caption(), "&Open");
    EXPECT_EQ(bar->ComponentCount(), 0) << "the pop-up menu is gone";
    EXPECT_FALSE(bar->ButtonState(bar->Buttons(0)).Contains(cdsSelected));

    // An item without sub-items is clicked; the accelerators reach the buttons from the keyboard.
    clicks.clear();
    // A return of 1 means the accelerator was handled; &Help has no sub-items, so its own click
    // runs directly.
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'h', 0x20000000), 1);
    EXPECT_EQ(clicks, std::vector<std::string> { "&Help" });
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'w', 0x20000000), 0) << "a disabled button does not answer";
    // 0x168 is U+0168; matching on its low byte alone would wrongly hit &Help.
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 0x168, 0x20000000), 0) << "U+0168 is not the 'h' of its low byte";
    EXPECT_EQ(clicks, std::vector<std::string> { "&Help" });
    // The Escape closes the menu that 'F' drops, so the Perform below returns; that menu is the
    // second pop-up made.
    steps.push_back([] { Key(win::VK_ESCAPE); });
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'F', 0x20000000), 1);
    EXPECT_EQ(menuBar->menusMade.size(), 2u);
    EXPECT_TRUE(steps.empty());
    // The hook is removed and leftover steps cleared so later tests start with neither.
    win::UnhookWindowsHookEx(hook);
    steps.clear();

    // Freeing the Edit item must clear the second button's link instead of leaving it pointing at
    // a freed item.
    Free(items[1]);
    EXPECT_EQ(bar->Buttons(1)->MenuItem(), nullptr) << "a freed item is forgotten";
    // After registration, both classes can be found by name, as stream reading needs.
    RegisterToolBarClass();
    EXPECT_NE(GetClass("TToolBar"), nullptr);
    EXPECT_NE(GetClass("TToolButton"), nullptr);
}

// A hidden button keeps the size it had when last shown; a button dropped on the bar goes before
// the visible button it lands on, even where a hidden one's old height still reaches that row.
TEST_F(ToolBarTest, ADroppedButtonGoesBeforeTheVisibleButtonItLandsOn)
{
    // Buttons 40 high in a 60-wide bar fall two to a row, and H is hidden at that size.
    MakeBar();
    bar->SetAlign(alNone);
    bar->SetBounds(0, 0, 60, 100); // two buttons a row
    bar->SetButtonHeight(40);
    Add("A");
    TToolButton* hidden = Add("H");
    Add("B");
    Add("C");
    TToolButton* last = Add("D");
    ShowForm();
    hidden->SetVisible(false);
    // Shrinking the height to 22 leaves the hidden H at its old 40, so its bottom reaches into D's
    // row.
    bar->SetButtonHeight(22);
    Pump();
    ASSERT_GT(last->Top(), 0);
    ASSERT_LT(last->Top(), hidden->Top() + hidden->Height()) << "the hidden button is meant to be tall";

    auto* dropped = Create<TToolButton>(form);
    // Dropped exactly on D, it goes before D, not before the hidden H; D then moves up one index.
    dropped->SetBounds(last->Left(), last->Top(), 23, 22);
    dropped->SetParent(bar);
    EXPECT_EQ(dropped->Index(), last->Index() - 1);
}

// Long random runs of adding, inserting, freeing, hiding, wrapping, restyling and renaming
// buttons, with the bar's width, captions and auto size changing: after every step the visible
// buttons lie in rows in their order, a row breaks only after a Wrap button or where the next
// button would not fit, and an auto-sized bar is as high as its rows.
TEST_F(ToolBarTest, RandomEditsKeepTheButtonsInOrderedRows)
{
    MakeBar();
    bar->SetAlign(alNone);
    bar->SetBounds(0, 0, 200, 30);
    ShowForm();
    // Fixed seed, so every run replays the same 300 steps.
    uint64_t state = 5;
    // A 64-bit linear congruential step; the top 31 bits are taken modulo n, giving a value from 0
    // to n-1.
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    // The draws are sequenced one by one: compilers order a call's arguments differently.
    auto caption = [&] {
        const auto letter = static_cast<char>('a' + rnd(26));
        const auto length = static_cast<size_t>(1 + rnd(12));
        return std::string(length, letter);
    };
    // Each step does one random edit, pumps, and then checks the whole layout.
    for (int step = 0; step < 300; ++step) {
        const int count = bar->ButtonCount();
        // A random existing button, or none on an empty bar, in which case op 0 (add) is the only
        // choice.
        TToolButton* pick = count ? bar->Buttons(rnd(count)) : nullptr;
        const int op = rnd(pick ? 11 : 1);
        std::string what;
        switch (op) {
        case 0: {
            // Four times in five a plain button, otherwise a separator or a drop-down with even
            // odds.
            const TToolButtonStyle style = rnd(5) ? tbsButton : (rnd(2) ? tbsSeparator : tbsDropDown);
            // Add names buttons by count, which can repeat a live button's name once others are
            // freed, so the name is cleared.
            Add(caption(), style)->SetName("");
            what = "add";
            break;
        }
        case 1: {
            // Dropped where a visible button stands: it goes before that one.
            if (!pick->Visible())
                break;
            // Placed at a visible button's corner; the loops below find its index and check that
            // the next visible button after it is the one it landed on.
            auto* b = Create<TToolButton>(form);
            b->SetCaption(caption());
            b->SetBounds(pick->Left(), pick->Top(), 23, 22);
            b->SetParent(bar);
            int at = 0;
            while (bar->Buttons(at) != b)
                ++at;
            int next = at + 1;
            while (next < bar->ButtonCount() && !bar->Buttons(next)->Visible())
                ++next;
            EXPECT_TRUE(next < bar->ButtonCount() && bar->Buttons(next) == pick);
            what = "insert";
            break;
        }
        case 2:
            Free(pick);
            what = "free";
            break;
        case 3:
            pick->SetVisible(!pick->Visible());
            what = "visible";
            break;
        case 4:
            pick->SetWrap(!pick->Wrap());
            what = "wrap";
            break;
        case 5:
            pick->SetCaption(caption());
            what = "caption";
            break;
        case 6:
            pick->SetAutoSize(!pick->AutoSize());
            what = "auto size button";
            break;
        case 7:
            bar->SetShowCaptions(!bar->ShowCaptions());
            what = "show captions";
            break;
        case 8:
            bar->SetWidth(60 + rnd(300));
            what = "width";
            break;
        case 9:
            bar->SetAutoSize(!bar->AutoSize());
            what = "auto size bar";
            break;
        default:
            bar->SetWrapable(!bar->Wrapable());
            what = "wrapable";
            break;
        }
        Pump();
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        win::RECT client = bar->ClientRect();
        const int clientLeft = client.left, clientRight = client.right;
        const TToolButton* prev = nullptr;
        int rows = 0;
        int rowHeight = 0;
        // The checks walk the buttons in index order, and each index must match its place and the
        // bar. Hidden buttons are skipped; a visible button either shares its predecessor's top
        // and abuts it, or starts a new row one row height lower at the indent.
        for (int i = 0; i < bar->ButtonCount(); ++i) {
            TToolButton* b = bar->Buttons(i);
            ASSERT_EQ(b->Index(), i);
            ASSERT_EQ(b->ToolBar(), bar);
            if (!b->Visible())
                continue;
            if (!prev) {
                rows = 1;
                rowHeight = b->Height();
                EXPECT_LE(b->Top(), client.top + 2);
            } else if (b->Top() == prev->Top()) {
                EXPECT_EQ(b->Left(), prev->Left() + prev->Width()) << b->Caption();
                EXPECT_FALSE(prev->Wrap());
            } else {
                ++rows;
                EXPECT_EQ(b->Top(), prev->Top() + rowHeight);
                EXPECT_EQ(b->Left(), clientLeft + bar->Indent());
                // A row may break only after a Wrap button, or on a wrapping bar where the next
                // button would pass the client's right edge.
                EXPECT_TRUE(prev->Wrap()
                    || (bar->Wrapable() && prev->Left() + prev->Width() + b->Width() > clientRight))
                    << "a row broke before " << b->Caption() << " without need";
            }
            EXPECT_EQ(b->Height(), rowHeight);
            // In a wrapping bar, any button that is not first in its row must end inside the
            // client area.
            if (bar->Wrapable() && b->Left() > clientLeft + bar->Indent()) {
                EXPECT_LE(b->Left() + b->Width(), clientRight) << "only a row's first button may stick out";
            }
            prev = b;
        }
        // Auto-sized, the bar ends with its last row (it has an edge only at the top).
        if (bar->AutoSize() && prev) {
            // For example, two rows of 22 starting at top 0 give a client height of 44.
            EXPECT_EQ(bar->ClientHeight(), prev->Top() + prev->Height());
        }
        // The loop stops at the first failing step, so its trace is not buried under failures it
        // caused.
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST_F(ToolBarTest, ClassicLook)
{
    form->SetColor(clBtnFace);
    auto* images = Create<TImageList>(form);
    const TColor colours[] = { clRed, clGreen, clBlue };
    // Each image is a coloured circle on fuchsia, and fuchsia is masked out as transparent.
    for (TColor colour : colours) {
        auto* bmp = Create<TBitmap>();
        bmp->SetSize(16, 16);
        bmp->Canvas()->Brush()->SetColor(clFuchsia);
        bmp->Canvas()->FillRect({ 0, 0, 16, 16 });
        bmp->Canvas()->Brush()->SetColor(colour);
        bmp->Canvas()->Ellipse(2, 2, 14, 14);
        images->AddMasked(bmp, clFuchsia);
        Free(bmp);
    }

    // An image bar with flat buttons in every state, and a raised one with captions.
    MakeBar();
    // The flat image bar has one button in each look: normal, hot (hovered below), down, disabled
    // and drop-down, plus a separator.
    bar->SetFlat(true);
    bar->SetImages(images);
    TToolButton* normal = Add("");
    normal->SetImageIndex(0);
    TToolButton* hot = Add("");
    hot->SetImageIndex(1);
    TToolButton* down = Add("", tbsCheck);
    down->SetImageIndex(2);
    down->SetDown(true);
    Add("", tbsSeparator);
    TToolButton* off = Add("");
    off->SetImageIndex(0);
    off->SetEnabled(false);
    TToolButton* drop = Add("", tbsDropDown);
    drop->SetImageIndex(1);

    auto* text = Create<TToolBar>(form);
    text->SetParent(form);
    text->SetTop(100);
    text->SetShowCaptions(true);
    text->SetList(true);
    text->SetImages(images);
    text->SetButtonWidth(60);
    // The captioned list bar's buttons take image indexes 0, 1 and 2 from the count before each is
    // added; Print is disabled.
    for (const char* caption : { "&Open", "Save", "Print" }) {
        auto* b = Create<TToolButton>(form);
        b->SetCaption(caption);
        b->SetImageIndex(text->ButtonCount());
        b->SetLeft(10000);
        b->SetParent(text);
    }
    text->Buttons(2)->SetEnabled(false);
    ShowForm();
    display->MoveMouse(Middle(hot));
    Pump();
    // The crop spans both bars, from the form's top-left corner to the bottom of the caption bar.
    EXPECT_GOLDEN(*Crop({ 0, 0, 220, text->Top() + text->Height() }), "vcl/toolbar");
}

} // namespace
