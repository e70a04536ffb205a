/*
 * Drives one termios line through a non-blocking descriptor, with poll supplying every wait. Open
 * locks the device, saves its state and switches it to raw; Close puts that state back. Configure
 * sets the frame and derives charTimeNs_, and the timing model depends on that value. Write
 * advances sentEndAt_, ExpectFrame turns it into the announced reply's end, and Read uses both,
 * with lastByteAt_, to sleep through frames instead of waking per byte. QuietUs reports
 * lastByteAt_, which reads, a late frame's credit and Purge all move. Every call but Close answers
 * EBADF before Open succeeds.
 */
#include "platform/io/SerialLine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace io {

namespace {

using Clock = std::chrono::steady_clock;

struct BaudEntry {
    unsigned rate;
    speed_t code;
};

// The only rates the line accepts; a rate missing here fails Configure and IsSupportedBaud with
// EINVAL and reads back from GetSettings as 0.
constexpr BaudEntry kBauds[] = {
    { 50, B50 },
    { 75, B75 },
    { 110, B110 },
    { 134, B134 },
    { 150, B150 },
    { 200, B200 },
    { 300, B300 },
    { 600, B600 },
    { 1200, B1200 },
    { 1800, B1800 },
    { 2400, B2400 },
    { 4800, B4800 },
    { 9600, B9600 },
    { 19200, B19200 },
    { 38400, B38400 },
    { 57600, B57600 },
    { 115200, B115200 },
    { 230400, B230400 },
    { 460800, B460800 },
    { 500000, B500000 },
    { 576000, B576000 },
    { 921600, B921600 },
    { 1000000, B1000000 },
    { 1152000, B1152000 },
    { 1500000, B1500000 },
    { 2000000, B2000000 },
    { 2500000, B2500000 },
    { 3000000, B3000000 },
    { 3500000, B3500000 },
    { 4000000, B4000000 },
};

// Linear search; on false, code is left untouched.
bool SpeedCode(unsigned rate, speed_t& code)
{
    for (const auto& e : kBauds) {
        if (e.rate == rate) {
            code = e.code;
            return true;
        }
    }
    return false;
}

// A code not in the table, such as B0, yields 0.
unsigned RateOf(speed_t code)
{
    for (const auto& e : kBauds)
        if (e.code == code)
            return e.rate;
    return 0;
}

// Milliseconds left until the deadline, rounded up so that poll never wakes early; -1 means no bound.
int MillisLeft(bool bounded, Clock::time_point deadline)
{
    if (!bounded)
        return -1;
    const auto now = Clock::now();
    if (now >= deadline)
        return 0;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
    // Worked: 1500 µs left gives (1500 + 999) / 1000 = 2 ms, and 1 µs left gives 1 ms, never 0
    // while time remains.
    return static_cast<int>((us + 999) / 1000);
}

// poll() that survives signals. Returns >0 ready, 0 time-out, -errno.
int PollFor(int fd, short events, int timeoutMs, short& revents)
{
    pollfd p { fd, events, 0 };
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        // An interrupted poll is simply repeated; revents is written only once poll has really
        // answered.
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -errno;
        revents = p.revents;
        return r;
    }
}

} // namespace

SerialLine::~SerialLine()
{
    // Closing here restores the saved line state and drops the lock even when the owner never
    // called Close.
    Close();
}

bool SerialLine::IsSupportedBaud(unsigned baud)
{
    speed_t code;
    return SpeedCode(baud, code);
}

int SerialLine::Open(const std::string& path)
{
    Close();
    // O_NONBLOCK keeps open from waiting on carrier and makes empty reads and full writes return
    // EAGAIN, so poll can enforce the time-outs; O_NOCTTY keeps the tty from becoming the
    // process's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // flock works even for root, whom TIOCEXCL does not stop; another opener gets EWOULDBLOCK.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK is reported as EBUSY, the value the header promises for a line held
        // elsewhere.
        const int err = (errno == EWOULDBLOCK) ? EBUSY : errno;
        ::close(fd);
        return err;
    }
    termios tio {};
    // A descriptor that is not a terminal fails here (ENOTTY); the lock is released before the
    // descriptor is closed.
    if (::tcgetattr(fd, &tio) != 0) {
        const int err = errno;
        ::flock(fd, LOCK_UN);
        ::close(fd);
        return err;
    }
    ::ioctl(fd, TIOCEXCL);
    // The state is recorded before going raw, so the Close on a failed tcsetattr below restores
    // the saved settings and unlocks.
    fd_ = fd;
    lastByteAt_ = Clock::now();
    locked_ = true;
    saved_ = tio;
    haveSaved_ = true;
    path_ = path;

    termios raw = tio;
    ::cfmakeraw(&raw);
    // CLOCAL ignores the modem status lines and CREAD enables the receiver, so reads work with no
    // carrier present.
    raw.c_cflag |= CLOCAL | CREAD;
    // VMIN 1 makes an empty non-blocking read say EAGAIN, so that 0 can only mean a hang-up.
    raw.c_cc[VMIN] = 1;
    // VTIME 0 sets no inter-byte timer in the driver; all waiting is done by poll.
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        const int err = errno;
        Close();
        return err;
    }
    return 0;
}

void SerialLine::Close()
{
    if (fd_ < 0)
        return;
    // The saved state is restored only if it was captured.
    if (haveSaved_)
        ::tcsetattr(fd_, TCSANOW, &saved_);
    ::ioctl(fd_, TIOCNXCL);
    if (locked_)
        ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // Resetting the fields makes a second Close return at once.
    fd_ = -1;
    locked_ = false;
    haveSaved_ = false;
    path_.clear();
}

int SerialLine::Configure(const LineSettings& s)
{
    if (fd_ < 0)
        return EBADF;
    speed_t code;
    // Every setting is checked before the line is touched, so a rejected frame leaves the current
    // one in force.
    if (!SpeedCode(s.baud, code))
        return EINVAL;
    tcflag_t size;
    switch (s.dataBits) {
    case 5:
        size = CS5;
        break;
    case 6:
        size = CS6;
        break;
    case 7:
        size = CS7;
        break;
    case 8:
        size = CS8;
        break;
    default:
        return EINVAL;
    }
    if (s.stopBits != 1 && s.stopBits != 2)
        return EINVAL;
    termios tio {};
    if (::tcgetattr(fd_, &tio) != 0)
        return errno;
    ::cfmakeraw(&tio);
    // All frame and handshake bits are cleared first, so nothing from the previous configuration
    // carries over.
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    tio.c_cflag |= size | CLOCAL | CREAD;
    if (s.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    switch (s.parity) {
    case 'N':
        break;
    case 'O':
        tio.c_cflag |= PARENB | PARODD;
        break;
    case 'E':
        tio.c_cflag |= PARENB;
        break;
    // With CMSPAR, PARODD selects mark parity and its absence selects space parity.
    case 'M':
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case 'S':
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        return EINVAL;
    }
    // INPCK turns on parity checking of received bytes whenever a parity bit is sent.
    if (s.parity != 'N')
        tio.c_iflag |= INPCK;
    if (s.rtsCts)
        tio.c_cflag |= CRTSCTS;
    // Software flow control is cleared, then set per direction: IXON governs output and IXOFF
    // governs input.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.xonXoffOut)
        tio.c_iflag |= IXON;
    if (s.xonXoffIn)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, code) != 0 || ::cfsetospeed(&tio, code) != 0)
        return EINVAL;
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0)
        return errno;
    const int bits = 1 + s.dataBits + (s.parity != 'N' ? 1 : 0) + s.stopBits;
    // Start bit + data + parity + stop bits, in nanoseconds rounded up. Worked: 8N1 at 9600 gives
    // 10 bits, (10e9 + 9599) / 9600 = 1041667 ns; 8E1 at 19200 gives 11 bits, 572917 ns.
    charTimeNs_ = (bits * 1000000000LL + s.baud - 1) / s.baud;
    return 0;
}

int SerialLine::GetSettings(LineSettings& s) const
{
    if (fd_ < 0)
        return EBADF;
    termios tio {};
    if (::tcgetattr(fd_, &tio) != 0)
        return errno;
    // The rate is taken from the output speed and is 0 when it is not in the table.
    s.baud = RateOf(::cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        s.dataBits = 5;
        break;
    case CS6:
        s.dataBits = 6;
        break;
    case CS7:
        s.dataBits = 7;
        break;
    default:
        s.dataBits = 8;
        break;
    }
    s.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    if (!(tio.c_cflag & PARENB))
        s.parity = 'N';
    else if (tio.c_cflag & CMSPAR)
        s.parity = (tio.c_cflag & PARODD) ? 'M' : 'S';
    else
        s.parity = (tio.c_cflag & PARODD) ? 'O' : 'E';
    s.rtsCts = (tio.c_cflag & CRTSCTS) != 0;
    s.xonXoffOut = (tio.c_iflag & IXON) != 0;
    s.xonXoffIn = (tio.c_iflag & IXOFF) != 0;
    return 0;
}

ssize_t SerialLine::Read(void* buffer, size_t count, int totalMs, int intervalMs, size_t* partial)
{
    if (partial)
        *partial = 0;
    if (fd_ < 0)
        return -EBADF;
    auto* out = static_cast<unsigned char*>(buffer);
    size_t got = 0;
    // A failure hands back what moved before it.
    const auto fail = [&](int err) {
        if (partial)
            *partial = got;
        return static_cast<ssize_t>(-err);
    };
    const bool bounded = totalMs >= 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(bounded ? totalMs : 0);
    // Allows one timed sleep per stall: it is reset whenever bytes arrive, and after a sleep that
    // brought nothing the loop falls through to poll.
    bool slept = false;
    while (got < count) {
        const ssize_t n = ::read(fd_, out + got, count - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            // True when this read crosses the announced frame's length. Worked: expected_ 8,
            // expectedGot_ 5, n 4 gives 5 < 8 and 9 ≥ 8. If taken after expectedEndAt_ of 10 ms,
            // at 14 ms with credit 2 ms, lastByteAt_ becomes max(10, 12) = 12 ms.
            const bool completes
                = expectedGot_ < expected_ && expectedGot_ + static_cast<size_t>(n) >= expected_;
            expectedGot_ += static_cast<size_t>(n);
            lastByteAt_ = Clock::now();
            if (completes && lastByteAt_ > expectedEndAt_)
                lastByteAt_ = std::max(expectedEndAt_, lastByteAt_ - credit_);
            slept = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Only EAGAIN, meaning nothing queued, reaches the waiting below.
        if (n < 0 && errno != EAGAIN)
            return fail(errno);
        // A hung-up line reads as end of file; treat it as the failure it is.
        if (n == 0)
            return fail(EIO);
        // A frame on its way is slept through rather than woken for byte by byte (a terminal wakes
        // its reader for every byte, whatever VMIN says): an announced reply until it can have
        // arrived whole; the rest of a frame in the middle of arriving (a byte came within the
        // last two characters' time) until it can have arrived whole too: n characters still to
        // come are all there n character times after the latest one was taken, as that one came
        // at most a character before it was taken. A late reply so costs two wake-ups, not three.
        // A last single character is awaited as it arrives instead, which wakes as often and ends
        // the read with the frame.
        if (!slept && intervalMs == 0 && charTimeNs_ > 0 && totalMs != 0) {
            // Only for reads without an inter-byte limit, on a configured line, and when waiting
            // is allowed at all.
            const auto now = Clock::now();
            const auto character = std::chrono::nanoseconds(charTimeNs_);
            size_t toCome = count - got;
            // Waits for the larger of what the buffer still wants and what the announced frame
            // still lacks.
            if (expected_ > expectedGot_)
                toCome = std::max(toCome, expected_ - expectedGot_);
            Clock::time_point until {};
            // Worked: at 9600 8N1 (about 1.04 ms per character), an 8-byte reply is awaited until
            // sentEndAt_ + 3.65 ms + 8.33 ms, about 12 ms after the request left.
            if (expected_ > 0 && expectedGot_ == 0 && sentEndAt_ > lastByteAt_)
                until = sentEndAt_ + character * 7 / 2 + character * static_cast<long>(expected_);
            else if (now - lastByteAt_ < 2 * character && toCome > 1)
                until = lastByteAt_ + character * static_cast<long>(toCome);
            if (until > now) {
                if (bounded && until > deadline)
                    until = deadline;
                std::this_thread::sleep_until(until);
                slept = true;
                continue;
            }
        }
        int wait = MillisLeft(bounded, deadline);
        // Once a byte has arrived, the wait is shortened to the inter-byte limit when that is
        // sooner.
        if (got > 0 && intervalMs > 0 && (wait < 0 || intervalMs < wait))
            wait = intervalMs;
        // Reached with totalMs 0 or an expired deadline; the read ends with whatever it has.
        if (wait == 0)
            break;
        short revents = 0;
        const int r = PollFor(fd_, POLLIN, wait, revents);
        if (r < 0)
            return fail(-r);
        if (r == 0) {
            // A poll time-out after the first byte means the inter-byte gap ran out.
            if (got > 0 && intervalMs > 0)
                break;
            if (MillisLeft(bounded, deadline) == 0)
                break;
            continue;
        }
        // A hang-up with data still queued is read first; it fails only once nothing is left to
        // take.
        if ((revents & (POLLERR | POLLNVAL)) || ((revents & POLLHUP) && !(revents & POLLIN)))
            return fail(EIO);
    }
    // Fewer than count bytes means the time ran out.
    return static_cast<ssize_t>(got);
}

ssize_t SerialLine::Write(const void* buffer, size_t count, int totalMs, size_t* partial)
{
    if (partial)
        *partial = 0;
    if (fd_ < 0)
        return -EBADF;
    const auto* in = static_cast<const unsigned char*>(buffer);
    size_t put = 0;
    // A failure hands back what moved before it.
    const auto fail = [&](int err) {
        if (partial)
            *partial = put;
        return static_cast<ssize_t>(-err);
    };
    const bool bounded = totalMs >= 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(bounded ? totalMs : 0);
    while (put < count) {
        const ssize_t n = ::write(fd_, in + put, count - put);
        if (n > 0) {
            put += static_cast<size_t>(n);
            // A frame written is the end of whatever was awaited before it.
            expected_ = 0;
            // New bytes queue behind those still leaving. Worked: at 1 ms per character, 8 bytes
            // written at t=0 end at 8 ms; 4 more written at t=2 ms end at 12 ms.
            sentEndAt_ = std::max(Clock::now(), sentEndAt_)
                + std::chrono::nanoseconds(charTimeNs_) * static_cast<long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return fail(errno);
        const int wait = MillisLeft(bounded, deadline);
        if (wait == 0)
            break;
        short revents = 0;
        const int r = PollFor(fd_, POLLOUT, wait, revents);
        if (r < 0)
            return fail(-r);
        // Error or hang-up bits without POLLOUT fail the write; with POLLOUT the loop writes
        // again.
        if (r > 0 && (revents & (POLLERR | POLLHUP | POLLNVAL)) && !(revents & POLLOUT))
            return fail(EIO);
    }
    return static_cast<ssize_t>(put);
}

long long SerialLine::QuietUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - lastByteAt_).count();
}

void SerialLine::ExpectFrame(size_t bytes, std::chrono::microseconds credit)
{
    // Must follow the Write of the request: Write clears expected_, and the end time here is built
    // on sentEndAt_.
    expected_ = bytes;
    expectedGot_ = 0;
    const auto character = std::chrono::nanoseconds(charTimeNs_);
    // The request's end, plus 3.5 characters of silence, plus one character per byte of the reply.
    expectedEndAt_ = std::chrono::time_point_cast<Clock::duration>(
        sentEndAt_ + character * 7 / 2 + character * static_cast<long>(bytes));
    credit_ = credit;
}

int SerialLine::Purge(bool input, bool output)
{
    if (fd_ < 0)
        return EBADF;
    if (!input && !output)
        return 0;
    // Bytes thrown away were received: the line was not quiet until now.
    int queued = 0;
    // Queued input that is about to be discarded still counts as received, so QuietUs restarts
    // now.
    if (input && ::ioctl(fd_, FIONREAD, &queued) == 0 && queued > 0)
        lastByteAt_ = Clock::now();
    const int which = (input && output) ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    return ::tcflush(fd_, which) == 0 ? 0 : errno;
}

int SerialLine::Drain()
{
    if (fd_ < 0)
        return EBADF;
    // tcdrain is repeated after a signal; any other failure is returned.
    while (::tcdrain(fd_) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int SerialLine::SetModemLines(bool dtr, bool rts)
{
    if (fd_ < 0)
        return EBADF;
    int set = 0;
    int clear = 0;
    (dtr ? set : clear) |= TIOCM_DTR;
    (rts ? set : clear) |= TIOCM_RTS;
    for (auto [request, bits] : { std::pair { TIOCMBIS, set }, std::pair { TIOCMBIC, clear } }) {
        if (bits == 0)
            continue;
        // ENOTTY and EINVAL, from lines without modem control, count as success.
        if (::ioctl(fd_, request, &bits) != 0 && errno != ENOTTY && errno != EINVAL)
            return errno;
    }
    return 0;
}

int SerialLine::SetLowLatency()
{
    if (fd_ < 0)
        return EBADF;
    serial_struct ss {};
    if (::ioctl(fd_, TIOCGSERIAL, &ss) != 0)
        return errno;
    // Read-modify-write keeps the line's other serial flags as they were.
    ss.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd_, TIOCSSERIAL, &ss) != 0)
        return errno;
    return 0;
}

} // namespace io
