/*
 * Wraps each Modbus request in a lambda and runs it through Call. On the USB line Call repeats the
 * request until it succeeds or the tries run out, and it returns the result of the last try made.
 */
#include "devicelink/ModbusHandler.h"

#include "devicelink/MbusResult.h"

namespace devicelink {

template<class Request> int TModbusHandler::Call(MbusMasterFunctions* master, Request request) const
{
    if (!master)
        return kMbusIllegalState;
    // Example: on USB a request that fails three times and then succeeds makes four calls and
    // returns success. On a COM port a single failure is returned as it is.
    const int tries = ConnectionType() == kUsbConnection ? kUsbTries : 1;
    int result = kMbusSuccess;
    for (int i = 0; i < tries; ++i) {
        // A worker being stopped finishes the request in hand but starts no further tries.
        if (i > 0 && master->StopRequested())
            break;
        result = request(*master);
        if (result == kMbusSuccess)
            break;
    }
    return result;
}

int TModbusHandler::ReadCoils(
    MbusMasterFunctions* master, int slaveAddr, int startRef, int32_t* bitArr, int refCnt) const
{
    return Call(
        master, [&](MbusMasterFunctions& m) { return m.ReadCoils(slaveAddr, startRef, bitArr, refCnt); });
}

int TModbusHandler::ReadHoldingRegisters(
    MbusMasterFunctions* master, int slaveAddr, int startRef, int16_t* regArr, int refCnt) const
{
    return Call(master,
        [&](MbusMasterFunctions& m) { return m.ReadHoldingRegisters(slaveAddr, startRef, regArr, refCnt); });
}

int TModbusHandler::WriteRegister(
    MbusMasterFunctions* master, int slaveAddr, int regAddr, int16_t regVal) const
{
    return Call(master, [&](MbusMasterFunctions& m) { return m.WriteRegister(slaveAddr, regAddr, regVal); });
}

} // namespace devicelink
