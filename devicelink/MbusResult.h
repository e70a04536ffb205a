/*
 * Numbers the Modbus master results: 0 is success, 0x4x codes are line and socket errors, 0x8x
 * codes are frame and timing errors, and 0xAx codes are exception responses.
 */
#pragma once

// The result codes of the Modbus master operations (0 is success); MbusMasterFunctions::ErrorText
// gives their texts.

namespace devicelink {

enum MbusResult : int {
    kMbusSuccess = 0x00,
    kMbusIllegalArgument = 0x01,
    kMbusIllegalState = 0x02,
    kMbusIoErrorClass = 0x40,
    kMbusIoError = 0x41,
    kMbusOpenError = 0x42,
    kMbusPortAlreadyOpen = 0x43,
    kMbusTcpConnectError = 0x44,
    kMbusConnectionClosed = 0x45,
    kMbusSocketLibraryError = 0x46,
    kMbusPortAlreadyBound = 0x47,
    kMbusListenFailed = 0x48,
    kMbusFileDescriptorsExceeded = 0x49,
    kMbusPortNoAccess = 0x4A,
    kMbusPortNotAvailable = 0x4B,
    kMbusBusProtocolErrorClass = 0x80,
    kMbusChecksumError = 0x81,
    kMbusInvalidFrame = 0x82,
    kMbusInvalidReply = 0x83,
    kMbusReplyTimeout = 0x84,
    kMbusSendTimeout = 0x85,
    // 0xA1 to 0xA4 follow the order of Modbus exception codes 1 to 4.
    kMbusExceptionResponse = 0xA0,
    kMbusIllegalFunction = 0xA1,
    kMbusIllegalDataAddress = 0xA2,
    kMbusIllegalDataValue = 0xA3,
    kMbusSlaveDeviceFailure = 0xA4,
};

} // namespace devicelink
