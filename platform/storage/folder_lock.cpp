/*
 * Holds a folder for one owner through an flock on a file inside it. Take opens the file, checks
 * it, tries the lock and reports the outcome as a status. The open descriptor is what carries the
 * lock: moves hand it on, and closing it in the destructor or in an assignment lets the folder go.
 */
#include "platform/storage/folder_lock.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace {

// The holder's process number as it wrote it; 0 when the file says nothing usable.
long ReadHolder(int fd) {
    // At most 31 bytes are read, so the text keeps a terminating zero for strtol.
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long holder = std::strtol(text, &end, 10);
    return holder > 0 ? holder : 0;
}

}  // namespace

FolderLock FolderLock::Take(const std::filesystem::path& folder, bool is_created) {
    FolderLock lock;
    const auto path = folder / FOLDER_LOCK_FILE_NAME;
    // Never through a link, never waiting on a FIFO.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (is_created ? O_CREAT : 0);
    lock._fd = ::open(path.c_str(), flags, 0600);
    if (lock._fd < 0) {
        if (errno == ENOENT && !is_created) {
            lock._status = Status::NoLockFile;
            return lock;
        }
        lock._error =
            "cannot open " + path.string() + ": " +
            (errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno));
        return lock;
    }
    struct stat info {};
    // Asked of the open descriptor, not the path, so the file checked is the very one locked.
    if (::fstat(lock._fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        lock._error = path.string() + " is not a regular file";
        ::close(std::exchange(lock._fd, -1));
        return lock;
    }
    // The lock belongs to this opening of the file, so a second Take in the same process is
    // refused too while the first is held.
    if (::flock(lock._fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            lock._status = Status::InUse;
            // Read before the descriptor is closed; it is 0 if the holder has not written its
            // number yet.
            lock._holder = ReadHolder(lock._fd);
        } else {
            lock._error = "cannot lock " + path.string() + ": " + std::strerror(errno);
        }
        ::close(std::exchange(lock._fd, -1));
        return lock;
    }
    lock._status = Status::Held;
    const std::string holder = std::to_string(::getpid()) + "\n";
    // Done only once the lock is held, so a refused process cannot wipe the holder's number.
    // Without the truncation, "99" written over "12345" would leave old digits behind. A failure
    // here is ignored, since the lock does not depend on the text.
    if (::ftruncate(lock._fd, 0) == 0) {
        [[maybe_unused]] const auto written = ::pwrite(lock._fd, holder.data(), holder.size(), 0);
    }
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)),
      _status(other._status),
      _holder(other._holder),
      _error(std::move(other._error)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Whatever lock this object held is released before it takes over the other's; the
        // self-assignment test keeps it from closing its own.
        if (_fd >= 0) ::close(_fd);
        _fd = std::exchange(other._fd, -1);
        _status = other._status;
        _holder = other._holder;
        _error = std::move(other._error);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);  // the lock goes with the last descriptor
}

}  // namespace kestrune
