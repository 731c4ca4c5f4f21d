/*
 * Counts screen closes and checks that an ad falls due at each multiple of five, unless ads are
 * turned off.
 */
#include "screens/ad_cadence.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(AdCadence, EveryFifthCloseShowsTheAd) {
    AdCadence cadence;
    for (int close = 1; close <= 10; ++close) {
        EXPECT_EQ(cadence.CountClose(), close % 5 == 0) << "close " << close;
    }
    // The total is not reset when an ad falls due.
    EXPECT_EQ(cadence.Ads(), 10);
}

TEST(AdCadence, WithNoAdsTheClosesAreNotCounted) {
    AdCadence cadence;
    cadence.isNoAD = true;
    for (int close = 1; close <= 5; ++close)
        EXPECT_FALSE(cadence.CountClose());
    EXPECT_EQ(cadence.Ads(), 0);
}

}  // namespace
}  // namespace kestrune
