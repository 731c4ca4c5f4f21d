// Any bytes as the cross-promotion server's answer: its fields split back to the same text, a
// picture address is taken only when it is a web address, and every name a picture would be
// kept under is a plain file directly inside the cache folder. Never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/http/web_address.hpp"
#include "services/cross_promotion/banner_answer.hpp"
#include "services/cross_promotion/banner_cache.hpp"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

void CheckName(std::string_view image_url) {
    const auto entry = kestrune::CacheEntryFor(image_url);
    if (!entry) return;
    const std::string& name = entry->name;
    Require(name.size() >= kestrune::MIN_CACHE_NAME_LENGTH &&
            name.size() <= kestrune::MAX_CACHE_NAME_LENGTH);
    Require(name.front() != '.');
    Require(name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos);
    const std::filesystem::path folder = "/cache/kestrune";
    const std::filesystem::path kept = (folder / name).lexically_normal();
    Require(kept.parent_path() == folder && kept.filename() == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    const auto fields = kestrune::SplitAnswerFields(body);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) joined += '|';
        joined += fields[i];
    }
    Require(joined == body);

    const auto answer =
        kestrune::ParseBannerAnswer(body, "https://promo.example.org/cross/?title=kestrune");
    if (answer) {
        Require(kestrune::ParseWebAddress(answer->image_url).has_value());
        CheckName(answer->image_url);
    }
    CheckName(body);
    return 0;
}
