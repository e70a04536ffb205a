#pragma once

// The program's image of the coils and holding registers of the unit on one port. The settings of
// the connected device register the indices they need; the port's worker reads them from the unit
// in runs of consecutive indices (up to 800 coils or 50 registers per request), one run per worker
// turn while a progress handler is set and the first read is not complete, the whole image in one
// turn otherwise; the settings take their values from the image and put edited values back. Runs
// follow each other without a pause: each exchange waits for the unit, and the worker reaches the
// window by posts, so nothing waits for the read to breathe. A worker that is being stopped ends
// its turn after the run in hand.
// Indices are Modbus references (1-based): index i goes on the wire as address i - 1.
//
// Sharing between the port's worker and the user-interface thread
// ---------------------------------------------------------------
// Worker thread: ReadAll, RunFailurePath, SendClearCounters, AddCoil/AddHoldingRegister (the
// settings register while the worker services the collect state), StartRead, the getters and
// setters (live polling).
// User-interface thread: Reset, StartRead, RequestClearCounters, GetProgress, SetProgressHandler,
// SetProtocol, SetHost, the state queries, the getters and setters, NotifyWork.
// Everything is safe from either thread:
// - One mutex guards the image, the index maps, the positions, the flags and the report. Every
//   operation holds it only for its own short work; no operation holds it while it waits for the
//   unit, sleeps or calls the host, so a getter on the user-interface thread never waits for a
//   Modbus exchange.
// - ReadAll finds a run under the mutex, releases it for the exchange, and takes it again to put
//   the values into the image. Reset counts a new generation of the image; a run that comes back
//   into another generation is dropped unread, and ReadAll ends without touching the new image, so
//   Reset never empties a vector that the worker is walking and the worker never writes into a
//   reset image. Registering only appends, so a run's positions stay valid while it is out.
// - A second mutex is held across each exchange with the master. SetProtocol takes it too, so it
//   waits for an exchange in flight to end: once SetProtocol(nullptr) (or another master) has
//   returned, the store no longer uses the old master and its owner may free it. A waiting
//   SetProtocol goes before the worker's next exchange (the worker runs its exchanges back to back
//   and would otherwise take the mutex again first), so it waits for one exchange at most. Lock
//   order: the exchange mutex before the data mutex, never the other way round.
// - The host (IRegisterStoreHost) is called on the worker without either mutex held.

#include "devicelink/MbusMasterFunctions.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/ProgressBarUpdateStruct.h"
#include "devicelink/RegisterStoreHost.h"
#include "devicelink/WorkSignal.h"
#include "platform/rtl/Object.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace devicelink {

class TSerialThread;

// Registered indices from first to last (indices between them may be unregistered) whose values
// the image does not hold.
struct TUnreadRun {
    bool coils = false;
    int first = 0;
    int last = 0;
};

enum class StoreState : int {
    Idle = 0, // nothing to do; the re-read timer starts the next read
    Collect = 1, // the settings must register their indices
    Read = 2, // the worker reads runs
};

class TRegisterDataStore : public rtl::TObject {
public:
    static constexpr int kSlave = 1;
    static constexpr int kMaxCoilRun = 800;
    static constexpr int kMaxRegisterRun = 50;
    // The highest index a Modbus reference can have.
    static constexpr int kMaxIndex = 65536;
    static constexpr int kClearCountersRegister = 35;
    static constexpr int16_t kClearCountersValue = 123;
    static constexpr unsigned kReadAgainIntervalMs = 30000;

    // handler issues the requests; master may be absent until the port is open.
    explicit TRegisterDataStore(TModbusHandler& handler, MbusMasterFunctions* master = nullptr);
    ~TRegisterDataStore() override;

    // The port's master, or nullptr when its worker frees it (see above: returns only once no
    // exchange on the old master is in flight). A pending clear-counters request is dropped when
    // the master changes: it was meant for the unit that was there.
    void SetProtocol(MbusMasterFunctions* master);
    bool HasProtocol() const;
    void SetHost(IRegisterStoreHost* host);
    IRegisterStoreHost* Host() const;
    // Only whether a handler is set matters to the store: with one, the first read reports each run
    // and ends the worker's turn; without, reads run through and report only failures, to the host.
    void SetProgressHandler(TSettingProgressEvent handler);

    // Empties the image and asks the settings to register their indices again (collect).
    void Reset();
    // Registers an index; registering it again changes nothing. An index below 0 or above
    // kMaxIndex raises rtl::Exception "InsertCoilIndex - Trying to access a vector position that
    // doesn't exist" ("InserHoldingRegistersSingleIndex - ..." for registers).
    void AddCoil(int coilIndex);
    void AddHoldingRegister(int registerIndex);
    // Starts a read from the first index.
    void StartRead();
    // One worker turn of reading. Always true.
    bool ReadAll(TSerialThread* currentThread);

    StoreState GetState() const;
    // How many times the store was reset: a new count is a new connection.
    uint64_t ResetCount() const;
    bool IsTransferComplete() const;
    bool HasFailed() const;
    // A read failed and the host's failure path (AcknowledgeFailedRead: the reopen attempts) has
    // not ended yet. The store is at rest (Idle) during the first read's failure path, and the
    // re-read that falls due meanwhile must start no read.
    bool IsInFailurePath() const;
    bool IsReadComplete() const;
    // Coils plus registers registered: the progress maximum of one unit.
    int ItemCount() const;
    int CoilCount() const;
    int RegisterCount() const;
    TSerialThread* CurrentThread() const;

    // Asks for value 123 to be written to register 35 on the worker's next turn. Dropped when the
    // port has no master (no unit is connected).
    void RequestClearCounters();
    // Sends a pending request; true when the unit took it. A failed write stays requested.
    bool SendClearCounters();

    // Wakes the port's worker if it waits for work. Reset, StartRead and RequestClearCounters do
    // it themselves; whoever else gives the worker something to do for this port (a setting's
    // transfer queued for the next poll) calls it after doing so. Any thread.
    void NotifyWork();
    // What the port's worker waits on when it is idle.
    const TWorkSignal& WorkSignal() const { return work_; }

    // The report gathered since the last call; clears its steps and pending flag.
    ProgressBarUpdateStruct GetProgress();
    // For a failed report of the first read, taken by GetProgress: the host's failure path with
    // the report's text; once it has ended, the re-read is armed while the host is connected.
    // Called on the worker without any lock held, like the failure path of a re-read, which
    // ReadAll runs itself.
    void RunFailurePath(const std::string& text);

    // Whether the image holds what the unit answered for the coil or the count registers from the
    // index: false until a read since the index was registered has got it, and from a read that
    // failed before reaching it until a read gets it, so a value the unit never gave, or that the
    // last read did not get, never passes for one it gave. An image no read has started on holds
    // what was put into it. False for indices not registered.
    bool HoldsCoil(int coilIndex) const;
    bool HoldsRegisters(int registerIndex, int count) const;
    // The registered coils and registers the image does not hold (as above), as runs of
    // registered indices in ascending order, coils first; empty when it holds every one.
    std::vector<TUnreadRun> UnreadRuns() const;

    // Getters and setters of the image. An index beyond the map or not registered raises
    // std::out_of_range "vector" ("vector<bool>" for an unregistered coil); a multi-register
    // setter checks every index before it changes anything.
    int GetCoil(int coilIndex, int& value) const;
    int SetCoil(int coilIndex, int value);
    void GetHoldingRegisters(int registerIndex, std::span<uint16_t> values) const;
    int SetHoldingRegisters(int registerIndex, std::span<const uint16_t> values);
    void SetHoldingRegister(int registerIndex, uint16_t value);
    // value := register AND mask.
    void GetHoldingRegisterMasked(int registerIndex, uint16_t mask, uint16_t& value) const;
    // register := (register AND NOT mask) OR (value AND mask).
    void SetHoldingRegisterMasked(int registerIndex, uint16_t value, uint16_t mask);

private:
    struct Run {
        int first = 0;
        int count = 0;
    };
    enum class Side { Coils, Registers };

    void ResetImage();
    // Under the data mutex (held by lock): waits until no SetProtocol is waiting for the exchange.
    void WaitForProtocolChange(std::unique_lock<std::mutex>& lock);
    // Each returns with the data mutex released.
    void ReadBlocks(Side side, uint64_t generation);
    void ReadFailed(uint64_t generation);
    // Under the data mutex: records the run's report; true when the host must hear of a failure.
    bool Progress(const std::string& text, bool failed, int steps);
    static Run FindRun(const std::vector<int32_t>& map, int& next, int limit);
    static bool Insert(std::vector<int32_t>& map, int& highest, int& count, int index, const char* where);
    // Under the data mutex: whether a value got in that read (0: none) counts as held.
    bool Held(uint64_t readIn) const noexcept;
    void AddUnreadRuns(const std::vector<int32_t>& map, const std::vector<uint64_t>& readIn, bool coils,
        std::vector<TUnreadRun>& runs) const;
    int CoilPosition(int coilIndex) const;
    int RegisterPosition(int registerIndex) const;
    bool IsSideDone(Side side) const;

    TModbusHandler& handler_;
    // Guards master_ for changes (together with mutex_) and every exchange on it.
    mutable std::mutex exchange_;
    mutable std::mutex mutex_;

    // All below: under mutex_.
    IRegisterStoreHost* host_ = nullptr;
    TSettingProgressEvent progressHandler_;
    MbusMasterFunctions* master_ = nullptr;
    int highestCoil_ = 0;
    int highestRegister_ = 0;
    int coilCount_ = 0;
    int registerCount_ = 0;
    TSerialThread* currentThread_ = nullptr;
    std::vector<bool> coilValues_;
    std::vector<int32_t> coilMap_; // index -> position in coilValues_, -1 when not registered
    std::vector<uint16_t> registerValues_;
    std::vector<int32_t> registerMap_;
    // Per position: the read (counted by readPass_) that last got its value from the unit, 0 for
    // none. Once a read has started, a value no read got is not held; after a failed read, a value
    // counts as held only when that read or a later one got it.
    std::vector<uint64_t> coilReadIn_;
    std::vector<uint64_t> registerReadIn_;
    uint64_t readPass_ = 0;
    uint64_t staleBefore_ = 0;
    int nextCoil_ = 0;
    int nextRegister_ = 0;
    bool turnEnd_ = false;
    int itemCount_ = 0;
    StoreState state_ = StoreState::Idle;
    bool failed_ = false;
    bool failurePath_ = false; // see IsInFailurePath
    bool readComplete_ = false;
    bool clearCounters_ = false;
    ProgressBarUpdateStruct report_;
    uint64_t generation_ = 0; // counts Reset calls

    int protocolChanges_ = 0; // SetProtocol calls waiting for the exchange mutex
    std::condition_variable protocolChanged_;

    TWorkSignal work_; // not under mutex_: it has its own
};

} // namespace devicelink
