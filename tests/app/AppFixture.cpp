/*
 * Runs the program's windows for each test and drives them as a user and a clock would. SetUp
 * resets the environment, window system and clock, makes a private settings store, starts the
 * libraries and records every message box and dialog; TearDown undoes it. PressConnect and
 * WhileModal act from the idle handler, because the calls they go before stay in a modal loop
 * until it closes.
 */
#include "tests/app/AppFixture.h"

#include "app/Connect.h"
#include "app/Startup.h"
#include "platform/base/Clock.h"
#include "platform/base/Environment.h"
#include "platform/base/Kernel.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/Create.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/Thread.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CommonDialog.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/UpDown.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "skin/SUIButton.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace apptest {

void AppFixture::SetUp()
{
    win::ResetEnvironment();
    win::ResetWindowSystem();
    // Time moves only when the test moves it (Advance, AdvanceClock), so timers fall due only on
    // its command.
    win::UseVirtualClock(1000);
    registry = std::make_unique<testsupport::PrivateRegistry>();
    registry->SetConnectionType(1);
    app::StartLibraries();
    vcl::Application()->Initialize();
    // Forms are read from these resources, so this comes before any form is made.
    vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
    // Each message box is recorded and answered with 1 at once, so none blocks the test.
    vcl::Application()->SetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
        messages.push_back(text);
        return 1;
    });
    // answer is read at each dialog, so a test may change it between dialogs.
    vcl::SetMessageDlgHandler([this](const std::string& text, vcl::TMsgDlgType, vcl::TMsgDlgButtons) {
        messages.push_back(text);
        return answer;
    });
}

void AppFixture::TearDown()
{
    vcl::Application()->OnIdle = nullptr;
    vcl::SetDialogResponder(nullptr);
    if (main)
        vcl::Free(main);
    main = nullptr;
    vcl::DoneApplication();
    vcl::SetMessageDlgHandler(nullptr);
    app::TfmMain::SetDefinitionPath("");
    app::StopLibraries();
    units.clear();
    registry.reset();
    win::UseRealClock();
    win::ResetWindowSystem();
    win::ResetEnvironment();
}

testsupport::RegisterMap AppFixture::LoadMap(const std::string& mapFile)
{
    return testsupport::RegisterMap::LoadFile(TAV_SOURCE_DIR "/tests/support/data/" + mapFile);
}

testsupport::UnitSimulator& AppFixture::AddUnit(int port, const std::string& mapFile)
{
    return AddUnit(port, LoadMap(mapFile));
}

testsupport::UnitSimulator& AppFixture::AddUnit(int port, testsupport::RegisterMap map)
{
    units.push_back(std::make_unique<testsupport::UnitSimulator>(std::move(map)));
    // Opening that COM port reaches this unit; AddUnit on a port already used maps it to the new
    // unit, and the old one stays in units.
    registry->MapCom(port, units.back()->DevicePath());
    return *units.back();
}

void AppFixture::AddUnits(int count)
{
    const char* maps[] = { "AV400.map", "AV400Plus.map", "ZC80.map" };
    for (int i = 0; i < count && i < 3; ++i)
        AddUnit(i, maps[i]);
}

app::TfmMain* AppFixture::CreateMain()
{
    vcl::Application()->CreateForm(main);
    return main;
}

bool AppFixture::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    // The limit is real time, so a test that never moves the virtual clock still ends.
    const auto guard = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        // On the virtual clock a wait's time-out never passes by itself: the pump looks again
        // after a moment of real time for what the workers did without posting.
        if (win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE, 0, win::QS_ALLINPUT) == win::WAIT_TIMEOUT)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        vcl::Application()->ProcessMessages();
        vcl::CheckSynchronize();
    }
    return true;
}

void AppFixture::Advance(unsigned ms)
{
    win::AdvanceClock(ms);
    vcl::Application()->ProcessMessages();
    vcl::CheckSynchronize();
    vcl::Application()->ProcessMessages();
}

void AppFixture::PressConnect(int n)
{
    // driven lives on this stack; the handler is cleared before PressConnect returns, so it never
    // outlives it.
    bool driven = false;
    // btConnectClick returns only when the modal dialog closes, so the dialog is worked from the
    // idle handler its loop calls.
    vcl::Application()->OnIdle = [this, n, &driven](rtl::TObject*) {
        if (driven)
            return;
        for (int i = 0; i < vcl::Screen()->FormCount(); ++i) {
            auto* dialog = dynamic_cast<app::TfmConnect*>(vcl::Screen()->Forms(i));
            if (!dialog || !dialog->Visible())
                continue;
            driven = true;
            if (n == 0) {
                dialog->btCancelClick(dialog->btnCancel);
            } else {
                dialog->spinnerNumOfTavrinoxs->SetPosition(n);
                dialog->btConnectClick(dialog->btnConnect);
                Advance(100);
            }
            // Wakes the modal loop so that it sees the result.
            win::PostMessage(dialog->Handle(), win::WM_NULL, 0, 0);
            return;
        }
    };
    main->btConnectClick(main->btConnect);
    vcl::Application()->OnIdle = nullptr;
    ASSERT_TRUE(driven);
}

void AppFixture::Click(vcl::TWinControl* control)
{
    win::POINT p { control->Width() / 2, control->Height() / 2 };
    win::ClientToScreen(control->Handle(), &p);
    win::InputMouseMove(p);
    win::InputMouseButton(win::MouseButton::Left, true, p);
    win::InputMouseButton(win::MouseButton::Left, false, p);
}

void AppFixture::PressKey(int vk)
{
    win::InputKey(vk, true);
    win::InputKey(vk, false);
}

void AppFixture::Retype(const std::string& keys)
{
    // Home and Shift+End select the whole line so the keys replace it; each char goes as its own
    // key code, which digits and capital letters are.
    PressKey(win::VK_HOME);
    win::InputKey(win::VK_SHIFT, true);
    PressKey(win::VK_END);
    win::InputKey(win::VK_SHIFT, false);
    for (char c : keys)
        PressKey(c);
}

void AppFixture::WhileModal(std::vector<std::function<bool()>> steps, std::chrono::milliseconds limit)
{
    // Kept on the fixture: the handler runs after WhileModal returns, in the loops of the caller's
    // next call.
    steps_ = std::move(steps);
    step_ = 0;
    stepsTimedOut = false;
    stepsDeadline_ = std::chrono::steady_clock::now() + limit;
    vcl::Application()->OnIdle = [this](rtl::TObject*) {
        // A step answering false runs again on the next idle turn; at most one step moves on per
        // turn.
        if (step_ < steps_.size() && steps_[step_]())
            ++step_;
        if (step_ == steps_.size())
            return;
        if (std::chrono::steady_clock::now() > stepsDeadline_) {
            // step_ is moved to the end so StepsDone holds and the handler stops; stepsTimedOut
            // tells this end apart.
            stepsTimedOut = true;
            step_ = steps_.size();
            vcl::Application()->Terminate();
            return;
        }
        // Nothing may be queued for the loop to wake on (the clock is virtual): it looks again
        // after a moment of real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The posted WM_NULL wakes the loop, which goes idle again and calls this handler once
        // more.
        win::PostThreadMessage(win::GetCurrentThreadId(), win::WM_NULL, 0, 0);
    };
}

bool AppFixture::Pump(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        try {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            // Each retry after an abort gets only the time left, clamped at zero, so the whole
            // call keeps within limit.
            return PumpUntil(done, std::max(left, std::chrono::milliseconds(0)));
        } catch (const rtl::EAbort&) {
        }
    }
}

void AppFixture::Settle()
{
    Pump([] { return false; }, std::chrono::milliseconds(200));
}

bool AppFixture::ReadEnds()
{
    return PumpUntil([this] { return main->ReadCompleteTimer->Enabled(); });
}

bool AppFixture::ReadAgainArmed()
{
    return Pump([this] { return main->ReadAgainTimer->Enabled(); });
}

void AppFixture::Reread()
{
    // An ASSERT here returns only from Reread; the caller goes on unless it checks for a fatal
    // failure.
    ASSERT_TRUE(main->ReadAgainTimer->Enabled()) << "no re-read is due";
    Advance(30000);
    ASSERT_TRUE(ReadAgainArmed()) << "the read did not end";
}

void AppFixture::ClickInPage(vcl::TWinControl* control)
{
    ASSERT_TRUE(control);
    // Only a control placed directly in a scroll box is scrolled; one nested deeper is clicked
    // where it lies.
    if (auto* area = dynamic_cast<vcl::TScrollBox*>(control->Parent()))
        area->ScrollInView(control);
    Click(control);
    Settle();
    ASSERT_EQ(win::GetFocus(), control->Handle());
}

} // namespace apptest
