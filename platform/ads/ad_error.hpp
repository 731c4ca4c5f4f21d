#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// Why an ad service could not load or show an ad, or could not start.
enum class AdErrorCode {
    NoFill,          // the network had no ad to give
    NetworkError,    // the network could not be reached
    InvalidRequest,  // an ad unit, placement or game id the network does not know
    NotInitialized,  // asked before the network was started, or after it failed to start
    NotReady,        // shown before it was loaded, or shown a second time
    AlreadyShowing,  // another full-screen ad is on screen
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

// "no fill", "network error", ...
std::string_view AdErrorName(AdErrorCode code);

}  // namespace kestrune
