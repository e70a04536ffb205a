/*
 * Exercises a Windows-style message queue and keyboard input layer on a POSIX host, where wait
 * handles are eventfd descriptors. Each test builds windows through the WindowTest fixture, feeds
 * them posts, sends or synthetic key input, and checks the result either directly through
 * PeekMessage and GetMessage or through the fixture's recorder `rec` after Pump dispatches the
 * queue. The tests cover queue filtering and WM_QUIT, nested and cross-thread sends, hooks,
 * registered messages, waiting on handles and queue input together, and how key input becomes
 * character messages under the default, a replaced, and a per-keystroke layout.
 */
#include "tests/platform/win/WinTestSupport.h"

#include "platform/win/DisplayInput.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/base/Kernel.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"

#include <atomic>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

using namespace win;
using namespace wintest;

TEST_F(WindowTest, PeekAndGetFilterByWindowAndRangeAndQuitAlwaysComes)
{
    HWND a = Top(0, 0, 10, 10);
    HWND b = Top(0, 0, 10, 10);
    HWND ac = Child(a, 0, 0, 5, 5, WS_CHILD);
    // Five items go into one thread queue: one message per window, one thread message and a quit;
    // each peek below is chosen so that its filter picks exactly one of them.
    PostMessage(a, WM_USER + 1, 1, 0);
    PostMessage(b, WM_USER + 2, 2, 0);
    PostMessage(ac, WM_USER + 3, 3, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 4, 4, 0);
    PostQuitMessage(9);

    MSG m;
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2u);
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE)) << "PM_NOREMOVE leaves it";
    EXPECT_EQ(m.message, WM_USER + 2u);
    // An all-ones handle as the filter selects only messages that have no window.
    ASSERT_TRUE(PeekMessage(&m, HWND(~uintptr_t(0)), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 4u) << "HWND(-1): thread messages only";
    EXPECT_FALSE(m.hwnd);
    ASSERT_TRUE(PeekMessage(&m, HWND(), WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.hwnd, ac);
    // The WM_USER+3 message for the child was taken by the range filter just before, so only a's
    // own message is left for this filter.
    ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE)) << "a window filter takes its descendants' messages too";
    EXPECT_EQ(m.message, WM_USER + 1u);
    // The range WM_USER+10..WM_USER+20 matches nothing that is queued, so only the pending WM_QUIT
    // can satisfy this call.
    ASSERT_TRUE(PeekMessage(&m, a, WM_USER + 10, WM_USER + 20, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT) << "WM_QUIT comes whatever the filter";
    // Only b's WM_USER+2 is left, because both earlier peeks on b used PM_NOREMOVE.
    ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
    EXPECT_EQ(m.message, WM_USER + 2u);
    PostQuitMessage(3);
    // GetMessage reports WM_QUIT by returning FALSE, and the exit code passed to PostQuitMessage
    // lands in wParam.
    EXPECT_EQ(GetMessage(&m, HWND(), 0, 0), FALSE);
    EXPECT_EQ(m.wParam, 3u);
    // The quit was consumed by GetMessage, so the queue is now empty.
    EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));

    DestroyWindow(b);
    // A dead window filter gives -1, which is distinct from the FALSE returned for WM_QUIT.
    EXPECT_EQ(GetMessage(&m, b, 0, 0), -1) << "a dead window filter";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, SendIsReentrantAndSeenByTheCallWndProcHookOnly)
{
    HWND w = Top(0, 0, 10, 10);
    // The handler recurses through SendMessage: for wParam n it returns twice the result for n-1,
    // and 1 for 0. So 5 gives 2^5 = 32 across six nested sends on one thread.
    rec.SetHandler(w, [](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            return wp == 0 ? 1 : SendMessage(h, WM_USER, wp - 1, 0) * 2;
        return std::nullopt;
    });
    EXPECT_EQ(SendMessage(w, WM_USER, 5, 0), 32);

    // The hook procedure is a captureless lambda so it can convert to a function pointer; that is
    // why the handle and the log it needs are static.
    static std::vector<UINT> hooked;
    static HHOOK hook;
    hooked.clear();
    hook = SetWindowsHookEx(
        WH_CALLWNDPROC,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
            const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
            // Only messages at or above WM_USER are logged, so system messages that pass through
            // the hook do not upset the comparison.
            if (cwp->message >= WM_USER)
                hooked.push_back(cwp->message);
            return CallNextHookEx(hook, code, wp, lp);
        },
        HINSTANCE(), GetCurrentThreadId());
    ASSERT_TRUE(hook);
    SendMessage(w, WM_USER + 5, 0, 0);
    PostMessage(w, WM_USER + 6, 0, 0);
    // Pump dispatches the posted WM_USER+6 to the window procedure; the hook saw only the sent
    // WM_USER+5.
    Pump();
    EXPECT_EQ(hooked, (std::vector<UINT> { WM_USER + 5 })) << "dispatched posts bypass the hook";
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    // The handle is already unhooked, so the second call fails.
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
}

TEST_F(WindowTest, CrossThreadSendIsServedByTheOwnerAndNestsBothWays)
{
    HWND ui = Top(0, 0, 10, 10);
    const DWORD uiThread = GetCurrentThreadId();
    // Both values are shared between the UI thread and the worker, so they are atomic.
    std::atomic<HWND> workerWindow { HWND() };
    std::atomic<bool> stop { false };
    rec.SetHandler(ui, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            EXPECT_EQ(GetCurrentThreadId(), uiThread);
            EXPECT_TRUE(InSendMessage());
            return static_cast<LRESULT>(wp) + 1;
        }
        return std::nullopt;
    });

    // The worker owns its own window and keeps pumping until `stop` is set, so that sends from the
    // UI thread to that window are served on the worker.
    std::thread worker([&] {
        HWND mine = Top(0, 0, 10, 10);
        rec.SetHandler(mine, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_USER + 1) // while the UI thread waits on us, we call back into it
                return SendMessage(ui, WM_USER, wp * 10, 0);
            return std::nullopt;
        });
        // The handle is published only after its handler is installed, so any send the UI thread
        // makes to it finds the handler.
        workerWindow = mine;
        EXPECT_EQ(SendMessage(ui, WM_USER, 41, 0), 42);
        MSG m;
        // Waiting with no handles wakes on queue input or after 20 ms, so `stop` is rechecked at
        // least that often.
        while (!stop) {
            if (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE))
                DispatchMessage(&m);
            else
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        DestroyWindow(mine);
    });
    // Serve the worker's first send, then send to the worker and get called back meanwhile.
    while (!workerWindow.load()) {
        MSG m;
        if (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    // Worked through: wParam 3 reaches the worker, which sends 30 back to the UI window while the
    // UI thread is still waiting; the UI handler returns 31, and that result travels back out
    // through both sends.
    EXPECT_EQ(SendMessage(workerWindow, WM_USER + 1, 3, 0), 31);
    EXPECT_FALSE(DestroyWindow(workerWindow)) << "only the owning thread destroys a window";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetTimer(workerWindow, 1, 100, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(SetFocus(workerWindow));
    // Placement from another thread runs on the owner's thread.
    EXPECT_TRUE(SetWindowPos(workerWindow, HWND(), 5, 6, 20, 20, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT r;
    GetWindowRect(workerWindow, &r);
    EXPECT_EQ(r, (RECT { 5, 6, 25, 26 }));
    stop = true;
    worker.join();
    // The worker destroyed its window before returning, so the handle is no longer valid.
    EXPECT_FALSE(IsWindow(workerWindow));
}

TEST_F(WindowTest, SendToAThreadThatEndsFailsInsteadOfHanging)
{
    std::atomic<HWND> w { HWND() };
    std::atomic<bool> go { false };
    // The worker creates a window and then never reads its queue, so a send to that window can
    // only finish through the thread's exit.
    std::thread worker([&] {
        w = Top(0, 0, 10, 10);
        while (!go)
            std::this_thread::yield();
        // Ends without serving what was sent; its windows stay, its queue goes.
    });
    while (!w.load())
        std::this_thread::yield();
    // The main thread is about to block inside SendMessage, so a separate thread has to release
    // the worker after 50 ms.
    std::thread releaser([&] {
        Sleep(50);
        go = true;
    });
    SetLastError(0);
    // The send returns 0 once the worker has ended, instead of waiting forever for a reply.
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    worker.join();
    releaser.join();
    // Posting to a window whose owning thread has ended fails.
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
}

TEST_F(WindowTest, SendNotifyAndPostThreadMessageAndRegisteredMessages)
{
    // Registered message numbers start at 0xC000 or above. The same name in any letter case gives
    // the same number, a different name gives a different one, and an empty name gives 0.
    const UINT a = RegisterWindowMessage("Tav.Message");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("tav.message"), a) << "names match without case";
    EXPECT_NE(RegisterWindowMessage("Tav.Other"), a);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    // This thread id is expected to name no live thread, so the post fails with
    // ERROR_INVALID_THREAD_ID.
    EXPECT_FALSE(PostThreadMessage(987654, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);

    HWND w = Top(0, 0, 10, 10);
    std::atomic<int> got { 0 };
    rec.SetHandler(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            ++got;
        return std::nullopt;
    });
    // SendNotifyMessage from another thread returns without waiting, and the handler runs only
    // when the owning thread pumps.
    std::thread t([&] { EXPECT_TRUE(SendNotifyMessage(w, WM_USER, 0, 0)); });
    t.join();
    EXPECT_EQ(got, 0) << "queued for the owner, not run on the caller";
    Pump();
    EXPECT_EQ(got, 1);
}

TEST_F(WindowTest, MsgWaitWakesForHandlesPostsAndTimeOut)
{
    // The eventfd counter starts at 0, so the first wait times out after 10 ms.
    const int fd = eventfd(0, EFD_NONBLOCK);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &fd, FALSE, 10, QS_ALLINPUT), WAIT_TIMEOUT);
    const uint64_t one = 1;
    ASSERT_EQ(write(fd, &one, sizeof one), 8);
    // Writing 1 to the counter makes the descriptor readable; it is handle index 0, so the wait
    // returns WAIT_OBJECT_0.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &fd, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    uint64_t v;
    // Reading the eventfd resets its counter to 0, so the descriptor no longer wakes the waits
    // below.
    ASSERT_EQ(read(fd, &v, sizeof v), 8);
    PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
    // With one handle, queue input is reported as WAIT_OBJECT_0 + 1, which is the handle count.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &fd, FALSE, INFINITE, QS_SENDMESSAGE | QS_POSTMESSAGE),
        WAIT_OBJECT_0 + 1);
    // The posted message is still queued, because the wait does not remove it, yet a mask with
    // only QS_SENDMESSAGE ignores it.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &fd, FALSE, 10, QS_SENDMESSAGE), WAIT_TIMEOUT)
        << "posts do not wake a send-only wait";
    close(fd);
}

TEST_F(WindowTest, TranslateMessagePostsCharactersFromKeys)
{
    HWND w = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE);
    ASSERT_EQ(GetFocus(), w);
    struct Case {
        std::vector<int> modifiers;
        int vk;
        UINT message;
        WPARAM ch;
    };
    const Case cases[] = {
        { {}, 'A', WM_CHAR, 'a' },
        { { VK_SHIFT }, 'A', WM_CHAR, 'A' },
        { { VK_SHIFT }, '1', WM_CHAR, '!' },
        { { VK_CONTROL }, 'C', WM_CHAR, 3 },
        { {}, VK_RETURN, WM_CHAR, 13 },
        { { VK_MENU }, 'X', WM_SYSCHAR, 'x' },
        { {}, VK_OEM_PERIOD, WM_CHAR, '.' },
    };
    // Each case presses its modifiers in order, taps the key and releases the modifiers in
    // reverse, so no key stays down for the next case.
    for (const Case& c : cases) {
        rec.Clear();
        for (int m : c.modifiers)
            InputKey(m, true);
        InputKey(c.vk, true);
        InputKey(c.vk, false);
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it)
            InputKey(*it, false);
        // Exactly one character message must come out of each keystroke: Ctrl+C gives control code
        // 3, and Alt+X gives WM_SYSCHAR instead of WM_CHAR.
        Pump();
        std::vector<Entry> chars;
        for (const Entry& e : rec.Entries())
            if (e.message == WM_CHAR || e.message == WM_SYSCHAR)
                chars.push_back(e);
        ASSERT_EQ(chars.size(), 1u) << c.vk;
        EXPECT_EQ(chars[0].message, c.message) << c.vk;
        EXPECT_EQ(chars[0].wParam, c.ch) << c.vk;
    }
    // The low byte of a VkKeyScan result is the virtual key, and 0x100 marks Shift: 'a' is plain
    // 'A', while '?' is Shift plus VK_OEM_2.
    EXPECT_EQ(VkKeyScan('a'), 'A');
    EXPECT_EQ(VkKeyScan('A'), 0x100 | 'A');
    EXPECT_EQ(VkKeyScan('?'), 0x100 | VK_OEM_2);
    EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKey(0x1E, MAPVK_VSC_TO_VK), static_cast<UINT>('A'));
    EXPECT_EQ(MapVirtualKey(VK_OEM_COMMA, MAPVK_VK_TO_CHAR), static_cast<UINT>(','));
}

// A German-like layout: "ö" where the US ";" is, "z" and "y" swapped, the ISO key beside the
// left Shift with an OEM key of its own giving "§" and "°".
std::vector<KeyboardLayoutKey> GermanLikeLayout()
{
    // Starts from a copy of the US table and edits entries in place, so every key not touched here
    // keeps its US virtual key, scan code and characters.
    std::vector<KeyboardLayoutKey> keys(UsKeyboardLayout().begin(), UsKeyboardLayout().end());
    for (KeyboardLayoutKey& k : keys) {
        // Only the virtual keys of the Y and Z entries are swapped; each entry keeps its scan code
        // and characters, so VK 'Y' now types 'z'.
        if (k.vk == VK_OEM_1)
            k = { VK_OEM_1, k.scan, U'\u00F6', U'\u00D6' };
        else if (k.vk == 'Y')
            k.vk = 'Z';
        else if (k.vk == 'Z')
            k.vk = 'Y';
    }
    keys.push_back({ 0xE2, 0x56, U'\u00A7', U'\u00B0' });
    return keys;
}

TEST_F(WindowTest, TheInstalledLayoutDecidesKeysAndCharacters)
{
    HWND w = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE);
    ASSERT_EQ(GetFocus(), w);
    SetKeyboardLayout(GermanLikeLayout());
    // The guard installs an empty key list when the test leaves, including through a failed
    // ASSERT, so later tests do not see this layout.
    rtl::ScopeExit usAgain([] { SetKeyboardLayout({}); });

    EXPECT_EQ(VkKeyScan(U'\u00F6'), VK_OEM_1);
    EXPECT_EQ(VkKeyScan(U'\u00D6'), 0x100 | VK_OEM_1);
    // The key that gave ';' now gives ö and Ö, so no key is left for ';' and the result is -1.
    EXPECT_EQ(VkKeyScan(';'), -1) << "no key of this layout gives it";
    EXPECT_EQ(VkKeyScan('z'), 'Y') << "the key at the US y";
    EXPECT_EQ(VkKeyScan(U'\u00B0'), 0x100 | 0xE2);
    EXPECT_EQ(VkKeyScan(U'\u00E9'), -1);
    // MAPVK_VK_TO_CHAR reports the capital, so it gives 0xD6 rather than 0xF6.
    EXPECT_EQ(MapVirtualKey(VK_OEM_1, MAPVK_VK_TO_CHAR), 0xD6u) << "a letter by its capital";
    // Scan code 0x27 is the one the VK_OEM_1 entry kept from the US table.
    EXPECT_EQ(MapVirtualKey(0x27, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_OEM_1));
    EXPECT_EQ(MapVirtualKey(0xE2, MAPVK_VK_TO_VSC), 0x56u);

    struct Case {
        std::vector<int> modifiers;
        bool capsLock;
        int vk;
        UINT message;
        WPARAM ch;
    };
    // Caps Lock inverts the case of letters, including ö, and Shift inverts it back; it leaves the
    // § key unchanged.
    const Case cases[] = {
        { {}, false, VK_OEM_1, WM_CHAR, 0xF6 },
        { { VK_SHIFT }, false, VK_OEM_1, WM_CHAR, 0xD6 },
        { {}, true, VK_OEM_1, WM_CHAR, 0xD6 },
        { { VK_SHIFT }, true, VK_OEM_1, WM_CHAR, 0xF6 },
        { {}, true, 0xE2, WM_CHAR, 0xA7 }, // Caps Lock leaves a sign alone
        { { VK_MENU }, false, VK_OEM_1, WM_SYSCHAR, 0xF6 },
        { {}, false, 'Y', WM_CHAR, 'z' },
        { { VK_CONTROL }, false, 'C', WM_CHAR, 3 },
        { {}, false, VK_RETURN, WM_CHAR, 13 },
    };
    for (const Case& c : cases) {
        rec.Clear();
        // Tapping Caps Lock toggles it, so it is tapped before the keystroke and again after, and
        // every case starts with it off.
        auto toggleCaps = [] {
            InputKey(VK_CAPITAL, true);
            InputKey(VK_CAPITAL, false);
        };
        if (c.capsLock)
            toggleCaps();
        for (int m : c.modifiers)
            InputKey(m, true);
        InputKey(c.vk, true);
        InputKey(c.vk, false);
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it)
            InputKey(*it, false);
        if (c.capsLock)
            toggleCaps();
        Pump();
        std::vector<Entry> chars;
        for (const Entry& e : rec.Entries())
            if (e.message == WM_CHAR || e.message == WM_SYSCHAR)
                chars.push_back(e);
        ASSERT_EQ(chars.size(), 1u) << c.vk;
        EXPECT_EQ(chars[0].message, c.message) << c.vk << " caps " << c.capsLock;
        EXPECT_EQ(chars[0].wParam, c.ch) << c.vk << " caps " << c.capsLock;
    }
}

TEST_F(WindowTest, TranslateMessageGivesTheCharacterTheDisplaysLayoutChose)
{
    HWND w = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE);
    ASSERT_EQ(GetFocus(), w);
    struct Case {
        const char* what;
        std::vector<int> modifiers;
        int vk;
        char32_t ch;
        std::vector<std::pair<UINT, WPARAM>> chars;
    };
    // Each case hands the layout's character along with the key. Character 0 (a dead key) and a
    // lone surrogate yield no character message. A character above 0xFFFF arrives as one WM_CHAR
    // carrying the whole code point.
    const Case cases[] = {
        { "another layout's letter", {}, 'Q', U'a', { { WM_CHAR, 'a' } } },
        { "a Latin-1 letter", {}, '2', U'\u00E9', { { WM_CHAR, 0xE9 } } },
        { "a character beyond Latin-1", {}, VK_OEM_1, U'\u20AC', { { WM_CHAR, 0x20AC } } },
        { "a composed character", {}, VK_PACKET, U'\U0001F600', { { WM_CHAR, 0x1F600 } } },
        { "a dead key", {}, VK_OEM_6, 0, {} },
        { "a surrogate is no character", {}, VK_PACKET, 0xD800, {} },
        { "Alt with the layout's letter", { VK_MENU }, 'Q', U'a', { { WM_SYSCHAR, 'a' } } },
        { "AltGr, that is Ctrl+Alt", { VK_CONTROL, VK_MENU }, 'Q', U'@', { { WM_CHAR, '@' } } },
        { "Ctrl with the layout's control code", { VK_CONTROL }, 'Q', 1, { { WM_CHAR, 1 } } },
    };
    for (const Case& c : cases) {
        rec.Clear();
        for (int m : c.modifiers)
            InputKey(m, true);
        InputKeyWithChar(c.vk, true, c.ch);
        InputKeyWithChar(c.vk, false, c.ch);
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it)
            InputKey(*it, false);
        Pump();
        std::vector<std::pair<UINT, WPARAM>> chars;
        bool down = false;
        for (const Entry& e : rec.Entries()) {
            if (e.message == WM_CHAR || e.message == WM_SYSCHAR)
                chars.push_back({ e.message, e.wParam });
            // The key-down must arrive even when no character comes, as in the dead-key and
            // surrogate cases.
            down = down
                || ((e.message == WM_KEYDOWN || e.message == WM_SYSKEYDOWN) && e.wParam == WPARAM(c.vk));
        }
        EXPECT_EQ(chars, c.chars) << c.what;
        EXPECT_TRUE(down) << c.what << ": the key itself still arrives";
        // Only the AltGr case has two modifiers. Ctrl+Alt with a layout character must produce
        // neither WM_SYSKEYDOWN nor WM_SYSKEYUP.
        if (c.modifiers.size() == 2) {
            for (const Entry& e : rec.Entries())
                EXPECT_TRUE(e.message != WM_SYSKEYDOWN && e.message != WM_SYSKEYUP) << "AltGr is no menu key";
        }
    }

    // The layout's character belongs to the key-down it came with: the same key posted by a
    // program, or typed without a layout character, is translated as the window system's own.
    rec.Clear();
    // The layout's key-down is taken from the queue without being translated, and its lParam is
    // reposted by the program under the same key.
    InputKeyWithChar('Q', true, U'a');
    MSG fromLayout;
    ASSERT_TRUE(PeekMessage(&fromLayout, HWND(), 0, 0, PM_REMOVE));
    PostMessage(w, WM_KEYDOWN, 'Q', fromLayout.lParam);
    MSG posted;
    ASSERT_TRUE(PeekMessage(&posted, HWND(), 0, 0, PM_REMOVE));
    // Translating the reposted copy gives 'q' from the window system's own mapping, not the
    // layout's 'a'. The plain Q press below adds a second 'q', so exactly two are expected.
    TranslateMessage(&posted);
    InputKeyWithChar('Q', false, U'a');
    InputKey('Q', true);
    InputKey('Q', false);
    Pump();
    std::vector<WPARAM> chars;
    for (const Entry& e : rec.Entries())
        if (e.message == WM_CHAR)
            chars.push_back(e.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM> { 'q', 'q' }));
}

TEST_F(WindowTest, KeyMessagesCarryTheKeyDataBitsAndTheThreadKeyState)
{
    HWND w = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE);
    rec.Clear();
    // The second press without a release in between is an auto-repeat.
    InputKey(VK_LEFT, true);
    InputKey(VK_LEFT, true); // auto-repeat
    InputKey(VK_LEFT, false);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.hwnd, w);
    // The key data is the low 32 bits of lParam: the repeat count is in bits 0-15, the scan code
    // in bits 16-23, the extended flag in bit 24, the previous state in bit 30 and the transition
    // in bit 31.
    const auto data = [](LPARAM l) { return static_cast<DWORD>(l); };
    EXPECT_EQ(data(m.lParam) & 0xFFFF, 1u) << "repeat count";
    // 0x4B is the scan code for the left arrow, and bit 24 marks it as an extended key.
    EXPECT_EQ((data(m.lParam) >> 16) & 0xFF, 0x4Bu) << "scan code";
    EXPECT_TRUE(data(m.lParam) & (1u << 24)) << "an extended key";
    EXPECT_FALSE(data(m.lParam) & (1u << 30));
    // The key-up is already queued, yet the key still reads as down, because the thread's key
    // state changes only as each message is taken from the queue.
    EXPECT_LT(GetKeyState(VK_LEFT), 0) << "the thread's state follows the taken message";
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    // The repeat's bit 30 says the key was already down.
    EXPECT_TRUE(data(m.lParam) & (1u << 30)) << "previously down";
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYUP);
    EXPECT_TRUE(data(m.lParam) & (1u << 31));
    EXPECT_GE(GetKeyState(VK_LEFT), 0);
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    // Once the key-up has been taken, bit 0x80 of VK_LEFT is clear in the 256-byte state array.
    EXPECT_FALSE(keys[VK_LEFT] & 0x80);
}
