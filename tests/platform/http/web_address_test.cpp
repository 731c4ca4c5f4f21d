#include "platform/http/web_address.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(WebAddress, IsTakenApartInLowerCase) {
    const auto address = ParseWebAddress("HTTPS://Promo.Example:8443/cross/?title=kestrune");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->scheme, "https");
    EXPECT_EQ(address->host, "promo.example");
    EXPECT_EQ(address->port, 8443);
    EXPECT_EQ(address->path, "/cross/");
    EXPECT_EQ(address->query, "title=kestrune");
    EXPECT_FALSE(address->has_user);
    EXPECT_FALSE(address->has_fragment);
}

TEST(WebAddress, WhatIsNotAWholeAbsoluteAddressIsRefused) {
    for (const std::string& text : std::vector<std::string>{
             "", "promo.example/cross/", "/etc/passwd", "https://", "https://a b.example/",
             "https://promo.example/\x01", "https://promo.example/a\nb", "https://promo.example:0/",
             "https://promo.example:70000/", "file:///etc/passwd",
             "https://promo.example/" + std::string(2048, 'a')}) {
        EXPECT_FALSE(ParseWebAddress(text)) << text;
    }
}

TEST(WebAddress, PlainHttpIsFetchedOnlyFromThisComputer) {
    const struct {
        const char* url;
        bool is_fetchable;
    } cases[] = {
        {"https://promo.example/cross/", true},
        {"https://promo.example:8443/a.png", true},
        {"http://127.0.0.1:8000/cross/", true},
        {"http://127.9.8.7/", true},
        {"http://localhost:8000/", true},
        {"http://[::1]:8000/", true},
        {"http://promo.example/cross/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.promo.example/", false},
        {"http://localhost.promo.example/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/a.png", false},
        {"file:///tmp/a.png", false},
        {"https://player:secret@promo.example/", false},
        {"gopher://promo.example/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFetchable(c.url), c.is_fetchable) << c.url;
}

TEST(WebAddress, OnlyHttpsPagesAreOpenedInTheBrowser) {
    const struct {
        const char* url;
        bool is_openable;
    } cases[] = {
        {"https://kestrune.example/rate/", true},
        {"HTTPS://Kestrune.Example/more-games/?from=game", true},
        {"http://kestrune.example/", false},
        {"http://127.0.0.1:8000/", false},
        {"file:///etc/passwd", false},
        {"market://details?id=com.brindlecap.kestrune", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
        {"https://kestrune.example/a b", false},
        {"https://kestrune.example/\n", false},
        {"--help", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOpenableInBrowser(c.url), c.is_openable) << c.url;
}

TEST(WebAddress, RelativeReferencesResolveAsABrowserReadsThem) {
    const std::string base = "https://promo.example/cross/?title=kestrune&platform=linux&lang=en";
    const struct {
        const char* reference;
        const char* resolved;
    } cases[] = {
        {"banner.png", "https://promo.example/cross/banner.png"},
        {"/pictures/banner.png", "https://promo.example/pictures/banner.png"},
        {"../../../../banner.png", "https://promo.example/banner.png"},
        {"https://cdn.example/b/banner.jpg", "https://cdn.example/b/banner.jpg"},
        {"//cdn.example/banner.png", "https://cdn.example/banner.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveWebAddress(base, c.reference), c.resolved) << c.reference;
    EXPECT_FALSE(ResolveWebAddress(base, "a banner.png"));
    EXPECT_FALSE(ResolveWebAddress("not an address", "banner.png"));
}

}  // namespace
}  // namespace kestrune
