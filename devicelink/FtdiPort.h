#pragma once

// A USB converter's line through the converter driver: the operations and result codes of the
// COM port (SerialPort), with the converter opened by its description.

#include "devicelink/RtuLine.h"
#include "platform/io/FtdiDriver.h"

#include <cstdint>
#include <string>

namespace devicelink {

class TFTDIPort : public RtuLine {
public:
    explicit TFTDIPort(io::FtdiDriver& driver = io::FtdiDriver::System());
    virtual ~TFTDIPort();
    TFTDIPort(const TFTDIPort&) = delete;
    TFTDIPort& operator=(const TFTDIPort&) = delete;

    // Opens the first free converter with this description, keeps its line state for Close,
    // purges it and sets 9600 8N1 without flow control. Not found 0x1103, refused 0x1104, other
    // failures 0x1102; a converter that cannot be set up is closed again (0x1101).
    int OpenByDescription(const char* description);
    // As SerialPort::Configure.
    int Configure(int baudRate, int dataBits, int stopBits, int parity, int flowControl);
    // Purges, puts the line state back and closes.
    void Close();
    int Purge();
    int Read(uint8_t* buffer, int count, int timeoutMs) override;
    int Write(const uint8_t* buffer, int count, int timeoutMs) override;
    int QuietMs() const override;
    bool IsOpen() const;

    // The number of converters attached, or -1 when the driver cannot tell.
    int CountDevices();
    // The description of converter index (at most 63 bytes); the driver's status.
    io::DWORD DescriptionByIndex(int index, std::string& description);
    // The driver's own purge of both directions; the driver's status.
    io::DWORD PurgeBuffers();
    // Why the last OpenByDescription of this thread failed, in words for the user.
    static std::string OpenErrorText();

    int BaudRate() const { return baudRate_; }
    int FlowControl() const { return flowControl_; }
    io::FtdiDriver& Driver() const { return driver_; }
    io::HANDLE Handle() const { return handle_; }

private:
    int SetTimeouts(io::DWORD readTotal, io::DWORD writeTotal, bool readNow = false);

    io::FtdiDriver& driver_;
    int baudRate_ = 0;
    int flowControl_ = 0;
    io::HANDLE handle_ = win::INVALID_HANDLE_VALUE;
    io::COMMTIMEOUTS timeouts_ {};
    io::DCB savedState_ {};
};

} // namespace devicelink
