/*
 * Writes the line parameters into a DCB, checking each against its allowed values in turn. The
 * first value out of range returns kPortBadParameter at once, with the fields before it already
 * written.
 */
#include "devicelink/LineParameters.h"

#include "devicelink/PortResult.h"

namespace devicelink {

int SetLineParameters(io::DCB& dcb, int baudRate, int dataBits, int stopBits, int parity, int flowControl)
{
    // Any baud rate is taken unchecked, even before the other checks.
    dcb.BaudRate = static_cast<io::DWORD>(baudRate);
    if (dataBits != 7 && dataBits != 8)
        return kPortBadParameter;
    dcb.ByteSize = static_cast<io::BYTE>(dataBits);
    switch (stopBits) {
    case 1:
        dcb.StopBits = io::ONESTOPBIT;
        break;
    case 2:
        dcb.StopBits = io::TWOSTOPBITS;
        break;
    default:
        return kPortBadParameter;
    }
    // 0 none, 1 odd, 2 even; fParity is on only when a parity is used.
    switch (parity) {
    case 0:
        dcb.Parity = io::NOPARITY;
        dcb.fParity = 0;
        break;
    case 1:
        dcb.Parity = io::ODDPARITY;
        dcb.fParity = 1;
        break;
    case 2:
        dcb.Parity = io::EVENPARITY;
        dcb.fParity = 1;
        break;
    default:
        return kPortBadParameter;
    }
    // 0 none, 1 CTS output flow with RTS handshake.
    switch (flowControl) {
    case 0:
        dcb.fOutxCtsFlow = 0;
        dcb.fRtsControl = io::RTS_CONTROL_DISABLE;
        break;
    case 1:
        dcb.fOutxCtsFlow = 1;
        dcb.fRtsControl = io::RTS_CONTROL_HANDSHAKE;
        break;
    default:
        return kPortBadParameter;
    }
    // Fixed whatever the arguments: no DSR or XON/XOFF flow, DTR on, binary mode.
    dcb.fOutxDsrFlow = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fDtrControl = io::DTR_CONTROL_ENABLE;
    dcb.fBinary = 1;
    dcb.fDsrSensitivity = 0;
    dcb.fErrorChar = 0;
    dcb.fNull = 0;
    dcb.fAbortOnError = 0;
    return kPortSuccess;
}

} // namespace devicelink
