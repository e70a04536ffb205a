/*
 * Opens a raw 57600-baud pseudo-terminal pair, makes both descriptors close-on-exec and the test
 * side non-blocking, and records the device path. Hangup closes only the test side; the destructor
 * closes both.
 */
#include "tests/support/PtyPair.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PtyPair::PtyPair()
{
    char name[256] = {};
    termios tio {};
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B57600);
    if (::openpty(&master_, &slave_, name, &tio, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    slavePath_ = name;
}

PtyPair::~PtyPair()
{
    Hangup();
    if (slave_ >= 0)
        ::close(slave_);
}

void PtyPair::Hangup()
{
    if (master_ >= 0)
        ::close(master_);
    // Marked closed so the destructor's call to Hangup does not close it a second time.
    master_ = -1;
}

} // namespace testsupport
