#pragma once

// Plays the user of a modal form: each time the application is idle (the form is up and every
// message handled), the next step runs with the form that has the focus. A form that is still
// open when the steps run out is closed, so that a test never hangs.

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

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
    {
        auto steps_left = steps_;
        vcl::Application()->OnIdle = [steps_left](rtl::TObject*) {
            vcl::TCustomForm* form = ModalForm();
            if (!form)
                return;
            const win::HWND window = form->Handle();
            if (steps_left->empty()) {
                form->SetModalResult(kGaveUp);
            } else {
                Step step = std::move(steps_left->front());
                steps_left->pop_front();
                step(form);
            }
            // The loop waits for a message after idling: one that does nothing lets it look at
            // the modal result and idle again.
            if (win::IsWindow(window))
                win::PostMessage(window, win::WM_NULL, 0, 0);
        };
    }
    ~ModalDriver() { vcl::Application()->OnIdle = nullptr; }
    size_t StepsLeft() const { return steps_->size(); }

    static vcl::TCustomForm* ModalForm()
    {
        const win::HWND focus = win::GetFocus();
        vcl::TWinControl* control = focus ? vcl::TWinControl::FindControl(focus) : nullptr;
        return control ? vcl::GetParentForm(control) : nullptr;
    }

private:
    std::shared_ptr<std::deque<Step>> steps_;
};

} // namespace vcltest
