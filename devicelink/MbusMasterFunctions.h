#pragma once

// The Modbus master's request operations, independent of the line: read coils, read holding
// registers, write one register, the CRC-16, the retry count and the result-code texts. Every
// operation answers with a result code (MbusResult.h); nothing here throws, and a request
// allocates nothing: its data and the reply's live in the object's buffer.
// Register and coil numbers are 1-based references; reference r is address r - 1 on the wire.

#include <cstdint>
#include <stop_token>

namespace devicelink {

class MbusMasterFunctions {
public:
    static constexpr int kDataBufferSize = 260;
    static constexpr int kDefaultTimeout = 1000;
    static constexpr int kMaxRetryCount = 10;
    static constexpr int kMinTimeout = 1;
    static constexpr int kMaxTimeout = 100000;

    MbusMasterFunctions() = default;
    virtual ~MbusMasterFunctions() = default;
    MbusMasterFunctions(const MbusMasterFunctions&) = delete;
    MbusMasterFunctions& operator=(const MbusMasterFunctions&) = delete;

    // Nonzero while the line is open.
    virtual int IsOpen();
    virtual void ClosePort();
    // One request and its reply, sent again after a checksum error, an invalid frame or a reply
    // time-out while retries remain (and the worker that owns the master is not being stopped).
    virtual int TransceiveWithRetries(int slaveAddr, int function, const uint8_t* request, int requestLength,
        uint8_t* reply, int replyLength)
        = 0;
    // One request and its reply on the line.
    virtual int TransceiveFrame(int slaveAddr, int function, const uint8_t* request, int requestLength,
        uint8_t* reply, int replyLength)
        = 0;

    // Function 1. bitArr gets refCnt values of 0 or 1; it is cleared first, so it is all zero after
    // any failure.
    int ReadCoils(int slaveAddr, int startRef, int32_t* bitArr, int refCnt);
    // Function 3. regArr gets refCnt registers; cleared first like ReadCoils.
    int ReadHoldingRegisters(int slaveAddr, int startRef, int16_t* regArr, int refCnt);
    // Function 6. Slave 0 broadcasts and reads no reply.
    int WriteRegister(int slaveAddr, int regAddr, int16_t regVal);

    // 0 to 10 extra attempts; refused (2) while the line is open.
    int SetRetryCount(int retries);
    int GetRetryCount() const { return retryCnt_; }
    // The reply time-out in milliseconds, 1 to 100000; refused (2) while the line is open.
    int SetTimeout(int timeoutMs);
    int GetTimeout() const { return timeOut_; }

    // The stop of the port worker that owns this master: once it is requested, a request in hand
    // is finished but no further try of it is started. A master without one never stops.
    void SetStopToken(std::stop_token stop) { stop_ = std::move(stop); }
    bool StopRequested() const { return stop_.stop_requested(); }
    const std::stop_token& StopToken() const { return stop_; }

    static const char* ErrorText(int errCode);
    // The Modbus CRC-16: the low byte of the result goes on the wire first. initial starts both
    // CRC bytes (0xFF for Modbus).
    static uint16_t Crc16(const uint8_t* bytes, int length, uint8_t initial);

protected:
    int ReadBits(int function, int slaveAddr, int startRef, int32_t* bitArr, int refCnt);
    int ReadRegisters(int function, int slaveAddr, int startRef, int16_t* regArr, int refCnt);
    // The body of TransceiveWithRetries that every line class shares.
    int RetryTransceive(int slaveAddr, int function, const uint8_t* request, int requestLength,
        uint8_t* reply, int replyLength);

    int retryCnt_ = 0;
    int timeOut_ = kDefaultTimeout;
    uint8_t dataBuffer_[kDataBufferSize] {};

private:
    std::stop_token stop_;
};

} // namespace devicelink
