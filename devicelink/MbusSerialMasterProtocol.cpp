/*
 * Opens, queries and closes the serial port that carries this master's exchanges, and hands each
 * exchange to the retry loop. OpenPort checks the master's state and the data bits before it
 * touches the port. It then maps the port's open results onto Modbus result codes, and closes the
 * port again when the line parameters are refused.
 */
#include "devicelink/MbusSerialMasterProtocol.h"

#include "devicelink/MbusResult.h"
#include "devicelink/PortResult.h"

namespace devicelink {

// A port still open is closed here, so it is let go of when the master is destroyed.
MbusSerialMasterProtocol::~MbusSerialMasterProtocol()
{
    if (port_.IsOpen())
        port_.Close();
}

int MbusSerialMasterProtocol::IsOpen()
{
    return port_.IsOpen() ? 1 : 0;
}

void MbusSerialMasterProtocol::ClosePort()
{
    port_.Close();
}

int MbusSerialMasterProtocol::TransceiveWithRetries(
    int slaveAddr, int function, const uint8_t* request, int requestLength, uint8_t* reply, int replyLength)
{
    return RetryTransceive(slaveAddr, function, request, requestLength, reply, replyLength);
}

int MbusSerialMasterProtocol::OpenPort(
    const char* portName, int baudRate, int dataBits, int stopBits, int parity)
{
    if (IsOpen())
        return kMbusIllegalState;
    // Checked before the open, so a refused data width never takes hold of the port.
    if (dataBits != 7 && dataBits != 8)
        return kMbusIllegalArgument;
    const int opened = port_.Open(portName);
    if (opened == kPortAccessDenied)
        return kMbusPortAlreadyOpen;
    if (opened != kPortSuccess)
        return kMbusOpenError;
    if (port_.Configure(baudRate, dataBits, stopBits, parity, 0) != kPortSuccess) {
        // A half-configured port would stay held, and a retry would only hear "already open".
        port_.Close();
        return kMbusIllegalArgument;
    }
    return kMbusSuccess;
}

} // namespace devicelink
