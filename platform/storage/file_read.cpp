/*
 * Reads a whole file into memory under a size limit and sorts the outcome into the four FileRead
 * states. The path is opened once and later checks use the descriptor, so the file examined is the
 * file read.
 */
#include "platform/storage/file_read.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

FileRead ReadSmallFile(const std::filesystem::path& path, std::size_t max_bytes) {
    FileRead read;
    // Clears the bytes so that a failed read does not hand back partial contents.
    const auto unreadable = [&read](std::string reason) {
        read.status = FileRead::Status::Unreadable;
        read.reason = std::move(reason);
        read.bytes.clear();
        return read;
    };
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link; O_NONBLOCK
    // keeps a FIFO without a writer from hanging the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // `read` still has its initial status, Missing.
        if (errno == ENOENT) return read;
        return unreadable(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(fd);
        return unreadable(std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    // One byte over the limit tells a file that grew since fstat from one that fits.
    read.bytes.resize(max_bytes + 1);
    std::size_t size = 0;
    int read_error = 0;
    while (size < read.bytes.size()) {
        const ssize_t n = ::read(fd, read.bytes.data() + size, read.bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) read_error = errno;
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (read_error != 0) return unreadable(std::strerror(read_error));
    // With a limit of 100 the buffer has 101 bytes: a file of 100 ends at size 100 and is Good,
    // while a longer one fills all 101 and lands here.
    if (size > max_bytes) {
        read.status = FileRead::Status::TooLarge;
        read.bytes.clear();
        return read;
    }
    read.bytes.resize(size);
    read.status = FileRead::Status::Good;
    return read;
}

}  // namespace kestrune
