#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/system/result.hpp"

namespace kestrune {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the
// new one: a temporary file in the same folder is written, flushed to disk, renamed over the
// old one, and the folder itself is flushed. The file gets user-only permissions.
// Only a regular file or nothing is replaced: a folder, a device, a FIFO or a socket at `path`
// is refused and left as it is, and so is a symbolic link (it is not followed either: the file
// it names is not written).
// Fails with what went wrong.
Result<> WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Moves a file that cannot be used out of the way without deleting it: `path` becomes
// "<path>.<reason>-YYYYMMDD-HHMMSS" (with "-2", "-3"... when taken). Returns the new path, or
// nothing when the rename failed.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                              std::string_view reason);

// Removes the temporary files that writes of `path` cut short by the end of the process left
// behind ("<name>.tmp-*"); the file they were replacing is still whole. With `older_than`, only
// those last written longer ago than that: a file another process may be writing right now
// (two games starting together on a new folder) stays.
void RemoveUnfinishedWrites(const std::filesystem::path& path,
                            std::chrono::seconds older_than = std::chrono::seconds{0});

// Flushes a folder's entries (after a rename in it).
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace kestrune
