#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ads/ad_error.hpp"

namespace kestrune {

// A video ad network: placements (an interstitial video, a rewarded video) loaded and shown by
// name. Each call takes the listener of its own answers; every answer comes on the main thread
// in a later frame. Main thread only.

enum class VideoCompletion {
    Completed,  // watched to the end
    Skipped,    // closed before the end
    Unknown,
};

struct VideoInitializationListener {
    std::function<void()> on_complete;
    std::function<void(AdErrorCode error, const std::string& message)> on_failed;
};

struct VideoLoadListener {
    std::function<void(const std::string& placement)> on_loaded;
    std::function<void(const std::string& placement, const AdError& error)> on_failed;
};

struct VideoShowListener {
    std::function<void(const std::string& placement, const AdError& error)> on_failure;
    std::function<void(const std::string& placement)> on_start;
    std::function<void(const std::string& placement)> on_click;
    std::function<void(const std::string& placement, VideoCompletion completion)> on_complete;
};

class VideoAdNetwork {
  public:
    virtual ~VideoAdNetwork() = default;

    // `game_id` names the game at the network; in test mode only test ads are shown.
    virtual void Initialize(std::string_view game_id, bool is_test_mode,
                            VideoInitializationListener listener) = 0;
    virtual bool IsInitialized() const = 0;
    // A load asked while the network is starting is answered once it has started.
    virtual void Load(std::string_view placement, VideoLoadListener listener) = 0;
    // A placement shown is used up: it must be loaded again before the next show.
    virtual void Show(std::string_view placement, VideoShowListener listener) = 0;
};

}  // namespace kestrune
