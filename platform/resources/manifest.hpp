#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrune {

enum class ResourceKind { Sprite, Font, Sound };

// One resource of the baked asset set, addressed by its path without extension.
struct ResourceEntry {
    std::string path;  // "Images/bt_spin"
    ResourceKind kind = ResourceKind::Sprite;
    std::string file;  // relative to the assets folder: "Images/bt_spin.png"
    int width = 0;     // sprites: native size in pixels (= design units)
    int height = 0;
    std::array<int, 4> border{};  // sprites: nine-patch border, left, bottom, right, top
    double seconds = 0;           // sounds: length
};

// The table of contents of an asset folder (its manifest.json).
class Manifest {
  public:
    Manifest() = default;
    explicit Manifest(std::vector<ResourceEntry> entries);

    // The entry of that path and kind, or nullptr.
    const ResourceEntry* Find(std::string_view path, ResourceKind kind) const;

    // Every sprite whose path lies under the folder ("Images/bonus_frame" gives
    // "Images/bonus_frame/00", "/01", ...), in manifest order.
    std::vector<const ResourceEntry*> SpritesUnder(std::string_view folder) const;

    const std::vector<ResourceEntry>& Entries() const { return _entries; }

  private:
    std::vector<ResourceEntry> _entries;
    std::unordered_map<std::string, size_t> _index;  // "kind:path" -> entry
};

// Largest sprite side in pixels, in the manifest and in the picture files themselves.
inline constexpr int MAX_SPRITE_SIDE = 8192;

// Largest manifest file read; anything bigger is refused as damaged.
inline constexpr std::uintmax_t MANIFEST_MAX_BYTES = 16u << 20;

// Reads a manifest from its JSON text. Never throws: text that is not a manifest
// gives an empty one, and entries that are damaged (missing or mistyped fields,
// sizes out of range, files outside the folder, repeated paths) are skipped with
// a debug line.
Manifest ParseManifest(std::string_view json_text);

// Reads <assets_dir>/manifest.json; a missing or unreadable file gives an empty manifest.
Manifest LoadManifest(const std::filesystem::path& assets_dir);

}  // namespace kestrune
