/*
 * Checks the conversions between stored texts and values: booleans, moments to the second, and
 * lists joined by bars. Parsers answer nullopt for whatever they do not accept, so a caller can
 * tell a bad text from a real value.
 */
#include "session/state/stored_value.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using namespace std::chrono;

TEST(StoredBool, ReadsAnyCaseAndRejectsTheRest) {
    // Case and surrounding white space do not matter, but the whole word must match: neither the
    // shorter Tru nor the longer Truth passes.
    const std::pair<std::string, std::optional<bool>> cases[] = {
        {"True", true},          {"False", false},      {"true", true},      {"FALSE", false},
        {" tRuE\n", true},       {"", std::nullopt},    {"1", std::nullopt}, {"yes", std::nullopt},
        {"Truth", std::nullopt}, {"Tru", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseBool(text), value) << text;
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
}

TEST(StoredMoment, ReadsBackToTheSameSecond) {
    const Moment moments[] = {
        sys_days{2026y / December / 22} + 19h + 4min + 5s,
        sys_days{2024y / February / 29} + 23h + 59min + 59s,
        sys_days{1970y / January / 1},
    };
    for (const auto moment : moments)
        EXPECT_EQ(ParseMoment(FormatMoment(moment)), moment);
    EXPECT_EQ(FormatMoment(moments[0]), "2026-12-22 19:04:05");
    // A T between date and time is read too, though FormatMoment writes a space.
    EXPECT_EQ(ParseMoment("2026-12-22T19:04:05"), moments[0]);
}

TEST(StoredMoment, RejectsWhatIsNotADateTime) {
    // Several texts have the right length and fail in one place only. The last would pass a number
    // parser that allows a sign, as the year 26.
    const char* texts[] = {
        "",
        "2026-12-22",
        "12/22/2026 7:04:05 PM",  // another regional form
        "2026-02-30 10:00:00",    // no such day
        "2023-02-29 10:00:00",
        "2026-13-01 10:00:00",
        "2026-12-22 24:00:00",
        "2026-12-22 19:60:00",
        "2026-12-22 19:04:05Z",
        "2026-12-22 19:04:0x",
        "+026-12-22 19:04:05",
    };
    for (const auto* text : texts)
        EXPECT_EQ(ParseMoment(text), std::nullopt) << text;
}

TEST(StoredBars, SplitKeepsEmptyPieces) {
    EXPECT_EQ(SplitBars("a||b"), (std::vector<std::string>{"a", "", "b"}));
    // There is one piece more than there are bars, so an empty text still gives one empty piece.
    EXPECT_EQ(SplitBars(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitBars("|"), (std::vector<std::string>{"", ""}));
    const std::vector<std::string> pieces = {"x", "y z"};
    EXPECT_EQ(JoinBars(pieces), "x|y z");
}

}  // namespace
}  // namespace kestrune
