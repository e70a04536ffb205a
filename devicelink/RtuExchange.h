#pragma once

// The steps of one Modbus RTU request and reply that every line shares. Each line class orders
// them with its own purge and flush; none of them allocates.

#include "devicelink/RtuLine.h"

#include <cstdint>

namespace devicelink {

// Lays slave, function code, data and CRC into frame. Returns the frame length, or -1 when the
// request does not fit in capacity bytes.
int RtuBuildFrame(uint8_t* frame, int capacity, int slave, int function, const uint8_t* data, int length);

// Discards what is left on the line: single bytes, each awaited for gapMs, until one does not
// come. The silence the line already kept counts towards the first wait, to the microsecond. A
// line that never falls silent is given up on after limitMs.
void RtuDrainLine(RtuLine& line, int gapMs, int limitMs);

// Writes the frame: 0, kMbusSendTimeout when the line took fewer bytes in time, else kMbusIoError.
int RtuSendFrame(RtuLine& line, const uint8_t* frame, int length, int timeoutMs);

// Reads a reply frame into frame: five bytes first (enough for an exception reply), then the rest
// of the normal reply's length (replyLength data bytes + 4), each read within timeoutMs. Checks
// CRC, slave and function code; an exception reply gives kMbusExceptionResponse | code; a normal
// one copies its replyLength data bytes into reply. The reply never ends by silence, only by its
// computed length. The line is told the normal reply's length first, so that it can sleep
// through the whole reply (an exception reply is then taken when a normal one would have ended),
// and creditUs (RtuSilenceCredit), so that the gap before the next request counts from when the
// reply could have ended rather than from when a late wake-up took it.
int RtuReceiveReply(RtuLine& line, uint8_t* frame, int capacity, int slave, int function, uint8_t* reply,
    int replyLength, int timeoutMs, int creditUs = 0);

// The character gap of an RTU line at this baud rate, in milliseconds: four characters of 11
// bits, rounded, at least 1.
int RtuCharacterGap(int baud);

// How much of the character gap, in microseconds, may be counted before a reply was taken: the gap
// less the 3.5 characters of silence the wire must see (characters of the line's bits: start,
// data, parity, stop), at least 0. A reply's last byte is never taken before it ended on the
// wire, so a request that waits the gap less this after the taking still leaves the wire 3.5
// characters of silence.
int RtuSilenceCredit(int baud, int bitsPerCharacter = 11);

} // namespace devicelink
