#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/ui/label.hpp"
#include "services/ads/house_ad_screens.hpp"
#include "services/ads/rewarded_ads_button.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune::testing {

// A player as the shop's tests meet them: their credits, VIP points and spins, whether they
// agreed to rate the game, today's daily bonus already collected (so nothing covers the lobby)
// and the hourly bonus ready or due in half an hour.
struct ShopPlayer {
    int64_t credits = 2500;
    int64_t vip = 0;
    int32_t spins = 0;
    bool is_hourly_ready = false;
    bool is_review = false;
    bool is_daily_due = false;
    std::optional<std::string> prices{};  // the stored "Prices" of an earlier run
};

// The whole game for that player on a fresh folder, in the lobby, with scripted draws. Unless
// the options say otherwise, its ad networks have no ad to give, so the video buttons get their
// rewarded videos and nothing shows.
inline TestGameOptions WithAds(TestGameOptions options) {
    if (!options.ads) options.ads = AdSettings{.display = AdFill::NoFill, .video = AdFill::NoFill};
    return options;
}

class ShopGame {
  public:
    explicit ShopGame(const ShopPlayer& player = {}, TestGameOptions options = {})
        : h(WithAds(options)) {
        using namespace std::chrono;
        SecurePrefs& prefs = h.prefs();
        Write(prefs, CreditKey(), player.credits);
        Write(prefs, VIPKey(), player.vip);
        Write(prefs, SpinCountKey(), player.spins);
        Write(prefs, IsReviewKey(), player.is_review);
        if (player.prices) Write(prefs, PricesKey(), *player.prices);
        Write(prefs, DailyKey({}),
              floor<days>(h.clock.UtcNow()) + days{player.is_daily_due ? 0 : 1});
        const auto now = floor<seconds>(h.clock.UtcNow());
        Write(prefs, HourlyKey({}), now + (player.is_hourly_ready ? -minutes{1} : minutes{30}));
        h.Start();
        h.app().Frames(1);
    }

    Game& game() { return h.game(); }
    HeadlessApp& app() { return h.app(); }
    Element& ShopView() { return *game().shopView; }
    // The newest pop-up of that name on the shop view, or null.
    Element* Popup(std::string_view name) {
        Element& view = ShopView();
        for (std::size_t i = view.ChildCount(); i > 0; --i) {
            if (view.Child(i - 1).name == name) return &view.Child(i - 1);
        }
        return nullptr;
    }
    std::vector<std::string> PopupNames() {
        std::vector<std::string> names;
        for (const auto& child : ShopView().Children())
            names.push_back(child->name);
        return names;
    }
    static bool IsClickable(const Element* under, std::string_view name) {
        const Element* found = under != nullptr ? under->Find(name) : nullptr;
        const Button* button = found != nullptr ? found->GetComponent<Button>() : nullptr;
        return button != nullptr && button->IsInteractable();
    }
    // The wall clock moves on and a frame sees it.
    void Pass(std::chrono::system_clock::duration by) {
        h.clock.Advance(by);
        h.app().Frames(1);
    }
    // The full-screen house ad on screen, or null.
    Element* Ad() { return h.app().FindTopMost(HOUSE_AD); }
    // Whether the button of that name under `under` has its rewarded video.
    static bool HasRewardedVideo(const Element* under, std::string_view name) {
        const Element* found = under != nullptr ? under->Find(name) : nullptr;
        return found != nullptr && found->GetComponent<RewardedAdsButton>() != nullptr;
    }
    // Taps the close button of the pop-up on top.
    bool Close() { return h.app().TapSprite("Images/bt_close"); }

    TestGame h;
};

}  // namespace kestrune::testing
