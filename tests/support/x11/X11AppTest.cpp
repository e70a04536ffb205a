/*
 * Implements the test base and LoopSteps. StartX brings up a private Xvfb, resets the environment
 * and window system, attaches an X11 display to it and initialises the application, and StopX
 * undoes this in the reverse order. Pump and PumpUntil alternate the application's message
 * processing with a display Sync, so that replies and events caused by one round are there for the
 * next. LoopSteps keeps one file-scope pointer to the current set of steps, which the timer
 * callback Poll reads on each tick.
 */
#include "tests/support/x11/X11AppTest.h"

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Control.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

#include <thread>
#include <utility>

namespace testsupport {

void X11AppTest::StartX(win::SIZE screen, const std::string& purpose)
{
    server_ = XvfbServer::Start(screen);
    // GTEST_SKIP returns from StartX at once, so nothing below runs and server_ stays null for the
    // caller to test.
    if (!server_)
        GTEST_SKIP() << "Xvfb is not installed: " << purpose;
    win::ResetEnvironment();
    win::ResetWindowSystem();
    display_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
    display_->Attach();
    vcl::Application()->Initialize();
}

void X11AppTest::StopX()
{
    // The window system is reset while the X11 display still exists, and the display connection is
    // closed before the server it talks to is stopped.
    win::ResetWindowSystem();
    win::SetDisplayBackend(nullptr);
    display_.reset();
    win::ResetEnvironment();
    server_.reset();
}

void X11AppTest::Pump()
{
    for (int i = 0; i < 5; ++i) {
        vcl::Application()->ProcessMessages();
        display_->Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    vcl::Application()->ProcessMessages();
}

bool X11AppTest::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        vcl::Application()->ProcessMessages();
        display_->Sync();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

win::POINT X11AppTest::Centre(vcl::TControl* c)
{
    return c->ClientToScreen({ c->Width() / 2, c->Height() / 2 });
}

int X11AppTest::PixelsUnlikeMemory(const gdi::Surface& onX, const win::RECT& area)
{
    // The in-memory display is sized to the server's screen and briefly made the backend, so
    // Snapshot composes the same windows. Only the low 24 bits are compared, and onX pixel (x, y)
    // is matched against composed pixel (area.left + x, area.top + y).
    win::headless::HeadlessDisplay memory(server_->ScreenSize());
    win::SetDisplayBackend(&memory);
    const auto composed = memory.Snapshot();
    win::SetDisplayBackend(display_.get());
    int differing = 0;
    for (int y = 0; y < onX.Height(); ++y)
        for (int x = 0; x < onX.Width(); ++x)
            if ((onX.At(x, y) & 0xFFFFFF) != (composed->At(area.left + x, area.top + y) & 0xFFFFFF))
                ++differing;
    return differing;
}

namespace {

// Only one LoopSteps is polled: a newer constructor replaces the pointer, and a destructor clears
// it only while it still points to that object.
LoopSteps* running = nullptr;

} // namespace

LoopSteps::LoopSteps(std::vector<Step> steps, std::function<void()> giveUp)
    : steps_(std::move(steps))
    , giveUp_(std::move(giveUp))
    , since_(std::chrono::steady_clock::now())
{
    running = this;
}

LoopSteps::~LoopSteps()
{
    if (running == this)
        running = nullptr;
}

void LoopSteps::StartPolling()
{
    win::SetTimer(win::HWND(), 0, 20, &LoopSteps::Poll);
}

void LoopSteps::Poll(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
{
    LoopSteps* s = running;
    // No current steps, or every step already ran: the timer stops itself.
    if (!s || s->next_ >= s->steps_.size()) {
        win::KillTimer(win::HWND(), id);
        return;
    }
    Step& step = s->steps_[s->next_];
    if (!step.ready()) {
        // since_ is reset after each step, so the five seconds count per step and not for the
        // whole set.
        if (std::chrono::steady_clock::now() - s->since_ > std::chrono::seconds(5)) {
            s->timedOut_ = true;
            win::KillTimer(win::HWND(), id);
            if (s->giveUp_)
                s->giveUp_();
        }
        return;
    }
    // The step is advanced before act runs, so a tick that arrives while act is still running
    // waits on the following step and does not repeat this one.
    ++s->next_;
    s->since_ = std::chrono::steady_clock::now();
    step.act();
}

} // namespace testsupport
