/*
 * Counts closes and answers true on every fifth one counted.
 */
#include "screens/ad_cadence.hpp"

namespace kestrune {

bool AdCadence::CountClose() {
    if (isNoAD) return false;
    ++_ads;
    return _ads % 5 == 0;
}

}  // namespace kestrune
