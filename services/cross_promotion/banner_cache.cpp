/*
 * Maps a picture's address to a file in the player's cache folder, and reads and writes that file.
 * CacheEntryFor is the only place the name is checked: ReadCachedPicture and WriteCachedPicture
 * join it to the folder as it stands, so their entries must come from there. No state is held
 * between calls; a write reaches a later read only through the disk.
 */
#include "services/cross_promotion/banner_cache.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/resources/picture_encoding.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/durable_file.hpp"
#include "services/cross_promotion/banner_answer.hpp"

namespace kestrune {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '~' || c == '+' || c == '%';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

CacheFolderSources CacheFolderSourcesFromEnvironment() {
    return {.xdg_cache_home = Environment("XDG_CACHE_HOME"), .home = Environment("HOME")};
}

std::optional<std::filesystem::path> ChooseCacheFolder(const CacheFolderSources& sources) {
    const std::filesystem::path xdg(sources.xdg_cache_home);
    // An empty or relative value fails this test and falls through to HOME.
    if (xdg.is_absolute()) return xdg / "kestrune";
    if (!sources.home.empty()) return std::filesystem::path(sources.home) / ".cache" / "kestrune";
    return std::nullopt;
}

std::optional<CacheEntry> CacheEntryFor(std::string_view image_url) {
    const std::size_t slash = image_url.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? image_url : image_url.substr(slash + 1);
    // An address ending in "/" leaves an empty name, refused here. The lower bound also keeps
    // `size() - 3` below from wrapping round.
    if (name.size() < MIN_CACHE_NAME_LENGTH || name.size() > MAX_CACHE_NAME_LENGTH) {
        return std::nullopt;
    }
    if (name.front() == '.' || !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
        return std::nullopt;
    }
    // "banner.PNG" gives "PNG", so Png; "banner.webp" gives "ebp", so Jpeg.
    const std::string_view tail = name.substr(name.size() - 3);
    const bool is_png = Lower(tail[0]) == 'p' && Lower(tail[1]) == 'n' && Lower(tail[2]) == 'g';
    return CacheEntry{.name = std::string(name),
                      .format = is_png ? PictureFormat::Png : PictureFormat::Jpeg};
}

SpritePtr ReadCachedPicture(const std::filesystem::path& folder, const CacheEntry& entry) {
    const std::filesystem::path path = folder / entry.name;
    std::error_code error;
    // A link or anything else that is not a plain file is not ours to read.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
        return nullptr;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size == 0 || size > MAX_PICTURE_BYTES) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    // Fails too when the file could not be opened or has shrunk since it was measured.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return nullptr;
    return Sprite::Decode(bytes.data(), bytes.size());
}

Result<> WriteCachedPicture(const std::filesystem::path& folder, const CacheEntry& entry,
                            const Sprite& picture) {
    if (Result<> prepared = PrepareDataFolder(folder); !prepared) return prepared;
    // Encoding comes before the write, so a picture that cannot be encoded leaves the earlier file
    // untouched.
    const std::vector<std::uint8_t> bytes =
        entry.format == PictureFormat::Png ? EncodePng(picture) : EncodeJpeg(picture);
    if (bytes.empty()) return Failure("the picture could not be encoded");
    return WriteFileAtomically(folder / entry.name, bytes);
}

}  // namespace kestrune
