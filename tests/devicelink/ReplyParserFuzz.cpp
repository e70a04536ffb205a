// Fuzzes what the master makes of a reply: the five-then-the-rest reading, CRC, echo and
// exception checks of the RTU exchange and the checks of each request, fed from memory in place
// of a line. Input: byte 0 chooses the request and whether to mend the CRC (so that the checks
// after it are reached), bytes 1-2 its count, the rest is what the "unit" sends.

#include "devicelink/MbusMasterFunctions.h"
#include "devicelink/MbusResult.h"
#include "devicelink/PortResult.h"
#include "devicelink/RtuExchange.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace devicelink;

namespace {

// The line hands out the fuzz bytes in order. A read asking for more than is left copies what
// remains and reports a timeout.
class MemoryLine : public RtuLine {
public:
    MemoryLine(const uint8_t* data, size_t size)
        : data_(data)
        , size_(size)
    {
    }
    int Read(uint8_t* buffer, int count, int) override
    {
        const size_t n = std::min(static_cast<size_t>(count), size_ - used_);
        if (n > 0)
            std::memcpy(buffer, data_ + used_, n);
        used_ += n;
        // With 3 bytes left and 5 asked for, it copies 3 and returns kPortTimeout; every later
        // read copies nothing and times out too.
        return n < static_cast<size_t>(count) ? kPortTimeout : kPortSuccess;
    }
    int Write(const uint8_t*, int, int) override { return kPortSuccess; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};

// The real exchange without the line's purge and drain, which have nothing to do in memory.
class MemoryMaster : public MbusMasterFunctions {
public:
    explicit MemoryMaster(MemoryLine& line)
        : line_(line)
    {
    }
    // Retrying goes through the base class's RetryTransceive with the count that SetRetries set.
    int TransceiveWithRetries(int slave, int function, const uint8_t* request, int requestLength,
        uint8_t* reply, int replyLength) override
    {
        return RetryTransceive(slave, function, request, requestLength, reply, replyLength);
    }
    int TransceiveFrame(int slave, int function, const uint8_t* request, int requestLength, uint8_t* reply,
        int replyLength) override
    {
        const int length = RtuBuildFrame(frame_, sizeof frame_, slave, function, request, requestLength);
        if (length < 0)
            return kMbusIllegalArgument;
        if (const int r = RtuSendFrame(line_, frame_, length, timeOut_))
            return r;
        // Slave address 0 is a broadcast in Modbus, and a reply length of zero or less expects no
        // answer; either way nothing is read back.
        if (slave == 0 || replyLength <= 0)
            return kMbusSuccess;
        return RtuReceiveReply(line_, frame_, sizeof frame_, slave, function, reply, replyLength, timeOut_);
    }
    void SetRetries(int n) { retryCnt_ = n; }

private:
    MemoryLine& line_;
    uint8_t frame_[296];
};

// Any value from 0xA0 to 0xFF also counts as a known result.
bool Known(int r)
{
    switch (r) {
    case kMbusSuccess:
    case kMbusIllegalArgument:
    case kMbusChecksumError:
    case kMbusInvalidFrame:
    case kMbusInvalidReply:
    case kMbusReplyTimeout:
        return true;
    default:
        return r >= 0xA0 && r <= 0xFF;
    }
}

// Writes the CRC of the first length - 2 bytes into the last two bytes of that span, low byte
// first. Replies shorter than the span, and spans under 4 bytes, are left alone.
void MendCrc(std::vector<uint8_t>& reply, size_t length)
{
    if (reply.size() < length || length < 4)
        return;
    const uint16_t crc = MbusMasterFunctions::Crc16(reply.data(), static_cast<int>(length - 2), 0xFF);
    reply[length - 2] = static_cast<uint8_t>(crc & 0xFF);
    reply[length - 1] = static_cast<uint8_t>(crc >> 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Example: byte 0 = 0x1D gives request 1, mending on, and 3 retries.
    const int op = data[0] & 3;
    const bool mend = data[0] & 4;
    const int retries = (data[0] >> 3) & 3;
    const int quantity = (data[1] << 8) | data[2];
    std::vector<uint8_t> reply(data + 3, data + size);

    int count = 0;
    int replyLength = 0;
    switch (op) {
    case 0:
        // The reply's data is a byte count plus one bit per coil: 9 coils give 1 + 2 = 3.
        count = 1 + quantity % 2000;
        replyLength = 1 + (count + 7) / 8;
        break;
    case 1:
        // 3 registers give 1 + 2 * 3 = 7.
        count = 1 + quantity % 125;
        replyLength = 1 + 2 * count;
        break;
    case 2:
        replyLength = 4;
        break;
    default:
        replyLength = quantity % 320;
        break;
    }
    if (mend) {
        // Mending the first 5 bytes makes a well-formed exception reply pass its CRC. When byte 1
        // lacks the 0x80 flag, the full reply is mended too: address, function, the replyLength
        // data bytes and the CRC, so 7 + 4 = 11 bytes for 3 registers.
        MendCrc(reply, 5);
        if (reply.size() >= 2 && !(reply[1] & 0x80))
            MendCrc(reply, static_cast<size_t>(replyLength) + 4);
    }

    MemoryLine line(reply.data(), reply.size());
    MemoryMaster master(line);
    master.SetRetries(retries);
    int r;
    static int32_t coils[2000];
    static int16_t regs[125];
    static uint8_t raw[MbusMasterFunctions::kDataBufferSize];
    switch (op) {
    case 0:
        r = master.ReadCoils(1, 1, coils, count);
        // Every coil must come back as 0 or 1, and all of them as 0 when the read failed;
        // std::abort makes the fuzzer keep the input.
        for (int i = 0; i < count; ++i)
            if (coils[i] != 0 && (coils[i] != 1 || r != 0))
                std::abort();
        break;
    case 1:
        r = master.ReadHoldingRegisters(1, 1, regs, count);
        if (r != 0)
            for (int i = 0; i < count; ++i)
                if (regs[i] != 0)
                    std::abort();
        break;
    case 2:
        r = master.WriteRegister(1, 1, static_cast<int16_t>(quantity));
        break;
    default:
        // A reply longer than raw can hold is asked for as length 0, so nothing is read into it.
        r = master.TransceiveWithRetries(
            1, 3, raw, 4, raw, replyLength > static_cast<int>(sizeof raw) ? 0 : replyLength);
        break;
    }
    // A result outside the known set is also reported as a crash.
    if (!Known(r))
        std::abort();
    return 0;
}
