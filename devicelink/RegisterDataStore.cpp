/*
 * Keeps the coil and register image of one unit and drives the reading of it by the port's worker.
 * Settings register indices with AddCoil and AddHoldingRegister while the state is Collect.
 * StartRead switches to Read and rewinds the positions, and each ReadAll turn reads runs of coils,
 * then of registers, until the turn ends, both sides are done or a run fails. Each value lands in
 * the image under mutex_ together with the read pass that got it, which HoldsCoil, HoldsRegisters
 * and UnreadRuns compare with staleBefore_. A finished or failed read returns the store to Idle
 * and asks the host for the re-read timer.
 */
#include "devicelink/RegisterDataStore.h"

#include "devicelink/MbusResult.h"
#include "platform/rtl/Exceptions.h"

#include <stdexcept>
#include <stop_token>

namespace devicelink {

namespace {

// Put before the message of the exception that Insert throws for an index it cannot register.
const char kCoilWhere[] = "InsertCoilIndex";
const char kRegisterWhere[] = "InserHoldingRegistersSingleIndex";

[[noreturn]] void OutOfRange(const char* what)
{
    throw std::out_of_range(what);
}

} // namespace

TRegisterDataStore::TRegisterDataStore(TModbusHandler& handler, MbusMasterFunctions* master)
    : handler_(handler)
    , master_(master)
{
}

TRegisterDataStore::~TRegisterDataStore() = default;

void TRegisterDataStore::SetProtocol(MbusMasterFunctions* master)
{
    {
        std::lock_guard lock(mutex_);
        // Counted before the exchange mutex is sought, so the worker's next WaitForProtocolChange
        // holds it back and this call waits for one exchange at most.
        ++protocolChanges_;
    }
    {
        // scoped_lock takes exchange_ and mutex_ together, so it gets past here only when no
        // exchange is in flight.
        std::scoped_lock lock(exchange_, mutex_);
        // A different master, nullptr included, drops a pending clear-counters request; setting
        // the same master again keeps it.
        if (master != master_)
            clearCounters_ = false;
        master_ = master;
        --protocolChanges_;
    }
    // Wakes the threads blocked in WaitForProtocolChange once protocolChanges_ may be back at
    // zero.
    protocolChanged_.notify_all();
}

void TRegisterDataStore::WaitForProtocolChange(std::unique_lock<std::mutex>& lock)
{
    // The predicate is checked before any wait, so with no SetProtocol pending this returns at
    // once with the lock still held.
    protocolChanged_.wait(lock, [this] { return protocolChanges_ == 0; });
}

bool TRegisterDataStore::HasProtocol() const
{
    std::lock_guard lock(mutex_);
    return master_ != nullptr;
}

void TRegisterDataStore::SetHost(IRegisterStoreHost* host)
{
    std::lock_guard lock(mutex_);
    host_ = host;
}

IRegisterStoreHost* TRegisterDataStore::Host() const
{
    std::lock_guard lock(mutex_);
    return host_;
}

void TRegisterDataStore::NotifyWork()
{
    work_.Notify();
}

void TRegisterDataStore::SetProgressHandler(TSettingProgressEvent handler)
{
    std::lock_guard lock(mutex_);
    progressHandler_ = std::move(handler);
}

void TRegisterDataStore::Reset()
{
    ResetImage();
    // Notified after ResetImage has released the mutex, so the woken worker finds the emptied
    // image in the Collect state.
    work_.Notify();
}

void TRegisterDataStore::ResetImage()
{
    std::lock_guard lock(mutex_);
    // A new generation makes a run that is out with the master drop its values on return, and ends
    // the ReadAll turn in progress at its next check.
    ++generation_;
    readComplete_ = false;
    failed_ = false;
    failurePath_ = false;
    coilValues_.clear();
    coilMap_.clear();
    registerValues_.clear();
    registerMap_.clear();
    coilReadIn_.clear();
    registerReadIn_.clear();
    itemCount_ = 0;
    highestCoil_ = 0;
    highestRegister_ = 0;
    coilCount_ = 0;
    registerCount_ = 0;
    // Positions of the emptied image would make it look read already.
    nextCoil_ = 0;
    nextRegister_ = 0;
    turnEnd_ = false;
    state_ = StoreState::Collect;
}

bool TRegisterDataStore::Insert(
    std::vector<int32_t>& map, int& highest, int& count, int index, const char* where)
{
    // The map grows only for an index at or above the highest so far and not past kMaxIndex; new
    // slots are -1. Example: a map of size 4 (highest 3) and index 10 resize it to 11 and make 10
    // the highest.
    if (index >= highest && index <= kMaxIndex) {
        if (map.size() <= static_cast<size_t>(index))
            map.resize(static_cast<size_t>(index) + 1, -1);
        highest = index;
    }
    // Negative indices, and indices above kMaxIndex that the step above did not admit, end here
    // with where as the message prefix.
    if (index < 0 || static_cast<size_t>(index) >= map.size())
        throw rtl::Exception(std::string(where) + " - Trying to access a vector position that doesn't exist");
    int32_t& entry = map[static_cast<size_t>(index)];
    // Already registered: the caller appends nothing, so a duplicate changes neither the values
    // nor the counts.
    if (entry != -1)
        return false;
    // The new position is the current count; the caller appends the value at that position and
    // then raises the count. This keeps the map entries and the value vectors aligned, and the
    // first index registered gets position 0.
    entry = count;
    return true;
}

void TRegisterDataStore::AddCoil(int coilIndex)
{
    std::lock_guard lock(mutex_);
    if (!Insert(coilMap_, highestCoil_, coilCount_, coilIndex, kCoilWhere))
        return;
    coilValues_.push_back(false);
    coilReadIn_.push_back(0);
    ++coilCount_;
    ++itemCount_;
}

void TRegisterDataStore::AddHoldingRegister(int registerIndex)
{
    std::lock_guard lock(mutex_);
    if (!Insert(registerMap_, highestRegister_, registerCount_, registerIndex, kRegisterWhere))
        return;
    registerValues_.push_back(0);
    registerReadIn_.push_back(0);
    ++registerCount_;
    ++itemCount_;
}

void TRegisterDataStore::StartRead()
{
    {
        std::lock_guard lock(mutex_);
        failed_ = false;
        nextCoil_ = 0;
        nextRegister_ = 0;
        state_ = StoreState::Read;
        // Each read gets a new pass number. Values it gets are stamped with it, and Held compares
        // those stamps with staleBefore_. The image itself is not cleared, so earlier values stay
        // held unless this read fails.
        ++readPass_;
    }
    work_.Notify();
}

// Skips unregistered slots from next, then counts registered slots up to limit, and leaves next
// just past the run. Example: with map [-1,0,1,-1,2], next 0 and limit 50 it gives first 1, count
// 2 and next 3. With only unregistered slots left, count is 0 and next reaches the map size.
TRegisterDataStore::Run TRegisterDataStore::FindRun(const std::vector<int32_t>& map, int& next, int limit)
{
    const int size = static_cast<int>(map.size());
    int i = std::max(next, 0);
    while (i < size && map[static_cast<size_t>(i)] == -1)
        ++i;
    Run run;
    run.first = i;
    while (i < size && run.count < limit && map[static_cast<size_t>(i)] != -1) {
        ++run.count;
        ++i;
    }
    next = i;
    return run;
}

// Every registered index has been read on this side, the last one included: a run cut by its
// limit right before the highest index still leaves that index to read.
bool TRegisterDataStore::IsSideDone(Side side) const
{
    if (side == Side::Coils)
        return nextCoil_ >= static_cast<int>(coilMap_.size());
    return nextRegister_ >= static_cast<int>(registerMap_.size());
}

bool TRegisterDataStore::Progress(const std::string& text, bool failed, int steps)
{
    // With a handler set during the first read, the report is accumulated and turnEnd_ stops
    // ReadBlocks after this run. The host is not told here; a failure reaches it through
    // RunFailurePath once GetProgress has handed the report over.
    if (progressHandler_ && !readComplete_) {
        report_.Steps += steps;
        report_.Failed = failed;
        report_.Text = text;
        report_.Pending = true;
        turnEnd_ = true;
        return false;
    }
    // Otherwise only a failure needs acknowledging, and only when there is a host to do it.
    return failed && host_;
}

// Each loop has three phases: it finds a run under mutex_, exchanges it under exchange_ alone, and
// then stores it under mutex_ again.
void TRegisterDataStore::ReadBlocks(Side side, uint64_t generation)
{
    const bool coils = side == Side::Coils;
    for (;;) {
        Run run;
        {
            std::unique_lock lock(mutex_);
            // Lets a waiting SetProtocol take the exchange mutex before this worker does.
            WaitForProtocolChange(lock);
            if (generation != generation_ || state_ != StoreState::Read || turnEnd_ || IsSideDone(side))
                return;
            if (coils)
                run = FindRun(coilMap_, nextCoil_, kMaxCoilRun);
            else
                run = FindRun(registerMap_, nextRegister_, kMaxRegisterRun);
            // The loop check then finds the side done, because FindRun moved next to the end of
            // the map.
            if (run.count == 0)
                continue; // nothing registered from here on: the side is done
        }

        // Sized for the largest run, since FindRun never counts past the side's limit.
        int32_t bits[kMaxCoilRun];
        int16_t words[kMaxRegisterRun];
        int result;
        std::stop_token stop; // of the master's worker
        {
            std::lock_guard exchange(exchange_);
            MbusMasterFunctions* master;
            {
                std::lock_guard lock(mutex_);
                // Read while exchange_ is held, so SetProtocol cannot swap the master while this
                // exchange uses it. A null master makes the handler return kMbusIllegalState
                // without sending anything.
                master = master_;
            }
            result = coils ? handler_.ReadCoils(master, kSlave, run.first, bits, run.count)
                           : handler_.ReadHoldingRegisters(master, kSlave, run.first, words, run.count);
            // Taken while the exchange still holds the master, which may be let go of and freed
            // as soon as it ends.
            if (master)
                stop = master->StopToken();
        }

        // Example: a run with first 10 and count 5 gives "10 to 14".
        const std::string bounds
            = std::to_string(run.first) + " to " + std::to_string(run.first + run.count - 1);
        std::string text;
        bool acknowledge;
        IRegisterStoreHost* host;
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_)
                return; // reset while the run was out: what came back belongs to no image
            host = host_;
            if (result == kMbusSuccess) {
                for (int i = 0; i < run.count; ++i) {
                    const auto index = static_cast<size_t>(run.first + i);
                    if (coils) {
                        // Every index of the run is registered, since FindRun counted only slots
                        // that are not -1. Registering only appends, so the positions found before
                        // the exchange still hold.
                        const auto position = static_cast<size_t>(coilMap_[index]);
                        coilValues_[position] = bits[i] != 0;
                        coilReadIn_[position] = readPass_;
                    } else {
                        const auto position = static_cast<size_t>(registerMap_[index]);
                        registerValues_[position] = static_cast<uint16_t>(words[i]);
                        registerReadIn_[position] = readPass_;
                    }
                }
                text = (coils ? "Reading Coils " : "Reading Holding Registers ") + bounds + "\n";
                acknowledge = Progress(text, false, run.count);
            } else {
                failed_ = true;
                // What this read did not get is no longer the unit's value; set before the host
                // hears of the failure, so what it shows then already knows.
                staleBefore_ = readPass_;
                text = (coils ? "Reading coils" : "Reading Holding Registers ") + bounds + "Failed";
                acknowledge = Progress(text, true, 0);
                // Now, or from the hand-over of the first read's report: either way the store is
                // not at rest before the host has dealt with the failure.
                failurePath_ = host_ != nullptr;
            }
        }
        // The host is called with no mutex held, and failurePath_ is cleared after it returns.
        if (acknowledge) {
            host->AcknowledgeFailedRead(*this, text);
            std::lock_guard lock(mutex_);
            failurePath_ = false;
        }
        // Thrown only after the host has been told, so the catch in ReadAll marks the read failed
        // and returns the store to Idle.
        if (result != kMbusSuccess)
            throw rtl::Exception(text);
        // A worker being stopped ends its turn between runs, not in the middle of one.
        if (stop.stop_requested())
            return;
    }
}

void TRegisterDataStore::ReadFailed(uint64_t generation)
{
    IRegisterStoreHost* host;
    {
        std::lock_guard lock(mutex_);
        // A reset since the turn began leaves the new image and its state alone.
        if (generation != generation_)
            return;
        failed_ = true;
        state_ = StoreState::Idle;
        nextCoil_ = 0;
        nextRegister_ = 0;
        readComplete_ = true;
        // The first read's failure path runs from the hand-over of its report, after this: the
        // re-read is armed once it has ended (RunFailurePath).
        if (failurePath_)
            return;
        host = host_;
    }
    // The re-read timer is posted only while the host reports a connection.
    if (host && host->IsConnected())
        host->PostReadAgainTimer(kReadAgainIntervalMs);
}

void TRegisterDataStore::RunFailurePath(const std::string& text)
{
    IRegisterStoreHost* host;
    uint64_t generation;
    {
        // Host and generation are taken under the mutex, and the host is then called without it,
        // as the header requires.
        std::lock_guard lock(mutex_);
        host = host_;
        generation = generation_;
    }
    if (host)
        host->AcknowledgeFailedRead(*this, text);
    {
        std::lock_guard lock(mutex_);
        // A reset meanwhile began another connection, whose reads arm their own re-reads.
        if (generation != generation_ || !failurePath_)
            return;
        failurePath_ = false;
    }
    if (host && host->IsConnected())
        host->PostReadAgainTimer(kReadAgainIntervalMs);
}

bool TRegisterDataStore::IsInFailurePath() const
{
    std::lock_guard lock(mutex_);
    return failurePath_;
}

bool TRegisterDataStore::ReadAll(TSerialThread* currentThread)
{
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        currentThread_ = currentThread;
        // In Collect or Idle a turn does nothing and still returns true.
        if (state_ != StoreState::Read)
            return true;
        // Cleared for each turn, so Progress can end this one after its first reported run.
        turnEnd_ = false;
        generation = generation_;
    }
    try {
        ReadBlocks(Side::Coils, generation);
        ReadBlocks(Side::Registers, generation);
    } catch (const rtl::Exception&) {
        ReadFailed(generation);
        return true;
    }
    IRegisterStoreHost* host;
    {
        std::lock_guard lock(mutex_);
        // A turn ended by turnEnd_ or by a stop leaves a side undone, so the store stays in Read
        // for the next turn; only with both sides done does the read complete.
        if (generation != generation_ || state_ != StoreState::Read || !IsSideDone(Side::Coils)
            || !IsSideDone(Side::Registers))
            return true;
        readComplete_ = true;
        state_ = StoreState::Idle;
        host = host_;
    }
    if (host)
        host->PostReadAgainTimer(kReadAgainIntervalMs);
    return true;
}

uint64_t TRegisterDataStore::ResetCount() const
{
    std::lock_guard lock(mutex_);
    return generation_;
}

StoreState TRegisterDataStore::GetState() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

bool TRegisterDataStore::IsTransferComplete() const
{
    std::lock_guard lock(mutex_);
    // Also needs some index above 0 registered, so an image with nothing registered, or only index
    // 0, never counts as transferred.
    return state_ == StoreState::Idle && IsSideDone(Side::Coils) && IsSideDone(Side::Registers)
        && (highestCoil_ >= 1 || highestRegister_ >= 1);
}

bool TRegisterDataStore::HasFailed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

bool TRegisterDataStore::IsReadComplete() const
{
    std::lock_guard lock(mutex_);
    return readComplete_;
}

int TRegisterDataStore::ItemCount() const
{
    std::lock_guard lock(mutex_);
    return itemCount_;
}

int TRegisterDataStore::CoilCount() const
{
    std::lock_guard lock(mutex_);
    return coilCount_;
}

int TRegisterDataStore::RegisterCount() const
{
    std::lock_guard lock(mutex_);
    return registerCount_;
}

TSerialThread* TRegisterDataStore::CurrentThread() const
{
    std::lock_guard lock(mutex_);
    return currentThread_;
}

void TRegisterDataStore::RequestClearCounters()
{
    {
        std::lock_guard lock(mutex_);
        // Without a master the request is dropped at once instead of waiting.
        if (!master_)
            return;
        clearCounters_ = true;
    }
    work_.Notify();
}

bool TRegisterDataStore::SendClearCounters()
{
    {
        std::unique_lock lock(mutex_);
        if (!clearCounters_)
            return false;
        // Waits so that a pending SetProtocol goes first and can drop the request.
        WaitForProtocolChange(lock);
    }
    int result;
    {
        std::lock_guard exchange(exchange_);
        MbusMasterFunctions* master;
        {
            std::lock_guard lock(mutex_);
            // Dropped while we waited for the exchange (the master went away or changed).
            if (!clearCounters_)
                return false;
            master = master_;
        }
        result = handler_.WriteRegister(master, kSlave, kClearCountersRegister, kClearCountersValue);
    }
    // clearCounters_ stays set, so the next turn sends the request again.
    if (result != kMbusSuccess)
        return false;
    std::lock_guard lock(mutex_);
    clearCounters_ = false;
    return true;
}

ProgressBarUpdateStruct TRegisterDataStore::GetProgress()
{
    std::lock_guard lock(mutex_);
    // The caller gets a copy; steps and pending are cleared but text and failed are kept, so each
    // run's steps are counted only once.
    ProgressBarUpdateStruct report = report_;
    report_.Steps = 0;
    report_.Pending = false;
    return report;
}

bool TRegisterDataStore::HoldsCoil(int coilIndex) const
{
    std::lock_guard lock(mutex_);
    if (coilIndex < 0 || static_cast<size_t>(coilIndex) >= coilMap_.size())
        return false;
    const int32_t position = coilMap_[static_cast<size_t>(coilIndex)];
    if (position < 0)
        return false;
    return Held(coilReadIn_[static_cast<size_t>(position)]);
}

bool TRegisterDataStore::HoldsRegisters(int registerIndex, int count) const
{
    std::lock_guard lock(mutex_);
    // A count of 0 gives true. The 64-bit index keeps registerIndex + i from overflowing.
    for (int i = 0; i < count; ++i) {
        const int64_t index = static_cast<int64_t>(registerIndex) + i;
        if (index < 0 || static_cast<uint64_t>(index) >= registerMap_.size())
            return false;
        const int32_t position = registerMap_[static_cast<size_t>(index)];
        if (position < 0)
            return false;
        if (!Held(registerReadIn_[static_cast<size_t>(position)]))
            return false;
    }
    return true;
}

bool TRegisterDataStore::Held(uint64_t readIn) const noexcept
{
    // An image no read has started on holds what was put into it (nothing claims it was read).
    return readIn >= staleBefore_ && (readIn != 0 || readPass_ == 0);
}

void TRegisterDataStore::AddUnreadRuns(const std::vector<int32_t>& map, const std::vector<uint64_t>& readIn,
    bool coils, std::vector<TUnreadRun>& runs) const
{
    bool open = false;
    for (size_t index = 0; index < map.size(); ++index) {
        const int32_t position = map[index];
        // Unregistered slots neither open nor close a run, and a held value closes one. Example:
        // unread 1 and 3 with 2 unregistered give one run from 1 to 3, while a held 2 would give
        // two runs.
        if (position < 0)
            continue; // not registered: a run goes on over it
        if (Held(readIn[static_cast<size_t>(position)])) {
            open = false;
            continue;
        }
        if (open)
            runs.back().last = static_cast<int>(index);
        else
            runs.push_back({ coils, static_cast<int>(index), static_cast<int>(index) });
        open = true;
    }
}

std::vector<TUnreadRun> TRegisterDataStore::UnreadRuns() const
{
    std::lock_guard lock(mutex_);
    std::vector<TUnreadRun> runs;
    AddUnreadRuns(coilMap_, coilReadIn_, true, runs);
    AddUnreadRuns(registerMap_, registerReadIn_, false, runs);
    return runs;
}

int TRegisterDataStore::CoilPosition(int coilIndex) const
{
    // Runs with mutex_ already held by the calling getter or setter, and throws before any value
    // is touched.
    if (coilIndex < 0 || static_cast<size_t>(coilIndex) >= coilMap_.size())
        OutOfRange("vector");
    const int32_t position = coilMap_[static_cast<size_t>(coilIndex)];
    if (position < 0)
        OutOfRange("vector<bool>");
    return position;
}

int TRegisterDataStore::RegisterPosition(int registerIndex) const
{
    if (registerIndex < 0 || static_cast<size_t>(registerIndex) >= registerMap_.size())
        OutOfRange("vector");
    const int32_t position = registerMap_[static_cast<size_t>(registerIndex)];
    if (position < 0)
        OutOfRange("vector");
    return position;
}

int TRegisterDataStore::GetCoil(int coilIndex, int& value) const
{
    std::lock_guard lock(mutex_);
    value = coilValues_[static_cast<size_t>(CoilPosition(coilIndex))] ? 1 : 0;
    return value;
}

int TRegisterDataStore::SetCoil(int coilIndex, int value)
{
    std::lock_guard lock(mutex_);
    coilValues_[static_cast<size_t>(CoilPosition(coilIndex))] = value != 0;
    return 0;
}

void TRegisterDataStore::GetHoldingRegisters(int registerIndex, std::span<uint16_t> values) const
{
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < values.size(); ++i)
        values[i]
            = registerValues_[static_cast<size_t>(RegisterPosition(registerIndex + static_cast<int>(i)))];
}

int TRegisterDataStore::SetHoldingRegisters(int registerIndex, std::span<const uint16_t> values)
{
    std::lock_guard lock(mutex_);
    // This loop only checks the indices, so a bad one throws before any register is written.
    for (size_t i = 0; i < values.size(); ++i)
        RegisterPosition(registerIndex + static_cast<int>(i));
    for (size_t i = 0; i < values.size(); ++i)
        registerValues_[static_cast<size_t>(RegisterPosition(registerIndex + static_cast<int>(i)))]
            = values[i];
    return 0;
}

void TRegisterDataStore::SetHoldingRegister(int registerIndex, uint16_t value)
{
    std::lock_guard lock(mutex_);
    registerValues_[static_cast<size_t>(RegisterPosition(registerIndex))] = value;
}

void TRegisterDataStore::GetHoldingRegisterMasked(int registerIndex, uint16_t mask, uint16_t& value) const
{
    std::lock_guard lock(mutex_);
    value = registerValues_[static_cast<size_t>(RegisterPosition(registerIndex))] & mask;
}

void TRegisterDataStore::SetHoldingRegisterMasked(int registerIndex, uint16_t value, uint16_t mask)
{
    std::lock_guard lock(mutex_);
    uint16_t& reg = registerValues_[static_cast<size_t>(RegisterPosition(registerIndex))];
    reg = static_cast<uint16_t>((reg & ~mask) | (value & mask));
}

} // namespace devicelink
