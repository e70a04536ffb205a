#pragma once

// Two pseudo-terminals joined back to back, passing bytes both ways no faster than a real line
// would, so a pseudo-terminal link costs the wire time of a serial line at the given rate. Each
// direction keeps an ideal line clock: the first byte of a burst is due one character time after
// it arrived, and every byte after it one character time after the one before it was due (not
// after it actually left), so a relay thread that runs late on a busy machine catches up instead
// of stretching the burst. With a character time of zero it is a plain link.
//
// End A is the master's, end B the unit's. Only what reaches end A is held back for its wire time:
// a unit gets a request as soon as the master wrote it, as a real unit's receiver has each byte
// the moment it ends, so that the simulated unit's own hops and wake-up do not make it answer
// later than a real one would; the frame log still shows the request for its wire time.
//
// The two directions share one wire, as on an RTU line: a frame (a burst that arrives while the
// wire is idle) starts no sooner than 3.5 characters after the wire last carried a byte either
// way. Each frame is logged with its direction, length and wire times.

#include "tests/support/PtyPair.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class PacingRelay {
public:
    // One frame on the wire: from its first bit to its last. arrived: when its first bytes came
    // to the relay; a frame that came inside the silence after the one before it is held back
    // and starts later.
    struct Frame {
        bool fromA = false;
        size_t bytes = 0;
        std::chrono::steady_clock::time_point start, end;
        std::chrono::steady_clock::time_point arrived;
    };

    // 10 bits (start, 8 data, stop) at 57600 baud by default.
    explicit PacingRelay(int baud = 57600, int bitsPerCharacter = 10);
    ~PacingRelay();
    PacingRelay(const PacingRelay&) = delete;
    PacingRelay& operator=(const PacingRelay&) = delete;

    // The two ends: a program opens one as its serial device, its peer the other.
    const std::string& EndA() const { return a_.SlavePath(); }
    const std::string& EndB() const { return b_.SlavePath(); }
    std::chrono::nanoseconds CharacterTime() const { return characterTime_; }
    // When the last byte from end A (fromA) or from end B was passed on.
    std::chrono::steady_clock::time_point LastSent(bool fromA) const
    {
        return std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(lastSent_[fromA ? 0 : 1].load()));
    }
    // Bytes passed so far, both directions.
    uint64_t BytesRelayed() const { return relayed_.load(); }
    // What has gone from end A to end B (FromA) or back since the last call, for comparing the
    // frames of two peers byte by byte.
    std::vector<uint8_t> TakeTraffic(bool fromA);
    // The frames passed on since the last call, in the order they went on the wire.
    std::vector<Frame> TakeFrames();
    // The silence held before each frame.
    std::chrono::nanoseconds FrameSilence() const { return characterTime_ * 7 / 2; }
    // The least time these frames take on the wire: their characters, and before each one the
    // silence the line requires of its sender, the master's gap before a request from end A
    // (no less than the frame silence) and the frame silence before an answer from end B.
    std::chrono::nanoseconds WireFloor(
        const std::vector<Frame>& frames, std::chrono::nanoseconds masterGap) const
    {
        std::chrono::nanoseconds floor { 0 };
        for (const Frame& f : frames)
            floor += characterTime_ * static_cast<long>(f.bytes)
                + (f.fromA ? std::max(masterGap, FrameSilence()) : FrameSilence());
        return floor;
    }

private:
    void Run();

    PtyPair a_;
    PtyPair b_;
    std::chrono::nanoseconds characterTime_;
    int wake_[2] = { -1, -1 };
    std::atomic<bool> stop_ { false };
    std::atomic<uint64_t> relayed_ { 0 };
    std::atomic<int64_t> lastSent_[2] { 0, 0 };
    std::mutex trafficMutex_;
    std::vector<uint8_t> traffic_[2];
    std::vector<Frame> frames_;
    size_t framesTaken_ = 0; // frames before frames_[0]
    std::thread thread_;
};

} // namespace testsupport
