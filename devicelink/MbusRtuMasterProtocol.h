#pragma once

// The Modbus RTU master on a COM port: 8 data bits, the character gap and the frame exchange.

#include "devicelink/MbusSerialMasterProtocol.h"

namespace devicelink {

class MbusRtuMasterProtocol : public MbusSerialMasterProtocol {
public:
    static constexpr int kFrameBufferSize = 296;

    MbusRtuMasterProtocol() = default;

    // 1 unless dataBits is 8; otherwise as MbusSerialMasterProtocol::OpenPort.
    int OpenPort(const char* portName, int baudRate, int dataBits, int stopBits, int parity) override;
    // Purge, drain what is left on the line, write, wait until it has left, read the reply.
    int TransceiveFrame(int slaveAddr, int function, const uint8_t* request, int requestLength,
        uint8_t* reply, int replyLength) override;

    int CharacterGap() const { return frameSilence_; }

private:
    int frameSilence_ = 1; // the character gap, milliseconds
    int silenceCredit_ = 0; // RtuSilenceCredit, microseconds
    uint8_t frameBuffer_[kFrameBufferSize] {};
};

} // namespace devicelink
