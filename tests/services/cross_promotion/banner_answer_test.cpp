/*
 * Checks the text handling behind the cross-promotion banner, with no network involved. A request
 * address is built from the server's address, the platform and the language. The answer's body is
 * then split on bars, and its first two fields become the picture's address and the link. The
 * request address is used again at that point, as the base for a picture address that is relative.
 */
#include "services/cross_promotion/banner_answer.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

// Already carries a query, so further parameters are joined with "&" and not with "?".
const std::string CROSS_URL = "https://promo.example.org/cross/?title=kestrune";

TEST(BannerRequest, NamesTheGameThePlatformAndTheLanguage) {
    EXPECT_EQ(BannerRequestUrl(CROSS_URL, PROMO_PLATFORM, "de"),
              "https://promo.example.org/cross/?title=kestrune&platform=linux&lang=de");
    // Whatever the locale code, the query stays two lower-case letters.
    for (const char* odd : {"", "e", "DE", "de&x=1", "d e"}) {
        // A code that is not exactly two lower-case letters becomes "en", so "de&x=1" cannot slip
        // a parameter of its own into the query.
        EXPECT_EQ(BannerRequestUrl(CROSS_URL, PROMO_PLATFORM, odd),
                  "https://promo.example.org/cross/?title=kestrune&platform=linux&lang=en")
            << odd;
    }
}

TEST(BannerAnswer, FieldsAreSplitOnBarsKeepingEmptyOnes) {
    const struct {
        const char* body;
        std::vector<std::string_view> fields;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a|b", {"a", "b"}},
        {"|", {"", ""}},
        {"a||b|", {"a", "", "b", ""}},
    };
    // There is one field more than there are bars: "a||b|" has three bars and gives four fields,
    // two of them empty.
    for (const auto& c : cases)
        EXPECT_EQ(SplitAnswerFields(c.body), c.fields) << c.body;
}

TEST(BannerAnswer, GivesThePictureAndTheLink) {
    const std::string request = CROSS_URL + "&platform=linux&lang=en";
    const struct {
        const char* body;
        const char* image_url;
        const char* link;
    } cases[] = {
        {"https://cdn.example.org/p/banner.png|https://example.org/kestrune/more-games/",
         "https://cdn.example.org/p/banner.png", "https://example.org/kestrune/more-games/"},
        {"https://cdn.example.org/a.jpg|https://x.example.org/|ignored|fields",
         "https://cdn.example.org/a.jpg", "https://x.example.org/"},
        // An empty link still makes two fields.
        {"https://cdn.example.org/a.jpg|", "https://cdn.example.org/a.jpg", ""},
        // A static answer file's last line break is not part of the link.
        {"banner.png|https://example.org/kestrune/\n", "https://promo.example.org/cross/banner.png",
         "https://example.org/kestrune/"},
        {"/pictures/b.png|https://example.org/kestrune/\r\n",
         "https://promo.example.org/pictures/b.png", "https://example.org/kestrune/"},
    };
    // Relative addresses resolve as in a browser: "banner.png" replaces what follows the last
    // slash of the request's path and gives /cross/banner.png, while "/pictures/b.png" replaces
    // the whole path. The request's query is dropped in both cases.
    for (const auto& c : cases) {
        const auto answer = ParseBannerAnswer(c.body, request);
        ASSERT_TRUE(answer) << c.body;
        EXPECT_EQ(answer->image_url, c.image_url) << c.body;
        EXPECT_EQ(answer->link, c.link) << c.body;
    }
}

TEST(BannerAnswer, AnswersWithoutAPictureAndALinkGiveNothing) {
    const std::string request = CROSS_URL + "&platform=linux&lang=en";
    // Either there are fewer than two fields, or the picture address is empty, or it holds a space
    // or a control character.
    for (const char* body :
         {"", "\n", "https://cdn.example.org/banner.png", "|https://x.example.org/", "||",
          "a picture.png|https://x.example.org/",
          "https://cdn.example.org/\x01.png|https://x.example.org/"}) {
        EXPECT_FALSE(ParseBannerAnswer(body, request)) << body;
    }
}

}  // namespace
}  // namespace kestrune
