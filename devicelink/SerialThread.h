#pragma once

// The worker thread of one port. It owns the port's Modbus master (USB converter or COM port),
// opens it and reads the unit's device type, and then turns: it sends a pending clear-counters
// command, drives the port's register store through its collect and read states, lets the
// settings of the port's devices process their transfers one per turn, hands the store's progress
// reports to the main window, and has the settings' status texts shown.
//
// Threads
// -------
// - Open, StartSearch: the user-interface thread (the serial manager), or the port's own worker
//   when the failure path reopens the port (TSerialManager::Reopen).
// - Execute: the worker. It reaches the window only through the class framework: the progress
//   reports and the window's other work by a non-blocking post, in order (so a window busy
//   painting never slows the read), the settings' status refresh through the synchronised call,
//   never while it holds the device list's lock. Nothing it runs touches a control.
// - It never spins: a turn that found nothing to do waits on the store's work signal (Reset,
//   StartRead, which the re-read timer calls, a clear-counters request, a queued transfer, a device
//   added) or on its stop. Every source of work signals, so an idle worker neither wakes nor calls
//   the window; kIdleRecheck, as long as the re-read interval, is only a safety net. While settings
//   have transfers pending it turns at the pace of one setting per kPollPace; while the store reads
//   it turns without a pause (each turn already waits for the unit).
// - It stops through one stop source. Stop requests it; everything that must end or wake when the
//   worker goes holds a token of it: the turn loop, the idle and pacing waits, Pause, the posts not
//   yet handled by the window (they are dropped), and the master, whose retries and whose callers
//   (the call wrapper, the store's read) start no further try or run.
// - A failed report of the first read is posted like the others, and then the worker runs the
//   failure path itself (the store's RunFailurePath: the store host's AcknowledgeFailedRead, then
//   the re-read armed), without any lock held, so the reopen attempts and their pauses never hold
//   up the user-interface thread or another port.
// - A fault in a turn (an exception from a setting, the store or the window) does not end the
//   worker; it is reported to the window once per connection and text, and the worker then waits
//   as when idle, so a fault that repeats neither floods the window nor burns a core.

#include "devicelink/MbusMasterFunctions.h"
#include "platform/classes/Thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>

namespace io {
class FtdiDriver;
}

namespace devicelink {

class ISerialHost;
class TDeviceList;
class TModbusHandler;
class TRegisterDataStore;
struct ProgressBarUpdateStruct;

// What every port's worker shares with the serial manager. Everything outlives the manager.
struct TSerialLinks {
    TModbusHandler* handler = nullptr;
    TRegisterDataStore* stores[3] = {}; // indexed by port
    ISerialHost* host = nullptr;
    io::FtdiDriver* usbDriver = nullptr; // null: the system's
};

class TSerialThread : public vcl::TThread {
public:
    using TSearchEvent = std::function<void(TSerialThread* sender, int deviceType, bool found)>;

    static constexpr int kPortCount = 3;
    static constexpr int kBaudRate = 57600;
    static constexpr int kDataBits = 8;
    static constexpr int kStopBits = 1;
    static constexpr int kParity = 0;
    static constexpr int kFlowControl = 0;
    static constexpr int kRetryCount = 1;
    static constexpr int kSlave = 1;
    static constexpr int kDeviceTypeRegister = 28;
    static constexpr std::chrono::milliseconds kPollPace { 1 };
    static constexpr std::chrono::milliseconds kIdleRecheck { 30000 };

    // Creates the master for the connection type (0: FTDI USB, else COM); the thread runs once
    // created through vcl::Create, but does nothing with the port until the manager has linked
    // the opened master to the store (SetLinked).
    TSerialThread(int portIndex, int connectionType, TDeviceList& deviceList, const TSerialLinks& links);
    ~TSerialThread() override;
    void BeforeDestruction() override;

    // Opens the line (USB: the four descriptions in turn; COM: "COM<port index>") and reads the
    // device type from holding register 28 of slave 1. True when both worked; false when the
    // register was not answered (the line stays open). Raises rtl::Exception "Configuration
    // setting not supported!" for result 1 and the master's text for any other failure (with the
    // reason the line could not be opened).
    bool Open();
    // Calls callback at once, through the synchronised call, with this worker, the device type
    // and whether it was found. The search argument is not used.
    void StartSearch(int searchArgument, TSearchEvent callback);

    int PortIndex() const { return portIndex_; }
    int ConnectionType() const { return connectionType_; }
    MbusMasterFunctions& Master() const { return *master_; }
    TRegisterDataStore& Store() const { return store_; }
    int DeviceType() const { return deviceType_.load(); }
    bool Found() const { return found_.load() != 0; }
    // The master's device name: the USB converter's (empty for the converters we know), or the
    // port's name ("COM<port index>") on a COM port.
    std::string DeviceName() const;

    // Hands the opened master to the port's store; the worker starts serving the port.
    void Link();
    // The worker stops serving the port, the store lets go of the master (waiting for an exchange
    // in flight to end) and the line is closed.
    void Unlink();
    // Unlink, Open, and Link again when Open worked; false when it did not or raised. With
    // sameUnit, also false (the line closed) when the unit now answers with another device type
    // than the one found before: its registers mean other things than the settings read from them.
    // One reopen of a port at a time: a second caller waits for the first.
    bool Reopen(bool sameUnit = true);
    // The worker's master is the store's and its line is open.
    bool IsLinked() const { return linked_.load(); }

    // Worker, from the device list: port 0's store has moved from collect to read; the window's
    // progress bar is initialised ahead of the read's first report.
    void RequestInitProgress() { initProgress_.store(true); }

    // Asks the worker to end and wakes it wherever it waits (idle, pacing, Pause); its posts that
    // the window has not handled yet are dropped, and its master starts no further try.
    void Stop();

    // On a port worker: waits ms, or less when the worker is being stopped; false then. On any
    // other thread: sleeps ms and answers true. For the pauses of the failure path, which the
    // window runs on the worker without naming it.
    static bool Pause(std::chrono::milliseconds ms);
    bool Stopping() const { return stop_.stop_requested(); }

protected:
    void Execute() override;

private:
    enum class Pace { Idle, Polling, Reading };

    Pace Turn();
    // False when a setting raised (the fault is reported); workLeft: PollPort's answer.
    bool PollDevices(MbusMasterFunctions* master, bool* workLeft = nullptr);
    void HandOverProgress();
    void Refresh();
    void Post(std::function<void()> work);
    // Inside a catch block: reports the exception being handled.
    void ReportCurrentFault();
    void ReportFault(const std::string& text);

    int portIndex_;
    int connectionType_;
    std::unique_ptr<MbusMasterFunctions> master_;
    TSearchEvent searchCallback_;
    std::atomic<int> deviceType_ { 0 };
    std::atomic<int> found_ { 0 };
    TDeviceList& deviceList_;
    TSerialLinks links_;
    TRegisterDataStore& store_;

    std::mutex reopenLock_; // held by Link, Unlink and Reopen
    std::atomic<bool> linked_ { false };
    std::atomic<bool> initProgress_ { false };
    std::stop_source stop_;
    // Worker only.
    std::set<std::string> reportedFaults_;
    uint64_t faultsForResets_ = 0;
};

} // namespace devicelink
