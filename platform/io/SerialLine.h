#pragma once

// One termios serial line, held exclusively: open a device path, set the baud rate and frame,
// read and write with millisecond time-outs, purge, drain, and put the line back as it was found
// when it closes. The COM calls and the USB converter's driver stand-in are both built on it.

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <termios.h>

namespace io {

struct LineSettings {
    unsigned baud = 9600;
    int dataBits = 8; // 5 to 8
    int stopBits = 1; // 1 or 2
    char parity = 'N'; // 'N' none, 'O' odd, 'E' even, 'M' mark, 'S' space
    bool rtsCts = false; // hardware handshake
    bool xonXoffOut = false;
    bool xonXoffIn = false;
};

class SerialLine {
public:
    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the device for reading and writing, locks it against every other opener (flock and
    // TIOCEXCL) and switches it to raw mode, keeping the state it had for Close. Returns 0 or an
    // errno value: ENOENT missing, EACCES no permission, EBUSY held by someone else, ENOTTY not a
    // terminal.
    int Open(const std::string& path);
    // Puts the saved line state back, unlocks and closes. Harmless when closed.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    int Fd() const { return fd_; }

    // 0 or errno; EINVAL for a rate or frame the line cannot do.
    int Configure(const LineSettings& settings);
    int GetSettings(LineSettings& settings) const;

    // Reads up to count bytes. totalMs bounds the whole call (< 0: no bound, 0: only what is
    // already there); intervalMs > 0 also ends it when that long passes between two bytes after
    // the first. Returns the bytes read (fewer on time-out) or -errno when the line fails; bytes
    // read before a failure are reported through *partial when given.
    // Once bytes flow, the rest of a read without intervalMs is waited for as the time the line
    // needs to carry it, so that a frame costs a wake-up or two instead of one per byte; a reply
    // announced by ExpectFrame is slept through from the request's end to its own.
    ssize_t Read(void* buffer, size_t count, int totalMs, int intervalMs = 0, size_t* partial = nullptr);
    // Writes count bytes within totalMs (< 0: no bound). Returns the bytes written or -errno.
    ssize_t Write(const void* buffer, size_t count, int totalMs, size_t* partial = nullptr);

    // Microseconds since the line last received a byte (read or discarded), or since it opened.
    long long QuietUs() const;
    // The next bytes read are a frame of `bytes` answering what was last written (0: no frame
    // awaited). The reads that take it sleep until the frame can have arrived whole, once the
    // request has left and the peer kept the 3.5 characters of silence before answering, instead
    // of waking as it comes in; a shorter frame (an exception reply) is taken at that moment too.
    // A frame read whole later than it could have ended (the reader woke late) counts as
    // received when it could have ended, but no more than credit before it was taken: the
    // silence that follows it (QuietUs) then includes the reader's lateness, and a caller that
    // keeps a gap of credit + 3.5 characters still leaves the wire 3.5, as no byte is taken
    // before it ended on the wire.
    void ExpectFrame(size_t bytes, std::chrono::microseconds credit = {});

    // Discards what is queued in either direction. 0 or errno.
    int Purge(bool input, bool output);
    // Waits until everything written has left. 0 or errno.
    int Drain();
    // Sets or clears DTR and RTS; lines without modem control (pseudo-terminals) accept it silently.
    int SetModemLines(bool dtr, bool rts);
    // Asks a USB converter's driver to pass bytes on at once. ENOTTY or EINVAL where the line has
    // no such setting (pseudo-terminals), which callers may ignore.
    int SetLowLatency();

    static bool IsSupportedBaud(unsigned baud);

private:
    int fd_ = -1;
    bool locked_ = false;
    bool haveSaved_ = false;
    termios saved_ {};
    std::string path_;
    long long charTimeNs_ = 0; // one character on the wire at the configured rate and frame
    std::chrono::steady_clock::time_point lastByteAt_ {};
    // When what was last written has left the line, at the configured rate.
    std::chrono::steady_clock::time_point sentEndAt_ {};
    size_t expected_ = 0; // the frame ExpectFrame announced
    size_t expectedGot_ = 0; // and how much of it has been read
    std::chrono::steady_clock::time_point expectedEndAt_ {}; // when it can have ended on the wire
    std::chrono::microseconds credit_ {}; // how long before its taking its end may be counted
};

} // namespace io
