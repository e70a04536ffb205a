// End to end on a private X server: a form of the class framework with a button and an edit,
// shown through the X11 display, seen on the server's screen and worked by synthetic input.

#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/base/Kernel.h"
#include "platform/win/Hooks.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>

namespace {

class X11FormTest : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 640, 480 }, "forms are shown on a private Xvfb server.");
        if (!server_)
            return;
        form = vcl::Create<vcl::TForm>(vcl::Application());
        form->SetCaption("Form on X");
        form->SetBounds(60, 40, 320, 200);
        button = vcl::Create<vcl::TButton>(form);
        button->SetParent(form);
        button->SetCaption("Press");
        button->SetBounds(20, 20, 90, 28);
        button->OnClick = [this](rtl::TObject*) { ++clicks; };
        edit = vcl::Create<vcl::TEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(20, 70, 150, edit->Height());
    }
    void TearDown() override
    {
        if (!server_)
            return;
        vcl::DoneApplication();
        StopX();
    }

    vcl::TForm* form = nullptr;
    vcl::TButton* button = nullptr;
    vcl::TEdit* edit = nullptr;
    int clicks = 0;
};

} // namespace

TEST_F(X11FormTest, AFormWithAButtonAppearsAsTheHeadlessDisplayDrawsIt)
{
    form->Show();
    Pump();
    ASSERT_NE(display_->XWindowOf(form->Handle()), 0u);
    EXPECT_EQ(server_->PropertyText(display_->XWindowOf(form->Handle()), "_NET_WM_NAME"), "Form on X");
    win::RECT r;
    win::GetWindowRect(form->Handle(), &r);
    auto onX = server_->Screenshot(r);

    // The same form given to a display in memory.
    EXPECT_EQ(PixelsUnlikeMemory(*onX, r), 0) << "of " << onX->Width() * onX->Height() << " pixels";
    // The button stands out from the form's face: the form really was painted with it.
    const win::POINT b = button->ClientToScreen({ 0, 0 });
    const win::POINT f = form->ClientToScreen({ 0, 0 });
    EXPECT_NE(onX->At(b.x - r.left, b.y - r.top), onX->At(f.x + 5 - r.left, f.y + 5 - r.top));
}

TEST_F(X11FormTest, ASyntheticClickReachesTheButtonAndTypingReachesTheEdit)
{
    form->Show();
    Pump();
    server_->Click(Centre(button));
    ASSERT_TRUE(PumpUntil([&] { return clicks == 1; })) << "the button's OnClick";

    server_->Click(Centre(edit)); // focuses the edit and, without a window manager, the keyboard
    Pump();
    ASSERT_TRUE(edit->Focused());
    for (const char* key : { "a", "eacute", "dead_diaeresis", "u", "b" })
        server_->PressKey(key);
    EXPECT_TRUE(PumpUntil([&] { return edit->Text().size() >= 6; }));
    EXPECT_EQ(edit->Text(),
        "a\xC3\xA9\xC3\xBC"
        "b");
}

// The server going away under a running program ends the program's loop as a quit does, and the
// program then closes in order (its windows, which pass through a hook as the toolbars' do, the
// application, the display) and exits by itself: no exit forced from inside the X library under
// the feet of the objects still alive, which sanitizers report as uses of freed memory. The
// display tells that its connection was lost, and the program exits with status 1 as its entry
// point does, so that whatever supervises it sees a failure. Run in a child process of its own
// with its own server, which it kills.
TEST_F(X11FormTest, TheProgramEndsInOrderWhenTheServerGoesAway)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const win::HHOOK hook = win::SetWindowsHookEx(
                win::WH_CALLWNDPROC, [](int, win::WPARAM, win::LPARAM) -> win::LRESULT { return 0; },
                win::HINSTANCE(), win::GetCurrentThreadId());
            form->Show();
            Pump();
            server_.reset();
            // Only a guard against a loop that never ends: the server's loss reaches the loop at once.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            win::SetTimer(win::HWND(), 0, 200, nullptr);
            while (!vcl::Application()->Terminated() && std::chrono::steady_clock::now() < limit)
                vcl::Application()->HandleMessage();
            const bool ended = vcl::Application()->Terminated();
            vcl::DoneApplication();
            win::UnhookWindowsHookEx(hook);
            const bool lost = display_->ConnectionLost();
            StopX();
            std::exit(!ended ? 3 : lost ? 1 : 0);
        },
        ::testing::ExitedWithCode(1), ::testing::Not(::testing::HasSubstr("Sanitizer")));
}

// Once the server is gone the loop takes no more events, so none of the display's calls wakes it
// for the events the X library still holds: a loop woken for them would turn again and again
// until every loop has quit. The wake-ups are counted on the descriptor the loop waits on.
TEST_F(X11FormTest, AfterTheServerWentAwayNothingWakesTheLoopForEventsLeftBehind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [this] {
        form->Show();
        Pump();
        auto woken = [this] {
            pollfd p { display_->EventFd(), POLLIN, 0 };
            return ::poll(&p, 1, 0) > 0;
        };
        // Pointer motion over the windows, read into the X library's queue by a round trip
        // and left there: the display wakes the loop for it.
        server_->MoveTo(Centre(button));
        server_->MoveTo(Centre(edit));
        display_->Sync();
        const bool queued = woken();
        server_.reset();
        display_->Sync(); // finds the connection broken
        // The loss itself wakes the loop once, and that turn ends the loops.
        const bool lossWoke = woken();
        display_->ProcessEvents();
        int wakes = 0;
        for (int turn = 0; turn < 10; ++turn) {
            display_->Flush();
            display_->Sync();
            display_->WorkArea();
            display_->SetClipboardText("x");
            display_->GetClipboardText();
            display_->CaptureChanged(win::HWND());
            display_->SetMenuWindow(form->Handle());
            wakes += woken();
            display_->ProcessEvents();
            wakes += woken();
        }
        std::fprintf(stderr, "queued %d, the loss woke %d, wake-ups after it: %d\n", queued, lossWoke, wakes);
        win::MSG msg;
        const bool quit = win::PeekMessage(&msg, win::HWND(), win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE);
        vcl::DoneApplication();
        StopX();
        std::exit(quit ? 0 : 3);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
        ::testing::HasSubstr("queued 1, the loss woke 1, wake-ups after it: 0\n"));
}
