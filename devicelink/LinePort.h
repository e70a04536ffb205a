#pragma once

// What the COM port (SerialPort) and the USB converter's port (TFTDIPort) have in common: the
// port operations and their result codes (PortResult.h), written once over a table of line calls
// (io::LineCalls) that each line fills with its own. A line differs only in how it is opened, and
// hands what its open gave to Adopt.
//
// Threads: opened, configured and closed on the user-interface thread (or on the port's worker
// when it reopens), then read and written by the port's worker; one thread at a time.

#include "devicelink/RtuLine.h"
#include "platform/io/LineCalls.h"

#include <cstdint>
#include <string>

namespace devicelink {

class LinePort : public RtuLine {
public:
    // Closes the port if it is open.
    virtual ~LinePort();
    LinePort(const LinePort&) = delete;
    LinePort& operator=(const LinePort&) = delete;

    // stopBits 1 or 2; parity 0 none, 1 odd, 2 even; flowControl 0 none, 1 RTS/CTS handshake.
    // 0x1105 when closed, 0x1102 when the line state cannot be read, 0x1101 for a value the port
    // does not take or a state the line refuses; then nothing is kept.
    int Configure(int baudRate, int dataBits, int stopBits, int parity, int flowControl);
    // Purges, puts the line state back and closes. Harmless when closed.
    void Close();
    // Discards both directions' buffers.
    int Purge();
    int Read(uint8_t* buffer, int count, int timeoutMs) override;
    int Write(const uint8_t* buffer, int count, int timeoutMs) override;
    long long QuietUs() const override;
    void ExpectFrame(int bytes, int creditUs = 0) override;
    bool IsOpen() const;

    int BaudRate() const { return baudRate_; }
    int FlowControl() const { return flowControl_; }
    io::HANDLE Handle() const { return handle_; }
    // Why the last open failed, in words for the user; empty after one that worked, or when the
    // line opened but could not be set up.
    const std::string& OpenFailure() const { return openFailure_; }

protected:
    explicit LinePort(io::LineCalls& calls);

    // Takes over what the line's open gave (the caller closed the port before opening): a failed
    // open's error becomes 0x1103 (not found), 0x1104 (access denied) or 0x1102; an opened line's
    // state is kept for Close (0x1102, and the line closed, when it cannot be read), it is purged
    // and set to 9600 8N1 without flow control; a line that cannot be set up is closed again.
    int Adopt(io::LineOpen opened);
    // All five time-outs 0 but the two totals given; readNow makes a read take what has arrived.
    int SetTimeouts(io::DWORD readTotal, io::DWORD writeTotal, bool readNow = false);

private:
    io::LineCalls& calls_;
    int baudRate_ = 0;
    int flowControl_ = 0;
    io::HANDLE handle_ = win::INVALID_HANDLE_VALUE;
    io::COMMTIMEOUTS timeouts_ {};
    io::DCB savedState_ {};
    std::string openFailure_;
};

} // namespace devicelink
