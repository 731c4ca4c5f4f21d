#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/color.hpp"

namespace kestrune::testing {

// A temporary asset folder with a manifest, for tests that load resources.
// Pictures are solid colours; sounds are silent 16-bit stereo WAVs; fonts are
// copied from the system's Debian font packages.
class AssetFolder {
  public:
    AssetFolder();
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& Dir() const { return _dir; }

    // Each adds a file and its manifest entry (written by WriteManifest).
    void AddSprite(const std::string& path, int width, int height, Color color,
                   std::vector<int> border = {0, 0, 0, 0});
    // A picture whose left half is `left` and right half is `right`.
    void AddSplitSprite(const std::string& path, int width, int height, Color left, Color right);
    void AddFont(const std::string& path, const std::filesystem::path& system_font);
    void AddSound(const std::string& path, double seconds);
    // A file that is in the manifest but does not decode.
    void AddBrokenFile(const std::string& path, const std::string& kind, const std::string& file);
    void WriteManifest() const;

  private:
    std::filesystem::path _dir;
    std::vector<std::string> _entries;  // JSON objects
};

inline const std::filesystem::path DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path DSEG7 =
    "/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf";

}  // namespace kestrune::testing
