#pragma once

// The program's main window: the shell that owns everything living as long as the program (the
// device definitions, the serial manager, the Modbus call wrapper and the three register stores),
// the title banner, the group area, the bottom panel with its progress display and commands, and
// the timers of the read cycle.
//
// Threads: every handler runs on the user-interface thread. The port workers reach the window
// through ISerialHost (always on the user-interface thread) and IRegisterStoreHost (on the
// failing worker: AcknowledgeFailedRead, PostReadAgainTimer and IsConnected only post or read
// atomics).

#include "devicelink/RegisterStoreHost.h"
#include "devicelink/SerialHost.h"
#include "platform/vcl/Form.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>

namespace vcl {
class TImage;
class TOpenDialog;
class TSaveDialog;
class TLabel;
class TPaintBox;
class TPanel;
class TProgressBar;
class TScrollBox;
class TTimer;
} // namespace vcl
namespace skin {
class TsuiButton;
class TsuiImageButton;
} // namespace skin
namespace bars {
class TdxBarButton;
class TdxBarManager;
class TdxBarPopupMenu;
} // namespace bars
namespace devicelink {
class TModbusHandler;
class TRegisterDataStore;
class TSerialManager;
} // namespace devicelink
namespace settings {
class TDevice;
class TDevices;
class TGroup;
} // namespace settings

namespace app {

class TBannerPicture;

class TfmMain : public vcl::TForm, public devicelink::ISerialHost, public devicelink::IRegisterStoreHost {
    VCL_DECLARE_CLASS(TfmMain, vcl::TForm)

    explicit TfmMain(vcl::TComponent* owner);
    ~TfmMain() override;
    static void Publish(vcl::TPublisher<TfmMain>& p);

    // Life cycle.
    void FormCreate(rtl::TObject* sender);
    void FormClose(rtl::TObject* sender, vcl::TCloseAction& action);
    void FormDestroy(rtl::TObject* sender);
    // The wheel of the window, the page, the selector list and the device-wide strip: one notch
    // scrolls by the wheel's amount (120 px) once, the list or the strip when the pointer is over
    // it and it has anything to scroll, else the page.
    void FormMouseWheel(
        rtl::TObject* sender, vcl::TShiftState shift, int wheelDelta, win::POINT mousePos, bool& handled);
    void btExitClick(rtl::TObject* sender);
    void pbPaint(rtl::TObject* sender);
    void Image1Click(rtl::TObject* sender);

    // Connecting and reading.
    void btConnectClick(rtl::TObject* sender);
    void ConnectionChanged(rtl::TObject* sender, bool connected);
    void ShowDisconnected();
    void ReadCompleteTimerTimer(rtl::TObject* sender);
    void ReadAgainTimerTimer(rtl::TObject* sender);
    void FailTimerTimer(rtl::TObject* sender);

    // Commands.
    void btClearCountersClick(rtl::TObject* sender);
    // Opens the file menu at (window left + 84, window top + 124).
    void btRefreshMouseDown(
        rtl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    // The same menu from the keyboard: Enter on the focused Settings File button (which clicks it
    // as it goes down), Space pressed and released on it.
    void btFileClick(rtl::TObject* sender);
    void tbLoadSettingsClick(rtl::TObject* sender);
    void tbSaveSettingsClick(rtl::TObject* sender);
    void tbRestoreDefaultClick(rtl::TObject* sender);
    void PopupMenuCloseUp(rtl::TObject* sender);

    // ISerialHost.
    void InitProgress() override;
    void SettingProgressEvent(rtl::TObject* sender, const std::string& text, bool failed, int steps) override;
    bool IsClosing() const override { return closing_; }
    void ReportWorkerFault(int portIndex, const std::string& text) override;
    // IRegisterStoreHost.
    void AcknowledgeFailedRead(devicelink::TRegisterDataStore& store, const std::string& text) override;
    void PostReadAgainTimer(unsigned intervalMs) override;
    bool IsConnected() const override { return connected_.load(); }

    int UnitCount() const noexcept { return unitCount_; }
    int ProgressMax() const noexcept { return progressMax_; }
    const std::string& FailureText() const noexcept { return failureText_; }
    settings::TDevice* CurrentDevice() const noexcept { return currentDevice_; }
    // The device connected on a port, or null.
    settings::TDevice* UnitDevice(int portIndex) const noexcept
    {
        return portIndex >= 0 && portIndex < 3 ? unitDevices_[static_cast<size_t>(portIndex)] : nullptr;
    }
    settings::TDevices* Devices() const noexcept { return devices_.get(); }
    devicelink::TSerialManager* SerialManager() const noexcept { return serialManager_.get(); }
    devicelink::TRegisterDataStore* Store(int portIndex) const;
    devicelink::TModbusHandler* ModbusHandler() const noexcept { return handler_.get(); }
    // The file that FormCreate loads the definitions from: "Devices.xml" beside the program, or
    // the file SetDefinitionPath names (tests and tools; empty for the default again).
    static std::string DefinitionPath();
    static void SetDefinitionPath(std::string path);

    // Controls of the form resource.
    vcl::TPanel* pnTitle = nullptr;
    vcl::TPaintBox* pb = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TImage* Image1 = nullptr;
    vcl::TPanel* pnGroups = nullptr;
    skin::TsuiImageButton* btConnect = nullptr;
    skin::TsuiImageButton* btFile = nullptr;
    vcl::TScrollBox* sbSettingsGroups = nullptr;
    vcl::TLabel* lbConnectStatus = nullptr;
    vcl::TScrollBox* sbMainArea = nullptr;
    vcl::TPanel* pnToolbarBottom = nullptr;
    vcl::TLabel* lbProgress = nullptr;
    vcl::TProgressBar* ProgressBar1 = nullptr;
    vcl::TScrollBox* sbGlobalArea = nullptr;
    skin::TsuiButton* btExit = nullptr;
    skin::TsuiButton* btClearCounters = nullptr;
    bars::TdxBarManager* dxBarManager1 = nullptr;
    bars::TdxBarButton* tbLoadSettings = nullptr;
    bars::TdxBarButton* tbSaveSettings = nullptr;
    bars::TdxBarButton* tbRestoreDefault = nullptr;
    bars::TdxBarPopupMenu* PopupMenu = nullptr;
    vcl::TTimer* FailTimer = nullptr;
    vcl::TTimer* ReadCompleteTimer = nullptr;
    vcl::TTimer* ReadAgainTimer = nullptr;
    vcl::TOpenDialog* OpenDialog = nullptr;
    vcl::TSaveDialog* SaveDialog = nullptr;

private:
    void BindControls();
    // Frees what the window owns, the serial manager first; again does nothing.
    void FreeOwned();
    void SetFileCommandsEnabled(bool enabled);
    // The scroll box the wheel turns at this point of the screen (see FormMouseWheel).
    vcl::TScrollBox* WheelArea(win::POINT screenPoint) const;
    // What the file commands act on: the connected unit whose page is shown, else the current
    // device (the unit connected last), which stays the one a disconnect or a close takes off.
    settings::TDevice* FileCommandDevice() const;
    // Takes every connected unit off its port: group selectors and pages gone, worker and port
    // stopped.
    void DisconnectUnits();
    // The connect command keeps the units before `first` and lets the others go: the count ends
    // there, `listed` (a unit the serial manager lists but never started, or null) leaves the
    // list, and the ports of the units let go are closed. With no unit kept the window is
    // disconnected.
    void KeepUnitsBefore(int first, settings::TDevice* listed);
    // Once every connected unit's store has ended its read, complete or failed, the progress on
    // show ends: the bar and its label go, the pages take input, the file commands come back
    // while connected, and after the first read the first group follows unless `failed` (the
    // text being shown reports a failed run; at a read's end, any read failed). Asked on every
    // status text and at every read's end, so that no order of texts leaves the progress on.
    void EndProgressIfReadsEnded(bool failed);
    bool AnyReadFailed() const;
    // The items of every connected unit's store; a store lists its items when its read starts.
    int CountProgressItems() const;
    // A read of the port failed and the port was reopened: its text stays in the status line
    // until a later read of the port goes through, and the shown page marks what was not read.
    void ShowRecoveredFailure(int portIndex, const std::string& text);
    // Forgets the failures of ports whose last read went through; the status line follows.
    void ForgetRecoveredFailures();
    // A read has ended: the shown page takes the values it brought in place, so that it shows
    // what Save and Export write.
    void ShowReadValues();
    // The shown page's group while its unit is connected, else null.
    settings::TGroup* ConnectedShownGroup() const;
    // The status line: the first remembered failure, or nothing (outside the first read).
    void ShowReadFailures();
    // Runs work on the user-interface thread later, unless the window has gone by then.
    void PostToWindow(std::function<void()> work);

    int progressMax_ = 0;
    int unitCount_ = 1;
    std::string failureText_;
    std::atomic<bool> connected_ { false };
    std::unique_ptr<devicelink::TSerialManager> serialManager_;
    std::unique_ptr<settings::TDevices> devices_;
    settings::TDevice* currentDevice_ = nullptr;
    // The device bound to each port while its unit is connected.
    std::array<settings::TDevice*, 3> unitDevices_ {};
    // Set while the first read after a connect runs; the page goes to the first group only when
    // that read ends, never on a later status text.
    bool reading_ = false;
    // Set from a status text until the progress it showed has ended (or the units are taken off).
    bool progressShown_ = false;
    std::unique_ptr<TBannerPicture> banner_;
    // Set from a connect until the first group is shown.
    bool firstGroupPending_ = false;
    // The unit whose first group ReadCompleteTimer shows after a load; null for the first
    // connected unit's, as after a read.
    settings::TDevice* loadedDevice_ = nullptr;
    // Per port: the text of a failed read that a reopen recovered from, until a read goes through.
    std::array<std::string, 3> readFailures_ {};
    bool closing_ = false;
    std::array<std::unique_ptr<devicelink::TRegisterDataStore>, 3> stores_;
    std::unique_ptr<devicelink::TModbusHandler> handler_;
    // Cleared when the window goes; work posted from a worker checks it first.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

} // namespace app
