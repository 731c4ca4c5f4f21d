#include "session/state/record_file.hpp"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/durable_file.hpp"

namespace kestrune {

namespace {

// A good record is about a hundred bytes; anything much larger is not ours.
constexpr off_t MAX_RECORD_BYTES = 64 * 1024;

}  // namespace

RecordFileRead ReadRecordFile(const std::filesystem::path& path) {
    const auto unreadable = [](std::string reason) {
        RecordFileRead read;
        read.status = RecordFileRead::Status::Unreadable;
        read.reason = std::move(reason);
        return read;
    };
    RecordFileRead damaged;
    damaged.status = RecordFileRead::Status::Damaged;
    // Not blocking: a FIFO at the path must not wait for a writer. Not following a link: the
    // record is a file of the player's folder, and a link would not be replaced by a save.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return unreadable(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return unreadable(std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    if (info.st_size > MAX_RECORD_BYTES) {
        ::close(fd);
        return damaged;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(MAX_RECORD_BYTES) + 1);
    size_t size = 0;
    int read_error = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) read_error = errno;
        if (n <= 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    if (read_error != 0) return unreadable(std::strerror(read_error));

    const auto data = DecodePlayerData(std::span(bytes.data(), size));
    if (!data) return damaged;
    RecordFileRead good;
    good.status = RecordFileRead::Status::Good;
    good.data = *data;
    return good;
}

std::string WriteRecordFile(const std::filesystem::path& path, const PlayerData& data) {
    const auto bytes = EncodePlayerData(data);
    return WriteFileAtomically(path, bytes);
}

}  // namespace kestrune
