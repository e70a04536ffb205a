/*
 * Simulates a Modbus RTU unit on a serial line, either the test side of its own pseudo-terminal
 * pair or a device it opens. A worker thread reads bytes and cuts them into frames, by
 * function-code length or by a silence gap. It logs each frame and answers those for its slave
 * number from the register map, letting an injected fault alter, delay or drop the reply. Test
 * threads share the map, faults, log, outbox and noise flag with the worker under mutex_, and a
 * byte on the wake pipe makes its poll return to see changes.
 */
#include "tests/support/UnitSimulator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A gap this long ends a frame whose length the function code does not tell.
constexpr int kSilenceMs = 3;
// A frame whose length is known is waited for this long (a loaded machine may stall a relay
// between two bytes for longer than a silence), then dropped.
constexpr int kFrameMs = 100;

// Until the function code has come, the frame may well be one of known length.
bool MayBeKnownLength(const std::vector<uint8_t>& pending)
{
    // Codes 1 to 6 always mean an 8-byte request, so these buffers wait kFrameMs; other codes, 15
    // and 16 among them, get only kSilenceMs between bytes.
    return pending.size() < 2 || (pending[1] >= 1 && pending[1] <= 6);
}

void AppendCrc(std::vector<uint8_t>& frame)
{
    const uint16_t crc = ModbusCrc(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

void ReplaceCrc(std::vector<uint8_t>& frame)
{
    if (frame.size() < 2)
        return;
    // Drops the old CRC bytes and appends one for the edited frame, so a fault changes only the
    // field it targets.
    frame.resize(frame.size() - 2);
    AppendCrc(frame);
}

std::vector<uint8_t> ExceptionReply(int slave, int function, int code)
{
    // Slave, function with its top bit set, exception code, then CRC: function 3 with code 2 gives
    // 0x83 0x02.
    std::vector<uint8_t> reply { static_cast<uint8_t>(slave), static_cast<uint8_t>(function | 0x80),
        static_cast<uint8_t>(code) };
    AppendCrc(reply);
    return reply;
}

std::vector<uint8_t> Junk(size_t count, uint32_t& seed)
{
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) {
        // A linear congruential step on the caller's seed, so the same seed always gives the same
        // bytes.
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

} // namespace

uint16_t ModbusCrc(const uint8_t* bytes, size_t count)
{
    // Starts from 0xFFFF, XORs in each byte, then shifts right eight times, XORing 0xA001 whenever
    // a 1 bit falls out.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// fd_ is the pair's test side and path_ its device path; the pair closes both ends itself, so
// ownFd_ stays false.
UnitSimulator::UnitSimulator(RegisterMap map, int slave)
    : pty_(std::make_unique<PtyPair>())
    , fd_(pty_->MasterFd())
    , path_(pty_->SlavePath())
    , slave_(slave)
    , map_(std::move(map))
{
    Start();
}

UnitSimulator::UnitSimulator(const std::string& devicePath, RegisterMap map, int slave)
    : path_(devicePath)
    , slave_(slave)
    , map_(std::move(map))
{
    fd_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error(devicePath + ": " + std::strerror(errno));
    termios tio {};
    if (::tcgetattr(fd_, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ownFd_ = true;
    Start();
}

void UnitSimulator::Start()
{
    // The pipe must exist before Run starts polling its read end; non-blocking ends let the drain
    // loops stop when empty and keep a waker from blocking.
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    thread_ = std::thread([this] { Run(); });
}

UnitSimulator::~UnitSimulator()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Wakes a poll that would otherwise wait without limit when nothing is pending, so the join
    // returns.
    const char byte = 1;
    (void)!::write(wake_[1], &byte, 1);
    if (thread_.joinable())
        thread_.join();
    if (ownFd_ && fd_ >= 0)
        ::close(fd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void UnitSimulator::InjectFault(Fault fault, int times)
{
    std::lock_guard lock(mutex_);
    // Queued copies are taken one per answered request, ahead of every other fault.
    for (int i = 0; i < times; ++i)
        faults_.push_back(fault);
}

void UnitSimulator::InjectFaultAt(size_t logged, Fault fault, int times)
{
    std::lock_guard lock(mutex_);
    // Keyed by 0-based log index since the last ClearRequests: InjectFaultAt(2, f, 2) hits the
    // third and fourth logged requests.
    for (int i = 0; i < times; ++i)
        at_.emplace_back(logged + static_cast<size_t>(i), fault);
}

void UnitSimulator::SetFault(Fault fault)
{
    std::lock_guard lock(mutex_);
    persistent_ = fault;
}

void UnitSimulator::SetFaultFrom(size_t logged, Fault fault)
{
    std::lock_guard lock(mutex_);
    // Only one threshold is kept; a later call replaces it.
    from_.emplace(logged, std::move(fault));
}

void UnitSimulator::ClearFaults()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
    persistent_.reset();
    from_.reset();
    at_.clear();
}

void UnitSimulator::StartNoise()
{
    std::unique_lock lock(mutex_);
    noise_ = true;
    const char byte = 1;
    (void)!::write(wake_[1], &byte, 1);
    // Returns once the worker has sent at least one junk burst, so the line is already drowned, or
    // once it stops.
    noiseChanged_.wait(lock, [&] { return noiseSending_ || stop_; });
}

void UnitSimulator::StopNoise()
{
    std::unique_lock lock(mutex_);
    noise_ = false;
    const char byte = 1;
    (void)!::write(wake_[1], &byte, 1);
    // Returns once the worker has seen noise_ cleared, so no junk burst follows this call.
    noiseChanged_.wait(lock, [&] { return !noiseSending_ || stop_; });
}

void UnitSimulator::SendRaw(const std::vector<uint8_t>& bytes)
{
    {
        std::lock_guard lock(mutex_);
        outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
    }
    const char byte = 1;
    (void)!::write(wake_[1], &byte, 1);
}

void UnitSimulator::Hangup()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    const char byte = 1;
    (void)!::write(wake_[1], &byte, 1);
    if (thread_.joinable())
        thread_.join();
    // With the worker joined, closing the test side makes the program's device see a hang-up; fd_
    // of -1 keeps the destructor from closing an opened device twice.
    if (pty_)
        pty_->Hangup();
    else if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void UnitSimulator::SetRegister(int address, uint16_t value)
{
    std::lock_guard lock(mutex_);
    map_.SetRegister(address, value);
}

uint16_t UnitSimulator::Register(int address) const
{
    std::lock_guard lock(mutex_);
    return map_.Register(address);
}

void UnitSimulator::SetCoil(int address, bool value)
{
    std::lock_guard lock(mutex_);
    map_.SetCoil(address, value);
}

bool UnitSimulator::Coil(int address) const
{
    std::lock_guard lock(mutex_);
    return map_.Coil(address);
}

std::vector<LoggedRequest> UnitSimulator::Requests() const
{
    std::lock_guard lock(mutex_);
    return log_;
}

size_t UnitSimulator::RequestCount() const
{
    std::lock_guard lock(mutex_);
    return log_.size();
}

void UnitSimulator::SetRequestListener(std::function<void(const LoggedRequest&)> listener)
{
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void UnitSimulator::ClearRequests()
{
    std::lock_guard lock(mutex_);
    log_.clear();
    answered_ = 0;
}

bool UnitSimulator::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return logged_.wait_for(lock, timeout, [&] { return log_.size() >= count; });
}

bool UnitSimulator::WaitForAnswered(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // answered_ rises after Answer returns, so each counted frame's reply has been written or
    // dropped; only frames cut by Serve count.
    return logged_.wait_for(lock, timeout, [&] { return answered_ >= count; });
}

bool UnitSimulator::PauseFor(std::chrono::microseconds time)
{
    // Sleeps in ppoll on the wake pipe so a stop ends the pause early with false; other wake bytes
    // are drained and the rest of the time is slept.
    const auto until = std::chrono::steady_clock::now() + time;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                return false;
        }
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return true;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec ts { static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000) };
        pollfd p { wake_[0], POLLIN, 0 };
        if (::ppoll(&p, 1, &ts, nullptr) > 0) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) { }
        }
    }
}

bool UnitSimulator::WriteAll(const uint8_t* bytes, size_t count)
{
    size_t put = 0;
    while (put < count) {
        const ssize_t n = ::write(fd_, bytes + put, count - put);
        if (n > 0) {
            put += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        // Reached on EAGAIN or a zero write: waits up to 10 ms for room or a wake byte, then
        // returns false if the simulator is stopping.
        pollfd p[2] = { { fd_, POLLOUT, 0 }, { wake_[0], POLLIN, 0 } };
        ::poll(p, 2, 10);
        std::lock_guard lock(mutex_);
        if (stop_)
            return false;
    }
    return true;
}

std::optional<Fault> UnitSimulator::NextFault()
{
    std::lock_guard lock(mutex_);
    // Order: queued faults, then an indexed one for the request just logged, then SetFaultFrom
    // once reached, then the persistent fault.
    if (!faults_.empty()) {
        const Fault f = faults_.front();
        faults_.pop_front();
        return f;
    }
    // The request being answered is logged already.
    for (auto it = at_.begin(); it != at_.end(); ++it)
        if (it->first + 1 == log_.size()) {
            // Index 2 matches when the log holds 3 frames, the third being the one answered; a
            // matched entry is used once.
            const Fault f = it->second;
            at_.erase(it);
            return f;
        }
    if (from_ && log_.size() > from_->first)
        return from_->second;
    return persistent_;
}

void UnitSimulator::Run()
{
    // Benchmarks tell the simulator's thread from the program's by its name.
    ::prctl(PR_SET_NAME, "unit-sim", 0, 0, 0);
    // Kept across passes so a frame split over several reads is joined.
    std::vector<uint8_t> pending;
    uint32_t seed = 0x2545F491u;
    // Set by end of file or a hard read error; from then on fd_ is neither polled nor written, and
    // only the wake pipe is watched.
    bool lineFailed = false;
    for (;;) {
        bool noise;
        std::vector<uint8_t> outbox;
        {
            std::lock_guard lock(mutex_);
            if (stop_) {
                // Releases a StartNoise or StopNoise caller that would otherwise wait on an ended
                // worker.
                noiseChanged_.notify_all();
                return;
            }
            noise = noise_;
            outbox.swap(outbox_);
            // noiseSending_ falls only here, acknowledging StopNoise.
            if (!noise && noiseSending_) {
                noiseSending_ = false;
                noiseChanged_.notify_all();
            }
        }
        if (!outbox.empty() && !lineFailed)
            WriteAll(outbox.data(), outbox.size());

        pollfd p[2] = { { lineFailed ? -1 : fd_, POLLIN, 0 }, { wake_[0], POLLIN, 0 } };
        // Noise repeats every millisecond; an idle line waits without limit; a partial frame gets
        // kFrameMs or kSilenceMs before the silence branch below logs it.
        const int timeout = noise       ? 1
            : pending.empty()           ? -1
            : MayBeKnownLength(pending) ? kFrameMs
                                        : kSilenceMs;
        const int r = ::poll(p, 2, timeout);
        if (r < 0 && errno != EINTR)
            return;
        if (p[1].revents & POLLIN) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) { }
        }
        if (noise) {
            // Whatever the program sends is drowned; keep the line busy.
            uint8_t sink[256];
            // Incoming bytes and any partial frame are thrown away, so nothing is logged or
            // answered during noise.
            while (::read(fd_, sink, sizeof sink) > 0) { }
            const auto junk = Junk(64, seed);
            (void)!::write(fd_, junk.data(), junk.size());
            pending.clear();
            std::lock_guard lock(mutex_);
            if (!noiseSending_) {
                noiseSending_ = true;
                noiseChanged_.notify_all();
            }
            continue;
        }
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            uint8_t buffer[512];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0)
                pending.insert(pending.end(), buffer, buffer + n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                lineFailed = true;
            if (n > 0) {
                Serve(pending);
                continue;
            }
        }
        // r is 0 only after a whole timeout with no bytes.
        if (r == 0 && !pending.empty()) {
            // Silence: what is left is one frame of a length we could not tell.
            LoggedRequest request;
            request.frame = pending;
            request.slave = pending[0];
            request.function = pending.size() > 1 ? pending[1] : 0;
            // Needs slave, function and two CRC bytes, low byte first; address and quantity keep
            // their defaults, and neither the listener nor answered_ sees this frame.
            request.crcOk = pending.size() >= 4
                && ModbusCrc(pending.data(), pending.size() - 2)
                    == (pending[pending.size() - 2] | (pending[pending.size() - 1] << 8));
            pending.clear();
            {
                std::lock_guard lock(mutex_);
                log_.push_back(request);
            }
            logged_.notify_all();
            if (request.crcOk)
                Answer(request);
        }
    }
}

void UnitSimulator::Serve(std::vector<uint8_t>& pending)
{
    // One read may hold several frames; stops when the next frame's length is unknown or not yet
    // complete.
    while (pending.size() >= 2) {
        const int function = pending[1];
        size_t need;
        // Codes 1 to 6 take 8 bytes; for 15 and 16 byte 6 counts the data bytes, so 4 there makes
        // need 9 + 4 = 13.
        if (function >= 1 && function <= 6)
            need = 8;
        else if ((function == 15 || function == 16) && pending.size() >= 7)
            need = 9 + pending[6];
        else
            return; // wait for silence to end the frame
        if (pending.size() < need)
            return;
        LoggedRequest request;
        request.frame.assign(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(need));
        const uint16_t crc = ModbusCrc(request.frame.data(), need - 2);
        request.crcOk = request.frame[need - 2] == (crc & 0xFF) && request.frame[need - 1] == (crc >> 8);
        request.slave = request.frame[0];
        request.function = function;
        request.address = (request.frame[2] << 8) | request.frame[3];
        request.quantity = (request.frame[4] << 8) | request.frame[5];
        // After a bad CRC the frame boundary is unknown, so all pending bytes go.
        if (request.crcOk)
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(need));
        else
            pending.clear(); // out of step: start again with the next burst
        std::function<void(const LoggedRequest&)> listener;
        {
            std::lock_guard lock(mutex_);
            log_.push_back(request);
            // Copied under the lock and called outside it, since the listener may call methods
            // that take mutex_, which is not recursive.
            listener = listener_;
        }
        logged_.notify_all();
        if (listener)
            listener(request);
        if (request.crcOk)
            Answer(request);
        {
            std::lock_guard lock(mutex_);
            // Counted also for bad-CRC and other-slave frames, once Serve is done with each.
            ++answered_;
        }
        logged_.notify_all();
    }
}

std::vector<uint8_t> UnitSimulator::BuildReply(const LoggedRequest& request)
{
    const int slave = request.slave;
    const int function = request.function;
    std::lock_guard lock(mutex_);
    switch (function) {
    case 1: {
        const int count = request.quantity;
        if (count < 1 || count > 2000)
            return ExceptionReply(slave, function, 3);
        if (!map_.HasCoils(request.address, count))
            return ExceptionReply(slave, function, 2);
        // Eight coils a byte, first in bit 0: 10 coils need (10 + 7) / 8 = 2 bytes, with coil 9 in
        // bit 1 of the second.
        std::vector<uint8_t> reply { static_cast<uint8_t>(slave), 1, static_cast<uint8_t>((count + 7) / 8) };
        reply.resize(3 + static_cast<size_t>((count + 7) / 8), 0);
        for (int i = 0; i < count; ++i)
            if (map_.Coil(request.address + i))
                reply[3 + static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(1 << (i % 8));
        AppendCrc(reply);
        return reply;
    }
    case 3: {
        const int count = request.quantity;
        if (count < 1 || count > 125)
            return ExceptionReply(slave, function, 3);
        if (!map_.HasRegisters(request.address, count))
            return ExceptionReply(slave, function, 2);
        // Each register goes high byte first; 2 registers give byte count 4.
        std::vector<uint8_t> reply { static_cast<uint8_t>(slave), 3, static_cast<uint8_t>(2 * count) };
        for (int i = 0; i < count; ++i) {
            const uint16_t v = map_.Register(request.address + i);
            reply.push_back(static_cast<uint8_t>(v >> 8));
            reply.push_back(static_cast<uint8_t>(v & 0xFF));
        }
        AppendCrc(reply);
        return reply;
    }
    case 6: {
        if (!map_.HasRegisters(request.address, 1))
            return ExceptionReply(slave, function, 2);
        // The write happens before any fault is applied, so a dropped or altered reply still
        // leaves the new value stored.
        map_.SetRegister(request.address, static_cast<uint16_t>(request.quantity));
        std::vector<uint8_t> reply(request.frame.begin(), request.frame.end() - 2);
        AppendCrc(reply);
        return reply;
    }
    default:
        return ExceptionReply(slave, function, 1);
    }
}

void UnitSimulator::Answer(const LoggedRequest& request)
{
    // Broadcasts get no reply, but a function 6 broadcast still writes.
    if (request.slave == 0) {
        if (request.function == 6)
            BuildReply(request);
        return;
    }
    if (request.slave != slave_)
        return;
    // Taken only for this slave's requests, before the reply is built.
    const std::optional<Fault> fault = NextFault();
    std::vector<uint8_t> reply = BuildReply(request);
    uint32_t seed = static_cast<uint32_t>(request.address * 7919 + 17);
    if (fault) {
        switch (fault->kind) {
        case Fault::Kind::Silence:
            return;
        case Fault::Kind::BadCrc:
            reply.back() ^= 0xFF;
            break;
        case Fault::Kind::WrongSlave:
            reply[0] = static_cast<uint8_t>(slave_ + 1);
            ReplaceCrc(reply);
            break;
        case Fault::Kind::WrongFunction:
            // Keeps the exception bit and swaps code 3 for 4 and any other for 3: 0x83 becomes
            // 0x84.
            reply[1] = static_cast<uint8_t>((reply[1] & 0x80) | ((reply[1] & 0x7F) == 3 ? 4 : 3));
            ReplaceCrc(reply);
            break;
        case Fault::Kind::Exception:
            reply = ExceptionReply(slave_, request.function, fault->value);
            break;
        case Fault::Kind::Raw:
            reply = fault->bytes;
            break;
        case Fault::Kind::ShortReply:
            // Truncates to fault->value bytes and never lengthens; a negative value sends nothing.
            reply.resize(std::min(reply.size(), static_cast<size_t>(std::max(fault->value, 0))));
            break;
        case Fault::Kind::Delay:
            if (!PauseFor(std::chrono::milliseconds(fault->value)))
                return;
            break;
        case Fault::Kind::StaleBytes: {
            auto junk = Junk(static_cast<size_t>(std::max(fault->value, 0)), seed);
            reply.insert(reply.begin(), junk.begin(), junk.end());
            break;
        }
        case Fault::Kind::TrailingBytes: {
            if (!WriteAll(reply.data(), reply.size()))
                return;
            // The whole reply goes first, then one junk byte every 0.5 ms; a stop or write failure
            // abandons the rest.
            for (uint8_t b : Junk(static_cast<size_t>(std::max(fault->value, 0)), seed)) {
                if (!PauseFor(std::chrono::microseconds(500)) || !WriteAll(&b, 1))
                    return;
            }
            return;
        }
        case Fault::Kind::WrongByteCount:
            // Only a normal reply to 1 or 3 has a byte count; lowering it by one makes it disagree
            // with the data.
            if ((request.function == 1 || request.function == 3) && !(reply[1] & 0x80)) {
                reply[2] = static_cast<uint8_t>(reply[2] - 1);
                ReplaceCrc(reply);
            }
            break;
        case Fault::Kind::WrongEcho:
            // Only a normal function 6 echo gets its value field set to fault->value.
            if (request.function == 6 && !(reply[1] & 0x80)) {
                const uint16_t v = static_cast<uint16_t>(fault->value);
                reply[4] = static_cast<uint8_t>(v >> 8);
                reply[5] = static_cast<uint8_t>(v & 0xFF);
                ReplaceCrc(reply);
            }
            break;
        }
    }
    WriteAll(reply.data(), reply.size());
}

} // namespace testsupport
