/*
 * Runs the Modbus RTU exchange on a COM port: OpenPort works out the character gap and silence
 * credit from the line settings, and TransceiveFrame purges, drains, sends, flushes and reads the
 * reply with them.
 */
#include "devicelink/MbusRtuMasterProtocol.h"

#include "devicelink/MbusResult.h"
#include "devicelink/RtuExchange.h"
#include "devicelink/WakeupMeter.h"

namespace devicelink {

int MbusRtuMasterProtocol::OpenPort(
    const char* portName, int baudRate, int dataBits, int stopBits, int parity)
{
    // Both values are set before the dataBits check. Character bits are start + data + parity +
    // stop, so 8E1 gives 1 + 8 + 1 + 1 = 11.
    frameSilence_ = RtuCharacterGap(baudRate);
    silenceCredit_ = RtuSilenceCredit(baudRate, 1 + dataBits + (parity != 0 ? 1 : 0) + stopBits);
    if (dataBits != 8)
        return kMbusIllegalArgument;
    return MbusSerialMasterProtocol::OpenPort(portName, baudRate, dataBits, stopBits, parity);
}

int MbusRtuMasterProtocol::TransceiveFrame(
    int slaveAddr, int function, const uint8_t* request, int requestLength, uint8_t* reply, int replyLength)
{
    const int length
        = RtuBuildFrame(frameBuffer_, kFrameBufferSize, slaveAddr, function, request, requestLength);
    if (length < 0 || replyLength + 4 > kFrameBufferSize)
        return kMbusIllegalArgument;
    // Here the purge comes before the drain.
    port_.Purge();
    {
        const WakeupMeter gap(WakeupSpan::Gap);
        // A line that keeps talking is not drained for longer than a reply may take.
        RtuDrainLine(port_, frameSilence_, timeOut_);
    }
    const int sent = RtuSendFrame(port_, frameBuffer_, length, timeOut_);
    // No reply is awaited after a failed send, a broadcast to slave 0 or a request with no reply
    // data; the send result is returned instead.
    const bool awaited = sent == kMbusSuccess && slaveAddr != 0 && replyLength > 0;
    // The meter is passed awaited, so it covers the reply wait only when a reply is read.
    const WakeupMeter awaiting(WakeupSpan::Reply, awaited);
    port_.Flush();
    if (!awaited)
        return sent;
    return RtuReceiveReply(port_, frameBuffer_, kFrameBufferSize, slaveAddr, function, reply, replyLength,
        timeOut_, silenceCredit_);
}

} // namespace devicelink
