#pragma once

// The Modbus RTU master on an FTDI USB converter, opened by the converter's description. Its
// exchange drains what is left on the line before it purges, and does not wait for the frame to
// leave after writing it.

#include "devicelink/FtdiPacket.h"
#include "devicelink/MbusMasterFunctions.h"

#include <memory>
#include <string>

namespace devicelink {

// The descriptions a unit's converter may carry, in the order they are tried.
inline constexpr const char* kUnitConverterDescriptions[] = { "Tavrinox", "q-dox", "USB <-> Serial", "Z4R" };

class MbusRtuOverUSBMasterProtocol : public MbusMasterFunctions {
public:
    static constexpr int kFrameBufferSize = 304;

    explicit MbusRtuOverUSBMasterProtocol(io::FtdiDriver& driver = io::FtdiDriver::System());
    ~MbusRtuOverUSBMasterProtocol() override;

    int IsOpen() override;
    void ClosePort() override;
    int TransceiveWithRetries(int slaveAddr, int function, const uint8_t* request, int requestLength,
        uint8_t* reply, int replyLength) override;
    // Opens the first free converter with this description and sets its line. 1 unless dataBits
    // is 8, and 1 when the converter refuses the line settings (it is closed again then); 0x42
    // when no converter is attached at all; otherwise the port's result: 0, 0x1103 (none has the
    // description), 0x1104 (refused: no permission, or in use), 0x1102.
    virtual int OpenByDescription(
        const char* description, int baudRate, int dataBits, int stopBits, int parity, int flowControl);
    // Tries each description in turn until one opens; the result of the last attempt. When none
    // opens, OpenErrorText tells the most useful of the failures.
    int OpenByDescriptions(const char* const* descriptions, int count, int baudRate, int dataBits,
        int stopBits, int parity, int flowControl);
    // Drain what is left on the line, purge, write, read the reply.
    int TransceiveFrame(int slaveAddr, int function, const uint8_t* request, int requestLength,
        uint8_t* reply, int replyLength) override;

    std::string GetDeviceName() const { return deviceName_; }
    // Why the last open failed, in words for the user; empty after a successful open.
    const std::string& OpenErrorText() const { return openErrorText_; }
    int CharacterGap() const { return frameSilence_; }
    TFTDIPacket& Port() { return *port_; }

private:
    int frameSilence_ = 1; // the character gap, milliseconds
    int silenceCredit_ = 0; // RtuSilenceCredit, microseconds
    uint8_t frameBuffer_[kFrameBufferSize] {};
    std::unique_ptr<TFTDIPacket> port_;
    std::string deviceName_;
    std::string openErrorText_;
};

} // namespace devicelink
