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
    // Milliseconds the line has been quiet (no byte received); 0 where the line cannot tell.
    virtual int QuietMs() const { return 0; }

protected:
    ~RtuLine() = default;
};

} // namespace devicelink
