#pragma once

// A COM port through the Win32 communication calls. Results are the port codes of PortResult.h.

#include "devicelink/RtuLine.h"
#include "platform/io/Comm.h"

#include <cstdint>

namespace devicelink {

class SerialPort : public RtuLine {
public:
    SerialPort() = default;
    virtual ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port exclusively, keeps its line state for Close, purges it and sets 9600 8N1
    // without flow control. A port that cannot be set up is closed again.
    int Open(const char* name);
    // stopBits 1 or 2; parity 0 none, 1 odd, 2 even; flowControl 0 none, 1 RTS/CTS handshake.
    int Configure(int baudRate, int dataBits, int stopBits, int parity, int flowControl);
    // Purges, puts the line state back and closes.
    void Close();
    int Purge();
    int Read(uint8_t* buffer, int count, int timeoutMs) override;
    int Write(const uint8_t* buffer, int count, int timeoutMs) override;
    int QuietMs() const override;
    // Waits until the output has left; refused under hardware flow control.
    int Flush();
    bool IsOpen() const;

    int BaudRate() const { return baudRate_; }
    int FlowControl() const { return flowControl_; }

private:
    int SetTimeouts(io::DWORD readTotal, io::DWORD writeTotal, bool readNow = false);

    int baudRate_ = 0;
    int flowControl_ = 0;
    io::HANDLE handle_ = win::INVALID_HANDLE_VALUE;
    io::COMMTIMEOUTS timeouts_ {};
    io::DCB savedState_ {};
};

} // namespace devicelink
