// Any bytes as manifest.json: the reader never crashes, and what it keeps is sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/resources/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kestrune::Manifest manifest = kestrune::ParseManifest(text);
    for (const kestrune::ResourceEntry& entry : manifest.Entries()) {
        // The added slashes make ".." match only as a whole path component: "a/.." becomes
        // "/a/../" and aborts, while "a..b" passes.
        if (entry.path.empty() || entry.file.empty() || entry.file.front() == '/' ||
            ("/" + entry.file + "/").find("/../") != std::string::npos)
            std::abort();
        // Opposite borders may together fill the sprite exactly, leaving no middle, but may not
        // overlap.
        if (entry.kind == kestrune::ResourceKind::Sprite &&
            (entry.width <= 0 || entry.height <= 0 ||
             entry.border[0] + entry.border[2] > entry.width ||
             entry.border[1] + entry.border[3] > entry.height))
            std::abort();
        // Any hit for this path and kind will do; it need not be this same entry.
        if (manifest.Find(entry.path, entry.kind) == nullptr) std::abort();
    }
    return 0;
}
