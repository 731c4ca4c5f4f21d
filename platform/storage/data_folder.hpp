#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/result.hpp"

namespace kestrune {

// Where the player's folder may come from, strongest first. Empty means not given.
struct DataFolderSources {
    std::string data_dir_flag;      // --data-dir
    std::string kestrune_data_dir;  // KESTRUNE_DATA_DIR
    std::string xdg_data_home;      // XDG_DATA_HOME (only an absolute path counts)
    std::string home;               // HOME
};

DataFolderSources DataFolderSourcesFromEnvironment(std::string_view data_dir_flag);

// The player's folder: --data-dir, then KESTRUNE_DATA_DIR, then $XDG_DATA_HOME/kestrune, then
// ~/.local/share/kestrune. Nothing when none of them is known.
std::optional<std::filesystem::path> ChooseDataFolder(const DataFolderSources& sources);

// Chooses the folder from the flag and the environment and creates it (user-only) if missing.
Result<std::filesystem::path> ResolveDataFolder(std::string_view data_dir_flag);

// Creates `folder` and any missing parents with user-only permissions.
Result<> PrepareDataFolder(const std::filesystem::path& folder);

}  // namespace kestrune
