#include "platform/resources/resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/resources/picture_format.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {
namespace {

std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error || bytes == 0 || bytes > Resources::MAX_FILE_BYTES) return std::nullopt;
    std::vector<unsigned char> data(static_cast<size_t>(bytes));
    std::ifstream in(file, std::ios::binary);
    // A file that shrank since its size was taken gives a short read, which counts as a failure,
    // so no half-filled buffer gets out.
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        return std::nullopt;
    return data;
}

}  // namespace

// The path is copied for the first argument, not moved, because LoadManifest reads the same
// variable and the order in which the two arguments are evaluated is not fixed.
Resources::Resources(std::filesystem::path assets_dir)
    : Resources(assets_dir, LoadManifest(assets_dir)) {}

Resources::Resources(std::filesystem::path assets_dir, Manifest manifest)
    : _assets_dir(std::move(assets_dir)), _manifest(std::move(manifest)) {
    // Counted by its library, so several owners may coexist. (The picture library is set up
    // at its first use: the baker's pictures do not need it.)
    if (TTF_Init() != 0) Logger::Log("resources: TTF_Init failed", TTF_GetError());
}

Resources::~Resources() {
    _sprites.clear();
    _cold.clear();
    _fonts.clear();
    TTF_Quit();
}

SpritePtr Resources::GetSprite(std::string_view path) {
    const std::string key(path);
    if (const auto found = _sprites.find(key); found != _sprites.end()) return found->second;
    if (const auto cold = _cold.find(key); cold != _cold.end()) {
        if (SpritePtr held = cold->second.lock()) return held;
        _cold.erase(cold);
    }
    const ResourceEntry* entry = _manifest.Find(path, ResourceKind::Sprite);
    SpritePtr sprite = entry ? LoadSprite(*entry) : nullptr;
    if (entry == nullptr) Logger::Log("resources: no sprite", key);
    // Paths that were never in the manifest are not cached: a typo must not grow the table.
    if (entry == nullptr) return sprite;
    const std::string* folder = UsedFolderOf(key);
    if (folder != nullptr && !IsWarm(*folder)) {
        if (sprite != nullptr) _cold.emplace(key, sprite);
    } else {
        _sprites.emplace(key, sprite);
    }
    return sprite;
}

void Resources::UseFolder(std::string_view folder) {
    std::string name(folder);
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    if (name.empty()) return;
    std::erase(_used_folders, name);
    _used_folders.insert(_used_folders.begin(), std::move(name));
    // A screen changes: sprites of a folder gone cold are held only by those who use them,
    // and the other sprites no screen holds any more (a closed pop-up's, the last machine's
    // paylines) are let go; those of the warm folders stay.
    for (auto it = _sprites.begin(); it != _sprites.end();) {
        const std::string* owner = UsedFolderOf(it->first);
        if (owner != nullptr && IsWarm(*owner)) {
            ++it;
            continue;
        }
        const bool is_cold = owner != nullptr;
        const bool is_unused = it->second == nullptr || it->second.use_count() == 1;
        if (!is_cold && !is_unused) {
            ++it;
            continue;
        }
        if (it->second != nullptr && !is_unused) _cold.insert_or_assign(it->first, it->second);
        it = _sprites.erase(it);
    }
    // Cold sprites of a folder warm again are held again.
    for (auto it = _cold.begin(); it != _cold.end();) {
        const std::string* owner = UsedFolderOf(it->first);
        SpritePtr held = it->second.lock();
        if (held == nullptr) {
            it = _cold.erase(it);
        } else if (owner == nullptr || IsWarm(*owner)) {
            _sprites.insert_or_assign(it->first, std::move(held));
            it = _cold.erase(it);
        } else {
            ++it;
        }
    }
}

const std::string* Resources::UsedFolderOf(std::string_view path) const {
    for (const std::string& folder : _used_folders) {
        if (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/')
            return &folder;
    }
    return nullptr;
}

bool Resources::IsWarm(const std::string& folder) const {
    const auto limit = std::min(_used_folders.size(), WARM_FOLDERS);
    for (std::size_t i = 0; i < limit; ++i) {
        if (&_used_folders[i] == &folder) return true;
    }
    return false;
}

FontPtr Resources::GetFont(std::string_view path) {
    const std::string key(path);
    if (const auto found = _fonts.find(key); found != _fonts.end()) return found->second;
    const ResourceEntry* entry = _manifest.Find(path, ResourceKind::Font);
    FontPtr font = entry ? LoadFont(*entry) : nullptr;
    if (entry == nullptr) Logger::Log("resources: no font", key);
    if (entry == nullptr) return font;
    // A font whose file is still to come may have a stand-in beside it: "Fallback.early.ttf"
    // for "Fallback.ttf" (the web page's first part carries the characters of the game's own
    // texts so), given until the file comes.
    if (font == nullptr) {
        std::filesystem::path early = _assets_dir / entry->file;
        early.replace_extension(".early" + early.extension().string());
        std::error_code error;
        if (std::filesystem::is_regular_file(early, error)) {
            std::shared_ptr<Font> stand_in = Font::FromFile(early, entry->path);
            if (stand_in != nullptr) {
                stand_in->MarkStandIn();
                font = std::move(stand_in);
            }
        }
    }
    _fonts.emplace(key, font);
    return font;
}

void Resources::ForgetMissing() {
    std::erase_if(_sprites, [](const auto& cached) { return cached.second == nullptr; });
    std::erase_if(_fonts, [](const auto& cached) {
        return cached.second == nullptr || cached.second->IsStandIn();
    });
    ++_arrivals;
}

std::vector<SpritePtr> Resources::GetSpritesUnder(std::string_view folder) {
    std::vector<SpritePtr> sprites;
    for (const ResourceEntry* entry : _manifest.SpritesUnder(folder)) {
        // A sprite that does not load is left out, not kept as a gap: if 01 of 00, 01 and 02
        // fails, position 1 holds 02.
        if (SpritePtr sprite = GetSprite(entry->path)) sprites.push_back(std::move(sprite));
    }
    return sprites;
}

std::optional<std::filesystem::path> Resources::SoundFile(std::string_view path) const {
    const ResourceEntry* entry = _manifest.Find(path, ResourceKind::Sound);
    if (entry == nullptr) return std::nullopt;
    // The file itself is not looked at, so the returned path may not exist.
    return _assets_dir / entry->file;
}

SpritePtr Resources::LoadSprite(const ResourceEntry& entry) const {
    std::optional<std::vector<unsigned char>> bytes = ReadFile(_assets_dir / entry.file);
    if (!bytes) {
        Logger::Log("resources: sprite file missing or too large", entry.file);
        return nullptr;
    }
    // Only a whole PNG or JPEG of a sane size is kept for its decoder, which runs when the
    // sprite is first drawn.
    const PictureFormat format = ReadPictureFormat(bytes->data(), bytes->size());
    std::array<int, 4> border = entry.border;
    if (format.width != static_cast<std::uint32_t>(entry.width) ||
        format.height != static_cast<std::uint32_t>(entry.height)) {
        // The picture wins over the manifest; a border that no longer fits is dropped.
        Logger::Log("resources: sprite size differs from the manifest", entry.path);
        if (static_cast<std::uint32_t>(border[0] + border[2]) > format.width ||
            static_cast<std::uint32_t>(border[1] + border[3]) > format.height)
            border = {};
    }
    SpritePtr sprite = Sprite::Deferred(std::move(*bytes), entry.path, border,
                                        static_cast<std::uint32_t>(MAX_SPRITE_SIDE));
    if (sprite == nullptr) Logger::Log("resources: sprite refused or does not decode", entry.file);
    return sprite;
}

FontPtr Resources::LoadFont(const ResourceEntry& entry) const {
    const std::filesystem::path file = _assets_dir / entry.file;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error || bytes == 0 || bytes > MAX_FILE_BYTES) {
        Logger::Log("resources: font file missing or too large", entry.file);
        return nullptr;
    }
    // Read as the glyphs are asked for: a fallback font of many scripts costs only the
    // glyphs the screens draw.
    FontPtr font = Font::FromFile(file, entry.path);
    if (font == nullptr) Logger::Log("resources: font does not open", entry.file);
    return font;
}

std::filesystem::path FindAssetsDir(std::string_view flag_value,
                                    const std::filesystem::path& exe_dir) {
    // The flag and the variable are taken as they stand, without looking for a manifest; with a
    // wrong folder, LoadManifest later logs the missing file and gives an empty manifest.
    if (!flag_value.empty()) return std::filesystem::path(flag_value);
    if (const char* env = std::getenv("KESTRUNE_ASSETS_DIR"); env != nullptr && env[0] != '\0')
        return std::filesystem::path(env);
    // A build tree keeps the set beside bin/, an installed game under share/ of its prefix.
    const std::filesystem::path build_tree = exe_dir / ".." / "assets";
    const std::filesystem::path installed = exe_dir / ".." / "share" / "kestrune";
    std::error_code error;
    if (!std::filesystem::is_regular_file(build_tree / "manifest.json", error) &&
        std::filesystem::is_regular_file(installed / "manifest.json", error))
        return installed;
    // Reached when the build tree has a manifest, and also when neither folder has one; a check
    // that fails with an error counts as no manifest.
    return build_tree;
}

}  // namespace kestrune
