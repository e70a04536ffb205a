#pragma once

// A pseudo-terminal pair in raw mode. The program under test opens SlavePath() as its serial
// device; the test side talks through MasterFd(). Both ends stay open for the pair's lifetime, so
// the device never hangs up because the program closed it.

#include <string>

namespace testsupport {

class PtyPair {
public:
    PtyPair(); // throws std::runtime_error when no pseudo-terminal can be had
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int MasterFd() const { return master_; }
    int SlaveFd() const { return slave_; }
    const std::string& SlavePath() const { return slavePath_; }
    // Closes the test side: the program's device then fails as an unplugged converter does.
    void Hangup();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace testsupport
