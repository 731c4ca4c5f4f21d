#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/resources/sprite.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

// The pictures of the cross-promotion, kept in the player's cache folder under the last
// "/"-separated segment of their address, as PNG when that name ends in "png" (any case) and as
// JPEG otherwise. A picture seen before is shown from the folder without a download. The game
// never empties the folder.

// Where the cache folder may come from. Empty means not given.
struct CacheFolderSources {
    std::string xdg_cache_home;  // XDG_CACHE_HOME (only an absolute path counts)
    std::string home;            // HOME
};
CacheFolderSources CacheFolderSourcesFromEnvironment();

// $XDG_CACHE_HOME/kestrune, else ~/.cache/kestrune; nothing when neither is known.
std::optional<std::filesystem::path> ChooseCacheFolder(const CacheFolderSources& sources);

enum class PictureFormat { Png, Jpeg };

struct CacheEntry {
    std::string name;  // a plain file name inside the cache folder
    PictureFormat format = PictureFormat::Jpeg;
};

inline constexpr std::size_t MIN_CACHE_NAME_LENGTH = 3;  // room for the format's three letters
inline constexpr std::size_t MAX_CACHE_NAME_LENGTH = 128;

// The file a picture address is kept in, or nothing when its last segment cannot be a name in
// the folder: shorter than three characters or longer than MAX_CACHE_NAME_LENGTH, hidden (a
// leading "."; this covers "." and ".."), or with anything but letters, digits and ". _ - ~ + %"
// (so no separator, query or control character). Such a picture is neither kept nor shown.
std::optional<CacheEntry> CacheEntryFor(std::string_view image_url);

// The picture kept under `entry`, decoded; nothing when there is none, it is not a regular file
// of at most MAX_PICTURE_BYTES, or it does not decode as a PNG or JPEG of sane size.
SpritePtr ReadCachedPicture(const std::filesystem::path& folder, const CacheEntry& entry);

// Keeps `picture` under `entry`, encoded in the entry's format, replacing any earlier file at
// once and whole; the folder is made user-only when missing.
Result<> WriteCachedPicture(const std::filesystem::path& folder, const CacheEntry& entry,
                            const Sprite& picture);

}  // namespace kestrune
