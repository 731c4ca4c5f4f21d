#pragma once

#include <filesystem>
#include <string>

#include "session/state/player_record.hpp"

namespace kestrune {

inline constexpr std::string_view RECORD_FILE_NAME = "playerinfo.dat";

struct RecordFileRead {
    enum class Status { Missing, Good, Damaged };
    Status status = Status::Missing;
    PlayerData data;  // only when Good
};

// Reads the record file without changing anything on disk. A file that is there but is not
// exactly one good record (cut short, padded, a folder, unreadable) is Damaged.
RecordFileRead ReadRecordFile(const std::filesystem::path& path);

// Replaces the record file atomically. Returns an empty text on success, else the failure.
std::string WriteRecordFile(const std::filesystem::path& path, const PlayerData& data);

}  // namespace kestrune
