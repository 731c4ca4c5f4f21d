#pragma once

#include <filesystem>
#include <string>

#include "platform/system/result.hpp"
#include "session/state/player_record.hpp"

namespace kestrune {

inline constexpr std::string_view RECORD_FILE_NAME = "playerinfo.dat";

struct RecordFileRead {
    enum class Status { Missing, Good, Damaged, Unreadable };
    Status status = Status::Missing;
    PlayerData data;     // only when Good
    std::string reason;  // only when Unreadable: why it could not be read
};

// Reads the record file without changing anything on disk. A regular file that is not exactly
// one good record (cut short, padded, far too large) is Damaged. One that cannot be read at all
// is Unreadable: the game may not read it or its folder, a read failed, or the path holds
// something other than a regular file (a folder, a FIFO, a device, or a symbolic link, which is
// not followed). An unreadable file may still hold the player's credits.
RecordFileRead ReadRecordFile(const std::filesystem::path& path);

// Replaces the record file atomically.
Result<> WriteRecordFile(const std::filesystem::path& path, const PlayerData& data);

}  // namespace kestrune
