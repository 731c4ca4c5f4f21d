/*
 * Turns flags and environment variables into the context that the banner and the store links run
 * on. Values are checked as they are parsed, and the server is reduced to its origin once more
 * when the context is built, so settings filled in without the parser pass the same server test.
 * The two page addresses are checked during parsing only.
 */
#include "services/cross_promotion/cross_promotion_settings.hpp"

#include <CLI/CLI.hpp>

#include "platform/http/web_address.hpp"

namespace kestrune {
namespace {

// CLI11 reads an empty string from a check as success and any other text as the error to report.
std::string CheckServer(const std::string& text) {
    if (PromoServerOrigin(text)) return {};
    return "expected https://HOST[:PORT] (plain http only on this computer)";
}

std::string CheckPage(const std::string& text) {
    if (IsOpenableInBrowser(text)) return {};
    return "expected an https address";
}

}  // namespace

void AddCrossPromotionOptions(CLI::App& cli, CrossPromotionSettings& settings) {
    cli.add_option("--promo-server", settings.promo_server,
                   "The cross-promotion server, https://HOST[:PORT]; none: no cross-promotion")
        ->type_name("URL")
        ->envname("KESTRUNE_PROMO_SERVER")
        ->check(CheckServer);
    cli.add_option("--review-url", settings.review_url, "The page the rating buttons open")
        ->type_name("URL")
        ->envname("KESTRUNE_REVIEW_URL")
        ->check(CheckPage)
        ->capture_default_str();
    cli.add_option("--company-url", settings.company_url, "The page of the maker's other games")
        ->type_name("URL")
        ->envname("KESTRUNE_COMPANY_URL")
        ->check(CheckPage)
        ->capture_default_str();
}

std::optional<std::string> PromoServerOrigin(std::string_view text) {
    const auto address = ParseWebAddress(text);
    if (!address || !IsFetchable(*address) || address->path != "/" || !address->query.empty() ||
        address->has_fragment) {
        return std::nullopt;
    }
    // Not even an empty query or fragment.
    if (text.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    std::string origin = address->scheme + "://" + address->host;
    if (address->port) origin += ":" + std::to_string(*address->port);
    return origin;
}

std::string CrossUrl(std::string_view promo_server) {
    const auto origin = PromoServerOrigin(promo_server);
    if (!origin) return {};
    return *origin + std::string(CROSS_PATH);
}

CrossPromotionContext MakeCrossPromotionContext(
    const CrossPromotionSettings& settings, HttpClient* http, UrlOpener* browser,
    const std::optional<std::filesystem::path>& cache_folder) {
    CrossPromotionContext context;
    // Both pointers are borrowed and may be null; their objects must outlive the context's use.
    context.http = http;
    context.browser = browser;
    context.review_url = settings.review_url;
    context.company_url = settings.company_url;
    // With no folder, cross_url stays empty too, and WWWBannerInfo ends before any request. The
    // page addresses are set regardless, so the store links keep working.
    if (cache_folder) {
        context.cross_url = CrossUrl(settings.promo_server);
        context.cache_folder = *cache_folder;
    }
    return context;
}

}  // namespace kestrune
