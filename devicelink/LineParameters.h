#pragma once

#include "platform/io/Comm.h"

namespace devicelink {

// Writes the port classes' numeric line settings into a line state: data bits 7 or 8, stop bits 1
// or 2, parity 0 none / 1 odd / 2 even, flow control 0 none / 1 hardware. Both lines (COM and the
// USB converter) take the same settings, so they share this one translation. Answers
// kPortSuccess, or kPortBadParameter for a value the line cannot take (the state is then partly
// written and must not be applied).
int SetLineParameters(io::DCB& dcb, int baudRate, int dataBits, int stopBits, int parity, int flowControl);

} // namespace devicelink
