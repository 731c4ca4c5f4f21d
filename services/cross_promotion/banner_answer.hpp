#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The request for a banner and the server's answer.
//
// The request is a GET of CROSS_URL + "&platform=" + PROMO_PLATFORM + "&lang=" + the player's
// two-letter language. The answer is a text of fields joined by "|": field 0 the picture's
// address, field 1 the link the "DOWNLOAD" button opens, any further field ignored; an empty
// field still counts.

// The platform the desktop game names: the server can tell it from the phone builds and offer
// what runs here.
inline constexpr std::string_view PROMO_PLATFORM = "linux";
// The longest answer read, and the largest picture downloaded.
inline constexpr std::size_t MAX_ANSWER_BYTES = 8 * 1024;
inline constexpr std::size_t MAX_PICTURE_BYTES = 8u << 20;

// The address asked for. A language that is not two lower-case letters is sent as "en".
std::string BannerRequestUrl(std::string_view cross_url, std::string_view platform,
                             std::string_view language);

// The fields between the bars, empty ones kept: "a||b" gives "a", "", "b"; "" gives one field.
std::vector<std::string_view> SplitAnswerFields(std::string_view body);

struct BannerAnswer {
    std::string image_url;  // an absolute address
    std::string link;       // as the server wrote it; checked when it is opened
};

// The picture and the link of an answer to a request made at `request_url`, or nothing when
// the answer has fewer than two fields, an empty picture address, or one that is not a web
// address. A line break ending the text (a static answer file) is not part of the link. A
// picture address may be relative: "banner.png" is the file beside the answer on the server.
std::optional<BannerAnswer> ParseBannerAnswer(std::string_view body, std::string_view request_url);

}  // namespace kestrune
