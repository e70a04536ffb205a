/*
 * Implements the line-independent half of the Modbus master. Each read or write checks its
 * arguments, writes the 4 request data bytes (big-endian address and count or value) into
 * dataBuffer_, and passes them to TransceiveWithRetries, which a line class provides. That class
 * reads the reply into the same dataBuffer_, where the reply's byte count is checked and the
 * values are decoded. RetryTransceive is the shared retry loop over TransceiveFrame. The CRC
 * tables are built at compile time, and the error texts are a table searched up to its terminating
 * entry.
 */
#include "devicelink/MbusMasterFunctions.h"

#include "devicelink/MbusResult.h"

#include <array>
#include <cstring>

namespace devicelink {

namespace {

// These are the Modbus per-request limits: 2000 coils or 125 registers. 65536 is the highest
// 1-based reference, which is wire address 0xFFFF.
constexpr int kMaxCoils = 2000;
constexpr int kMaxRegisters = 125;
constexpr int kMaxReference = 65536;

// The two 256-entry tables of the table-driven Modbus CRC (reflected polynomial 0xA001): for each
// index, the byte that goes into the CRC's first-sent half and the one for its second half.
struct CrcTables {
    std::array<uint8_t, 256> first {};
    std::array<uint8_t, 256> second {};
};

// Each index is shifted 8 times through 0xA001. For i = 1 the trace ends at 0xC0C1, which splits
// into first 0xC1 and second 0xC0, as the assertion below checks.
constexpr CrcTables MakeCrcTables()
{
    CrcTables t;
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        t.first[static_cast<size_t>(i)] = static_cast<uint8_t>(crc & 0xFF);
        t.second[static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> 8);
    }
    return t;
}

constexpr CrcTables kCrc = MakeCrcTables();
// These assertions check the built tables against known entries at compile time.
static_assert(kCrc.first[1] == 0xC1 && kCrc.second[1] == 0xC0);
static_assert(kCrc.first[255] == 0x40 && kCrc.second[255] == 0x40);

struct ErrorEntry {
    int code;
    const char* text;
};

// The entry with a null text ends the search in ErrorText.
constexpr ErrorEntry kErrorTexts[] = {
    { 0x00, "Operation was successful" },
    { 0x01, "Illegal argument error" },
    { 0x02, "Illegal state error" },
    { 0x40, "I/O error class" },
    { 0x41, "I/O error" },
    { 0x42, "Port or socket open error" },
    { 0x43, "Serial port already open" },
    { 0x44, "TCP/IP connection error" },
    { 0x45, "TCP/IP connection was closed by remote peer" },
    { 0x46, "Socket library error" },
    { 0x47, "TCP Port alread bound" },
    { 0x48, "Listen failed" },
    { 0x49, "File descriptors exceeded" },
    { 0x4A, "No permission to access serial or TCP port" },
    { 0x4B, "TCP Port not available" },
    { 0x80, "Fieldbus protocol error class" },
    { 0x81, "Checksum error" },
    { 0x82, "Invalid frame error" },
    { 0x83, "Invalid reply error" },
    { 0x84, "Reply time-out" },
    { 0x85, "Send time-out" },
    { 0xA0, "Modbus exception response" },
    { 0xA1, "Illegal Function exception response" },
    { 0xA2, "Illegal Data Address exception response" },
    { 0xA3, "Illegal Data Value exception response" },
    { 0xA4, "Slave Device Failure exception response" },
    { 0, nullptr },
};

// Only these three results are retried; an exception response, an invalid reply, a send time-out
// or an I/O error returns at once.
bool Retryable(int result)
{
    return result == kMbusChecksumError || result == kMbusInvalidFrame || result == kMbusReplyTimeout;
}

} // namespace

int MbusMasterFunctions::IsOpen()
{
    // The base class has no line; line classes override this.
    return 1;
}

void MbusMasterFunctions::ClosePort() { }

const char* MbusMasterFunctions::ErrorText(int errCode)
{
    // A code that is not in the table runs into the terminating entry and gets the fallback text.
    for (const ErrorEntry* e = kErrorTexts; e->text; ++e)
        if (e->code == errCode)
            return e->text;
    return "Unknwon error";
}

// With initial 0xFF the CRC starts at 0xFFFF, the Modbus start value. For each byte, the index is
// the low byte XOR the data; the new low byte is the high byte XOR the first table; the new high
// byte comes from the second table. A length of 0 returns the initial value in both bytes.
uint16_t MbusMasterFunctions::Crc16(const uint8_t* bytes, int length, uint8_t initial)
{
    uint8_t first = initial;
    uint8_t second = initial;
    for (int i = 0; i < length; ++i) {
        const uint8_t index = first ^ bytes[i];
        first = second ^ kCrc.first[index];
        second = kCrc.second[index];
    }
    return static_cast<uint16_t>(first | (second << 8));
}

int MbusMasterFunctions::SetRetryCount(int retries)
{
    // The range is checked before the open state, so an out-of-range value gives 1 even while the
    // line is open.
    if (retries < 0 || retries > kMaxRetryCount)
        return kMbusIllegalArgument;
    if (IsOpen())
        return kMbusIllegalState;
    retryCnt_ = retries;
    return kMbusSuccess;
}

int MbusMasterFunctions::SetTimeout(int timeoutMs)
{
    if (timeoutMs < kMinTimeout || timeoutMs > kMaxTimeout)
        return kMbusIllegalArgument;
    if (IsOpen())
        return kMbusIllegalState;
    timeOut_ = timeoutMs;
    return kMbusSuccess;
}

int MbusMasterFunctions::RetryTransceive(
    int slaveAddr, int function, const uint8_t* request, int requestLength, uint8_t* reply, int replyLength)
{
    if (!IsOpen())
        return kMbusIllegalState;
    // retryCnt_ counts extra attempts; for example, 2 allows up to 3 tries.
    int retries = retryCnt_;
    for (;;) {
        const int result = TransceiveFrame(slaveAddr, function, request, requestLength, reply, replyLength);
        // A stop request does not interrupt a try in progress; it only prevents the next one. The
        // result of the last try is returned.
        if (Retryable(result) && retries > 0 && !StopRequested()) {
            --retries;
            continue;
        }
        return result;
    }
}

int MbusMasterFunctions::ReadCoils(int slaveAddr, int startRef, int32_t* bitArr, int refCnt)
{
    return ReadBits(1, slaveAddr, startRef, bitArr, refCnt);
}

int MbusMasterFunctions::ReadHoldingRegisters(int slaveAddr, int startRef, int16_t* regArr, int refCnt)
{
    return ReadRegisters(3, slaveAddr, startRef, regArr, refCnt);
}

int MbusMasterFunctions::ReadBits(int function, int slaveAddr, int startRef, int32_t* bitArr, int refCnt)
{
    // The output is cleared before validation, so it is zero after any failure, provided the
    // pointer and count allow the clear.
    if (bitArr && refCnt > 0)
        std::memset(bitArr, 0, sizeof(int32_t) * static_cast<size_t>(refCnt));
    if (slaveAddr < 1 || slaveAddr > 255 || startRef < 1 || startRef > kMaxReference || !bitArr || refCnt < 1
        || refCnt > kMaxCoils)
        return kMbusIllegalArgument;
    // References are 1-based on the API; startRef 1 goes on the wire as address 0x00 0x00.
    const int address = startRef - 1;
    dataBuffer_[0] = static_cast<uint8_t>(address >> 8);
    dataBuffer_[1] = static_cast<uint8_t>(address);
    dataBuffer_[2] = static_cast<uint8_t>(refCnt >> 8);
    dataBuffer_[3] = static_cast<uint8_t>(refCnt);
    // Each reply data byte holds 8 coils. For example, refCnt 10 needs 2 bytes, so the expected
    // reply is 3 bytes: the byte count plus the data.
    const int byteCount = (refCnt + 7) / 8;
    if (const int r = TransceiveWithRetries(slaveAddr, function, dataBuffer_, 4, dataBuffer_, 1 + byteCount))
        return r;
    if (dataBuffer_[0] != byteCount)
        return kMbusInvalidReply;
    for (int i = 0; i < refCnt; ++i)
        bitArr[i] = (dataBuffer_[1 + i / 8] >> (i % 8)) & 1;
    return kMbusSuccess;
}

int MbusMasterFunctions::ReadRegisters(int function, int slaveAddr, int startRef, int16_t* regArr, int refCnt)
{
    if (regArr && refCnt > 0)
        std::memset(regArr, 0, sizeof(int16_t) * static_cast<size_t>(refCnt));
    if (slaveAddr < 1 || slaveAddr > 255 || startRef < 1 || startRef > kMaxReference || !regArr || refCnt < 1
        || refCnt > kMaxRegisters)
        return kMbusIllegalArgument;
    const int address = startRef - 1;
    dataBuffer_[0] = static_cast<uint8_t>(address >> 8);
    dataBuffer_[1] = static_cast<uint8_t>(address);
    dataBuffer_[2] = static_cast<uint8_t>(refCnt >> 8);
    dataBuffer_[3] = static_cast<uint8_t>(refCnt);
    // For example, refCnt 3 expects a 7-byte reply: byte count 6 followed by three big-endian
    // registers.
    if (const int r = TransceiveWithRetries(slaveAddr, function, dataBuffer_, 4, dataBuffer_, 1 + 2 * refCnt))
        return r;
    // 2 * refCnt is at most 250, so it fits in the one-byte count.
    if (dataBuffer_[0] != static_cast<uint8_t>(2 * refCnt))
        return kMbusInvalidReply;
    for (int i = 0; i < refCnt; ++i)
        regArr[i] = static_cast<int16_t>((dataBuffer_[1 + 2 * i] << 8) | dataBuffer_[2 + 2 * i]);
    return kMbusSuccess;
}

int MbusMasterFunctions::WriteRegister(int slaveAddr, int regAddr, int16_t regVal)
{
    // Slave 0 is accepted here for a broadcast, unlike in the reads.
    if (slaveAddr < 0 || slaveAddr > 255 || regAddr < 1 || regAddr > kMaxReference)
        return kMbusIllegalArgument;
    const int address = regAddr - 1;
    const uint16_t value = static_cast<uint16_t>(regVal);
    dataBuffer_[0] = static_cast<uint8_t>(address >> 8);
    dataBuffer_[1] = static_cast<uint8_t>(address);
    dataBuffer_[2] = static_cast<uint8_t>(value >> 8);
    dataBuffer_[3] = static_cast<uint8_t>(value);
    // A normal reply is 4 bytes: the address and the value echoed back.
    if (const int r = TransceiveWithRetries(slaveAddr, 6, dataBuffer_, 4, dataBuffer_, 4))
        return r;
    const bool echoed
        = dataBuffer_[2] == static_cast<uint8_t>(value >> 8) && dataBuffer_[3] == static_cast<uint8_t>(value);
    // Some units answer a write with 00 02 in place of the value.
    const bool acknowledged = dataBuffer_[2] == 0x00 && dataBuffer_[3] == 0x02;
    // For slave 0 no reply is read, so the buffer contents are not checked.
    if (echoed || acknowledged || slaveAddr == 0)
        return kMbusSuccess;
    return kMbusInvalidReply;
}

} // namespace devicelink
