// `--theme NAME`: a machine's own name opens it; anything else is refused with the list of names.
#include "session/theme_option.hpp"

#include <string>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(ThemeOption, AcceptsTheMachinesNamesAndListsThemWhenTheNameIsUnknown) {
    EXPECT_EQ(ParseThemeOption("triplex4").theme, Theme::triplex4);
    EXPECT_TRUE(ParseThemeOption("triplex4").error.empty());
    const ThemeChoice none = ParseThemeOption("");
    EXPECT_FALSE(none.theme.has_value());
    EXPECT_TRUE(none.error.empty());
    for (const std::string wrong : {"TRIPLEX4", "x 5", "15", "bigbonus "}) {
        const ThemeChoice choice = ParseThemeOption(wrong);
        EXPECT_FALSE(choice.theme.has_value()) << wrong;
        EXPECT_EQ(choice.error,
                  "unknown theme \"" + wrong +
                      "\"; the themes are: x5, x2345, triple, bigbonus, deluxe, wildcherry, "
                      "tripledouble, rwb, x10, x50, x100, triple9, triplex4, american");
    }
    // A long value is cut short in the message.
    const ThemeChoice long_name = ParseThemeOption(std::string(5000, 'z'));
    EXPECT_LT(long_name.error.size(), 200u);
}

}  // namespace
}  // namespace kestrune
