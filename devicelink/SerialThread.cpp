#include "devicelink/SerialThread.h"

#include "devicelink/DeviceList.h"
#include "devicelink/MbusResult.h"
#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/MbusRtuOverUSBMasterProtocol.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "devicelink/SerialHost.h"
#include "devicelink/WakeupMeter.h"
#include "platform/io/FtdiDriver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

#include <condition_variable>
#include <sys/prctl.h>
#include <iterator>

namespace devicelink {

namespace {

// The stop of the worker running on this thread, for Pause; none on every other thread.
thread_local std::stop_token tStop;

// Sleeps ms, or less when stop is requested first; false then.
bool SleepUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds ms)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, ms, [] { return false; });
    return !stop.stop_requested();
}

std::unique_ptr<MbusMasterFunctions> CreateMaster(int connectionType, io::FtdiDriver* usbDriver)
{
    if (connectionType == TModbusHandler::kUsbConnection)
        return std::make_unique<MbusRtuOverUSBMasterProtocol>(
            usbDriver ? *usbDriver : io::FtdiDriver::System());
    return std::make_unique<MbusRtuMasterProtocol>();
}

TRegisterDataStore& StoreOf(const TSerialLinks& links, int portIndex)
{
    if (portIndex < 0 || portIndex >= TSerialThread::kPortCount || !links.stores[portIndex])
        throw rtl::Exception("No register store for comm port " + std::to_string(portIndex));
    return *links.stores[portIndex];
}

// The name a COM unit's port is opened by: the port index itself, so unit 0 is on "COM0".
std::string ComPortName(int portIndex)
{
    return "COM" + std::to_string(portIndex);
}

} // namespace

TSerialThread::TSerialThread(
    int portIndex, int connectionType, TDeviceList& deviceList, const TSerialLinks& links)
    : portIndex_(portIndex)
    , connectionType_(connectionType)
    , master_(CreateMaster(connectionType, links.usbDriver))
    , deviceList_(deviceList)
    , links_(links)
    , store_(StoreOf(links, portIndex))
{
    master_->SetStopToken(stop_.get_token());
}

TSerialThread::~TSerialThread() = default;

void TSerialThread::BeforeDestruction()
{
    Stop();
    vcl::TThread::BeforeDestruction();
}

bool TSerialThread::Open()
{
    master_->SetRetryCount(kRetryCount);
    int result;
    std::string text;
    if (connectionType_ == TModbusHandler::kUsbConnection) {
        auto& usb = static_cast<MbusRtuOverUSBMasterProtocol&>(*master_);
        result = usb.OpenByDescriptions(kUnitConverterDescriptions,
            static_cast<int>(std::size(kUnitConverterDescriptions)), kBaudRate, kDataBits, kStopBits, kParity,
            kFlowControl);
        // The converter's own reason says more than the result code, which is often a port code
        // without a text of its own.
        text = usb.OpenErrorText().empty() ? MbusMasterFunctions::ErrorText(result) : usb.OpenErrorText();
    } else {
        auto& com = static_cast<MbusRtuMasterProtocol&>(*master_);
        const std::string name = ComPortName(portIndex_);
        result = com.OpenPort(name.c_str(), kBaudRate, kDataBits, kStopBits, kParity);
        text = MbusMasterFunctions::ErrorText(result);
        const std::string& reason = com.OpenErrorText();
        if (result != kMbusSuccess && !reason.empty())
            text += ": " + reason;
    }
    if (result == kMbusIllegalArgument)
        throw rtl::Exception("Configuration setting not supported!");
    if (result != kMbusSuccess)
        throw rtl::Exception(text);

    int16_t value = 0;
    if (links_.handler->ReadHoldingRegisters(master_.get(), kSlave, kDeviceTypeRegister, &value, 1)
        != kMbusSuccess)
        return false;
    deviceType_.store(value);
    found_.store(1);
    return true;
}

void TSerialThread::StartSearch(int, TSearchEvent callback)
{
    searchCallback_ = std::move(callback);
    struct Clear {
        TSearchEvent& callback;
        ~Clear() { callback = nullptr; }
    } clear { searchCallback_ };
    Synchronize([this] {
        if (searchCallback_)
            searchCallback_(this, DeviceType(), Found());
    });
}

std::string TSerialThread::DeviceName() const
{
    if (connectionType_ == TModbusHandler::kUsbConnection)
        return static_cast<const MbusRtuOverUSBMasterProtocol&>(*master_).GetDeviceName();
    // A COM master has no name of its own; the port's name tells the units of several lines apart.
    return ComPortName(portIndex_);
}

void TSerialThread::Link()
{
    std::lock_guard lock(reopenLock_);
    store_.SetProtocol(master_.get());
    linked_.store(true);
    store_.NotifyWork();
}

void TSerialThread::Unlink()
{
    std::lock_guard lock(reopenLock_);
    linked_.store(false);
    store_.SetProtocol(nullptr);
    master_->ClosePort();
}

bool TSerialThread::Reopen(bool sameUnit)
{
    std::lock_guard lock(reopenLock_);
    linked_.store(false);
    store_.SetProtocol(nullptr);
    master_->ClosePort();
    const bool known = Found();
    const int type = DeviceType();
    bool opened = false;
    try {
        opened = Open();
    } catch (const std::exception&) {
        opened = false;
    }
    if (opened && sameUnit && known && DeviceType() != type) {
        // Another unit was plugged in: the next attempt must still look for the one that went.
        deviceType_.store(type);
        master_->ClosePort();
        opened = false;
    }
    if (opened) {
        store_.SetProtocol(master_.get());
        linked_.store(true);
        store_.NotifyWork();
    }
    return opened;
}

void TSerialThread::Stop()
{
    stop_.request_stop();
}

bool TSerialThread::Pause(std::chrono::milliseconds ms)
{
    return SleepUnlessStopped(tStop, ms);
}

void TSerialThread::Execute()
{
    const std::stop_token stop = stop_.get_token();
    tStop = stop;
    const rtl::ScopeExit forget([] { tStop = {}; });
    // The line's waits are sleeps timed to the character (174 us at 57600 baud); the default
    // 50 us of timer slack would add to every frame.
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
    while (!stop.stop_requested()) {
        // Taken before the turn looks for work: whatever arrives after the look wakes the wait.
        const uint64_t seen = store_.WorkSignal().Epoch();
        Pace pace = Pace::Idle;
        try {
            pace = Turn();
        } catch (...) {
            ReportCurrentFault();
        }
        if (stop.stop_requested())
            break;
        if (pace == Pace::Polling)
            SleepUnlessStopped(stop, kPollPace);
        else if (pace == Pace::Idle)
            store_.WorkSignal().WaitFor(seen, kIdleRecheck, stop);
    }
}

TSerialThread::Pace TSerialThread::Turn()
{
    if (!linked_.load())
        return Pace::Idle;
    const uint64_t resets = store_.ResetCount();
    if (resets != faultsForResets_) {
        // A new connection: its faults are news again.
        faultsForResets_ = resets;
        reportedFaults_.clear();
    }
    MbusMasterFunctions* master = master_.get();
    if (store_.SendClearCounters())
        return Pace::Polling;

    const StoreState state = store_.GetState();
    if (state == StoreState::Read || state == StoreState::Collect) {
        bool polled = false;
        if (state == StoreState::Read && store_.IsReadComplete()) {
            PollDevices(master);
            polled = true;
        }
        deviceList_.ServiceRead(master, *this);
        HandOverProgress();
        if (polled)
            Refresh();
        switch (store_.GetState()) {
        case StoreState::Read:
            return Pace::Reading;
        case StoreState::Collect:
            return Pace::Idle; // no device on the port yet: adding one wakes the worker
        case StoreState::Idle:
            return Pace::Polling;
        }
        return Pace::Polling;
    }
    if (!deviceList_.HasPort(portIndex_))
        return Pace::Idle;
    bool workLeft = false;
    const bool polled = PollDevices(master, &workLeft);
    Refresh();
    return polled && workLeft ? Pace::Polling : Pace::Idle;
}

// A setting that raises is reported and does not keep the turn from the rest of its work (a read
// that waits behind the poll, the refresh of what the other settings did).
bool TSerialThread::PollDevices(MbusMasterFunctions* master, bool* workLeft)
{
    try {
        const bool left = deviceList_.PollPort(master, portIndex_);
        if (workLeft)
            *workLeft = left;
        return true;
    } catch (...) {
        ReportCurrentFault();
    }
    return false;
}

void TSerialThread::HandOverProgress()
{
    const bool init = initProgress_.exchange(false);
    const ProgressBarUpdateStruct report = store_.GetProgress();
    if (!init && !report.Pending)
        return;
    ISerialHost* host = links_.host;
    const WakeupMeter handOver(WakeupSpan::HandOver);
    Post([host, init, report] {
        if (init)
            host->InitProgress();
        if (report.Pending)
            host->SettingProgressEvent(nullptr, report.Text, report.Failed, report.Steps);
    });
    if (report.Pending && report.Failed)
        store_.RunFailurePath(report.Text);
}

void TSerialThread::Refresh()
{
    TDeviceList& list = deviceList_;
    const WakeupMeter handOver(WakeupSpan::HandOver);
    Synchronize([&list] { list.RefreshAll(); });
}

void TSerialThread::Post(std::function<void()> work)
{
    Queue([stop = stop_.get_token(), work = std::move(work)] {
        // A report of a worker stopped since (its unit was disconnected, the program closes) is
        // old news.
        if (!stop.stop_requested())
            work();
    });
}

void TSerialThread::ReportCurrentFault()
{
    try {
        throw;
    } catch (const std::exception& e) {
        ReportFault(e.what());
    } catch (...) {
        ReportFault("Unknown fault in the worker of comm port " + std::to_string(portIndex_));
    }
}

void TSerialThread::ReportFault(const std::string& text)
{
    if (!reportedFaults_.insert(text).second)
        return;
    ISerialHost* host = links_.host;
    const int port = portIndex_;
    Post([host, port, text] { host->ReportWorkerFault(port, text); });
}

} // namespace devicelink
