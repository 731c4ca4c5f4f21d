#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kestrune {

// A small file of the player's folder, read whole without changing anything on disk.
struct FileRead {
    enum class Status {
        Missing,     // nothing at the path
        Good,        // `bytes` holds the whole file
        TooLarge,    // a regular file over the limit: not one of ours as it stands
        Unreadable,  // no right to read it, a read failed, or not a regular file (a folder, a
                     // FIFO, a device, or a symbolic link, which is not followed)
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string reason;  // when Unreadable: why
};

// Never blocks on a FIFO and never follows a link.
FileRead ReadSmallFile(const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace kestrune
