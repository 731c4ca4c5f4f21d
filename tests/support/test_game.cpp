#include "tests/support/test_game.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/app/tree_dump.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/notifications/desktop_notifier.hpp"
#include "play/widgets/object_animation.hpp"
#include "session/game.hpp"

namespace kestrune::testing {

WallClock::TimePoint Day(int days, std::chrono::seconds time_of_day) {
    using namespace std::chrono;
    return sys_days{2026y / December / 23} + std::chrono::days{days} + time_of_day;
}

void ScriptedGameRandom::Script(std::vector<Draw> draws) {
    _draws.insert(_draws.end(), draws.begin(), draws.end());
}

int32_t ScriptedGameRandom::Range(int32_t a, int32_t b) {
    ++range_calls;
    if (_draws.empty()) return _fallback.Range(a, b);
    const Draw draw = _draws.front();
    _draws.pop_front();
    if (draw.a != a || draw.b != b || draw.value < a || draw.value >= b) {
        mismatches.push_back("scripted Range(" + std::to_string(draw.a) + ", " +
                             std::to_string(draw.b) + ") = " + std::to_string(draw.value) +
                             " met Range(" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return a;
    }
    return draw.value;
}

float ScriptedGameRandom::Real(float a, float b) {
    if (_reals.empty()) return _fallback.Real(a, b);
    const float value = _reals.front();
    _reals.pop_front();
    return value;
}

HttpRequest OfflineHttpClient::Get(std::string_view url, std::size_t /*max_body_bytes*/) {
    asked.emplace_back(url);
    auto exchange = std::make_shared<detail::HttpExchange>();
    exchange->url = std::string(url);
    exchange->result.error = "offline";
    exchange->is_done = true;
    return HttpRequest(std::move(exchange));
}

TestGame::TestGame(TestGameOptions options)
    : TestGame(std::make_unique<TempFolder>(MemoryFolderBase()), {}, options) {}

TestGame::TestGame(const std::filesystem::path& folder, TestGameOptions options)
    : TestGame(nullptr, folder, options) {}

TestGame::TestGame(std::unique_ptr<TempFolder> own_folder, const std::filesystem::path& folder,
                   const TestGameOptions& options)
    : random(options.seed),
      clock(options.now),
      _own_folder(std::move(own_folder)),
      _folder(_own_folder != nullptr ? _own_folder->Path() : folder),
      _prefs(std::make_unique<SecurePrefs>(_folder, LogSink{})),
      _notifications(std::make_unique<DesktopNotifications>(
          _folder, clock, std::make_unique<NoDesktopNotifier>("test run"), LogSink{})) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    AppOptions app;
    app.is_headless = true;
    app.seed = options.seed;
    app.data_dir = _folder.string();
    app.screen = options.screen;
    app.safe = options.safe;
    app.dpi = options.dpi;
    _app = std::make_unique<HeadlessApp>(app);
}

TestGame::~TestGame() {
    _app.reset();  // the controller goes with the stage, before the store and the reminders
}

Game& TestGame::Start() {
    if (_game != nullptr) return *_game;
    App& app = _app->GetApp();
    _game = &app.GetStage().Root().AddComponent<Game>(
        GameContext{.app = app,
                    .prefs = *_prefs,
                    .data_folder = _folder,
                    .random = random,
                    .clock = clock,
                    .notifications = _notifications.get(),
                    .cross_promotion = {
                        .http = &_http,
                        .browser = &_browser,
                        .cross_url = "https://promo.kestrune.example/cross/?title=kestrune",
                        .cache_folder = _folder / "cache",
                        .review_url = "https://kestrune.example/rate/",
                        .company_url = "https://kestrune.example/more-games/",
                    }});
    app.on_background = [this] { _game->OnBackground(); };
    app.on_foreground = [this] { _game->OnForeground(); };
    _app->Frames(1);
    return *_game;
}

Game& TestGame::Open(Theme theme) {
    Game& game = Start();
    game.StartGame(theme);
    _app->Frames(1);
    return game;
}

Element* TestGame::Find(std::string_view layer, std::string_view name) {
    Element* view = stage().FindLayer(layer);
    return view != nullptr ? view->Find(name) : nullptr;
}

bool TestGame::CollectDaily() {
    // The reveal takes about four seconds and the count of the total up to two more.
    for (int frame = 0; frame < 10 * 60; ++frame) {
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

std::vector<std::string> TestGame::Unbuilt() const {
    return {_game->unbuilt_calls.begin(), _game->unbuilt_calls.end()};
}

nlohmann::json StructureOf(const nlohmann::json& dump) {
    nlohmann::json kept;
    kept["name"] = dump["name"];
    const auto& kinds = dump["components"];
    const bool is_animated =
        std::find(kinds.begin(), kinds.end(), "SpriteAnimation") != kinds.end();
    kept["sprite"] = is_animated ? nlohmann::json() : dump["sprite"];
    kept["active"] = dump["active"];
    kept["components"] = dump["components"];
    kept["children"] = nlohmann::json::array();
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
