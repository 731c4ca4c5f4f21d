#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/ads/house/house_ad_drawing.hpp"
#include "platform/core/stage.hpp"

namespace kestrune::testing {

// Screens that keep what the services asked to show, so a test can play the player: watch a
// video to its end, close an ad, answer a form.
class RecordingScreens final : public HouseAdScreens, public ConsentScreens {
  public:
    AdScreenPixels screen{1080, 1920, 420};

    AdScreenPixels Screen() const override { return screen; }
    int ShowBanner(float height_px) override {
        banners.push_back(height_px);
        return static_cast<int>(banners.size());
    }
    void RemoveBanner(int banner) override { removed_banners.push_back(banner); }
    bool IsFullScreenAdShown() const override { return ad.has_value(); }
    bool ShowFullScreenAd(const FullScreenAdPlan& plan, FullScreenAdHandlers handlers) override {
        if (ad) return false;
        ad = plan;
        ad_handlers = std::move(handlers);
        ++ads_shown;
        return true;
    }
    // The player closes the ad on screen, after watching it to its end or not.
    void CloseAd(bool is_watched) {
        if (is_watched && ad_handlers.on_watched) ad_handlers.on_watched();
        auto on_closed = std::move(ad_handlers.on_closed);
        ad.reset();
        ad_handlers = {};
        if (on_closed) on_closed(is_watched);
    }

    bool IsConsentFormShown() const override { return form.has_value(); }
    bool ShowConsentForm(ConsentFormKind kind, std::optional<ConsentChoice> current,
                         std::function<void(std::optional<ConsentChoice>)> on_done) override {
        if (form) return false;
        form = kind;
        form_current = current;
        form_done = std::move(on_done);
        return true;
    }
    void AnswerForm(std::optional<ConsentChoice> choice) {
        auto on_done = std::move(form_done);
        form.reset();
        if (on_done) on_done(choice);
    }

    std::vector<float> banners;
    std::vector<int> removed_banners;
    std::optional<FullScreenAdPlan> ad;
    FullScreenAdHandlers ad_handlers;
    int ads_shown = 0;
    std::optional<ConsentFormKind> form;
    std::optional<ConsentChoice> form_current;
    std::function<void(std::optional<ConsentChoice>)> form_done;
};

// Runs the stage's frames (1/60 s each) for `seconds` of game time.
inline void RunFor(Stage& stage, double seconds) {
    constexpr int64_t FRAME_NS = 16'666'667;
    const auto frames = static_cast<int>(seconds * 60) + 1;
    for (int i = 0; i < frames; ++i)
        stage.RunFrame(FRAME_NS);
}

}  // namespace kestrune::testing
