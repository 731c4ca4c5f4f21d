#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/resources/manifest.hpp"
#include "platform/resources/resources.hpp"

namespace kestrune::ui_test {

// A throw-away asset folder: solid-colour PNG sprites and a system font, with the manifest
// held in memory. The folder goes with the object.
class UiAssets {
  public:
    UiAssets();
    ~UiAssets();
    UiAssets(const UiAssets&) = delete;
    UiAssets& operator=(const UiAssets&) = delete;

    void AddSprite(const std::string& path, int width, int height, Color color = WHITE);
    // A sprite whose file holds exactly `bytes` (a damaged or cut-off picture).
    void AddSpriteFile(const std::string& path, int width, int height,
                       const std::vector<unsigned char>& bytes);
    void AddFont(const std::string& path);
    // The resources of what was added so far.
    std::unique_ptr<Resources> MakeResources() const;

  private:
    std::filesystem::path _dir;
    std::vector<ResourceEntry> _entries;
};

}  // namespace kestrune::ui_test
