#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/cross_promotion/cross_promotion_context.hpp"

namespace CLI {
class App;
}

namespace kestrune {

// The web pages the store links open. A desktop has no app store, so both are pages of the
// game's own site (placeholders until the site exists; a flag or the environment replaces them).
inline constexpr std::string_view DEFAULT_REVIEW_URL = "https://example.org/kestrune/rate/";
inline constexpr std::string_view DEFAULT_COMPANY_URL = "https://example.org/kestrune/more-games/";

// The path and query the cross-promotion server answers at.
inline constexpr std::string_view CROSS_PATH = "/cross/?title=kestrune";

// The cross-promotion's settings, from the command line or the environment.
struct CrossPromotionSettings {
    std::string promo_server;                      // --promo-server, KESTRUNE_PROMO_SERVER
    std::string review_url{DEFAULT_REVIEW_URL};    // --review-url, KESTRUNE_REVIEW_URL
    std::string company_url{DEFAULT_COMPANY_URL};  // --company-url, KESTRUNE_COMPANY_URL
};

// Adds the three flags (each also read from its environment variable, and listed by --help);
// their values are checked as they are parsed.
void AddCrossPromotionOptions(CLI::App& cli, CrossPromotionSettings& settings);

// The server as "scheme://host[:port]" in lower case when `text` is exactly that (a "/" after it
// is allowed): https, or plain http on this computer; no path, query, user or fragment.
std::optional<std::string> PromoServerOrigin(std::string_view text);

// CROSS_URL for a server: "https://promo.example.org:8443/cross/?title=kestrune"; "" for no server.
std::string CrossUrl(std::string_view promo_server);

// What the controller is handed. Without a server or a cache folder nothing will be fetched.
CrossPromotionContext MakeCrossPromotionContext(
    const CrossPromotionSettings& settings, HttpClient* http, UrlOpener* browser,
    const std::optional<std::filesystem::path>& cache_folder);

}  // namespace kestrune
