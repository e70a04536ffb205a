/*
 * Tests the win layer's menus against a headless display. The tests cover menu records read and
 * written through the item-info calls, refusal of sub-menu loops, defaults, and the popup loop
 * driven by keys, pointer and seeded random input. They also cover placement, owner-drawn entries,
 * the menu bar in a window's frame, mnemonics under a changed keyboard layout, the system menu and
 * context-menu requests. The MenuTest fixture gives every test an owner window whose handler
 * drives the menu loop: each menu idle notice pops and runs one queued step, or ends the menu when
 * the queue is empty. So a test queues its steps first, then calls TrackPopupMenu or sends the
 * input that opens the bar.
 */
#include "tests/platform/win/WinTestSupport.h"
#include "tests/support/golden/Golden.h"

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/base/Kernel.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/Menus.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/Paint.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/VirtualKeys.h"

#include <deque>
#include <functional>

using namespace win;
using namespace wintest;

namespace {

// Fixture for every test below; its fields hold the headless display, the owner window, the
// sub-menu MakeMenu builds, the step queue and what the owner's handler recorded.
class MenuTest : public WindowTest {
protected:
    // The headless 640 by 480 display becomes the backend before the owner is made, so the window
    // lives on it; the recorder is cleared after the pump so a test sees only its own messages.
    void SetUp() override
    {
        WindowTest::SetUp();
        display = std::make_unique<headless::HeadlessDisplay>(SIZE { 640, 480 });
        SetDisplayBackend(display.get());
        owner = Top(40, 40, 300, 200, WS_OVERLAPPEDWINDOW);
        rec.SetHandler(owner, [this](HWND h, UINT m, WPARAM w, LPARAM l) { return OwnerProc(h, m, w, l); });
        ShowWindow(owner, SW_SHOW);
        Pump();
        rec.Clear();
    }
    void TearDown() override
    {
        // Base teardown runs while the display is still the backend; only then is the backend
        // detached and the display it points to freed.
        WindowTest::TearDown();
        SetDisplayBackend(nullptr);
        display.reset();
    }

    // The test's part of the menu loop runs each time the loop has nothing left to do; with no
    // step left the menu is closed, so that a test never hangs in it. A step gives the loop
    // something to do (input, EndMenu), or the loop waits for it.
    std::optional<LRESULT> OwnerProc(HWND, UINT m, WPARAM w, LPARAM l)
    {
        // Only idle notices sent from the menu loop (MSGF_MENU) count; idles lets a test tell
        // whether any menu loop ran at all.
        if (m == WM_ENTERIDLE && w == MSGF_MENU) {
            ++idles;
            if (steps.empty()) {
                EndMenu();
            } else {
                // The step is moved out and popped before it runs, so a step that calls
                // TrackPopupMenu again or queues more steps sees the queue already advanced.
                auto step = std::move(steps.front());
                steps.pop_front();
                step();
            }
            return 0;
        }
        if (m == WM_MEASUREITEM) {
            // The request is copied into measured before the answer is written into it, so the
            // copy keeps what the menu sent; every owner-drawn entry is answered as 120 by 30.
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            measured.push_back(*mis);
            mis->itemWidth = 120;
            mis->itemHeight = 30;
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            drawn.push_back(*dis);
            // Red when selected, green otherwise, so selected and unselected draws differ in the
            // pixels; the brush is deleted right after the fill since nothing else holds it.
            HBRUSH b = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(200, 0, 0) : RGB(0, 120, 0));
            FillRect(dis->hDC, &dis->rcItem, b);
            DeleteObject(b);
            return TRUE;
        }
        return std::nullopt;
    }

    // A full press and release of vk.
    static void Key(int vk)
    {
        InputKey(vk, true);
        InputKey(vk, false);
    }
    // Alt goes down first and comes up last, so vk is pressed and released while Alt is held.
    static void AltKey(int vk)
    {
        InputKey(VK_MENU, true);
        InputKey(vk, true);
        InputKey(vk, false);
        InputKey(VK_MENU, false);
    }
    // Screen point at the middle of an entry's rectangle, with the owner passed as its window; a
    // rect from 50,60 to 170,90 gives 110,75. A failed lookup is reported with the position, and
    // the zeroed rect then gives 0,0.
    POINT Center(HMENU menu, UINT position)
    {
        RECT r {};
        EXPECT_TRUE(GetMenuItemRect(owner, menu, position, &r)) << "entry " << position;
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }
    // Moves the pointer there first, so the press and release land on the point that was hovered.
    static void Click(POINT p)
    {
        InputMouseMove(p);
        InputMouseButton(MouseButton::Left, true, p);
        InputMouseButton(MouseButton::Left, false, p);
    }
    // The recorder is cleared before the pump, so only messages delivered by this pump come back,
    // such as the WM_COMMAND a menu posts after its loop ended; entries for other windows or
    // messages are dropped.
    std::vector<Entry> Posted(UINT message)
    {
        rec.Clear();
        Pump();
        std::vector<Entry> out;
        for (const Entry& e : rec.Entries())
            if (e.hwnd == owner && e.message == message)
                out.push_back(e);
        return out;
    }

    // Open (Ctrl+O), a check, a radio mark, a separator, a disabled entry, a sub-menu and a
    // default entry.
    HMENU MakeMenu()
    {
        // Kept in the fixture so tests can reach Alpha and Beta through Center(sub, ...) and
        // append more entries to it.
        sub = CreatePopupMenu();
        AppendMenu(sub, MF_STRING, 201, "&Alpha");
        AppendMenu(sub, MF_STRING, 202, "&Beta");
        // Positions in m: 0 Open, 1 Checked, 2 Radio, 3 separator, 4 Disabled, 5 More, 6 Default;
        // tests hover and click by these numbers.
        HMENU m = CreatePopupMenu();
        AppendMenu(m, MF_STRING, 101, "&Open\tCtrl+O");
        AppendMenu(m, MF_STRING | MF_CHECKED, 102, "&Checked");
        AppendMenu(m, MF_STRING, 103, "&Radio");
        // A range of one command, 103 to 103, with 103 checked, gives that single entry the radio
        // mark.
        CheckMenuRadioItem(m, 103, 103, 103, MF_BYCOMMAND);
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING | MF_GRAYED, 104, "&Disabled");
        AppendMenu(m, MF_POPUP, sub.raw(), "&More");
        AppendMenu(m, MF_STRING | MF_DEFAULT, 105, "Defa&ult");
        return m;
    }

    std::unique_ptr<headless::HeadlessDisplay> display;
    HWND owner;
    HMENU sub;
    // Each step runs at one idle notice of the menu loop, in order; tests clear the queue after a
    // loop so an unused step cannot run inside the next one.
    std::deque<std::function<void()>> steps;
    int idles = 0;
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
};

} // namespace

TEST_F(MenuTest, SystemMenuReadsBackThroughBothRecordSizes)
{
    // FALSE asks for the window's own system menu rather than a reset to the default one.
    HMENU sys = GetSystemMenu(owner, FALSE);
    ASSERT_TRUE(sys);
    // Seven entries: Restore, Move, Size, Minimize, Maximize, a separator and Close, as the ids
    // check below spells out.
    ASSERT_EQ(GetMenuItemCount(sys), 7);
    struct Case {
        UINT size;
        bool itemBitmap;
    };
    // A 48-byte record reaches hbmpItem and gets the system bitmaps back; a 44-byte record ends
    // before that field, so the marker written into it must come back unchanged.
    for (const Case c : { Case { 48, true }, Case { 44, false } }) {
        SCOPED_TRACE(c.size);
        std::vector<HBITMAP> bitmaps;
        std::vector<UINT> ids;
        for (int p = 0; p < GetMenuItemCount(sys); ++p) {
            char text[1024] = {};
            MENUITEMINFO mii;
            mii.cbSize = c.size;
            mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE;
            ASSERT_EQ(mii.fMask, 31u);
            mii.dwTypeData = text;
            mii.cch = sizeof text;
            // Marker written before the call; with the 44-byte record it survives only if the call
            // writes nothing past the record's end.
            mii.hbmpItem = HBITMAP(uintptr_t { 0x77 }); // the old record ends before it
            ASSERT_TRUE(GetMenuItemInfo(sys, static_cast<UINT>(p), TRUE, &mii));
            bitmaps.push_back(mii.hbmpItem);
            // Separators go in as 0 whatever wID they hold, so the expected list does not depend
            // on a separator's id.
            ids.push_back((mii.fType & MFT_SEPARATOR) ? 0 : mii.wID);
            if (mii.wID == SC_CLOSE) {
                EXPECT_STREQ(text, "&Close\tAlt+F4");
                EXPECT_TRUE(mii.fState & MFS_DEFAULT);
            }
        }
        EXPECT_EQ(ids,
            (std::vector<UINT> { UINT(SC_RESTORE), UINT(SC_MOVE), UINT(SC_SIZE), UINT(SC_MINIMIZE),
                UINT(SC_MAXIMIZE), 0, UINT(SC_CLOSE) }));
        if (c.itemBitmap) {
            EXPECT_EQ(bitmaps[0], HBMMENU_POPUP_RESTORE);
            EXPECT_EQ(bitmaps[3], HBMMENU_POPUP_MINIMIZE);
            EXPECT_EQ(bitmaps[4], HBMMENU_POPUP_MAXIMIZE);
            EXPECT_EQ(bitmaps[6], HBMMENU_POPUP_CLOSE);
            // Move, at position 1, carries no bitmap even in the full record.
            EXPECT_EQ(bitmaps[1], HBITMAP());
        } else {
            for (HBITMAP b : bitmaps)
                EXPECT_EQ(b, HBITMAP(uintptr_t { 0x77 }));
        }
    }
    EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), UINT(SC_CLOSE));
    // Restore is grayed, and the masked state must be exactly MF_GRAYED, not grayed plus disabled.
    EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), MF_GRAYED);
    // The mask 3 covers the grayed and disabled bits; Minimize has neither.
    EXPECT_EQ(GetMenuState(sys, SC_MINIMIZE, MF_BYCOMMAND) & 3u, 0u);
    char text[64];
    // The returned length, 9, counts the ampersand: M, i, &, n, i, m, i, z, e.
    EXPECT_EQ(GetMenuString(sys, SC_MINIMIZE, text, sizeof text, MF_BYCOMMAND), 9);
    EXPECT_STREQ(text, "Mi&nimize");

    MENUITEMINFO bad;
    // A 40-byte record is neither of the sizes used above, and the call refuses it.
    bad.cbSize = 40;
    bad.fMask = MIIM_ID;
    EXPECT_FALSE(GetMenuItemInfo(sys, 0, TRUE, &bad));
}

// Entries inserted by command go before the entry with that command, in whatever sub-menu it
// is, and a refused record inserts nothing; no call can make a sub-menu open its own ancestor;
// each menu keeps one default.
TEST_F(MenuTest, EntriesGoWhereTheirCommandSaysAndSubMenusNeverLoop)
{
    HMENU top = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HMENU deep = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(top, MF_STRING, 1, "One"));
    ASSERT_TRUE(AppendMenu(top, MF_POPUP, sub.raw(), "Sub"));
    ASSERT_TRUE(AppendMenu(top, MF_STRING, 2, "Two"));
    ASSERT_TRUE(AppendMenu(sub, MF_STRING, 10, "Ten"));
    ASSERT_TRUE(AppendMenu(sub, MF_POPUP, deep.raw(), "Deep"));
    ASSERT_TRUE(AppendMenu(deep, MF_STRING, 20, "Twenty"));
    // Joins the texts of all entries of m with single spaces, e.g. "One Sub Two".
    auto texts = [](HMENU m) {
        std::string out;
        for (int p = 0; p < GetMenuItemCount(m); ++p) {
            char text[64] = {};
            GetMenuString(m, static_cast<UINT>(p), text, sizeof text, MF_BYPOSITION);
            out += (out.empty() ? "" : " ") + std::string(text);
        }
        return out;
    };

    MENUITEMINFO mii;
    mii.fMask = MIIM_ID | MIIM_STRING;
    mii.wID = 15;
    char nine[] = "Nine";
    mii.dwTypeData = nine;
    // By command 10, which lives in sub and not in top, so Nine lands before Ten inside sub while
    // top keeps its three entries.
    ASSERT_TRUE(InsertMenuItem(top, 10, FALSE, &mii));
    EXPECT_EQ(texts(sub), "Nine Ten Deep");
    EXPECT_EQ(texts(top), "One Sub Two") << "the other entries stay as they were";
    EXPECT_EQ(GetMenuItemID(sub, 0), 15u);
    char end[] = "End";
    mii.dwTypeData = end;
    mii.wID = 16;
    // Command 999 is in no menu, so the entry is appended at the end of top.
    ASSERT_TRUE(InsertMenuItem(top, 999, FALSE, &mii));
    EXPECT_EQ(texts(top), "One Sub Two End") << "no such command: at the end";

    // Loops: a menu under itself, under its own sub-menu, or under a deeper one.
    struct Attempt {
        const char* what;
        std::function<BOOL()> call;
    };
    // Each call would make a menu reachable from itself, or names no menu; every one must fail and
    // leave all three menus as they were, which the texts checks after the loop confirm.
    const Attempt attempts[] = {
        { "append itself", [&] { return AppendMenu(top, MF_POPUP, top.raw(), "Me"); } },
        { "append an ancestor", [&] { return AppendMenu(deep, MF_POPUP, top.raw(), "Top"); } },
        { "insert by command under a deeper entry",
            [&] { return InsertMenu(top, 20, MF_BYCOMMAND | MF_POPUP, sub.raw(), "Sub again"); } },
        { "modify into an ancestor",
            [&] { return ModifyMenu(deep, 0, MF_BYPOSITION | MF_POPUP, sub.raw(), "S"); } },
        { "set an ancestor as sub-menu",
            [&] {
                MENUITEMINFO set;
                set.fMask = MIIM_SUBMENU;
                set.hSubMenu = top;
                return SetMenuItemInfo(deep, 20, FALSE, &set);
            } },
        { "insert a record with an ancestor",
            [&] {
                MENUITEMINFO add;
                add.fMask = MIIM_SUBMENU | MIIM_STRING;
                add.hSubMenu = sub;
                char loop[] = "Loop";
                add.dwTypeData = loop;
                return InsertMenuItem(deep, 0, TRUE, &add);
            } },
        { "append a menu that does not exist", [&] { return AppendMenu(top, MF_POPUP, 0xDEAD, "Gone"); } },
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        EXPECT_FALSE(a.call());
    }
    EXPECT_EQ(texts(top), "One Sub Two End");
    EXPECT_EQ(texts(sub), "Nine Ten Deep");
    EXPECT_EQ(texts(deep), "Twenty");
    // An unknown command answers with all bits set, and the search through the sub-menus ends
    // rather than circling.
    EXPECT_EQ(GetMenuState(top, 12345, MF_BYCOMMAND), 0xFFFFFFFFu) << "the search ends";
    // The same sub-menu under two parents is no loop.
    HMENU other = CreatePopupMenu();
    // deep under a second parent is allowed; it is removed again before other is destroyed.
    EXPECT_TRUE(AppendMenu(other, MF_POPUP, deep.raw(), "Shared"));
    RemoveMenu(other, 0, MF_BYPOSITION);
    DestroyMenu(other);

    // One default per menu, also when a command names an entry of a sub-menu.
    ASSERT_TRUE(SetMenuDefaultItem(top, 1, FALSE));
    // Commands 10 and 15 live in sub, so they set sub's default and top keeps 1; 15 after 10 moves
    // sub's single default from Ten to Nine.
    ASSERT_TRUE(SetMenuDefaultItem(top, 10, FALSE));
    ASSERT_TRUE(SetMenuDefaultItem(top, 15, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(top, FALSE, 0), 1u);
    EXPECT_EQ(GetMenuDefaultItem(sub, FALSE, 0), 15u);
    EXPECT_FALSE(GetMenuState(sub, 10, MF_BYCOMMAND) & MF_DEFAULT);
    // By position this time: position 1 of top is the Sub entry.
    ASSERT_TRUE(SetMenuDefaultItem(top, 1, TRUE));
    // GMDI_GOINTOPOPUPS follows top's default into Sub and answers the position of sub's default,
    // Nine at position 0.
    EXPECT_EQ(GetMenuDefaultItem(top, TRUE, GMDI_GOINTOPOPUPS), 0u)
        << "the sub-menu's own default's position";
    // Destroying top takes its sub-menus with it, down to deep.
    DestroyMenu(top);
    EXPECT_FALSE(IsMenu(deep));
}

TEST_F(MenuTest, KeysMoveThroughSubMenusByArrowsAndMnemonics)
{
    HMENU menu = MakeMenu();
    struct Case {
        const char* name;
        std::vector<int> keys;
        UINT expected;
    };
    // The loop starts with nothing selected: five downs reach Open, Checked, Radio, Disabled and
    // More with the separator skipped, right opens the sub-menu on Alpha, and one more down gives
    // Beta, 202.
    const Case cases[] = {
        { "down skips the separator and enters the sub-menu",
            { VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN }, 202 },
        { "mnemonic opens the sub-menu, another chooses", { 'M', 'A' }, 201 },
        { "up wraps to the last entry", { VK_UP, VK_RETURN }, 105 },
        { "a disabled entry is not chosen", { 'D', VK_RETURN, VK_ESCAPE }, 0 },
        { "escape closes one level, left another", { 'M', VK_ESCAPE, 'O' }, 101 },
        { "escape on the last level cancels", { VK_ESCAPE }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.push_back([&c] {
            for (int vk : c.keys)
                Key(vk);
        });
        // With TPM_RETURNCMD the chosen command is the return value, 0 when the menu was
        // cancelled.
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), BOOL(c.expected));
        EXPECT_TRUE(detail::OpenMenuWindows().empty());
        EXPECT_TRUE(Posted(WM_COMMAND).empty()) << "TPM_RETURNCMD posts nothing";
        // Drops a step the loop never used, so it cannot act on the next case.
        steps.clear();
    }
    DestroyMenu(menu);
}

// Random keys, moves and clicks while a menu with sub-menus is open: the menu always ends, leaves
// no window open, and what it answers is an enabled entry that opens no sub-menu.
TEST_F(MenuTest, RandomInputAlwaysEndsTheMenuWithAChoosableAnswer)
{
    HMENU menu = MakeMenu();
    HMENU deeper = CreatePopupMenu();
    AppendMenu(deeper, MF_STRING, 301, "&Gamma");
    AppendMenu(deeper, MF_STRING | MF_GRAYED, 302, "&Delta");
    // sub gains a separator and a third level, so random input can travel three menus deep.
    AppendMenu(sub, MF_SEPARATOR, 0, nullptr);
    AppendMenu(sub, MF_POPUP, deeper.raw(), "&Deeper");
    // The enabled entries that open no sub-menu: 104 and 302 are grayed, and More and Deeper only
    // open menus.
    const std::vector<UINT> choosable { 101, 102, 103, 105, 201, 202, 301 };
    uint64_t state = 17;
    auto rnd = [&state](int n) {
        // A 64-bit linear congruential step from the fixed seed 17, so each run replays the same
        // input; the upper bits are used because the low bits of such a generator repeat with
        // short periods.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    // Sixteen keys, matching rnd(16) below; 'X' is a letter no entry has.
    const int keys[] = { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_ESCAPE, VK_HOME, VK_END, 'M', 'D',
        'A', 'O', 'G', 'X', VK_MENU, VK_SPACE };
    int chosen = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // n starts at rnd(8) and counts down to 0 inclusive, so each round queues 1 to 8 steps.
        for (int n = rnd(8); n >= 0; --n) {
            const int what = rnd(8);
            const int key = keys[rnd(16)];
            // Points from 50,60 to 399,259, covering the popup opened at 50,60 and some area
            // outside it.
            const POINT p { 50 + rnd(350), 60 + rnd(200) };
            steps.push_back([what, key, p] {
                if (what == 0)
                    InputMouseMove(p);
                else if (what == 1)
                    Click(p);
                else
                    Key(key);
            });
        }
        const BOOL answer = TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr);
        EXPECT_TRUE(answer == 0
            || std::find(choosable.begin(), choosable.end(), static_cast<UINT>(answer)) != choosable.end())
            << answer;
        chosen += answer != 0;
        EXPECT_TRUE(detail::OpenMenuWindows().empty());
        steps.clear();
        // Delivers anything the round left behind, such as a posted message, before the next round
        // starts.
        Pump();
    }
    EXPECT_GT(chosen, 20) << "the runs reach the entries";
    DestroyMenu(menu);
}

TEST_F(MenuTest, EscapeClosesOneLevelAtATime)
{
    HMENU menu = MakeMenu();
    std::vector<size_t> open;
    steps.push_back([] { Key('M'); });
    steps.push_back([&] {
        open.push_back(detail::OpenMenuWindows().size());
        Key(VK_ESCAPE);
    });
    steps.push_back([&] {
        open.push_back(detail::OpenMenuWindows().size());
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    // Two windows after M opened More, one after the first escape closed it; the second escape
    // cancels the loop, so no third step runs.
    EXPECT_EQ(open, (std::vector<size_t> { 2, 1 }));
    DestroyMenu(menu);
}

TEST_F(MenuTest, HoverOpensTheSubMenuAndAClickChoosesWithNotifications)
{
    HMENU menu = MakeMenu();
    std::vector<std::string> classes;
    // Hovering More, position 5, opens the sub-menu without a click.
    steps.push_back([&] { InputMouseMove(Center(menu, 5)); });
    steps.push_back([&] {
        for (HWND w : detail::OpenMenuWindows())
            classes.push_back(GetClassNameOf(w));
        Click(Center(sub, 1));
    });
    // Without TPM_RETURNCMD the call returns nonzero on a choice and the command is posted
    // instead.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 50, 60, 0, owner, nullptr));
    EXPECT_EQ(classes, (std::vector<std::string> { kMenuClassName, kMenuClassName }));

    std::vector<UINT> seen;
    // Repeats in a row are collapsed, since each popup level sends its own init and uninit
    // notices.
    for (UINT m : rec.Messages(owner))
        if (m == WM_ENTERMENULOOP || m == WM_INITMENU || m == WM_INITMENUPOPUP || m == WM_UNINITMENUPOPUP
            || m == WM_EXITMENULOOP)
            if (seen.empty() || seen.back() != m)
                seen.push_back(m);
    EXPECT_EQ(seen,
        (std::vector<UINT> {
            WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP }));
    for (const Entry& e : rec.Entries()) {
        if (e.message == WM_INITMENUPOPUP && HMENU(e.wParam) == sub) {
            // The low word of lParam is the position of the entry in its parent that opened the
            // popup, 5 for More.
            EXPECT_EQ(LOWORD(static_cast<uintptr_t>(e.lParam)), 5)
                << "the position of the entry that opened it";
        }
    }

    const auto commands = Posted(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 202u);
    // lParam 0 marks a command that came from a menu.
    EXPECT_EQ(commands[0].lParam, 0);
    DestroyMenu(menu);
}

TEST_F(MenuTest, ClicksOnSeparatorsAndDisabledEntriesKeepTheMenuAndAClickOutsideCancels)
{
    HMENU menu = MakeMenu();
    size_t openAfterInertClicks = 0;
    steps.push_back([&] {
        // Position 3 is the separator and 4 the disabled entry; neither click chooses anything or
        // closes the menu.
        Click(Center(menu, 3));
        Click(Center(menu, 4));
    });
    steps.push_back([&] {
        openAfterInertClicks = detail::OpenMenuWindows().size();
        Click({ 600, 400 });
    });
    // Runs only if the menu is still open after the click outside.
    steps.push_back([] { ADD_FAILURE() << "the click outside should have closed the menu"; });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    EXPECT_EQ(openAfterInertClicks, 1u);
    DestroyMenu(menu);
}

TEST_F(MenuTest, ThePressThatOpenedTheMenuDoesNotChooseOnItsRelease)
{
    HMENU menu = MakeMenu();
    // The button goes down, the menu opens under the pointer, the button comes up there.
    const POINT at { 100, 150 };
    // The button goes down before any menu exists; the popup then opens at at minus 10,8, so the
    // pointer is already over it.
    InputMouseMove(at);
    InputMouseButton(MouseButton::Left, true, at);
    Pump();
    // This release ends the press that opened the menu and must not choose; the click on Checked,
    // position 1, after it does, giving 102.
    steps.push_back([at] { InputMouseButton(MouseButton::Left, false, at); });
    steps.push_back([&] { Click(Center(menu, 1)); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, at.x - 10, at.y - 8, 0, owner, nullptr), 102);
    DestroyMenu(menu);
}

TEST_F(MenuTest, AlignmentAndTheWorkAreaPlaceThePopup)
{
    HMENU menu = MakeMenu();
    struct Case {
        UINT flags;
        POINT at;
    };
    std::vector<RECT> rects;
    for (const Case c :
        { Case { TPM_LEFTALIGN, { 100, 100 } }, Case { TPM_RIGHTALIGN | TPM_BOTTOMALIGN, { 300, 300 } },
            Case { TPM_LEFTALIGN, { 630, 470 } } }) {
        // Records the first open window's rectangle and ends the loop; each case queues one such
        // step.
        steps.push_back([&] {
            RECT r;
            GetWindowRect(detail::OpenMenuWindows().at(0), &r);
            rects.push_back(r);
            EndMenu();
        });
        TrackPopupMenu(menu, c.flags | TPM_RETURNCMD, c.at.x, c.at.y, 0, owner, nullptr);
    }
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].left, 100);
    EXPECT_EQ(rects[0].top, 100);
    // Right and bottom alignment put the given point at the popup's lower right corner.
    EXPECT_EQ(rects[1].right, 300);
    EXPECT_EQ(rects[1].bottom, 300);
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(rects[2].right, work.right);
    EXPECT_LE(rects[2].bottom, work.bottom);
    DestroyMenu(menu);
}

TEST_F(MenuTest, OwnerDrawnEntriesAreMeasuredAndDrawnByTheOwner)
{
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "plain");
    MENUITEMINFO mii;
    mii.cbSize = 48;
    // No string: the owner measures and draws this entry, and dwItemData comes back in the measure
    // request.
    mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
    mii.fType = MFT_OWNERDRAW;
    mii.wID = 7;
    mii.dwItemData = 0xABCD;
    // By position 1, after the plain entry.
    ASSERT_TRUE(InsertMenuItem(menu, 1, TRUE, &mii));
    steps.push_back([&] { InputMouseMove(Center(menu, 1)); });
    steps.push_back([&] { Key(VK_ESCAPE); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].CtlType, ODT_MENU);
    EXPECT_EQ(measured[0].itemID, 7u);
    EXPECT_EQ(measured[0].itemData, 0xABCDu);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].CtlType, ODT_MENU);
    // For a menu entry the draw request carries the menu handle where a control would carry its
    // window.
    EXPECT_EQ(drawn[0].hwndItem.raw(), menu.raw());
    EXPECT_EQ(drawn[0].rcItem.bottom - drawn[0].rcItem.top, 30);
    // Height is exactly the 30 the owner answered; the width check is only a lower bound on the
    // 120 answered.
    EXPECT_GE(drawn[0].rcItem.right - drawn[0].rcItem.left, 120);
    EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
    // Hovering the entry redraws it, and the last draw must show it selected.
    EXPECT_TRUE(drawn.back().itemState & ODS_SELECTED) << "hovering redraws it selected";
    DestroyMenu(menu);
}

TEST_F(MenuTest, OnlyOneMenuLoopAtATimeAndEndMenuClosesIt)
{
    HMENU menu = MakeMenu();
    BOOL nested = TRUE;
    DWORD error = 0;
    steps.push_back([&] {
        // A second loop started from inside the first fails at once and sets
        // ERROR_POPUP_ALREADY_ACTIVE.
        nested = TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
        error = GetLastError();
        EndMenu();
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    EXPECT_FALSE(nested);
    EXPECT_EQ(error, ERROR_POPUP_ALREADY_ACTIVE);
    // With no loop left to end, EndMenu reports failure.
    EXPECT_FALSE(EndMenu());
    // A null owner, and below a menu with no entries, are refused.
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, HWND(), nullptr));
    HMENU empty = CreatePopupMenu();
    EXPECT_FALSE(TrackPopupMenu(empty, 0, 0, 0, 0, owner, nullptr));
    DestroyMenu(empty);
    DestroyMenu(menu);
}

TEST_F(MenuTest, PopupLooksClassic)
{
    HMENU menu = MakeMenu();
    std::unique_ptr<gdi::Surface> pixels;
    // Down selects Open, so the captured image includes a highlighted entry.
    steps.push_back([] { Key(VK_DOWN); });
    steps.push_back([&] {
        // Pixels are taken while the popup is open, then the loop is ended.
        pixels = display->WindowPixels(detail::OpenMenuWindows().at(0));
        EndMenu();
    });
    TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr);
    ASSERT_TRUE(pixels);
    EXPECT_GOLDEN(*pixels, "win/menu-popup");
    DestroyMenu(menu);
}

namespace {

// file is handed back so tests can click its entries; Help is a grayed entry on the bar itself, at
// position 2, with no sub-menu.
HMENU MakeBar(HMENU& file)
{
    HMENU bar = CreateMenu();
    file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 301, "&New\tCtrl+N");
    AppendMenu(file, MF_STRING, 302, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 311, "&Copy");
    AppendMenu(bar, MF_POPUP, file.raw(), "&File");
    AppendMenu(bar, MF_POPUP, edit.raw(), "&Edit");
    AppendMenu(bar, MF_STRING | MF_GRAYED, 320, "&Help");
    return bar;
}

} // namespace

TEST_F(MenuTest, AWindowWithAMenuHasABarInItsFrame)
{
    RECT before;
    GetClientRect(owner, &before);
    HMENU file;
    HMENU bar = MakeBar(file);
    ASSERT_TRUE(SetMenu(owner, bar));
    EXPECT_EQ(GetMenu(owner), bar);
    RECT after;
    GetClientRect(owner, &after);
    // The client area shrinks by exactly one menu-bar height.
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    const POINT onFile = Center(bar, 0);
    // A point on File hits the menu part of the frame.
    EXPECT_EQ(SendMessage(owner, WM_NCHITTEST, 0, PointToLParam(onFile.x, onFile.y)), HTMENU);
    Pump();
    EXPECT_GOLDEN(*display->WindowPixels(owner), "win/menu-bar");

    HWND child = Child(owner, 0, 0, 10, 10);
    EXPECT_FALSE(SetMenu(child, bar)) << "a child window's menu is its id";
    // Removing the menu gives the client area back its full height.
    EXPECT_TRUE(SetMenu(owner, HMENU()));
    GetClientRect(owner, &after);
    EXPECT_EQ(after.bottom, before.bottom);
    DestroyMenu(bar);
}

TEST_F(MenuTest, TheBarOpensByAltLetterByClickAndByAltAlone)
{
    HMENU file;
    HMENU bar = MakeBar(file);
    SetMenu(owner, bar);
    Pump();
    struct Case {
        const char* name;
        std::function<void()> start;
        std::vector<int> keys;
        UINT expected;
    };
    // Alt alone or F10 selects File on the bar; down opens the selected entry's menu on its first
    // entry, and right or left moves along the bar.
    const Case cases[] = {
        { "Alt+F, then a mnemonic", [] { AltKey('F'); }, { 'X' }, 302 },
        { "Alt+E, left to File, down, enter", [] { AltKey('E'); }, { VK_LEFT, VK_DOWN, VK_RETURN }, 302 },
        { "Alt alone, down opens, enter",
            [] {
                InputKey(VK_MENU, true);
                InputKey(VK_MENU, false);
            },
            { VK_DOWN, VK_RETURN }, 301 },
        { "F10, right, down", [] { Key(VK_F10); }, { VK_RIGHT, VK_DOWN, VK_RETURN }, 311 },
        { "a click on File, then on Exit", [this] { Click(Center(GetMenu(owner), 0)); }, {}, 302 },
        { "Alt+F, escape twice", [] { AltKey('F'); }, { VK_ESCAPE, VK_ESCAPE }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases with keys press them in order; the click case, with no keys, clicks Exit, position
        // 1 of file.
        steps.push_back([&] {
            for (int vk : c.keys)
                Key(vk);
            if (c.keys.empty())
                Click(Center(file, 1));
        });
        c.start();
        // The loop runs inside DefWindowProc's SC_KEYMENU / SC_MOUSEMENU; its choice is posted.
        const auto commands = Posted(WM_COMMAND);
        EXPECT_FALSE(detail::InMenuLoop());
        if (c.expected) {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].wParam, c.expected);
        } else {
            EXPECT_TRUE(commands.empty());
        }
        steps.clear();
    }
    DestroyMenu(bar);
}

TEST_F(MenuTest, MnemonicsBeyondAsciiAnswerTheKeysOfTheInstalledLayout)
{
    // "ö" where the US ";" is, "ü" where the US "[" is.
    std::vector<KeyboardLayoutKey> keys(UsKeyboardLayout().begin(), UsKeyboardLayout().end());
    // Only the characters of these two keys change; their virtual keys and scan codes stay those
    // of the US layout.
    for (KeyboardLayoutKey& k : keys) {
        if (k.vk == VK_OEM_1)
            k = { VK_OEM_1, k.scan, U'\u00F6', U'\u00D6' };
        if (k.vk == VK_OEM_4)
            k = { VK_OEM_4, k.scan, U'\u00FC', U'\u00DC' };
    }
    SetKeyboardLayout(std::move(keys));
    // Restores the default layout when the test leaves, also after a failed ASSERT returns early.
    rtl::ScopeExit usAgain([] { SetKeyboardLayout({}); });
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    // The literal is split because a hex escape would otherwise swallow the following letters that
    // are hex digits.
    AppendMenu(file, MF_STRING, 401, "&\xC3\x96"
                                     "ffnen");
    AppendMenu(file, MF_STRING, 402, "&Neu");
    HMENU about = CreatePopupMenu();
    AppendMenu(about, MF_STRING, 411, "&Info");
    AppendMenu(bar, MF_POPUP, file.raw(), "&Datei");
    AppendMenu(bar, MF_POPUP, about.raw(), "&\xC3\x9C"
                                           "ber");
    SetMenu(owner, bar);
    Pump();
    struct Case {
        const char* name;
        int altKey;
        std::vector<int> keys;
        UINT expected;
    };
    // In the last case Alt+D opens Datei, its menu has no entry for that key, and two escapes
    // close it with no command.
    const Case cases[] = {
        { "Alt+D, then the o-umlaut key", 'D', { VK_OEM_1 }, 401 },
        { "Alt with the u-umlaut key opens its menu", VK_OEM_4, { 'I' }, 411 },
        { "a key no entry has", 'D', { VK_OEM_4, VK_ESCAPE, VK_ESCAPE }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.push_back([&] {
            for (int vk : c.keys)
                Key(vk);
        });
        AltKey(c.altKey);
        const auto commands = Posted(WM_COMMAND);
        EXPECT_FALSE(detail::InMenuLoop());
        if (c.expected) {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].wParam, c.expected);
        } else {
            EXPECT_TRUE(commands.empty());
        }
        steps.clear();
    }
    SetMenu(owner, HMENU());
    DestroyMenu(bar);
}

TEST_F(MenuTest, AltSpaceOpensTheSystemMenuWhoseChoiceIsASystemCommand)
{
    // N is the mnemonic of Minimize in the system menu.
    steps.push_back([] { Key('N'); });
    AltKey(VK_SPACE);
    // Installed before Posted pumps the Alt+Space input; a minimize command is swallowed so the
    // window stays as it is for later tests.
    rec.SetHandler(owner, [this](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_MINIMIZE)
            return 0; // keep the window as it is
        return OwnerProc(h, m, w, l);
    });
    std::vector<WPARAM> commands;
    for (const Entry& e : Posted(WM_SYSCOMMAND))
        commands.push_back(e.wParam);
    // Alt+Space arrives as SC_KEYMENU, and the choice from the system menu as SC_MINIMIZE.
    EXPECT_EQ(commands, (std::vector<WPARAM> { SC_KEYMENU, SC_MINIMIZE })) << "Alt+Space, then the choice";
}

TEST_F(MenuTest, ARightClickBecomesAContextMenuRequestThatClimbsToTheParent)
{
    HWND child = Child(owner, 10, 10, 50, 50);
    POINT screen { 20, 20 };
    // The input is given in screen coordinates, so the child's client point is converted first.
    ClientToScreen(child, &screen);
    rec.Clear();
    InputMouseMove(screen);
    InputMouseButton(MouseButton::Right, true, screen);
    InputMouseButton(MouseButton::Right, false, screen);
    Pump();
    std::vector<std::pair<HWND, WPARAM>> requests;
    for (const Entry& e : rec.Entries())
        if (e.message == WM_CONTEXTMENU) {
            requests.push_back({ e.hwnd, e.wParam });
            EXPECT_EQ(GET_X_LPARAM(e.lParam), screen.x);
            EXPECT_EQ(GET_Y_LPARAM(e.lParam), screen.y);
        }
    // The child gets the request first; left unhandled, it reaches the owner with the same wParam,
    // the child, and the same screen point.
    EXPECT_EQ(requests,
        (std::vector<std::pair<HWND, WPARAM>> { { child, ToWParam(child) }, { owner, ToWParam(child) } }));
}

TEST_F(MenuTest, AltWithAKeyTheWindowTookDoesNotEnterTheBar)
{
    HMENU file;
    HMENU bar = MakeBar(file);
    SetMenu(owner, bar);
    // The window keeps Alt+K for itself (a shortcut): DefWindowProc never sees the K.
    rec.SetHandler(owner, [this](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        // Both the key and its character are swallowed, so nothing of Alt+K reaches default
        // handling.
        if ((m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) && w == 'K')
            return 0;
        if (m == WM_SYSCHAR && (w == 'k' || w == 'K'))
            return 0;
        return OwnerProc(h, m, w, l);
    });
    Pump();
    rec.Clear();
    AltKey('K');
    Pump();
    // No idle notice means the bar's menu loop never started.
    EXPECT_EQ(idles, 0) << "no menu loop ran";
    for (UINT m : rec.Messages(owner))
        EXPECT_NE(m, WM_ENTERMENULOOP);
    DestroyMenu(bar);
}

TEST_F(MenuTest, TheOpenBarEntryLooksPressed)
{
    HMENU file;
    HMENU bar = MakeBar(file);
    SetMenu(owner, bar);
    Pump();
    std::unique_ptr<gdi::Surface> pixels;
    steps.push_back([&] {
        // The owner's pixels are taken while Edit's menu is open, so the image shows the bar entry
        // in its open state.
        pixels = display->WindowPixels(owner);
        EndMenu();
    });
    AltKey('E');
    Pump();
    ASSERT_TRUE(pixels);
    EXPECT_GOLDEN(*pixels, "win/menu-bar-open");
    DestroyMenu(bar);
}

TEST_F(MenuTest, TheMenuClosesWhenItsOwnerDiesOrLosesTheCapture)
{
    HMENU menu = MakeMenu();
    HWND other = Top(400, 300, 50, 50, WS_POPUP | WS_VISIBLE);
    // Another window taking the capture ends the loop with no choice.
    steps.push_back([&] { SetCapture(other); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    EXPECT_TRUE(detail::OpenMenuWindows().empty());
    // Gives the capture back before the second loop starts.
    ReleaseCapture();

    std::vector<HWND> windows;
    steps.push_back([&] {
        // windows holds the popups open before M; with the sub-menu open as well, destroying the
        // owner must close all of them.
        windows = detail::OpenMenuWindows();
        Key('M'); // a sub-menu open as well
    });
    steps.push_back([&] { DestroyWindow(owner); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    ASSERT_FALSE(windows.empty());
    for (HWND w : windows)
        EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(detail::InMenuLoop());
    DestroyMenu(menu);
}
