#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_error.hpp"

namespace kestrune {

// A display ad network: a banner kept at the bottom of the screen, full-screen interstitials
// and rewarded ads. Every event is delivered on the main thread, in a later frame than the
// call that caused it, as a phone's network delivers them. Main thread only.

struct AdRequest {};  // the game asks with no keywords or extras

// What every request is made with: devices that only ever get test ads (their ids are 32 hex
// digits or a UUID) and whether ads of the same app's other units may be picked from the app's
// own key.
struct RequestConfiguration {
    std::vector<std::string> test_device_ids;
    bool is_same_app_key_enabled = true;
};

struct InitializationStatus {
    bool is_ready = false;
    std::string description;
};

// A banner's size in density-independent points (a point is a pixel at 160 dots per inch).
struct BannerSize {
    static constexpr int FULL_WIDTH = -1;  // as a width: the whole width of the screen
    int width = 0;
    int height = 0;
};

enum class BannerPosition { Bottom, Top };

// What an ad earned (a house ad earns nothing).
struct AdValue {
    int64_t value_micros = 0;
    std::string currency_code;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// The events of a full-screen ad; each may be left empty.
struct FullScreenAdEvents {
    std::function<void()> on_opened;
    std::function<void()> on_closed;
    std::function<void(const AdError&)> on_failed_to_show;
    std::function<void()> on_impression;
    std::function<void()> on_clicked;
    std::function<void(const AdValue&)> on_paid;
};

// An ad is shown at most once. Destroy() releases it: no event comes after it. An ad given up
// without Destroy() sends no events either.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual FullScreenAdEvents& Events() = 0;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    virtual FullScreenAdEvents& Events() = 0;
    virtual bool CanShowAd() const = 0;
    // `on_reward` runs once the ad has been watched to its end, before it is closed.
    virtual void Show(std::function<void(const Reward&)> on_reward) = 0;
    virtual void Destroy() = 0;
};

struct BannerEvents {
    std::function<void()> on_loaded;
    std::function<void(const AdError&)> on_failed_to_load;
    std::function<void()> on_opened;  // a full-screen page opened from the banner
    std::function<void()> on_closed;  // and closed again
};

// A banner shows itself once loaded and stays until Destroy() takes it off the screen. A banner
// given up without Destroy() only stops sending events (for the end of the game, when the
// screen it was on is gone too).
class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual BannerEvents& Events() = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual void Destroy() = 0;
};

class DisplayAdNetwork {
  public:
    using InterstitialLoaded =
        std::function<void(std::unique_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
    using RewardedLoaded =
        std::function<void(std::unique_ptr<RewardedAd> ad, std::optional<AdError> error)>;

    virtual ~DisplayAdNetwork() = default;

    // The game reads the events on its main thread, as everything else it does.
    virtual void SetDeliverEventsOnMainThread(bool is_main_thread) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Starts the network; `on_complete` runs once, also when it could not start (its status
    // then says why, and the loads that follow fail).
    virtual void Initialize(std::function<void(const InitializationStatus&)> on_complete) = 0;

    // The banner size for a portrait screen at `width` points (or BannerSize::FULL_WIDTH).
    virtual BannerSize PortraitAnchoredAdaptiveBannerSize(int width) const = 0;
    virtual std::unique_ptr<BannerAd> CreateBanner(std::string_view unit_id, BannerSize size,
                                                   BannerPosition position) = 0;
    // Exactly one of the ad and the error comes back.
    virtual void LoadInterstitial(std::string_view unit_id, const AdRequest& request,
                                  InterstitialLoaded on_loaded) = 0;
    virtual void LoadRewarded(std::string_view unit_id, const AdRequest& request,
                              RewardedLoaded on_loaded) = 0;
};

}  // namespace kestrune
