/*
 * Runs the connect dialog's search. btConnectClick reads the unit count from the spinner, resets
 * found_ and deviceInfo_ for each unit and asks the manager to search each port, marking ports it
 * opened. Each answer arrives in SearchDone, which files it by the worker's port index; once no
 * unit is still -1, it enables CallBackTimer. The timer handler accepts or rejects the answers and
 * sets the modal result. Controls are bound by name from FormCreate, FormShow or the click,
 * whichever runs first, and opened_ lets the owner close a cancelled dialog's ports.
 */
#include "app/Connect.h"

#include "app/ClientSize.h"
#include "devicelink/SerialManager.h"
#include "devicelink/SerialThread.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/UpDown.h"
#include "skin/SUIButton.h"

namespace app {

namespace {

// A missing or wrongly typed control throws, naming it, instead of leaving a null pointer.
template<class T> T* BindDialogControl(vcl::TComponent* form, const char* name)
{
    auto* control = dynamic_cast<T*>(form->FindComponent(name));
    if (!control)
        throw rtl::Exception(std::string("The connect dialog's form resource has no ") + name + ".");
    return control;
}

} // namespace

VCL_IMPLEMENT_CLASS(TfmConnect)

TfmConnect::TfmConnect(vcl::TComponent* owner, devicelink::TSerialManager* manager)
    : vcl::TForm(owner)
    , manager_(manager)
{
}

// Without a manager the dialog still shows, but every Connect press fails with "no serial
// manager".
TfmConnect::TfmConnect(vcl::TComponent* owner)
    : TfmConnect(owner, nullptr)
{
}

void TfmConnect::Publish(vcl::TPublisher<TfmConnect>& p)
{
    p.Method("FormCreate", &TfmConnect::FormCreate);
    p.Method("FormShow", &TfmConnect::FormShow);
    p.Method("btConnectClick", &TfmConnect::btConnectClick);
    p.Method("CallBackTimerTimer", &TfmConnect::CallBackTimerTimer);
    p.Method("btCancelClick", &TfmConnect::btCancelClick);
}

void TfmConnect::BindControls()
{
    // lbInstructions is bound first, so a non-null one means this already ran; FormCreate,
    // FormShow and btConnectClick each call it.
    if (lbInstructions)
        return;
    lbInstructions = BindDialogControl<vcl::TLabel>(this, "lbInstructions");
    edNumOfTavrinoxs = BindDialogControl<vcl::TEdit>(this, "edNumOfTavrinoxs");
    spinnerNumOfTavrinoxs = BindDialogControl<vcl::TUpDown>(this, "spinnerNumOfTavrinoxs");
    btnConnect = BindDialogControl<skin::TsuiButton>(this, "btnConnect");
    btnCancel = BindDialogControl<skin::TsuiButton>(this, "btnCancel");
    CallBackTimer = BindDialogControl<vcl::TTimer>(this, "CallBackTimer");
}

void TfmConnect::FormCreate(rtl::TObject*)
{
    FitClientSize(*this, 454, 175);
    BindControls();
}

void TfmConnect::FormShow(rtl::TObject*)
{
    BindControls();
    lbInstructions->SetCaption(
        "Power-up the Tavrinoxs with the Sync button pressed. Connect them to the PC "
        "via USB. Then select how many Tavrinoxs have been connected and click Connect.");
}

void TfmConnect::EnableConnect()
{
    btnConnect->SetEnabled(true);
    btnConnect->SetCaption("&Connect");
}

void TfmConnect::btConnectClick(rtl::TObject*)
{
    BindControls();
    // The ports this attempt opens; a failed attempt closes them again, so none stays held by a
    // dialog that connected nothing.
    std::array<bool, 3> openedNow { false, false, false };
    // The button stays disabled while the search runs; EnableConnect turns it back on, either in
    // the catch below or in CallBackTimerTimer.
    try {
        btnConnect->SetEnabled(false);
        btnConnect->SetCaption("&Connecting");
        unitCount_ = spinnerNumOfTavrinoxs->Position();
        for (int i = 0; i < unitCount_; ++i) {
            found_[static_cast<size_t>(i)] = -1;
            deviceInfo_[static_cast<size_t>(i)].unitIndex = i;
            deviceInfo_[static_cast<size_t>(i)].searchArgument = 1;
        }
        if (!manager_)
            throw rtl::Exception("no serial manager");
        for (int i = 0; i < unitCount_; ++i) {
            found_[static_cast<size_t>(i)] = -1;
            deviceInfo_[static_cast<size_t>(i)].unitIndex = i;
            deviceInfo_[static_cast<size_t>(i)].searchArgument = 1;
            // A port whose worker existed before this press is not marked, so a failure closes
            // only what this press opened; opened_ keeps the marks across presses for
            // CloseOpenedPorts.
            if (!manager_->HasThread(i))
                opened_[static_cast<size_t>(i)] = openedNow[static_cast<size_t>(i)] = true;
            manager_->StartSearch(
                i, 1, [this](devicelink::TSerialThread* worker, int deviceType, bool found) {
                    SearchDone(worker, deviceType, found);
                });
        }
    } catch (const std::exception& e) {
        // Stopped so that an answer already counted cannot still close the dialog with OK after
        // the failure.
        CallBackTimer->SetEnabled(false);
        ClosePorts(openedNow);
        EnableConnect();
        // The cause (the device, busy, no permission, no converter) goes under the generic text:
        // without it the user cannot tell what to check.
        throw rtl::Exception("Tavrinox failed to connect, please check settings and try again\n\n"
            + std::string(e.what()));
    }
}

void TfmConnect::SearchDone(devicelink::TSerialThread* worker, int deviceType, bool found)
{
    // Answers are filed by the worker's own port index, not by call order; an index outside 0 to 2
    // is dropped.
    const int port = worker->PortIndex();
    if (port < 0 || port >= static_cast<int>(found_.size()))
        return;
    found_[static_cast<size_t>(port)] = found ? 1 : 0;
    deviceInfo_[static_cast<size_t>(port)].deviceType = deviceType;
    // The timer starts only once every unit below unitCount_ has answered, found or not. With 2
    // units, an answer for port 0 alone leaves port 1 at -1 and returns here.
    for (int i = 0; i < unitCount_; ++i)
        if (found_[static_cast<size_t>(i)] == -1)
            return;
    CallBackTimer->SetEnabled(true);
}

void TfmConnect::CallBackTimerTimer(rtl::TObject*)
{
    // Stopped first so it fires once per completed search; the button comes back whether the
    // dialog then closes or stays open for another try.
    CallBackTimer->SetEnabled(false);
    EnableConnect();
    // OK only when every unit answered with a type: a unit that did not would be connected to
    // no definition at all.
    for (int i = 0; i < unitCount_; ++i) {
        // deviceType 0 is the TDeviceInfo default, so the first unit without a type is named by
        // its index and the dialog stays open.
        if (deviceInfo_[static_cast<size_t>(i)].deviceType == 0) {
            vcl::MessageDlg("Tavrinox " + std::to_string(i)
                    + " has been found but is not communicating\n\n"
                      "Please ensure that the Tavrinox was powered up with the 'Sync' button held down.",
                vcl::mtError, { vcl::mbOK }, 0);
            return;
        }
    }
    SetModalResult(vcl::mrOk);
}

void TfmConnect::CloseOpenedPorts()
{
    ClosePorts(opened_);
}

// Takes the marks by value because CloseOpenedPorts passes opened_ itself, which the loop clears
// as it goes.
void TfmConnect::ClosePorts(std::array<bool, 3> ports)
{
    if (!manager_)
        return;
    for (int i = 0; i < static_cast<int>(ports.size()); ++i) {
        if (!ports[static_cast<size_t>(i)])
            continue;
        opened_[static_cast<size_t>(i)] = false;
        // The mark is cleared even when the port has no worker left; only a worker still present
        // is destroyed.
        if (manager_->HasThread(i))
            manager_->DestroyThread(manager_->FindThread(i), true);
    }
}

void TfmConnect::btCancelClick(rtl::TObject*)
{
    SetModalResult(vcl::mrCancel);
}

} // namespace app
