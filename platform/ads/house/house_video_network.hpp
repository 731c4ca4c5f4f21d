#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ads/ad_event_queue.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/ads/house/house_ad_drawing.hpp"
#include "platform/ads/house/house_display_network.hpp"
#include "platform/ads/video_ad_network.hpp"

namespace kestrune {

class Stage;

// A placement of the house video network: an interstitial video, which can be skipped once its
// close button shows, or a rewarded one, which can be closed at any time but counts as watched
// only at its end.
struct HousePlacement {
    enum class Kind { Interstitial, Rewarded };
    std::string id;
    Kind kind = Kind::Interstitial;
};

// The desktop's video network: the game's own promotions played as videos by `screens`,
// nothing kept about the player. Under AdFill::NoFill every load finds no video; under
// AdFill::Fail the network cannot start. A game id must be digits; placements other than its
// own are refused.
class HouseVideoNetwork final : public VideoAdNetwork {
  public:
    HouseVideoNetwork(Stage& stage, HouseAdScreens& screens, AdFill fill,
                      std::vector<HousePlacement> placements, HouseAdTimes times = {});

    void Initialize(std::string_view game_id, bool is_test_mode,
                    VideoInitializationListener listener) override;
    bool IsInitialized() const override { return _state == State::Started; }
    void Load(std::string_view placement, VideoLoadListener listener) override;
    void Show(std::string_view placement, VideoShowListener listener) override;

    // A tester's switch: how the loads from now on are answered.
    void SetFill(AdFill fill) { _fill = fill; }
    bool IsTestMode() const { return _is_test_mode; }
    bool IsLoaded(std::string_view placement) const;

  private:
    enum class State { NotStarted, Starting, Started, Failed };
    struct PendingLoad {
        std::string placement;
        VideoLoadListener listener;
    };
    const HousePlacement* Find(std::string_view placement) const;
    void AnswerLoad(std::string placement, VideoLoadListener listener);

    AdEventQueue _queue;
    HouseAdScreens& _screens;
    AdFill _fill;
    std::vector<HousePlacement> _placements;
    HouseAdTimes _times;
    State _state = State::NotStarted;
    bool _is_test_mode = false;
    std::vector<PendingLoad> _pending;                 // asked while starting
    std::map<std::string, bool, std::less<>> _loaded;  // by placement
};

}  // namespace kestrune
