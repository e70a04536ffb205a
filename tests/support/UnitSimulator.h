#pragma once

// A Modbus RTU slave of our own on a pseudo-terminal, for tests and the unit simulator program.
// It serves read coils (1), read holding registers (3) and write one register (6) from its
// register map, answers every other function code with exception 1, logs every frame it
// receives, and misbehaves on demand (Fault). It runs on a thread of its own; every method may be
// called from any thread.

#include "tests/support/PtyPair.h"
#include "tests/support/RegisterMap.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct Fault {
    enum class Kind {
        Silence, // no reply
        BadCrc, // the reply's last CRC byte inverted
        WrongSlave, // the reply from slave address + 1 (valid CRC)
        WrongFunction, // the reply with another function code (valid CRC)
        Exception, // an exception reply with code value
        ShortReply, // only the first value bytes of the reply, then silence (a slave stopping mid-frame)
        Delay, // the reply after value milliseconds
        StaleBytes, // value bytes of junk straight ahead of the reply
        TrailingBytes, // value bytes of junk after the reply, one every half millisecond
        WrongByteCount, // a read reply whose byte count is one less (length and CRC right)
        WrongEcho, // a write reply echoing value as the register's value (length and CRC right)
        Raw, // exactly bytes, whatever was asked
    };
    Fault(Kind k = Kind::Silence, int v = 0)
        : kind(k)
        , value(v)
    {
    }
    static Fault Reply(std::vector<uint8_t> raw)
    {
        Fault f(Kind::Raw);
        f.bytes = std::move(raw);
        return f;
    }

    Kind kind;
    int value;
    std::vector<uint8_t> bytes;
};

struct LoggedRequest {
    std::vector<uint8_t> frame; // as received, CRC included
    bool crcOk = false;
    int slave = 0;
    int function = 0;
    int address = 0; // functions 1, 3, 6
    int quantity = 0; // count (1, 3) or value (6)
};

class UnitSimulator {
public:
    // Serves slave on a pseudo-terminal of its own; the program opens DevicePath().
    explicit UnitSimulator(RegisterMap map = RegisterMap::Full(), int slave = 1);
    // Serves on an existing serial device (the far end of a PacingRelay, say).
    UnitSimulator(const std::string& devicePath, RegisterMap map, int slave = 1);
    ~UnitSimulator();
    UnitSimulator(const UnitSimulator&) = delete;
    UnitSimulator& operator=(const UnitSimulator&) = delete;

    const std::string& DevicePath() const { return path_; }
    int Slave() const { return slave_; }

    // The next `times` requests to this slave meet the fault (in the order injected).
    void InjectFault(Fault fault, int times = 1);
    // Every request meets the fault until ClearFaults.
    void SetFault(Fault fault);
    // Every request from the one at this position of the log on (0 = the first logged) meets the
    // fault until ClearFaults: a unit that stops answering in the middle of a read.
    void SetFaultFrom(size_t logged, Fault fault);
    // The `times` requests from the one at this position of the log on meet the fault once each:
    // a fault at a chosen moment of a read, which the unit then gets over by itself.
    void InjectFaultAt(size_t logged, Fault fault, int times = 1);
    void ClearFaults();
    // Sends a continuous stream of junk and answers nothing until StopNoise. Both return once the
    // simulator has started (or stopped) sending.
    void StartNoise();
    void StopNoise();
    // Writes bytes onto the line now.
    void SendRaw(const std::vector<uint8_t>& bytes);
    // Closes the simulator's side of the pseudo-terminal: the program's device fails from now on.
    void Hangup();

    void SetRegister(int address, uint16_t value);
    uint16_t Register(int address) const;
    void SetCoil(int address, bool value);
    bool Coil(int address) const;

    std::vector<LoggedRequest> Requests() const;
    size_t RequestCount() const;
    // Called on the simulator's thread with each request as it is logged, before it is answered:
    // whatever the listener records of a request is there before the master has the reply.
    void SetRequestListener(std::function<void(const LoggedRequest&)> listener);
    void ClearRequests();
    // Waits until at least count requests were logged; false on time-out.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    // Waits until the unit has finished with `count` requests: every byte it answered (trailing
    // noise included) is on the line.
    bool WaitForAnswered(size_t count, std::chrono::milliseconds timeout) const;

private:
    void Start();
    void Run();
    void Serve(std::vector<uint8_t>& pending);
    void Answer(const LoggedRequest& request);
    std::vector<uint8_t> BuildReply(const LoggedRequest& request);
    std::optional<Fault> NextFault();
    bool WriteAll(const uint8_t* bytes, size_t count);
    bool PauseFor(std::chrono::microseconds time); // false when stopping

    std::unique_ptr<PtyPair> pty_;
    int fd_ = -1;
    bool ownFd_ = false;
    std::string path_;
    int slave_;
    int wake_[2] = { -1, -1 };

    mutable std::mutex mutex_;
    mutable std::condition_variable logged_;
    RegisterMap map_;
    std::deque<Fault> faults_;
    std::optional<Fault> persistent_;
    std::optional<std::pair<size_t, Fault>> from_;
    std::deque<std::pair<size_t, Fault>> at_; // log position, fault
    bool noise_ = false;
    bool noiseSending_ = false;
    mutable std::condition_variable noiseChanged_;
    bool stop_ = false;
    std::vector<LoggedRequest> log_;
    std::function<void(const LoggedRequest&)> listener_;
    size_t answered_ = 0;
    std::vector<uint8_t> outbox_;
    std::thread thread_;
};

// The Modbus CRC-16, worked bit by bit (independent of the master's table-driven one): the low
// byte goes on the wire first.
uint16_t ModbusCrc(const uint8_t* bytes, size_t count);

} // namespace testsupport
