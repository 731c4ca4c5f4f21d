#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/ui/label.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/game_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune::testing {

// A player as the shop's tests meet them: their credits, VIP points and spins, today's daily
// bonus already collected (so nothing covers the lobby) and the hourly bonus ready or not.
struct ShopPlayer {
    int64_t credits = 2500;
    int64_t vip = 0;
    int32_t spins = 0;
    bool is_hourly_ready = false;
};

inline void StorePlayer(const std::filesystem::path& folder, const ShopPlayer& player) {
    using namespace std::chrono;
    SecurePrefs prefs(folder, LogSink{});
    Write(prefs, CreditKey(), player.credits);
    Write(prefs, VIPKey(), player.vip);
    Write(prefs, SpinCountKey(), player.spins);
    Write(prefs, DailyKey({}), floor<days>(Day(1)));
    const auto hourly =
        floor<seconds>(Day(0)) + (player.is_hourly_ready ? -minutes{1} : minutes{30});
    Write(prefs, HourlyKey({}), hourly);
}

// Every text under an element, depth first in building order.
inline void CollectTexts(const Element& element, std::vector<std::string>& texts) {
    if (const Label* label = element.GetComponent<Label>()) texts.push_back(label->text);
    for (const auto& child : element.Children())
        CollectTexts(*child, texts);
}

inline std::vector<std::string> TextsUnder(const Element* element) {
    std::vector<std::string> texts;
    if (element != nullptr) CollectTexts(*element, texts);
    return texts;
}

// The game started for that player on a fresh folder, in the lobby.
class ShopGame {
  public:
    explicit ShopGame(const ShopPlayer& player = {}, AppOptions options = {}) {
        StorePlayer(folder.Path(), player);
        run = std::make_unique<GameRun>(folder.Path(), clock, std::move(options));
        run->app().Wait(1.1);  // the hourly state is refreshed once a whole second has passed
    }

    Game& game() { return run->game(); }
    HeadlessApp& app() { return run->app(); }
    Element& ShopView() { return *run->stage().FindLayer("ShopView"); }
    // The pop-up of that name on the shop view, or null.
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
    // The text of the label of that name under a pop-up.
    std::string TextOf(Element* popup, std::string_view name) {
        Element* found = popup != nullptr ? popup->Find(name) : nullptr;
        const Label* label = found != nullptr ? found->GetComponent<Label>() : nullptr;
        return label != nullptr ? label->text : "(none)";
    }

    TempFolder folder;
    SetClock clock{Day(0)};
    std::unique_ptr<GameRun> run;
};

}  // namespace kestrune::testing
