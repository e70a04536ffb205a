#include "tests/support/PacingRelay.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// One direction of the link: bytes waiting, each with the moment it is due to leave, and when the
// line is free again after the last byte scheduled.
struct Lane {
    int from;
    int to;
    std::deque<uint8_t> queue;
    std::deque<Clock::time_point> due;
    Clock::time_point lineFree {};
    size_t frame = SIZE_MAX; // the frame in the log its last bytes belong to
};

} // namespace

PacingRelay::PacingRelay(int baud, int bitsPerCharacter)
    : characterTime_(baud > 0 ? std::chrono::nanoseconds(1000000000LL * bitsPerCharacter / baud)
                              : std::chrono::nanoseconds(0))
{
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    thread_ = std::thread([this] { Run(); });
}

PacingRelay::~PacingRelay()
{
    stop_ = true;
    const char byte = 1;
    (void)!::write(wake_[1], &byte, 1);
    thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::vector<PacingRelay::Frame> PacingRelay::TakeFrames()
{
    std::lock_guard lock(trafficMutex_);
    std::vector<Frame> taken;
    taken.swap(frames_);
    framesTaken_ += taken.size();
    return taken;
}

std::vector<uint8_t> PacingRelay::TakeTraffic(bool fromA)
{
    std::lock_guard lock(trafficMutex_);
    std::vector<uint8_t> taken;
    taken.swap(traffic_[fromA ? 0 : 1]);
    return taken;
}

void PacingRelay::Run()
{
    // The default 50 us timer slack would stretch every character time.
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    ::prctl(PR_SET_NAME, "pacing-relay", 0, 0, 0);
    const auto spin = std::chrono::microseconds(60);
    Lane lanes[2] = { { a_.MasterFd(), b_.MasterFd(), {}, {}, {}, SIZE_MAX },
        { b_.MasterFd(), a_.MasterFd(), {}, {}, {}, SIZE_MAX } };
    while (!stop_) {
        // Send every byte that is due. The due moments were fixed when the bytes arrived, on the
        // line's own clock, so a byte that leaves late (the relay was not scheduled in time) does
        // not delay the ones after it: a burst takes its wire time however busy the machine is.
        Clock::time_point nextDue = Clock::time_point::max();
        for (int i = 0; i < 2; ++i) {
            Lane& lane = lanes[i];
            while (!lane.queue.empty()) {
                const auto due = lane.due.front();
                const auto t = Clock::now();
                if (t < due) {
                    nextDue = std::min(nextDue, due);
                    break;
                }
                const uint8_t byte = lane.queue.front();
                const ssize_t n = ::write(lane.to, &byte, 1);
                if (n != 1) {
                    // The far side is full; try again shortly.
                    nextDue = std::min(nextDue, t + std::chrono::microseconds(200));
                    break;
                }
                lane.queue.pop_front();
                lane.due.pop_front();
                ++relayed_;
                lastSent_[i].store(Clock::now().time_since_epoch().count());
            }
        }
        // Wait for input or for the next due byte; the last stretch is spun for precision.
        pollfd p[3] = { { lanes[0].from, POLLIN, 0 }, { lanes[1].from, POLLIN, 0 }, { wake_[0], POLLIN, 0 } };
        timespec ts {};
        timespec* timeout = nullptr;
        if (nextDue != Clock::time_point::max()) {
            auto left = nextDue - Clock::now() - spin;
            if (left < std::chrono::nanoseconds(0))
                left = std::chrono::nanoseconds(0);
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            ts = { static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000) };
            timeout = &ts;
        }
        const int r = ::ppoll(p, 3, timeout, nullptr);
        if (r < 0 && errno != EINTR)
            return;
        if (p[2].revents & POLLIN) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) { }
        }
        const auto arrival = Clock::now();
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & POLLIN))
                continue;
            uint8_t buffer[512];
            const ssize_t n = ::read(lanes[i].from, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            std::lock_guard lock(trafficMutex_);
            traffic_[i].insert(traffic_[i].end(), buffer, buffer + n);
            // A byte is on the wire for one character time from when it arrived or when the line
            // became free, whichever is later: the first byte of a burst starts the line's clock
            // and each following byte is due one character time after the one before it. A burst
            // that finds the wire idle is a new frame and waits out the silence first.
            // What the master (end A) writes reaches the unit (end B) at once, while the wire still
            // carries it for its time: a real unit's receiver has each byte as its stop bit ends
            // and can answer 3.5 characters after the frame, which the unit behind two more
            // pseudo-terminal hops and its own wake-up could not always do when it got the bytes
            // only at their wire time. Its answer still goes on the wire no sooner than the
            // silence after the request's end.
            const bool ahead = i == 0;
            Lane& lane = lanes[i];
            const bool newFrame = arrival >= lane.lineFree || (lane.queue.empty() && !ahead);
            if (newFrame) {
                const auto wireFree = std::max(lanes[0].lineFree, lanes[1].lineFree);
                const auto start = wireFree == Clock::time_point {}
                    ? arrival
                    : std::max(arrival, wireFree + characterTime_ * 7 / 2);
                lane.lineFree = start;
                frames_.push_back({ i == 0, 0, start, start, arrival });
                lane.frame = framesTaken_ + frames_.size() - 1;
            }
            for (ssize_t k = 0; k < n; ++k) {
                lane.lineFree = std::max(arrival, lane.lineFree) + characterTime_;
                lane.queue.push_back(buffer[k]);
                lane.due.push_back(ahead ? arrival : lane.lineFree);
            }
            // A frame already taken by the caller is not added to any more.
            if (lane.frame >= framesTaken_ && lane.frame - framesTaken_ < frames_.size()) {
                Frame& f = frames_[lane.frame - framesTaken_];
                f.bytes += static_cast<size_t>(n);
                f.end = lane.lineFree;
            }
        }
    }
}

} // namespace testsupport
