#pragma once

// The program's windows on the headless display with the virtual clock, a private settings store,
// stubbed message boxes, and simulated units on pseudo-terminals mapped to COM0..COM2.

#include "app/Main.h"

#include "tests/support/RegisterMap.h"
#include "tests/support/SerialLinkDoubles.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TWinControl;
}

namespace apptest {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A simulated unit serving the map file of tests/support/data on port index `port`.
    testsupport::UnitSimulator& AddUnit(int port, const std::string& mapFile);
    testsupport::UnitSimulator& AddUnit(int port, testsupport::RegisterMap map);
    static testsupport::RegisterMap LoadMap(const std::string& mapFile);
    // Units of three different types (AV400, AV400Plus, ZC80, so their item counts differ) on port
    // indexes 0 to count - 1.
    void AddUnits(int count);
    app::TfmMain* CreateMain();
    // Handles posted and synchronised work and due timers until done(); false when `limit` of
    // real time passed first.
    bool PumpUntil(
        const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Moves the virtual clock on, handling what falls due.
    void Advance(unsigned ms);
    // Presses the main window's Connect; the dialog, once modal, connects `n` units (0: Cancel).
    void PressConnect(int n);
    // PumpUntil as the program's message loop pumps: a refused entry ends its focus change with a
    // silent abort, which the loop drops.
    bool Pump(
        const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Handles for a moment of real time (200 ms) whatever the window and the workers hand over,
    // such as the reports the workers post behind a click or a read's end.
    void Settle();
    // Waits for the end of the first read after connecting (the window arms the jump to the
    // first group).
    bool ReadEnds();
    // Waits for the end of the read under way: its end arms the next re-read and shows the values
    // it brought on the page.
    bool ReadAgainArmed();
    // Thirty seconds pass: the timer reads every unit again, and the read ends. Nothing runs after
    // that end before the caller's checks, so what the page shows is what the end left there.
    void Reread();
    // Brings a control of a scrolled area into view the way a user scrolls to it, and clicks it:
    // the control has the focus.
    void ClickInPage(vcl::TWinControl* control);
    // A user's click in the middle of the control: press and release through the display's input,
    // delivered to whatever window is under the pointer.
    static void Click(vcl::TWinControl* control);
    // A user's key press (down and up) to the focused window.
    static void PressKey(int vk);
    // What a user does to replace the focused edit's text: Home, Shift+End, and the new text.
    static void Retype(const std::string& keys);
    // Acts inside the modal loops of the next call: on every idle turn of a loop the current step
    // runs, and the next one takes over once it answers true. Past the limit of real time the
    // program is asked to end, which ends every modal loop, and stepsTimedOut is set.
    void WhileModal(
        std::vector<std::function<bool()>> steps, std::chrono::milliseconds limit = std::chrono::seconds(20));
    bool StepsDone() const { return step_ == steps_.size(); }

    std::unique_ptr<testsupport::PrivateRegistry> registry;
    std::vector<std::unique_ptr<testsupport::UnitSimulator>> units;
    // Texts of the message boxes and message dialogs shown, in order.
    std::vector<std::string> messages;
    // What the user answers to every message dialog.
    vcl::TModalResult answer = vcl::mrOk;
    app::TfmMain* main = nullptr;
    bool stepsTimedOut = false;

private:
    std::vector<std::function<bool()>> steps_;
    size_t step_ = 0;
    std::chrono::steady_clock::time_point stepsDeadline_;
};

} // namespace apptest
