/*
 * Checks that a window from AllocateHWnd hands sent, posted and broadcast messages to its
 * callable, that TApplicationEvents objects are asked about the loop's messages and about help
 * after the application's own handler, newest first, and that the application's hidden window
 * relays activation and changed system settings. Each test starts from a reset environment and
 * window system with an initialized Application. Each test ends by finishing the application and
 * resetting both again, so no window or handler reaches the next test. Handlers that capture
 * locals by reference are cleared before those locals go out of scope.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/ApplicationEvents.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UtilWindow.h"
#include "platform/base/Environment.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Hidden windows that hand their messages to a callable, and components that see every message
// of the application's loop.
namespace {

using namespace vcl;

class MessageSinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment and window system are reset before Initialize, so the application makes
        // its windows in a fresh system.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        Application()->Initialize();
    }
    void TearDown() override
    {
        // The application is finished first, while the window system holding its windows still
        // exists; the resets then clear whatever remains.
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

TEST_F(MessageSinksTest, AnAllocatedWindowHandsEveryMessageToItsMethod)
{
    std::vector<win::UINT> seen;
    const win::UINT kAsk = win::WM_USER + 1, kPosted = win::WM_USER + 2;
    // For kAsk the callable writes WParam * 2 into Result, which SendMessage returns: 21 gives 42.
    win::HWND wnd = AllocateHWnd([&](TMessage& m) {
        seen.push_back(m.Msg);
        if (m.Msg == kAsk)
            m.Result = static_cast<win::LRESULT>(m.WParam * 2);
    });
    ASSERT_TRUE(win::IsWindow(wnd));
    EXPECT_FALSE(win::IsWindowVisible(wnd));
    EXPECT_EQ(win::SendMessage(wnd, kAsk, 21, 0), 42);
    win::PostMessage(wnd, kPosted, 0, 0);
    // Drains the queue so kPosted reaches the callable before the broadcast is caused.
    Application()->ProcessMessages();
    // Being a top-level window it hears what is broadcast to them.
    const int index = win::COLOR_WINDOW;
    const win::COLORREF colour = 0x00ABCDEF;
    // Changing one system colour broadcasts WM_SYSCOLORCHANGE to top-level windows; the next
    // ProcessMessages makes sure it has arrived whether it was sent or posted.
    win::SetSysColors(1, &index, &colour);
    Application()->ProcessMessages();
    // Exact equality also shows that no other message, creation ones included, reached the
    // callable.
    EXPECT_EQ(seen, (std::vector<win::UINT> { kAsk, kPosted, win::WM_SYSCOLORCHANGE }));

    // The method may release its own window; afterwards nothing reaches it.
    seen.clear();
    // self is captured by reference, so the callable reads the handle assigned after AllocateHWnd
    // returns; it only uses it once kAsk arrives.
    win::HWND self = AllocateHWnd([&](TMessage& m) {
        seen.push_back(m.Msg);
        if (m.Msg == kAsk)
            DeallocateHWnd(self);
    });
    win::SendMessage(self, kAsk, 0, 0);
    EXPECT_FALSE(win::IsWindow(self));
    // A send to the released handle returns 0 without calling the method again.
    EXPECT_EQ(win::SendMessage(self, kAsk, 0, 0), 0);
    // Messages from the window's destruction may follow in seen, so only the first entry and the
    // number of kAsk are fixed.
    EXPECT_EQ(seen.front(), kAsk);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), kAsk), 1);

    // Only windows it made are destroyed.
    TForm* form = Create<TForm>(Application());
    // The form's handle was not made by AllocateHWnd, so releasing it must leave it alive.
    DeallocateHWnd(form->Handle());
    EXPECT_TRUE(win::IsWindow(form->Handle()));
    DeallocateHWnd(wnd);
    // Releasing the same handle twice must not fail, and the window stays gone.
    DeallocateHWnd(wnd);
    EXPECT_FALSE(win::IsWindow(wnd));
    Free(form);
}

TEST_F(MessageSinksTest, EveryApplicationEventsObjectSeesTheLoopsMessagesNewestFirst)
{
    std::vector<std::string> journal;
    const win::UINT kTest = win::WM_USER + 7;
    int delivered = 0;
    // delivered counts kTest dispatched to the window, showing whether a handled message still
    // reached it.
    win::HWND target = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == kTest)
            ++delivered;
    });
    // The application's own handler ignores the handled flag and is expected first in the journal.
    Application()->OnMessage = [&](win::MSG& msg, bool&) {
        if (msg.message == kTest)
            journal.push_back("application");
    };
    // Created in this order, newer must be asked before older.
    auto* older = Create<TApplicationEvents>(Application());
    auto* newer = Create<TApplicationEvents>(Application());
    bool take = false;
    older->OnMessage = [&](win::MSG& msg, bool& handled) {
        if (msg.message == kTest)
            journal.push_back(std::string("older") + (handled ? " handled" : ""));
    };
    newer->OnMessage = [&](win::MSG& msg, bool& handled) {
        if (msg.message == kTest) {
            journal.push_back("newer");
            // take decides whether newer marks the message handled; older records whether it saw
            // the flag set.
            handled = take;
        }
    };
    win::PostMessage(target, kTest, 0, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(journal, (std::vector<std::string> { "application", "newer", "older" }));
    EXPECT_EQ(delivered, 1);

    // A handled message still reaches the later handlers, but not its window.
    journal.clear();
    take = true;
    win::PostMessage(target, kTest, 0, 0);
    Application()->ProcessMessages();
    // The flag travels on: older sees it set, and delivered stays 1 because the message is not
    // dispatched.
    EXPECT_EQ(journal, (std::vector<std::string> { "application", "newer", "older handled" }));
    EXPECT_EQ(delivered, 1);

    // A handler may free another events object, or its own.
    journal.clear();
    take = false;
    // The replacement frees older before its turn and then frees the very object whose handler is
    // running.
    newer->OnMessage = [&](win::MSG& msg, bool&) {
        if (msg.message == kTest) {
            journal.push_back("newer frees older");
            Free(older);
            Free(newer);
        }
    };
    win::PostMessage(target, kTest, 0, 0);
    Application()->ProcessMessages();
    // older is never asked because it was freed first; the message is not marked handled, so
    // delivered rises to 2.
    EXPECT_EQ(journal, (std::vector<std::string> { "application", "newer frees older" }));
    EXPECT_EQ(delivered, 2);
    Application()->OnMessage = nullptr;
    DeallocateHWnd(target);
}

TEST_F(MessageSinksTest, ApplicationEventsObjectsHearHelpAndMayKeepTheViewerOut)
{
    // The viewer, with no help file, says so in a message box: each box is one viewer run.
    int viewerRuns = 0;
    // The box handler shows nothing and returns 1, so viewerRuns counts how often the viewer ran.
    Application()->SetMessageBoxHandler([&](const std::string&, const std::string&, unsigned) {
        ++viewerRuns;
        return 1;
    });
    std::vector<std::string> journal;
    // Returning false, the application's handler does not claim the help and the events objects
    // are still asked.
    Application()->OnHelp = [&](unsigned, intptr_t, bool&) {
        journal.push_back("application");
        return false;
    };
    auto* older = Create<TApplicationEvents>(Application());
    auto* newer = Create<TApplicationEvents>(Application());
    bool newerHandles = false;
    // HelpContext(42) reaches the handler as HELP_CONTEXT with data 42.
    newer->OnHelp = [&](unsigned command, intptr_t data, bool& callHelp) {
        journal.push_back("newer " + std::to_string(command) + " " + std::to_string(data));
        if (newerHandles)
            callHelp = false;
        return newerHandles;
    };
    older->OnHelp = [&](unsigned, intptr_t, bool& callHelp) {
        journal.push_back(std::string("older") + (callHelp ? "" : " kept out"));
        return false;
    };
    // No handler returned true, so HelpContext returns false and the viewer runs once.
    EXPECT_FALSE(Application()->HelpContext(42));
    EXPECT_EQ(journal,
        (std::vector<std::string> { "application", "newer " + std::to_string(win::HELP_CONTEXT) + " 42", "older" }));
    EXPECT_EQ(viewerRuns, 1);

    journal.clear();
    newerHandles = true;
    // newer returns true and clears callHelp; older is still asked and sees the cleared flag.
    EXPECT_TRUE(Application()->HelpContext(42)) << "a handler showed the help";
    EXPECT_EQ(journal.back(), "older kept out");
    EXPECT_EQ(viewerRuns, 1) << "the viewer stays out";

    Free(newer);
    journal.clear();
    // With newer freed, only the application and older are asked.
    EXPECT_FALSE(Application()->HelpContext(1));
    EXPECT_EQ(journal, (std::vector<std::string> { "application", "older" }));
    Free(older);
    Application()->OnHelp = nullptr;
    Application()->SetMessageBoxHandler(nullptr);
}

TEST_F(MessageSinksTest, TheApplicationsWindowHearsActivationAndNewSettings)
{
    // The application's handle is a hidden window whose text follows SetTitle.
    const win::HWND app = Application()->Handle();
    ASSERT_TRUE(win::IsWindow(app));
    EXPECT_FALSE(win::IsWindowVisible(app));
    Application()->SetTitle("Probe");
    EXPECT_EQ(win::GetWindowTextOf(app), "Probe");

    std::vector<std::string> journal;
    Application()->OnActivate = [&](rtl::TObject*) { journal.push_back("activate"); };
    Application()->OnDeactivate = [&](rtl::TObject*) { journal.push_back("deactivate"); };
    TForm* form = Create<TForm>(Application());
    form->Show();
    Application()->ProcessMessages();
    // Showing the form gave the first activate; clearing the active window deactivates the
    // application and activating the form brings it back.
    win::SetActiveWindow(win::HWND());
    win::SetActiveWindow(form->Handle());
    Application()->ProcessMessages();
    EXPECT_EQ(journal, (std::vector<std::string> { "activate", "deactivate", "activate" }));

    // The screen's fonts are the system's, and follow a change of the system's settings.
    win::NONCLIENTMETRICS ncm;
    // The current metrics are the baseline: the hint font follows the status font and the menu
    // font follows the menu font.
    ASSERT_TRUE(win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
    EXPECT_EQ(Screen()->HintFont()->Name(), std::string(ncm.lfStatusFont.lfFaceName));
    EXPECT_EQ(Screen()->HintFont()->Color(), clInfoText);
    EXPECT_EQ(Screen()->MenuFont()->Height(), ncm.lfMenuFont.lfHeight);
    std::strcpy(ncm.lfStatusFont.lfFaceName, "DejaVu Serif");
    ncm.lfStatusFont.lfHeight = -17;
    ncm.lfStatusFont.lfWeight = win::FW_BOLD;
    // SPIF_SENDCHANGE broadcasts the change; ProcessMessages lets the application's window handle
    // it and refresh Screen's fonts.
    ASSERT_TRUE(
        win::SystemParametersInfo(win::SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, win::SPIF_SENDCHANGE));
    Application()->ProcessMessages();
    EXPECT_EQ(Screen()->HintFont()->Name(), "DejaVu Serif");
    EXPECT_EQ(Screen()->HintFont()->Height(), -17);
    EXPECT_TRUE(Screen()->HintFont()->Style().Contains(fsBold));
    // The colour is not part of the metrics, so it stays clInfoText after the refresh.
    EXPECT_EQ(Screen()->HintFont()->Color(), clInfoText);
    Application()->OnActivate = nullptr;
    Application()->OnDeactivate = nullptr;
    Free(form);
}

} // namespace
