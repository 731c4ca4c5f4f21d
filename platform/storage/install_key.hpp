#pragma once

#include <filesystem>
#include <string>

#include "platform/storage/prefs_cipher.hpp"

namespace kestrune {

inline constexpr std::string_view INSTALL_KEY_FILE_NAME = "prefs.key";

struct InstallKeyRead {
    enum class Status { Missing, Good, Damaged };
    Status status = Status::Missing;
    InstallKey key{};
};

InstallKeyRead ReadInstallKey(const std::filesystem::path& path);

// Makes a new random install key and stores it in `path`, readable by the user only. Never
// replaces a key file that exists. Returns an empty text on success, else the failure.
std::string CreateInstallKey(const std::filesystem::path& path, InstallKey& key);

}  // namespace kestrune
