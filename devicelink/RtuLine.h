#pragma once

// What one RTU exchange needs of a line: read and write a counted number of bytes within a total
// time-out, answering with the port result codes (PortResult.h): 0 when every byte went through,
// kPortTimeout when fewer did in time, anything else when the line failed.

#include <cstdint>

namespace devicelink {

class RtuLine {
public:
    virtual int Read(uint8_t* buffer, int count, int timeoutMs) = 0;
    virtual int Write(const uint8_t* buffer, int count, int timeoutMs) = 0;
    // Microseconds the line has been quiet (no byte received); 0 where the line cannot tell.
    virtual long long QuietUs() const { return 0; }
    // The reads that follow take a reply of `bytes` to the request just written; a line that
    // can sleeps through its arrival instead of waking as it comes in. creditUs: how much of the
    // time between the reply's planned end on the wire and when it was taken may count as
    // silence already kept (see io::SerialLine::ExpectFrame).
    virtual void ExpectFrame(int /*bytes*/, int /*creditUs*/ = 0) { }

protected:
    ~RtuLine() = default;
};

} // namespace devicelink
