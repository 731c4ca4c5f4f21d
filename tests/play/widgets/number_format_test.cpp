/*
 * Checks the two pure functions behind a counting display: one turns a value into text with
 * grouped digits, the other picks the next step from the difference still to count.
 */
#include "play/widgets/number_format.hpp"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

// The smallest 64-bit value is included because its magnitude does not fit the signed type, so
// simply negating it would overflow.
TEST(FormatNumber, GroupsDigitsInThreesWithCommas) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {300, "300"},
        {1234567, "1,234,567"},
        {888888888888, "888,888,888,888"},
        {-1500, "-1,500"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

// Each band includes its upper end: 10 steps by 1, 11 by 3. A band's step is smaller than any
// difference in it, such as 321 against 501, so a count cannot overshoot.
TEST(CountStep, TakesTheStepOfTheBandTheRemainingDifferenceLiesIn) {
    const struct {
        std::int64_t diff;
        std::int64_t step;
    } cases[] = {
        {1, 1},         {10, 1},         {11, 3},          {50, 3},           {51, 31},
        {500, 31},      {501, 321},      {5000, 321},      {5001, 4321},      {50000, 4321},
        {50001, 34321}, {500000, 34321}, {500001, 234321}, {5000000, 234321}, {5000001, 1234321},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountStep(c.diff), c.step) << c.diff;
}

}  // namespace
}  // namespace kestrune
