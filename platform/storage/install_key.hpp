#pragma once

#include <filesystem>
#include <string>

#include "platform/storage/prefs_cipher.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

inline constexpr std::string_view INSTALL_KEY_FILE_NAME = "prefs.key";

// What reading the key file found. Unreadable (the player's permissions, a read error) is not
// damaged: the file may hold a good key, so it is neither set aside nor replaced.
struct InstallKeyRead {
    enum class Status { Missing, Good, Damaged, Unreadable };
    Status status = Status::Missing;
    InstallKey key{};
    std::string reason{};  // why it could not be read, for Unreadable
};

InstallKeyRead ReadInstallKey(const std::filesystem::path& path);

// Makes a new random install key and stores it in `path`, readable by the user only. Never
// replaces a key file that exists.
Result<> CreateInstallKey(const std::filesystem::path& path, InstallKey& key);

}  // namespace kestrune
