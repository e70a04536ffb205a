#pragma once

// Plays the user of a modal form: each time the application is idle (the form is up and every
// message handled), the next step runs with the form that has the focus. A step that leaves the
// loop nothing to do (one that only looks) is followed at once by the next. A form that is still
// open when the steps run out is closed, so that a test never hangs. Nothing is posted to wake the
// loop: a step that leaves the loop waiting for input it does not need fails the test through the
// driver's watchdog.

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "tests/platform/vcl/LoopWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace vcltest {

class ModalDriver {
public:
    using Step = std::function<void(vcl::TCustomForm* form)>;

    // The modal result of a form that the steps left open.
    static constexpr int kGaveUp = 100;

    explicit ModalDriver(std::deque<Step> steps)
        : steps_(std::make_shared<std::deque<Step>>(std::move(steps)))
        , watchdog_(std::make_shared<LoopWatchdog>(std::chrono::seconds(10)))
    {
        auto steps_left = steps_;
        auto watchdog = watchdog_;
        vcl::Application()->OnIdle = [steps_left, watchdog](rtl::TObject*) {
            watchdog->CameBack();
            vcl::TCustomForm* form = ModalForm();
            // A form whose end is decided gets no more steps: their input would reach the next.
            if (!form || form->ModalResult() != vcl::mrNone)
                return;
            const win::HWND window = form->Handle();
            for (;;) {
                if (steps_left->empty()) {
                    form->SetModalResult(kGaveUp);
                    break;
                }
                Step step = std::move(steps_left->front());
                steps_left->pop_front();
                step(form);
                if (!win::IsWindow(window) || form->ModalResult() != vcl::mrNone
                    || win::GetQueueStatus(win::QS_ALLINPUT) != 0)
                    break;
            }
            watchdog->Expect();
        };
    }
    ~ModalDriver()
    {
        vcl::Application()->OnIdle = nullptr;
        watchdog_->LoopEnded();
        EXPECT_FALSE(watchdog_->HadToWake()) << "a modal loop waited for input after a step";
    }
    size_t StepsLeft() const { return steps_->size(); }

    static vcl::TCustomForm* ModalForm()
    {
        const win::HWND focus = win::GetFocus();
        vcl::TWinControl* control = focus ? vcl::TWinControl::FindControl(focus) : nullptr;
        return control ? vcl::GetParentForm(control) : nullptr;
    }

private:
    std::shared_ptr<std::deque<Step>> steps_;
    std::shared_ptr<LoopWatchdog> watchdog_;
};

} // namespace vcltest
