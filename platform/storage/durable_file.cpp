/*
 * Replaces, sets aside and cleans up files through renames and flushes, so that the old contents
 * outlast an interrupted write. WriteFileAtomically depends on its order: write, fsync, close,
 * rename, then fsync of the folder. RemoveUnfinishedWrites finds leftovers by the ".tmp-" that
 * WriteFileAtomically puts in its temporary names, so the two must change together. SetAside keeps
 * an unusable file under a new name and shares SyncFolder.
 */
#include "platform/storage/durable_file.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/utc_text.hpp"

namespace kestrune {

namespace {

std::string SystemError(std::string_view what, const std::filesystem::path& path) {
    // The reason comes from errno, so a system call made between the failure and this one could
    // replace it.
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written; the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take less than asked: if 4 of 10 bytes go out, the next call starts at byte
        // 4 with 6 left.
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename puts a plain file in place of whatever is at `path`: a device or a FIFO would be
// lost, and a symbolic link replaced instead of the file it names. Returns the refusal, or "".
std::string CheckReplaceable(const std::filesystem::path& path) {
    struct stat info {};
    // lstat looks at the link itself; stat would report on the file it names, and a link to a
    // regular file would pass.
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? std::string() : SystemError("cannot look at", path);
    }
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISLNK(info.st_mode)) return path.string() + " is a symbolic link; it is not replaced";
    return path.string() + " is not a regular file; it is not replaced";
}

}  // namespace

bool SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

Result<> WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    if (std::string refusal = CheckReplaceable(path); !refusal.empty()) {
        return Failure(std::move(refusal));
    }
    // Kept beside the target because rename cannot cross file systems.
    std::string temp = path.string() + ".tmp-XXXXXX";
    // The X's are filled in within `temp` itself, which from here on holds the real name.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return Failure(SystemError("cannot create a temporary file beside", path));
    std::string error;
    if (!WriteAll(fd, bytes)) {
        error = SystemError("cannot write", temp);
    } else if (::fsync(fd) != 0) {
        error = SystemError("cannot flush", temp);
    }
    // The descriptor is closed after a failure too, but the first error is the one reported.
    if (::close(fd) != 0 && error.empty()) error = SystemError("cannot close", temp);
    // Looked at again just before the rename: the file may have been swapped meanwhile.
    if (error.empty()) error = CheckReplaceable(path);
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = SystemError("cannot rename over", path);
    }
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return Failure(std::move(error));
    }
    // The new file is already in place here; a failure means only that the rename may not be on
    // disk yet.
    if (!SyncFolder(path.parent_path())) {
        return Failure(SystemError("cannot flush the folder of", path));
    }
    return {};
}

void RemoveUnfinishedWrites(const std::filesystem::path& path, std::chrono::seconds older_than) {
    const std::string prefix = path.filename().string() + ".tmp-";
    std::error_code error;
    const auto folder = path.parent_path().empty() ? "." : path.parent_path();
    const auto now = std::filesystem::file_time_type::clock::now();
    // With an error code given, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        if (older_than.count() > 0) {
            std::error_code time_error;
            const auto written = std::filesystem::last_write_time(entry.path(), time_error);
            // With a limit of 60 seconds, a file written 10 seconds ago stays, and so does one
            // whose time cannot be read.
            if (time_error || now - written < older_than) continue;
        }
        std::filesystem::remove(entry.path(), error);
    }
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                              std::string_view reason) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string base =
        path.string() + "." + std::string(reason) + "-" + FormatUtc(now, UtcLayout::Compact);
    // The plain name is tried first, then "-2" up to "-999"; when all are taken the file stays
    // where it is.
    for (int n = 1; n < 1000; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        struct stat info {};
        // rename would silently replace a file with this name, so a taken one is skipped; lstat
        // counts a dangling link as taken.
        if (::lstat(target.c_str(), &info) == 0) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
        SyncFolder(path.parent_path());
        return target;
    }
    return std::nullopt;
}

}  // namespace kestrune
