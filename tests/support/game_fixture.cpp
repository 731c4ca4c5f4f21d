/*
 * Builds a whole game on a player's folder for tests. Storage, reminders, the offline web client
 * and the headless app come first, then the controller is added to the stage's root and given them
 * through one context. The app's background and foreground hooks lead back into that controller.
 * The remaining functions drive or inspect the result by looking up elements, collecting the daily
 * reward and cutting a tree dump down for comparison.
 */
#include "tests/support/game_fixture.hpp"

#include <cstdlib>

#include "platform/app/tree_dump.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/notifications/desktop_notifier.hpp"
#include "play/widgets/object_animation.hpp"
#include "services/game_services/game_services_catalogue.hpp"

namespace kestrune::testing {

WallClock::TimePoint Day(int days, std::chrono::seconds time_of_day) {
    using namespace std::chrono;
    // Day(2, 3h) gives 2026-12-25 03:00 UTC, and a negative count gives earlier days.
    return sys_days{2026y / December / 23} + std::chrono::days{days} + time_of_day;
}

HttpRequest OfflineHttpClient::Get(std::string_view url, std::size_t /*max_body_bytes*/) {
    asked.emplace_back(url);
    auto exchange = std::make_shared<detail::HttpExchange>();
    exchange->url = std::string(url);
    exchange->result.error = "offline";
    // The exchange is finished before the caller sees it, so the failure is there at the first
    // look and no frames need to pass.
    exchange->is_done = true;
    return HttpRequest(std::move(exchange));
}

GameRun::GameRun(const std::filesystem::path& folder, WallClock& clock, AppOptions options,
                 std::optional<AdSettings> ads)
    : _prefs(std::make_unique<SecurePrefs>(folder, LogSink{})),
      _random(Xoshiro256(7)),
      _notifications(std::make_unique<DesktopNotifications>(
          folder, clock, std::make_unique<NoDesktopNotifier>("test run"), LogSink{})) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The zero passed to setenv above keeps an audio driver already chosen in the environment. The
    // variable has to be set before the app is made to have an effect on its audio.
    _app = std::make_unique<HeadlessApp>(std::move(options));
    App& app = _app->GetApp();
    _game_services = &AddDesktopGameServices(app.GetStage(), app.Focus(), app.Geometry(), clock,
                                             DesktopGameServicesSettingsFor(folder), LogSink{});
    if (ads) _ads = std::make_unique<HouseAds>(app, *_prefs, *ads);
    _game = &app.GetStage().Root().AddComponent<Game>(
        GameContext{.app = app,
                    .prefs = *_prefs,
                    .data_folder = folder,
                    .random = _random,
                    .clock = clock,
                    .notifications = _notifications.get(),
                    .cross_promotion =
                        {
                            .http = &_http,
                            .browser = &_browser,
                            .cross_url = "https://promo.kestrune.example/cross/?title=kestrune",
                            .cache_folder = folder / "cache",
                            .review_url = "https://kestrune.example/rate/",
                            .company_url = "https://kestrune.example/more-games/",
                        },
                    .game_services = _game_services,
                    .ads = _ads ? _ads->Networks() : AdNetworks{}});
    app.on_background = [this] { _game->OnBackground(); };
    app.on_foreground = [this] { _game->OnForeground(); };
    _app->Frames(1);
}

GameRun::~GameRun() {
    // Without this reset, members would go in reverse order of declaration, and the ad services
    // would be destroyed while the controller still held their networks.
    _app.reset();  // the controller goes with the stage, before the store
}

Element* GameRun::Find(std::string_view layer, std::string_view name) {
    Element* view = stage().FindLayer(layer);
    return view != nullptr ? view->Find(name) : nullptr;
}

bool GameRun::CollectDaily() {
    // The reveal takes about four seconds and the count of the total up to two more.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        // The button is looked up afresh in each frame, and a missing one ends the wait at once,
        // so the dialog must already be open when this is called.
        const Element* button = Find("MainView", "Collect");
        if (button == nullptr) return false;
        const auto* pop = button->GetComponent<ObjectAnimation>();
        if (pop != nullptr && pop->status == -1 && button->scale.x >= 1) {
            return app().TapName("Collect");
        }
        app().Frames(1);
    }
    return false;
}

std::vector<std::string> GameRun::Unbuilt() const {
    return {_game->unbuilt_calls.begin(), _game->unbuilt_calls.end()};
}

nlohmann::json StructureOf(const nlohmann::json& dump) {
    nlohmann::json kept;
    kept["name"] = dump["name"];
    const auto& kinds = dump["components"];
    const bool is_animated =
        std::find(kinds.begin(), kinds.end(), "SpriteAnimation") != kinds.end();
    // An animated element's sprite depends on the frame it was dumped in, so it becomes null here.
    kept["sprite"] = is_animated ? nlohmann::json() : dump["sprite"];
    kept["active"] = dump["active"];
    kept["components"] = dump["components"];
    kept["children"] = nlohmann::json::array();
    // Children with a Particle component are dropped with their whole subtree. The element passed
    // in is not tested itself, and each dumped element must have the keys read here, because a
    // const lookup does not add missing ones.
    for (const auto& child : dump["children"]) {
        const auto& child_kinds = child["components"];
        if (std::find(child_kinds.begin(), child_kinds.end(), "Particle") != child_kinds.end()) {
            continue;
        }
        kept["children"].push_back(StructureOf(child));
    }
    return kept;
}

}  // namespace kestrune::testing
