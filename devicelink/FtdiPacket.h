#pragma once

// The port that the USB master creates: a converter port with nothing of its own.

#include "devicelink/FtdiPort.h"

namespace devicelink {

class TFTDIPacket : public TFTDIPort {
public:
    using TFTDIPort::TFTDIPort;
};

} // namespace devicelink
