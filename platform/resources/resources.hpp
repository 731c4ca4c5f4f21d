#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/resources/font.hpp"
#include "platform/resources/manifest.hpp"
#include "platform/resources/sprite.hpp"

namespace kestrune {

// Sprites, fonts and sound files of the asset folder, by path without extension.
// Each is read on first use and kept until no screen uses it any more (see UseFolder); a
// sprite's pixels are decoded when it is first drawn. A path that names no resource, or a
// file that is not a whole picture of a sane size, gives nullptr (and a debug line) — never
// an error the caller must handle; a picture whose pixels then turn out damaged draws nothing.
class Resources {
  public:
    // The assets folder must hold manifest.json; without one every lookup gives nothing.
    explicit Resources(std::filesystem::path assets_dir);
    Resources(std::filesystem::path assets_dir, Manifest manifest);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    SpritePtr GetSprite(std::string_view path);
    FontPtr GetFont(std::string_view path);

    // Every sprite under a folder ("Images/bonus_frame"), in manifest order;
    // sprites whose files are refused are left out.
    std::vector<SpritePtr> GetSpritesUnder(std::string_view folder);

    // The art of one screen that comes and goes (a machine: "Images/theme_deluxe") lives
    // under one folder. Each call names the folder now in use, and is the moment the cache
    // lets go of what no screen uses: the sprites under the last WARM_FOLDERS folders named
    // stay cached (the machine being opened; the one just left is still held by its screen
    // until then); those under folders named earlier, and any other sprite that nothing
    // outside the cache holds (a closed pop-up's, the last machine's paylines), are let go,
    // each as soon as its last holder lets go of it (its textures follow at the next paint).
    // A sprite asked for again is read again from its file. The web build keeps this policy.
    void UseFolder(std::string_view folder);
    static constexpr std::size_t WARM_FOLDERS = 1;

    // Files may come into the asset folder after the start (the web page's second part): the
    // sprites and fonts found missing, and the fonts whose stand-in was given, are looked up
    // again at their next request, and Arrivals() counts one more, so that whoever holds
    // nothing or a stand-in for one asks again.
    void ForgetMissing();
    std::uint32_t Arrivals() const { return _arrivals; }

    // The file of a sound resource, for the audio service to decode.
    std::optional<std::filesystem::path> SoundFile(std::string_view path) const;

    const Manifest& GetManifest() const { return _manifest; }
    const std::filesystem::path& AssetsDir() const { return _assets_dir; }

    // Largest single resource file read (sprites and fonts).
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

  private:
    SpritePtr LoadSprite(const ResourceEntry& entry) const;
    // The folder named to UseFolder that holds `path`, or nullptr.
    const std::string* UsedFolderOf(std::string_view path) const;
    bool IsWarm(const std::string& folder) const;
    FontPtr LoadFont(const ResourceEntry& entry) const;

    std::filesystem::path _assets_dir;
    Manifest _manifest;
    // A cached nullptr remembers a file that failed, so it is not read again every frame.
    std::unordered_map<std::string, SpritePtr> _sprites;
    std::unordered_map<std::string, FontPtr> _fonts;
    // Folders named to UseFolder, the latest first, each once; the first WARM_FOLDERS are warm.
    std::vector<std::string> _used_folders;
    // Sprites of cold folders, while something outside the cache still holds them.
    std::unordered_map<std::string, std::weak_ptr<const Sprite>> _cold;
    std::uint32_t _arrivals = 0;
};

// The assets folder of a program: the --assets flag's value when given, then the
// environment variable KESTRUNE_ASSETS_DIR, then <exe_dir>/../assets (a build tree), then
// <exe_dir>/../share/kestrune (an installed game); the build tree's when neither holds a manifest.
std::filesystem::path FindAssetsDir(std::string_view flag_value,
                                    const std::filesystem::path& exe_dir);

}  // namespace kestrune
