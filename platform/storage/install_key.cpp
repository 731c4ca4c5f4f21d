#include "platform/storage/install_key.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/durable_file.hpp"

namespace kestrune {

namespace {

constexpr std::string_view MAGIC = "KSTRKEY1";
// The 8 marker bytes plus the key; a file of another length is not accepted.
constexpr size_t FILE_BYTES = MAGIC.size() + sizeof(InstallKey);

}  // namespace

InstallKeyRead ReadInstallKey(const std::filesystem::path& path) {
    // Not blocking, so a pipe left under the key's name cannot hold the game at its start, and
    // never through a link. Anything but a regular file is left where it is, not set aside.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return {.status = InstallKeyRead::Status::Missing};
        return {.status = InstallKeyRead::Status::Unreadable,
                .reason = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {.status = InstallKeyRead::Status::Unreadable,
                .reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file"};
    }
    uint8_t bytes[FILE_BYTES + 1];
    size_t size = 0;
    while (size < sizeof bytes) {
        const ssize_t n = ::read(fd, bytes + size, sizeof bytes - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            sodium_memzero(bytes, sizeof bytes);
            return {.status = InstallKeyRead::Status::Unreadable, .reason = std::strerror(error)};
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    InstallKeyRead read{.status = InstallKeyRead::Status::Damaged};
    if (size == FILE_BYTES && std::memcmp(bytes, MAGIC.data(), MAGIC.size()) == 0) {
        std::memcpy(read.key.data(), bytes + MAGIC.size(), read.key.size());
        read.status = InstallKeyRead::Status::Good;
    }
    sodium_memzero(bytes, sizeof bytes);
    return read;
}

namespace {

std::string WriteInPlace(const std::filesystem::path& path, const InstallKey& key) {
    uint8_t bytes[FILE_BYTES];
    std::memcpy(bytes, MAGIC.data(), MAGIC.size());
    std::memcpy(bytes + MAGIC.size(), key.data(), key.size());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::string error;
    if (fd < 0) {
        error = "cannot place " + path.string() + ": " + std::strerror(errno);
    } else {
        if (::write(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes) ||
            ::fsync(fd) != 0) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
        }
        ::close(fd);
        if (!error.empty()) ::unlink(path.c_str());
    }
    sodium_memzero(bytes, sizeof bytes);
    return error;
}

}  // namespace

Result<> CreateInstallKey(const std::filesystem::path& path, InstallKey& key) {
    randombytes_buf(key.data(), key.size());
    uint8_t bytes[FILE_BYTES];
    std::memcpy(bytes, MAGIC.data(), MAGIC.size());
    std::memcpy(bytes + MAGIC.size(), key.data(), key.size());

    // Written under a temporary name and linked into place, so a key file is either whole or
    // absent and an existing one is never replaced.
    std::string temp = path.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return Failure("cannot create " + temp + ": " + std::strerror(errno));
    const bool is_written =
        ::write(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes) && ::fsync(fd) == 0;
    sodium_memzero(bytes, sizeof bytes);
    ::close(fd);
    std::string error;
    if (!is_written) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
    } else if (::link(temp.c_str(), path.c_str()) != 0) {
        // A folder without hard links (the browser's storage, some removable drives): the key
        // is written in place, still never over an existing one.
        const bool has_no_links =
            errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP;
        error = "cannot place " + path.string() + ": " + std::strerror(errno);
        if (has_no_links) error = WriteInPlace(path, key);
    }
    ::unlink(temp.c_str());
    if (!error.empty()) return Failure(std::move(error));
    SyncFolder(path.parent_path());
    return {};
}

}  // namespace kestrune
