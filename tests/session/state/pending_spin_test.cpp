/*
 * Pins the stored text of an unfinished spin: valid spins survive the round trip, malformed text
 * gives no spin.
 */
#include "session/state/pending_spin.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(PendingSpin, ASpinReadsBackAsWrittenAndAnythingElseIsNoSpin) {
    const PendingSpin four{.win = 12'500,
                           .theme = 13,
                           .bet_index = 2,
                           .rest = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}}};
    EXPECT_EQ(ParsePendingSpin(FormatPendingSpin(four)), four);
    const PendingSpin one{.win = 0, .theme = 1, .bet_index = 0, .rest = {{10, 8, 4}}};
    // Semicolons part win, theme, bet index and each triple of rest; bars part the numbers within
    // a triple.
    EXPECT_EQ(FormatPendingSpin(one), "0;1;0;10|8|4");
    EXPECT_EQ(ParsePendingSpin("0;1;0;10|8|4"), one);

    // Near misses of accepted text: four triples pass above, five fail here; theme 13 passes, 15
    // fails.
    for (const char* wrong :
         {"", "0;1;0", "-5;1;0;1|2|3", "0;0;0;1|2|3", "0;15;0;1|2|3", "0;1;-1;1|2|3", "0;1;0;1|2",
          "0;1;0;1|2|3|4", "0;1;0;1|x|3", "0;1;0;1|2|3;1|2|3;1|2|3;1|2|3;1|2|3", "0;1;0;1|2|99999",
          "0;1;0;1|2|3;"}) {
        EXPECT_FALSE(ParsePendingSpin(wrong)) << wrong;
    }
    EXPECT_FALSE(ParsePendingSpin("0;1;0;" + std::string(300, '1')));
}

}  // namespace
}  // namespace kestrune
