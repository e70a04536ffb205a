#include "devicelink/RtuExchange.h"

#include "devicelink/MbusMasterFunctions.h"
#include "devicelink/MbusResult.h"
#include "devicelink/PortResult.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace devicelink {

int RtuBuildFrame(uint8_t* frame, int capacity, int slave, int function, const uint8_t* data, int length)
{
    if (length < 0 || length + 4 > capacity || (length > 0 && !data))
        return -1;
    frame[0] = static_cast<uint8_t>(slave);
    frame[1] = static_cast<uint8_t>(function);
    if (length > 0)
        std::memmove(frame + 2, data, static_cast<size_t>(length));
    const uint16_t crc = MbusMasterFunctions::Crc16(frame, length + 2, 0xFF);
    frame[length + 2] = static_cast<uint8_t>(crc & 0xFF);
    frame[length + 3] = static_cast<uint8_t>(crc >> 8);
    return length + 4;
}

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps until `until` and spins its last stretch: a timer's wake-up comes some tens of
// microseconds late even with 1 us of slack, and each request would start that much later. The
// spin costs at most that stretch of one core per request, and only while a line is read.
void SleepUntilSharp(Clock::time_point until)
{
    constexpr auto kSpin = std::chrono::microseconds(100);
    if (until - Clock::now() > kSpin)
        std::this_thread::sleep_until(until - kSpin);
    while (Clock::now() < until) { }
}

} // namespace

void RtuDrainLine(RtuLine& line, int gapMs, int limitMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    uint8_t byte;
    // The rest of the silence is slept, not polled for: a byte that comes meanwhile is found by
    // the look that follows and restarts the count, as it would have ended a poll.
    const long long gapUs = 1000LL * gapMs;
    const long long quiet = line.QuietUs();
    if (quiet < gapUs)
        SleepUntilSharp(Clock::now() + std::chrono::microseconds(gapUs - quiet));
    if (line.Read(&byte, 1, 0) != kPortSuccess)
        return;
    while (line.Read(&byte, 1, gapMs) == kPortSuccess) {
        if (Clock::now() >= deadline)
            break;
    }
}

int RtuSendFrame(RtuLine& line, const uint8_t* frame, int length, int timeoutMs)
{
    const int r = line.Write(frame, length, timeoutMs);
    if (r == kPortSuccess)
        return kMbusSuccess;
    return r == kPortTimeout ? kMbusSendTimeout : kMbusIoError;
}

namespace {

int ReadPart(RtuLine& line, uint8_t* into, int count, int timeoutMs)
{
    const int r = line.Read(into, count, timeoutMs);
    if (r == kPortSuccess)
        return kMbusSuccess;
    return r == kPortTimeout ? kMbusReplyTimeout : kMbusIoError;
}

} // namespace

int RtuReceiveReply(RtuLine& line, uint8_t* frame, int capacity, int slave, int function, uint8_t* reply,
    int replyLength, int timeoutMs, int creditUs)
{
    constexpr int kHead = 5;
    const int expected = replyLength + 4;
    if (replyLength < 0 || capacity < kHead || expected > capacity)
        return kMbusIllegalArgument;
    line.ExpectFrame(expected, creditUs);
    if (const int r = ReadPart(line, frame, kHead, timeoutMs))
        return r;
    int received = kHead;
    const bool exception = (frame[1] & 0x80) != 0;
    if (!exception && expected > kHead) {
        if (const int r = ReadPart(line, frame + kHead, expected - kHead, timeoutMs))
            return r;
        received = expected;
    }
    const uint16_t crc = MbusMasterFunctions::Crc16(frame, received - 2, 0xFF);
    if (frame[received - 2] != (crc & 0xFF) || frame[received - 1] != (crc >> 8))
        return kMbusChecksumError;
    if ((frame[1] & 0x7F) != function || frame[0] != slave)
        return kMbusInvalidFrame;
    if (exception)
        return kMbusExceptionResponse | frame[2];
    if (replyLength > 0)
        std::memmove(reply, frame + 2, static_cast<size_t>(replyLength));
    return kMbusSuccess;
}

int RtuCharacterGap(int baud)
{
    if (baud <= 0)
        return 1;
    const int gap = static_cast<int>(11000.0 / baud * 4 + 0.5);
    return gap <= 1 ? 1 : gap;
}

int RtuSilenceCredit(int baud, int bitsPerCharacter)
{
    if (baud <= 0 || bitsPerCharacter <= 0)
        return 0;
    const long long silenceUs = (35LL * bitsPerCharacter * 1000000 + 10LL * baud - 1) / (10LL * baud);
    const long long credit = 1000LL * RtuCharacterGap(baud) - silenceUs;
    return credit > 0 ? static_cast<int>(credit) : 0;
}

} // namespace devicelink
