/*
 * Writes a file through a temporary sibling that is flushed to disk and then renamed over the
 * target. WriteFileAtomically runs the steps in order, stops at the first error and keeps its
 * errno. SaveFileAtomically turns a nonzero errno into EFCreateError.
 */
#include "platform/rtl/AtomicFile.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

int WriteFileAtomically(const std::string& path, std::string_view data, unsigned newFileMode)
{
    // The temporary sits next to the target so that the rename stays within one file system.
    // mkostemp replaces the six X's with a unique name.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = 0;
    struct stat st { };
    // fchmod sets the mode exactly, so the process umask does not reduce it. An existing file's
    // permission bits, special bits included, are copied.
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : static_cast<mode_t>(newFileMode);
    if (::fchmod(fd, mode) != 0)
        err = errno;
    size_t done = 0;
    while (err == 0 && done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // A write interrupted by a signal is retried. A write that returns zero bytes ends the
        // loop with EIO.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            err = n < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(n);
    }
    // Flushing before the rename keeps the name from pointing at data that is not yet on disk.
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    // On any failure the temporary file is removed and the target is left as it was.
    if (err != 0) {
        ::unlink(temp.c_str());
        return err;
    }
    // The rename itself survives a power cut once the directory is flushed.
    const size_t slash = path.rfind('/');
    // For "a/b/c" the directory is "a/b", for "/c" it is "/", and for a bare name it is ".".
    // Failing to open or flush the directory does not change the result.
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

void SaveFileAtomically(const std::string& path, std::string_view data)
{
    if (const int err = WriteFileAtomically(path, data))
        throw EFCreateError(Format(msg::FCreateError, { path, std::strerror(err) }));
}

} // namespace rtl
