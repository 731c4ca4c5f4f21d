/*
 * Settles which folder holds the player's files and makes sure it exists. ResolveDataFolder runs
 * the whole path: the flag and the environment are gathered into a DataFolderSources,
 * ChooseDataFolder picks from it without touching the disk, and PrepareDataFolder creates what is
 * missing. No state is kept between calls, so the environment is read afresh each time.
 */
#include "platform/storage/data_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace kestrune {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable comes back as null, which a std::string cannot be built from; it ends up
    // as "", the same as one set to nothing.
    return value ? value : "";
}

}  // namespace

DataFolderSources DataFolderSourcesFromEnvironment(std::string_view data_dir_flag) {
    return {.data_dir_flag = std::string(data_dir_flag),
            .kestrune_data_dir = Environment("KESTRUNE_DATA_DIR"),
            .xdg_data_home = Environment("XDG_DATA_HOME"),
            .home = Environment("HOME")};
}

std::optional<std::filesystem::path> ChooseDataFolder(const DataFolderSources& sources) {
    if (!sources.data_dir_flag.empty()) return std::filesystem::path(sources.data_dir_flag);
    if (!sources.kestrune_data_dir.empty()) return std::filesystem::path(sources.kestrune_data_dir);
    const std::filesystem::path xdg(sources.xdg_data_home);
    // An empty or relative value fails this test and falls through to HOME: "/data" gives
    // "/data/kestrune", while "data" is passed over.
    if (xdg.is_absolute()) return xdg / "kestrune";
    if (!sources.home.empty()) {
        return std::filesystem::path(sources.home) / ".local" / "share" / "kestrune";
    }
    return std::nullopt;
}

Result<> PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return {};
    // Made one level at a time so every folder we create is user-only from its first moment.
    std::filesystem::path built;
    for (const auto& part : folder) {
        built /= part;
        // For "/a/b" this tries "/", "/a" and "/a/b"; folders already there keep their
        // permissions.
        if (std::filesystem::is_directory(built, error)) continue;
        // EEXIST is let through because another process may have made the folder since the test
        // above. If a plain file has the name, the next mkdir or the check after the loop fails.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            return Failure("cannot create " + built.string() + ": " + std::strerror(errno));
        }
    }
    if (!std::filesystem::is_directory(folder, error)) {
        return Failure(folder.string() + " is not a folder");
    }
    return {};
}

Result<std::filesystem::path> ResolveDataFolder(std::string_view data_dir_flag) {
    auto path = ChooseDataFolder(DataFolderSourcesFromEnvironment(data_dir_flag));
    if (!path) return Failure("no data folder: set HOME, KESTRUNE_DATA_DIR or --data-dir");
    if (Result<> prepared = PrepareDataFolder(*path); !prepared) {
        return Failure(std::move(prepared.error()));
    }
    return std::move(*path);
}

}  // namespace kestrune
