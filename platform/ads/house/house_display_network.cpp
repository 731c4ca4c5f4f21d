/*
 * Answers ad loads for the desktop after a set delay and turns each success into an ad drawn by
 * the screens. A load passes through AnswerLoad, which queues the verdict; a good one creates a
 * full-screen ad object, or puts up the banner that asked. Showing a full-screen ad goes through
 * ShowOnce, whose events return through the queue or the screens' handlers. Those callbacks hold a
 * shared state instead of the ad object, so they can run after the ad is gone and then do nothing.
 * The ads refer to the network's queue and screens, so the network has to outlive their use.
 */
#include "platform/ads/house/house_display_network.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrune {
namespace {

// What an ad's answers still reach after the game let the ad go: nothing once it is not live.
struct FullScreenState {
    FullScreenAdEvents events;
    // Cleared by Destroy or by the ad's destructor and not set again, which silences whatever
    // callbacks are still waiting.
    bool is_live = true;
    // Set once the screens have accepted the ad; a refused show leaves it false, so the ad can be
    // tried again.
    bool is_shown = false;
};

// Calls the event picked by a member pointer, if the game set one. Liveness is checked on each
// call, so when on_opened destroys the ad, the on_impression fired right after it is dropped.
template <class Handler, class... Args>
void Fire(const std::shared_ptr<FullScreenState>& state, Handler FullScreenAdEvents::*which,
          const Args&... args) {
    if (!state->is_live) return;
    // A copy: the handler may let the ad go, and its events with it.
    auto handler = state->events.*which;
    if (handler) handler(args...);
}

// Queues the failure with no delay instead of calling the handler from inside Show. Fire looks at
// the state when the entry runs, so an ad destroyed in between reports nothing.
void PostShowFailure(AdEventQueue& queue, const std::shared_ptr<FullScreenState>& state,
                     AdError error) {
    queue.Post(0, [state, error = std::move(error)] {
        Fire(state, &FullScreenAdEvents::on_failed_to_show, error);
    });
}

// Shows a loaded ad once; `on_watched` runs when a video has played to its end.
void ShowOnce(AdEventQueue& queue, HouseAdScreens& screens, const FullScreenAdPlan& plan,
              const std::shared_ptr<FullScreenState>& state, std::function<void()> on_watched) {
    if (!state->is_live) return;
    // This comes before the screens are asked, so a second Show gets NotReady even while the first
    // is still up, and not AlreadyShowing.
    if (state->is_shown) {
        PostShowFailure(queue, state, {AdErrorCode::NotReady, "this ad was shown already"});
        return;
    }
    FullScreenAdHandlers handlers;
    handlers.on_watched = std::move(on_watched);
    // How the ad was closed does not matter here: a reward has already come through on_watched by
    // then.
    handlers.on_closed = [state](bool /*is_watched*/) {
        Fire(state, &FullScreenAdEvents::on_closed);
    };
    if (!screens.ShowFullScreenAd(plan, std::move(handlers))) {
        PostShowFailure(queue, state, {AdErrorCode::AlreadyShowing, "another ad is on screen"});
        return;
    }
    state->is_shown = true;
    // The three events run in this order from one queue entry: opened, impression, then a paid
    // value of zero.
    queue.Post(0, [state] {
        Fire(state, &FullScreenAdEvents::on_opened);
        Fire(state, &FullScreenAdEvents::on_impression);
        // The game's own promotions earn nothing.
        Fire(state, &FullScreenAdEvents::on_paid, AdValue{0, "USD"});
    });
}

class HouseInterstitial final : public InterstitialAd {
  public:
    HouseInterstitial(AdEventQueue& queue, HouseAdScreens& screens, FullScreenAdPlan plan)
        : _queue(queue), _screens(screens), _plan(plan) {}
    ~HouseInterstitial() override { _state->is_live = false; }

    FullScreenAdEvents& Events() override { return _state->events; }
    // Tells only whether this ad is unused. Another ad may be on screen, so Show can still end in
    // AlreadyShowing.
    bool CanShowAd() const override { return _state->is_live && !_state->is_shown; }
    void Show() override { ShowOnce(_queue, _screens, _plan, _state, nullptr); }
    void Destroy() override { _state->is_live = false; }

  private:
    AdEventQueue& _queue;
    HouseAdScreens& _screens;
    FullScreenAdPlan _plan;
    std::shared_ptr<FullScreenState> _state = std::make_shared<FullScreenState>();
};

class HouseRewarded final : public RewardedAd {
  public:
    HouseRewarded(AdEventQueue& queue, HouseAdScreens& screens, FullScreenAdPlan plan)
        : _queue(queue), _screens(screens), _plan(plan) {}
    ~HouseRewarded() override { _state->is_live = false; }

    FullScreenAdEvents& Events() override { return _state->events; }
    bool CanShowAd() const override { return _state->is_live && !_state->is_shown; }
    // The reward is given when the video reaches its end, before the player closes it; an earlier
    // close brings on_closed alone.
    void Show(std::function<void(const Reward&)> on_reward) override {
        // Holds the state and not `this`, as the screens may keep it longer than the ad lives. An
        // ad destroyed before the video ends gives no reward.
        auto earned = [state = _state, on_reward = std::move(on_reward)] {
            if (state->is_live && on_reward) on_reward(Reward{"credits", 1});
        };
        ShowOnce(_queue, _screens, _plan, _state, std::move(earned));
    }
    void Destroy() override { _state->is_live = false; }

  private:
    AdEventQueue& _queue;
    HouseAdScreens& _screens;
    FullScreenAdPlan _plan;
    std::shared_ptr<FullScreenState> _state = std::make_shared<FullScreenState>();
};

}  // namespace

struct HouseBannerState {
    BannerEvents events;
    bool is_live = true;
    int shown = 0;  // the screens' number of the banner on show, 0 before it loaded
};

// Stands outside the unnamed namespace because the network's friend declaration means
// kestrune::HouseBanner; inside it this would be a different class, without access to _screens,
// _units and AnswerLoad.
class HouseBanner final : public BannerAd {
  public:
    HouseBanner(HouseDisplayNetwork& network, std::string unit_id, float height_px)
        : _network(network), _unit_id(std::move(unit_id)), _height_px(height_px) {}
    ~HouseBanner() override { _state->is_live = false; }

    BannerEvents& Events() override { return _state->events; }
    float GetHeightInPixels() const override { return _height_px; }

    void LoadAd(const AdRequest& /*request*/) override {
        // Takes the state, the screens and the height but not `this`, so the banner object may be
        // gone when the answer comes.
        auto answer = [state = _state, &screens = _network._screens,
                       height = _height_px](std::optional<AdError> error) {
            if (!state->is_live) return;
            // A failed reload returns before `shown` is touched, so a banner already on screen
            // stays there.
            if (error) {
                auto handler = state->events.on_failed_to_load;
                if (handler) handler(*error);
                return;
            }
            // A banner loaded again shows its next promotion where it is.
            if (state->shown == 0) state->shown = screens.ShowBanner(height);
            // Copied for the same reason as in Fire: the handler may drop the banner and its
            // events while it runs.
            auto handler = state->events.on_loaded;
            if (handler) handler();
        };
        _network.AnswerLoad(_unit_id, _network._units.banner, std::move(answer));
    }

    // Zeroing the number leaves a second Destroy nothing to remove. A load still waiting finds the
    // state not live and puts up no banner.
    void Destroy() override {
        if (_state->shown != 0) _network._screens.RemoveBanner(_state->shown);
        _state->shown = 0;
        _state->is_live = false;
    }

  private:
    HouseDisplayNetwork& _network;
    std::string _unit_id;
    float _height_px;
    std::shared_ptr<HouseBannerState> _state = std::make_shared<HouseBannerState>();
};

// For 360 by 640 points, 360 * 50 / 320 is 56.25, rounded to 56, under the cap of 96. For 800 by
// 400, 125 is clamped to 90 and then capped to 60. The final max keeps the height at 1 when the
// cap floors to 0.
int AdaptiveBannerHeight(float width_points, float screen_height_points) {
    const int height = std::clamp(static_cast<int>(std::lround(width_points * 50 / 320)), 50, 90);
    const int cap = static_cast<int>(std::floor(screen_height_points * 0.15f));
    return std::max(1, std::min(height, cap));
}

HouseDisplayNetwork::HouseDisplayNetwork(Stage& stage, HouseAdScreens& screens, AdFill fill,
                                         HouseDisplayUnits units, HouseAdTimes times)
    : _queue(stage), _screens(screens), _fill(fill), _units(std::move(units)), _times(times) {}

// Kept for Configuration() to give back; no load answer here depends on it.
void HouseDisplayNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
    _configuration = configuration;
}

void HouseDisplayNetwork::Initialize(std::function<void(const InitializationStatus&)> on_complete) {
    // Set at once and not with the answer, so a load asked before on_complete has run is not
    // refused as NotInitialized.
    _is_initialize_called = true;
    _queue.Post(_times.answer_seconds, [this, on_complete = std::move(on_complete)] {
        InitializationStatus status{.is_ready = true, .description = "the house network is ready"};
        // Read when the answer runs, so a SetFill made during the wait counts. NoFill still starts
        // as ready.
        if (_fill == AdFill::Fail) {
            status = {.is_ready = false, .description = "the house network cannot be reached"};
        }
        if (on_complete) on_complete(status);
    });
}

// Works in points, which are pixels at 160 dpi: 1080 by 1920 pixels at 480 dpi has density 3, so
// 360 by 640 points and a 360 by 56 banner. A dpi of zero or less counts as density 1.
BannerSize HouseDisplayNetwork::PortraitAnchoredAdaptiveBannerSize(int width) const {
    const AdScreenPixels screen = _screens.Screen();
    const float density = screen.dpi > 0 ? screen.dpi / 160 : 1;
    const float width_points =
        width == BannerSize::FULL_WIDTH ? screen.width / density : static_cast<float>(width);
    return {.width = static_cast<int>(std::lround(width_points)),
            .height = AdaptiveBannerHeight(width_points, screen.height / density)};
}

std::unique_ptr<BannerAd> HouseDisplayNetwork::CreateBanner(std::string_view unit_id,
                                                            BannerSize size,
                                                            BannerPosition /*position*/) {
    // Only the bottom is kept free by the game; a top banner would be drawn there as well.
    const AdScreenPixels screen = _screens.Screen();
    const float density = screen.dpi > 0 ? screen.dpi / 160 : 1;
    // Turns the height back into pixels, 56 points at density 3 being 168. Nothing is shown or
    // checked yet: a wrong unit id comes out as InvalidRequest when the banner loads.
    return std::make_unique<HouseBanner>(*this, std::string(unit_id),
                                         static_cast<float>(size.height) * density);
}

void HouseDisplayNetwork::LoadInterstitial(std::string_view unit_id, const AdRequest& /*request*/,
                                           InterstitialLoaded on_loaded) {
    const FullScreenAdPlan plan{.kind = FullScreenAdKind::Picture,
                                .close_after_seconds = _times.interstitial_close_seconds};
    AnswerLoad(unit_id, _units.interstitial,
               [this, plan, on_loaded = std::move(on_loaded)](std::optional<AdError> error) {
                   if (!on_loaded) return;
                   if (error) {
                       // The game gets either an ad and no error, or a null ad and the reason.
                       on_loaded(nullptr, std::move(error));
                       return;
                   }
                   on_loaded(std::make_unique<HouseInterstitial>(_queue, _screens, plan),
                             std::nullopt);
               });
}

void HouseDisplayNetwork::LoadRewarded(std::string_view unit_id, const AdRequest& /*request*/,
                                       RewardedLoaded on_loaded) {
    // The close delay stays 0, so the player may leave at any time and only loses the reward.
    const FullScreenAdPlan plan{.kind = FullScreenAdKind::Video,
                                .video_seconds = _times.video_seconds,
                                .is_rewarded = true};
    AnswerLoad(unit_id, _units.rewarded,
               [this, plan, on_loaded = std::move(on_loaded)](std::optional<AdError> error) {
                   if (!on_loaded) return;
                   if (error) {
                       on_loaded(nullptr, std::move(error));
                       return;
                   }
                   on_loaded(std::make_unique<HouseRewarded>(_queue, _screens, plan), std::nullopt);
               });
}

void HouseDisplayNetwork::AnswerLoad(std::string_view unit_id, const std::string& expected,
                                     std::function<void(std::optional<AdError>)> answer) {
    // Counts each load asked, also those that will be refused.
    ++_loads_asked;
    // The id is a view that may not last until the answer, so it is compared and copied now.
    _queue.Post(_times.answer_seconds, [this, is_known = unit_id == expected,
                                        unit = std::string(unit_id), answer = std::move(answer)] {
        std::optional<AdError> error;
        // The first reason that applies wins: an unknown unit under NoFill is reported as
        // InvalidRequest, not NoFill.
        if (_fill == AdFill::Fail) {
            error = AdError{AdErrorCode::NetworkError, "the house network cannot be reached"};
        } else if (!_is_initialize_called) {
            error = AdError{AdErrorCode::NotInitialized, "the network was not started"};
        } else if (!is_known) {
            error = AdError{AdErrorCode::InvalidRequest, "no such ad unit: " + unit};
        } else if (_fill == AdFill::NoFill) {
            error = AdError{AdErrorCode::NoFill, "no house ad to show"};
        }
        if (answer) answer(std::move(error));
    });
}

}  // namespace kestrune
