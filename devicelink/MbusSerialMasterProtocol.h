#pragma once

// The Modbus master on a COM port: opening with line parameters and the retry loop. The frame
// exchange belongs to the framing (MbusRtuMasterProtocol).

#include "devicelink/MbusMasterFunctions.h"
#include "devicelink/SerialPort.h"

namespace devicelink {

class MbusSerialMasterProtocol : public MbusMasterFunctions {
public:
    MbusSerialMasterProtocol() = default;
    ~MbusSerialMasterProtocol() override;

    int IsOpen() override;
    void ClosePort() override;
    int TransceiveWithRetries(int slaveAddr, int function, const uint8_t* request, int requestLength,
        uint8_t* reply, int replyLength) override;
    // stopBits 1 or 2; parity 0 none, 1 odd, 2 even. 2 when already open, 0x43 when another
    // program holds the port, 0x42 when it cannot be opened, 1 for line parameters it refuses
    // (the port is closed again then).
    virtual int OpenPort(const char* portName, int baudRate, int dataBits, int stopBits, int parity);
    // Why the port's last open failed, in words for the user; empty after one that worked.
    const std::string& OpenErrorText() const { return port_.OpenFailure(); }

protected:
    SerialPort port_;
};

} // namespace devicelink
