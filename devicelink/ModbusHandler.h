#pragma once

// The one Modbus call wrapper of the program: on the USB line a request that fails is made again,
// up to five times in all, on top of the master's own retries; on a COM port it is made once.
// A request without a master fails with kMbusIllegalState and sends nothing. When the worker
// that owns the master is being stopped no further try is made after a failed one.

#include "devicelink/MbusMasterFunctions.h"
#include "platform/rtl/Object.h"

#include <atomic>
#include <cstdint>

namespace devicelink {

class TModbusHandler : public rtl::TObject {
public:
    static constexpr int kUsbConnection = 0;
    static constexpr int kUsbTries = 5;

    TModbusHandler() = default;

    // 0 = FTDI USB, anything else = COM. Set on the user-interface thread when a port is opened,
    // read by every port's worker.
    void SetConnectionType(int type) { connectionType_.store(type, std::memory_order_relaxed); }
    int ConnectionType() const { return connectionType_.load(std::memory_order_relaxed); }

    int ReadCoils(
        MbusMasterFunctions* master, int slaveAddr, int startRef, int32_t* bitArr, int refCnt) const;
    int ReadHoldingRegisters(
        MbusMasterFunctions* master, int slaveAddr, int startRef, int16_t* regArr, int refCnt) const;
    int WriteRegister(MbusMasterFunctions* master, int slaveAddr, int regAddr, int16_t regVal) const;

private:
    template<class Request> int Call(MbusMasterFunctions* master, Request request) const;

    std::atomic<int> connectionType_ { kUsbConnection };
};

} // namespace devicelink
