/*
 * Turns an ad error code into a short phrase for messages; the views point at string literals, so
 * they stay valid for the whole run.
 */
#include "platform/ads/ad_error.hpp"

namespace kestrune {

std::string_view AdErrorName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill:
            return "no fill";
        case AdErrorCode::NetworkError:
            return "network error";
        case AdErrorCode::InvalidRequest:
            return "invalid request";
        case AdErrorCode::NotInitialized:
            return "not initialized";
        case AdErrorCode::NotReady:
            return "not ready";
        case AdErrorCode::AlreadyShowing:
            return "already showing";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "error";
}

}  // namespace kestrune
