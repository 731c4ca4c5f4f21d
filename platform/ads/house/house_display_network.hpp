#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_event_queue.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/ads/display_ad_network.hpp"
#include "platform/ads/house/house_ad_drawing.hpp"

namespace kestrune {

class Stage;

// The ad units the house display network serves, one for each kind of ad.
struct HouseDisplayUnits {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

// How long the house ads take: to answer a start or a load, before an interstitial can be
// closed, and a rewarded video's length.
struct HouseAdTimes {
    float answer_seconds = 0.2f;
    float interstitial_close_seconds = 5;
    float video_seconds = 15;
};

// A banner's height in points for a portrait screen `width` points wide: a sixth of a
// 320-point width, from 50 to 90 points, and at most 15 % of the screen's height.
int AdaptiveBannerHeight(float width_points, float screen_height_points);

// The desktop's display network. Its ads are the game's own promotions, shown by `screens`;
// it keeps nothing about the player. Under AdFill::NoFill every load finds no ad; under
// AdFill::Fail the network cannot start and every load fails. Units other than its three are
// refused, as a real network refuses units it does not know.
class HouseDisplayNetwork final : public DisplayAdNetwork {
  public:
    HouseDisplayNetwork(Stage& stage, HouseAdScreens& screens, AdFill fill, HouseDisplayUnits units,
                        HouseAdTimes times = {});

    void SetDeliverEventsOnMainThread(bool /*is_main_thread*/) override {}
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(std::function<void(const InitializationStatus&)> on_complete) override;
    BannerSize PortraitAnchoredAdaptiveBannerSize(int width) const override;
    std::unique_ptr<BannerAd> CreateBanner(std::string_view unit_id, BannerSize size,
                                           BannerPosition position) override;
    void LoadInterstitial(std::string_view unit_id, const AdRequest& request,
                          InterstitialLoaded on_loaded) override;
    void LoadRewarded(std::string_view unit_id, const AdRequest& request,
                      RewardedLoaded on_loaded) override;

    // A tester's switch: how the loads from now on are answered.
    void SetFill(AdFill fill) { _fill = fill; }
    const RequestConfiguration& Configuration() const { return _configuration; }
    int LoadsAsked() const { return _loads_asked; }

  private:
    friend class HouseBanner;
    // Answers a load of `unit_id`, which must be `expected`, after the network's answer time:
    // nothing when an ad comes, else why none does.
    void AnswerLoad(std::string_view unit_id, const std::string& expected,
                    std::function<void(std::optional<AdError>)> answer);

    AdEventQueue _queue;
    HouseAdScreens& _screens;
    AdFill _fill;
    HouseDisplayUnits _units;
    HouseAdTimes _times;
    RequestConfiguration _configuration;
    bool _is_initialize_called = false;
    int _loads_asked = 0;
};

}  // namespace kestrune
