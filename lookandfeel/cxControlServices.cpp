/*
 * Keeps the controls' shared services in one static record built on first use: the hidden window
 * that relays non-client-metric changes to registered controls, the design controller and the
 * current drag object. The settings window is created with the first registered control and freed
 * when its list empties. The design controller is made on first request. cxControlServicesFinalize
 * frees both and clears the drag object.
 */
#include "lookandfeel/cxControlServices.h"

#include "lookandfeel/cxMessageWindow.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/rtl/Arith.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/base/SystemParameters.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lookandfeel {

namespace {

class TcxSettingsController final : public TcxMessageWindow {
public:
    std::vector<vcl::TWeakLink<vcl::TWinControl>> controls;

protected:
    void WndProc(vcl::TMessage& message) override
    {
        if (message.Msg == win::WM_SETTINGCHANGE && message.WParam == win::SPI_SETNONCLIENTMETRICS) {
            // Loops over a copy, because a control handling the notification may register or
            // unregister and change the list meanwhile.
            const auto snapshot = controls;
            for (const auto& link : snapshot)
                if (vcl::TWinControl* c = link.Get(); c && c->HandleAllocated())
                    win::SendNotifyMessage(c->Handle(), DXM_NCSIZECHANGED, 0, 0);
            message.Result = 0;
            return;
        }
        TcxMessageWindow::WndProc(message);
    }
};

struct ServicesState {
    std::unique_ptr<TcxSettingsController> settings;
    std::unique_ptr<TcxDesignController> design;
    vcl::TDragObject* dragObject = nullptr;
};

ServicesState& TheServices()
{
    // A function-local static, built on first call.
    static ServicesState state;
    return state;
}

} // namespace

void cxSettingsControllerAddControl(vcl::TWinControl* control)
{
    ServicesState& s = TheServices();
    if (!control)
        return;
    if (!s.settings)
        s.settings = std::make_unique<TcxSettingsController>();
    auto& list = s.settings->controls;
    // A control already in the list is not added twice.
    if (std::none_of(list.begin(), list.end(), [control](const auto& l) { return l.Get() == control; }))
        list.emplace_back(control);
}

void cxSettingsControllerRemoveControl(vcl::TWinControl* control)
{
    ServicesState& s = TheServices();
    if (!s.settings)
        return;
    // Also drops links whose controls are gone; an empty list destroys the window.
    std::erase_if(s.settings->controls, [control](const auto& l) { return !l.Get() || l.Get() == control; });
    if (s.settings->controls.empty())
        s.settings.reset();
}

bool cxSettingsControllerHasWindow()
{
    return TheServices().settings != nullptr;
}

TcxDesignController* DesignController()
{
    ServicesState& s = TheServices();
    if (!s.design)
        s.design = std::make_unique<TcxDesignController>();
    return s.design.get();
}

vcl::TDragObject* GetDragObject()
{
    return TheServices().dragObject;
}

void SetDragObject(vcl::TDragObject* dragObject)
{
    TheServices().dragObject = dragObject;
}

void DialogApplyFont(vcl::TCustomForm* form, vcl::TFont* font)
{
    // The height of "Qq" spans ascenders and descenders. Example: going from 13 to 16 turns a
    // client width of 300 into MulDiv(300, 16, 13) = 369.
    const int oldHeight = cxTextHeight(form->Font(), "Qq");
    form->Font()->Assign(font);
    const int newHeight = cxTextHeight(form->Font(), "Qq");
    // No scaling when the old height is unusable or unchanged.
    if (oldHeight <= 0 || newHeight == oldHeight)
        return;
    form->ScaleControls(newHeight, oldHeight);
    form->SetClientSize(rtl::MulDiv(form->ClientWidth(), newHeight, oldHeight),
        rtl::MulDiv(form->ClientHeight(), newHeight, oldHeight));
}

void cxControlServicesFinalize()
{
    ServicesState& s = TheServices();
    s.design.reset();
    s.settings.reset();
    // The drag object is not owned here and is only forgotten.
    s.dragObject = nullptr;
}

} // namespace lookandfeel
