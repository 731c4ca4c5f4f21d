/*
 * Reads an asset folder's manifest.json into a list of entries with an index by kind and path.
 * LoadManifest bounds the file's size and hands its text to ParseManifest, which checks the
 * version and passes each item through ReadEntry. A damaged item costs just itself, while a
 * damaged document gives an empty Manifest. The Manifest constructor then drops repeats and builds
 * the index that Find uses; SpritesUnder walks the list instead, which keeps its order.
 */
#include "platform/resources/manifest.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/system/logger.hpp"

namespace kestrune {
namespace {

using nlohmann::json;

constexpr size_t MAX_ENTRIES = 100000;
constexpr size_t MAX_PATH_LENGTH = 512;
constexpr double MAX_SOUND_SECONDS = 3600;

// The kind goes in front, so a sprite and a sound may share one path: the sprite Images/bt_spin
// has the key 0:Images/bt_spin.
std::string IndexKey(ResourceKind kind, std::string_view path) {
    std::string key(1, static_cast<char>('0' + static_cast<int>(kind)));
    key += ':';
    key += path;
    return key;
}

// A relative path that stays inside the assets folder: no root, no "..", no NUL.
bool IsSafeRelativePath(std::string_view text) {
    if (text.empty() || text.size() > MAX_PATH_LENGTH) return false;
    if (text.find('\0') != std::string_view::npos || text.find('\\') != std::string_view::npos)
        return false;
    if (text.front() == '/') return false;
    size_t start = 0;
    // Runs once more when start equals the size, so a trailing slash leaves an empty last part and
    // is refused: "a/" gives "a", then "". Without a trailing slash, start ends at size + 1 and
    // the loop stops.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ReadInt(const json& value, int low, int high, int& out) {
    if (!value.is_number_integer() && !value.is_number_unsigned()) return false;
    // An unsigned value too big for long long comes out negative here, and the callers pass a low
    // of 0 or 1, so the range check refuses it. A number written as 2.0 is a float and was refused
    // above.
    const auto number = value.get<long long>();
    if (number < low || number > high) return false;
    out = static_cast<int>(number);
    return true;
}

bool ReadKind(const json& value, ResourceKind& kind) {
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    if (text == "sprite")
        kind = ResourceKind::Sprite;
    else if (text == "font")
        kind = ResourceKind::Font;
    else if (text == "sound")
        kind = ResourceKind::Sound;
    else
        return false;
    return true;
}

bool ReadSpriteFields(const json& item, ResourceEntry& entry) {
    const auto size = item.find("size");
    if (size == item.end() || !size->is_array() || size->size() != 2) return false;
    if (!ReadInt((*size)[0], 1, MAX_SPRITE_SIDE, entry.width)) return false;
    if (!ReadInt((*size)[1], 1, MAX_SPRITE_SIDE, entry.height)) return false;
    const auto border = item.find("border");
    if (border == item.end()) return true;  // not sliced
    if (!border->is_array() || border->size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        // The border runs left, bottom, right, top, so even positions are measured against the
        // width and odd ones against the height.
        const int side = (i % 2 == 0) ? entry.width : entry.height;
        if (!ReadInt((*border)[i], 0, side, entry.border[i])) return false;
    }
    // Each side may fit alone while a pair overlaps: for a width of 100, a left of 60 and a right
    // of 50 both pass above, yet their sum of 110 is refused here.
    return entry.border[0] + entry.border[2] <= entry.width &&
           entry.border[1] + entry.border[3] <= entry.height;
}

// The entry of one manifest item, or a reason it was skipped.
std::string ReadEntry(const json& item, ResourceEntry& entry) {
    // An empty string means the item was accepted. On a failure the entry may be half filled, so
    // the caller must discard it.
    if (!item.is_object()) return "not an object";
    const auto path = item.find("path");
    if (path == item.end() || !path->is_string() || !IsSafeRelativePath(path->get<std::string>()))
        return "bad path";
    entry.path = path->get<std::string>();
    const auto kind = item.find("kind");
    if (kind == item.end() || !ReadKind(*kind, entry.kind)) return "bad kind";
    const auto file = item.find("file");
    if (file == item.end() || !file->is_string() || !IsSafeRelativePath(file->get<std::string>()))
        return "bad file";
    entry.file = file->get<std::string>();
    if (entry.kind == ResourceKind::Sprite && !ReadSpriteFields(item, entry))
        return "bad size or border";
    if (entry.kind == ResourceKind::Sound) {
        const auto seconds = item.find("seconds");
        if (seconds != item.end()) {
            if (!seconds->is_number()) return "bad seconds";
            entry.seconds = seconds->get<double>();
            if (!(entry.seconds >= 0 && entry.seconds <= MAX_SOUND_SECONDS)) return "bad seconds";
        }
    }
    return {};
}

// A short name for a skipped item in the log. The item is never printed whole: a
// deeply nested one would exhaust the stack while being turned back into text.
std::string Describe(const json& item) {
    if (item.is_object()) {
        const auto path = item.find("path");
        if (path != item.end() && path->is_string())
            return path->get_ref<const std::string&>().substr(0, MAX_PATH_LENGTH);
    }
    return item.type_name();
}

}  // namespace

Manifest::Manifest(std::vector<ResourceEntry> entries) {
    _entries.reserve(entries.size());
    for (ResourceEntry& entry : entries) {
        std::string key = IndexKey(entry.kind, entry.path);
        if (_index.contains(key)) {
            Logger::Log("manifest: repeated resource skipped", entry.path);
            continue;
        }
        // The position is taken before push_back, so it is the slot the entry lands in, and a
        // skipped repeat leaves no gap: A, A, B gives A at 0 and B at 1. Positions, unlike
        // pointers, also stay right when the Manifest is copied.
        _index.emplace(std::move(key), _entries.size());
        _entries.push_back(std::move(entry));
    }
}

const ResourceEntry* Manifest::Find(std::string_view path, ResourceKind kind) const {
    const auto found = _index.find(IndexKey(kind, path));
    // The pointer leads into this Manifest's own list, so it must not be used after the Manifest
    // is gone.
    return found == _index.end() ? nullptr : &_entries[found->second];
}

std::vector<const ResourceEntry*> Manifest::SpritesUnder(std::string_view folder) const {
    std::vector<const ResourceEntry*> sprites;
    if (folder.empty()) return sprites;
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    for (const ResourceEntry& entry : _entries) {
        const std::string_view path = entry.path;
        // The length test comes first so that reading the character after the folder stays in
        // range. That character must be a slash: Images/bonus does not take in
        // Images/bonus_frame/00.
        if (entry.kind == ResourceKind::Sprite && path.size() > folder.size() + 1 &&
            path.starts_with(folder) && path[folder.size()] == '/') {
            sprites.push_back(&entry);
        }
    }
    return sprites;
}

Manifest ParseManifest(std::string_view json_text) {
    // Malformed text gives a discarded value instead of an exception, and that fails the object
    // test below.
    const json document = json::parse(json_text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) {
        Logger::Log("manifest: not a JSON object");
        return {};
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() ||
        version->get<long long>() != 1) {
        Logger::Log("manifest: unknown version");
        return {};
    }
    const auto resources = document.find("resources");
    if (resources == document.end() || !resources->is_array()) {
        Logger::Log("manifest: no resource list");
        return {};
    }
    std::vector<ResourceEntry> entries;
    entries.reserve(std::min(resources->size(), MAX_ENTRIES));
    for (const json& item : *resources) {
        // Damaged items do not count towards the limit; repeats do, as they are dropped later, in
        // the Manifest constructor.
        if (entries.size() == MAX_ENTRIES) {
            Logger::Log("manifest: too many resources, the rest skipped");
            break;
        }
        ResourceEntry entry;
        if (std::string problem = ReadEntry(item, entry); !problem.empty()) {
            Logger::Log("manifest: entry skipped: " + problem, Describe(item));
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return Manifest(std::move(entries));
}

Manifest LoadManifest(const std::filesystem::path& assets_dir) {
    const std::filesystem::path file = assets_dir / "manifest.json";
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error || bytes > MANIFEST_MAX_BYTES) {
        Logger::Log("manifest: missing or too large", file.string());
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Logger::Log("manifest: unreadable", file.string());
        return {};
    }
    return ParseManifest(text.str());
}

}  // namespace kestrune
