/*
 * Builds the address of a banner request and turns the server's text answer into a picture address
 * and a link. Parsing strips the line ending, splits at the bars and resolves the picture against
 * the request's address.
 */
#include "services/cross_promotion/banner_answer.hpp"

#include "platform/http/web_address.hpp"

namespace kestrune {
namespace {

bool IsLanguageCode(std::string_view language) {
    return language.size() == 2 && language[0] >= 'a' && language[0] <= 'z' && language[1] >= 'a' &&
           language[1] <= 'z';
}

}  // namespace

// The parameters are joined with "&", so cross_url must already carry a query. A language such as
// "EN" or "eng" fails the check and goes out as "en".
std::string BannerRequestUrl(std::string_view cross_url, std::string_view platform,
                             std::string_view language) {
    std::string url(cross_url);
    url += "&platform=";
    url += platform;
    url += "&lang=";
    url += IsLanguageCode(language) ? language : std::string_view("en");
    return url;
}

// The fields are views into `body`, which must outlive them. A text with n bars gives n + 1
// fields, so the result is never empty.
std::vector<std::string_view> SplitAnswerFields(std::string_view body) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    for (;;) {
        const std::size_t bar = body.find('|', at);
        if (bar == std::string_view::npos) {
            fields.push_back(body.substr(at));
            return fields;
        }
        fields.push_back(body.substr(at, bar - at));
        at = bar + 1;
    }
}

std::optional<BannerAnswer> ParseBannerAnswer(std::string_view body, std::string_view request_url) {
    // The line feed goes before the carriage return, so "\r\n" is removed whole; only one line
    // break is taken off.
    if (body.ends_with('\n')) body.remove_suffix(1);
    if (body.ends_with('\r')) body.remove_suffix(1);
    const std::vector<std::string_view> fields = SplitAnswerFields(body);
    // Only the picture must be non-empty: "banner.png|" has two fields and is accepted with an
    // empty link.
    if (fields.size() < 2 || fields[0].empty()) return std::nullopt;
    auto image_url = ResolveWebAddress(request_url, fields[0]);
    if (!image_url) return std::nullopt;
    return BannerAnswer{.image_url = std::move(*image_url), .link = std::string(fields[1])};
}

}  // namespace kestrune
