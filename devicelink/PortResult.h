#pragma once

// Result codes of the port classes (the COM port and the USB converter port share them); 0 is
// success.

namespace devicelink {

enum PortResult : int {
    kPortSuccess = 0,
    kPortBadParameter = 0x1101, // a line parameter is not supported, or the port refused the line state
    kPortIoError = 0x1102, // a system call failed
    kPortNotFound = 0x1103, // the open failed with error 2
    kPortAccessDenied = 0x1104, // the open failed with error 5: the port is in use or not ours
    kPortNotOpen = 0x1105,
    kPortTimeout = 0x1106, // fewer bytes transferred than asked
    kPortFlowControlOn = 0x1108, // flush refused under hardware flow control
};

} // namespace devicelink
