/*
 * Runs the Modbus RTU master on an FTDI USB converter chosen by its description. OpenByDescription
 * checks the data bits, that converters are attached, the open and the line settings, and leaves a
 * reason in openErrorText_ at each failure. OpenByDescriptions tries several descriptions and
 * keeps the most useful reason. TransceiveFrame drains, purges, sends and reads the reply with the
 * shared RTU helpers, using the character gap and credit set at open.
 */
#include "devicelink/MbusRtuOverUSBMasterProtocol.h"

#include "devicelink/MbusResult.h"
#include "devicelink/PortResult.h"
#include "devicelink/RtuExchange.h"
#include "devicelink/WakeupMeter.h"

namespace devicelink {

namespace {

// A null text becomes a pair of empty quotes.
std::string Quoted(const char* text)
{
    return std::string("\"") + (text ? text : "") + "\"";
}

std::string LineSettingsText(int baudRate, int dataBits, int stopBits, int parity, int flowControl)
{
    return std::to_string(baudRate) + " baud, " + std::to_string(dataBits) + " data bits, "
        + std::to_string(stopBits) + " stop bits, parity " + std::to_string(parity) + ", flow control "
        + std::to_string(flowControl);
}

} // namespace

MbusRtuOverUSBMasterProtocol::MbusRtuOverUSBMasterProtocol(io::FtdiDriver& driver)
    : port_(std::make_unique<TFTDIPacket>(driver))
{
}

MbusRtuOverUSBMasterProtocol::~MbusRtuOverUSBMasterProtocol()
{
    port_->Close();
}

int MbusRtuOverUSBMasterProtocol::IsOpen()
{
    return port_->IsOpen() ? 1 : 0;
}

void MbusRtuOverUSBMasterProtocol::ClosePort()
{
    port_->Close();
}

int MbusRtuOverUSBMasterProtocol::TransceiveWithRetries(
    int slaveAddr, int function, const uint8_t* request, int requestLength, uint8_t* reply, int replyLength)
{
    return RetryTransceive(slaveAddr, function, request, requestLength, reply, replyLength);
}

int MbusRtuOverUSBMasterProtocol::OpenByDescription(
    const char* description, int baudRate, int dataBits, int stopBits, int parity, int flowControl)
{
    // The text is cleared first, so a successful open leaves it empty.
    openErrorText_.clear();
    // Both values are set before the dataBits check. 8N1 gives 1 + 8 + 0 + 1 = 10 bits per
    // character.
    frameSilence_ = RtuCharacterGap(baudRate);
    silenceCredit_ = RtuSilenceCredit(baudRate, 1 + dataBits + (parity != 0 ? 1 : 0) + stopBits);
    if (dataBits != 8) {
        openErrorText_ = "the line needs 8 data bits, not " + std::to_string(dataBits);
        return kMbusIllegalArgument;
    }
    // A negative count means the list could not be read, and 0 means no converter is attached.
    // Both give 0x42, which OpenByDescriptions treats as final.
    const int devices = port_->CountDevices();
    std::string first;
    if (devices <= 0 || port_->DescriptionByIndex(0, first) != io::kFtdiOk) {
        openErrorText_
            = devices < 0 ? "the list of USB converters cannot be read" : "no FTDI USB converter is attached";
        return kMbusOpenError;
    }
    // The port's open adopts the line and sets 9600 8N1, so kPortBadParameter here means those
    // defaults were refused.
    const int opened = port_->OpenByDescription(description);
    if (opened != kPortSuccess) {
        // The port's own reason is used unless a more specific text replaces it below.
        openErrorText_ = port_->OpenFailure();
        if (opened == kPortBadParameter)
            openErrorText_ = "USB converter " + Quoted(description) + " cannot be set to 9600 baud 8N1";
        return opened;
    }
    // The port is not left half set up: it would stay held, and the caller would believe it ready.
    if (port_->Configure(baudRate, dataBits, stopBits, parity, flowControl) != kPortSuccess) {
        port_->Close();
        openErrorText_ = "USB converter " + Quoted(description) + " does not accept "
            + LineSettingsText(baudRate, dataBits, stopBits, parity, flowControl);
        return kMbusIllegalArgument;
    }
    return kMbusSuccess;
}

int MbusRtuOverUSBMasterProtocol::OpenByDescriptions(const char* const* descriptions, int count, int baudRate,
    int dataBits, int stopBits, int parity, int flowControl)
{
    // kMbusOpenError is the result returned when count is 0 and the loop does not run.
    int result = kMbusOpenError;
    std::string refusal; // a converter that is there but would not open says more than one that is not
    std::string tried;
    for (int i = 0; i < count; ++i) {
        result = OpenByDescription(descriptions[i], baudRate, dataBits, stopBits, parity, flowControl);
        if (result == kMbusSuccess)
            return result;
        if (result == kMbusOpenError)
            return result; // no converter at all: the same for every description
        // kPortNotFound only means that description is absent; the first other failure (access
        // denied, an I/O error or refused settings) is kept.
        if (result != kPortNotFound && refusal.empty())
            refusal = openErrorText_;
        // The list is joined as a phrase: three descriptions A, B and C become "A", "B" or "C".
        tried += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + Quoted(descriptions[i]);
    }
    if (!refusal.empty()) {
        openErrorText_ = refusal;
    } else if (count > 0) {
        openErrorText_ = "no USB converter with the description " + tried + " is attached";
        // Lists each attached converter's description and port in parentheses, separated by
        // commas.
        const auto attached = port_->Driver().Devices();
        for (size_t i = 0; i < attached.size(); ++i)
            openErrorText_ += (i ? ", " : " (attached: ") + Quoted(attached[i].description.c_str()) + " on "
                + attached[i].port + (i + 1 == attached.size() ? ")" : "");
    }
    // The last attempt's result, for example kPortNotFound when no description matched.
    return result;
}

int MbusRtuOverUSBMasterProtocol::TransceiveFrame(
    int slaveAddr, int function, const uint8_t* request, int requestLength, uint8_t* reply, int replyLength)
{
    const int length
        = RtuBuildFrame(frameBuffer_, kFrameBufferSize, slaveAddr, function, request, requestLength);
    if (length < 0 || replyLength + 4 > kFrameBufferSize)
        return kMbusIllegalArgument;
    {
        const WakeupMeter gap(WakeupSpan::Gap);
        // A line that keeps talking is not drained for longer than a reply may take.
        RtuDrainLine(*port_, frameSilence_, timeOut_);
    }
    // Here the drain comes before the purge, so bytes that arrive while draining are discarded as
    // well.
    port_->PurgeBuffers();
    const int sent = RtuSendFrame(*port_, frameBuffer_, length, timeOut_);
    if (sent != kMbusSuccess)
        return sent;
    // A broadcast, or a request with no reply data, succeeds once the frame is sent.
    if (slaveAddr == 0 || replyLength <= 0)
        return kMbusSuccess;
    // The meter is created only once a reply is to be read, so it times only the reply wait.
    const WakeupMeter awaiting(WakeupSpan::Reply);
    return RtuReceiveReply(*port_, frameBuffer_, kFrameBufferSize, slaveAddr, function, reply, replyLength,
        timeOut_, silenceCredit_);
}

} // namespace devicelink
