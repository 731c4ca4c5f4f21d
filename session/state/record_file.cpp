#include "session/state/record_file.hpp"

#include <cerrno>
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
    struct stat info {};
    RecordFileRead damaged;
    damaged.status = RecordFileRead::Status::Damaged;
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? RecordFileRead{} : damaged;
    if (!S_ISREG(info.st_mode) || info.st_size > MAX_RECORD_BYTES) return damaged;

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return damaged;
    std::vector<uint8_t> bytes(static_cast<size_t>(MAX_RECORD_BYTES) + 1);
    size_t size = 0;
    bool is_read = true;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) is_read = false;
        if (n <= 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!is_read) return damaged;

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
