#include "platform/http/web_address.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(WebAddress, IsTakenApartInLowerCase) {
    const auto address = ParseWebAddress("HTTPS://Promo.Example.Org:8443/cross/?title=kestrune");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->scheme, "https");
    EXPECT_EQ(address->host, "promo.example.org");
    EXPECT_EQ(address->port, 8443);
    EXPECT_EQ(address->path, "/cross/");
    EXPECT_EQ(address->query, "title=kestrune");
    EXPECT_FALSE(address->has_user);
    EXPECT_FALSE(address->has_fragment);
}

TEST(WebAddress, WhatIsNotAWholeAbsoluteAddressIsRefused) {
    for (const std::string& text : std::vector<std::string>{
             "", "promo.example.org/cross/", "/etc/passwd", "https://", "https://a b.example.org/",
             "https://promo.example.org/\x01", "https://promo.example.org/a\nb",
             "https://promo.example.org:0/", "https://promo.example.org:70000/",
             "file:///etc/passwd", "https://promo.example.org/" + std::string(2048, 'a')}) {
        EXPECT_FALSE(ParseWebAddress(text)) << text;
    }
}

TEST(WebAddress, PlainHttpIsFetchedOnlyFromThisComputer) {
    const struct {
        const char* url;
        bool is_fetchable;
    } cases[] = {
        {"https://promo.example.org/cross/", true},
        {"https://promo.example.org:8443/a.png", true},
        {"http://127.0.0.1:8000/cross/", true},
        {"http://127.9.8.7/", true},
        {"http://localhost:8000/", true},
        {"http://[::1]:8000/", true},
        {"http://promo.example.org/cross/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.promo.example.org/", false},
        {"http://localhost.promo.example.org/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/a.png", false},
        {"file:///tmp/a.png", false},
        {"https://player:secret@promo.example.org/", false},
        {"gopher://promo.example.org/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFetchable(c.url), c.is_fetchable) << c.url;
}

TEST(WebAddress, OnlyHttpsPagesAreOpenedInTheBrowser) {
    const struct {
        const char* url;
        bool is_openable;
    } cases[] = {
        {"https://example.org/kestrune/rate/", true},
        {"HTTPS://Kestrune.Example.Org/more-games/?from=game", true},
        {"http://kestrune.example.org/", false},
        {"http://127.0.0.1:8000/", false},
        {"file:///etc/passwd", false},
        {"market://details?id=com.brindlecap.kestrune", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
        {"https://example.org/kestrune/a b", false},
        {"https://example.org/kestrune/\n", false},
        {"--help", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOpenableInBrowser(c.url), c.is_openable) << c.url;
}

TEST(WebAddress, RelativeReferencesResolveAsABrowserReadsThem) {
    const std::string base =
        "https://promo.example.org/cross/?title=kestrune&platform=linux&lang=en";
    const struct {
        const char* reference;
        const char* resolved;
    } cases[] = {
        {"banner.png", "https://promo.example.org/cross/banner.png"},
        {"/pictures/banner.png", "https://promo.example.org/pictures/banner.png"},
        {"../../../../banner.png", "https://promo.example.org/banner.png"},
        {"https://cdn.example.org/b/banner.jpg", "https://cdn.example.org/b/banner.jpg"},
        {"//cdn.example.org/banner.png", "https://cdn.example.org/banner.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveWebAddress(base, c.reference), c.resolved) << c.reference;
    EXPECT_FALSE(ResolveWebAddress(base, "a banner.png"));
    EXPECT_FALSE(ResolveWebAddress("not an address", "banner.png"));
}

}  // namespace
}  // namespace kestrune
