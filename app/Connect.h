#pragma once

// The modal dialog of the connect command: the user says how many units are attached (1 to 3)
// and presses Connect; the dialog asks the serial manager to open each unit's port and report its
// device type, and closes with OK 100 ms after the last answer when every unit answered with a
// type. Runs on the user-interface thread; the manager delivers the answers on it too.

#include "platform/vcl/Form.h"

#include <array>
#include <string>

namespace vcl {
class TEdit;
class TLabel;
class TTimer;
class TUpDown;
} // namespace vcl
namespace skin {
class TsuiButton;
}
namespace devicelink {
class TSerialManager;
class TSerialThread;
} // namespace devicelink

namespace app {

struct TDeviceInfo {
    std::string name;
    std::string description;
    int searchArgument = 1;
    int unitIndex = 0;
    int deviceType = 0;
};

class TfmConnect : public vcl::TForm {
    VCL_DECLARE_CLASS(TfmConnect, vcl::TForm)

    // manager: the one whose ports the search opens; it outlives the dialog.
    TfmConnect(vcl::TComponent* owner, devicelink::TSerialManager* manager);
    explicit TfmConnect(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TfmConnect>& p);

    void FormCreate(rtl::TObject* sender);
    void FormShow(rtl::TObject* sender);
    void btConnectClick(rtl::TObject* sender);
    void SearchDone(devicelink::TSerialThread* worker, int deviceType, bool found);
    void CallBackTimerTimer(rtl::TObject* sender);
    void btCancelClick(rtl::TObject* sender);

    int UnitCount() const noexcept { return unitCount_; }
    // Raises std::out_of_range outside 0 .. 2.
    const TDeviceInfo& DeviceInfo(int unit) const { return deviceInfo_.at(static_cast<size_t>(unit)); }
    int Found(int unit) const { return found_.at(static_cast<size_t>(unit)); }
    // Stops the workers and closes the ports that this dialog's searches opened (the connect
    // command calls it when the dialog was cancelled, so no port stays held for nothing).
    void CloseOpenedPorts();

    vcl::TLabel* lbInstructions = nullptr;
    vcl::TEdit* edNumOfTavrinoxs = nullptr;
    vcl::TUpDown* spinnerNumOfTavrinoxs = nullptr;
    skin::TsuiButton* btnConnect = nullptr;
    skin::TsuiButton* btnCancel = nullptr;
    vcl::TTimer* CallBackTimer = nullptr;

private:
    void BindControls();
    void EnableConnect();
    // Stops the workers of the marked ports and closes them.
    void ClosePorts(std::array<bool, 3> ports);

    devicelink::TSerialManager* manager_ = nullptr;
    std::array<int, 3> found_ { -1, -1, -1 };
    std::array<TDeviceInfo, 3> deviceInfo_ {};
    int unitCount_ = 0;
    std::array<bool, 3> opened_ { false, false, false };
};

} // namespace app
