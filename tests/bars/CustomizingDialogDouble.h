/*
 * Builds a test's customizing dialog out of a plain form. Constructing it points the global
 * customizing services at this object, so a request to show the dialog creates a form at the given
 * bounds, disables each manager's main form that has a handle and is enabled, and activates the
 * new form. Hiding enables again only the windows it disabled and frees the form. The destructor
 * hides and empties the services, so they point here only while the object lives.
 */
#pragma once

// A stand-in for the customizing dialog (it lives in a library above the bars): a form of its own
// that, while open, disables the form of every manager, as the real dialog does, and takes the
// activation.

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/dxBarManager.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

#include <utility>
#include <vector>

class CustomizingDialogDouble {
public:
    explicit CustomizingDialogDouble(win::RECT bounds)
        : bounds_(bounds)
    {
        auto& services = bars::dxBarCustomizingServices();
        // Both callbacks capture this, which is why copying is deleted: a copy would leave the
        // services pointing at the original.
        services.ShowDialog = [this](bars::TdxBarManager*, bool show) { Show(show); };
        services.DialogForm = [this] { return form_; };
    }
    ~CustomizingDialogDouble()
    {
        Show(false);
        bars::dxBarCustomizingServices() = {};
    }
    CustomizingDialogDouble(const CustomizingDialogDouble&) = delete;
    CustomizingDialogDouble& operator=(const CustomizingDialogDouble&) = delete;

    vcl::TForm* Form() const { return form_; }

private:
    void Show(bool show)
    {
        // Showing twice, or hiding while hidden, does nothing.
        if (show && !form_) {
            form_ = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
            form_->SetBounds(
                bounds_.left, bounds_.top, bounds_.right - bounds_.left, bounds_.bottom - bounds_.top);
            form_->Show();
            for (bars::TdxBarManager* manager : bars::dxBarManagerList())
                if (vcl::TCustomForm* form = manager->MainForm();
                    form && form->HandleAllocated() && win::IsWindowEnabled(form->WindowHandle())) {
                    win::EnableWindow(form->WindowHandle(), false);
                    disabled_.push_back(form->WindowHandle());
                }
            win::SetActiveWindow(form_->Handle());
        } else if (!show && form_) {
            for (win::HWND wnd : disabled_)
                if (win::IsWindow(wnd))
                    win::EnableWindow(wnd, true);
            disabled_.clear();
            vcl::Free(std::exchange(form_, nullptr));
        }
    }

    win::RECT bounds_;
    vcl::TForm* form_ = nullptr;
    std::vector<win::HWND> disabled_;
};
