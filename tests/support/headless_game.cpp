/*
 * Runs the whole game on a temporary folder with draws the test can script. The constructor makes
 * the store, the app and the optional ads; Start adds the game services and the controller, so
 * stored values and scripted draws can be prepared in between. The controller draws from the
 * public generator, which serves scripted values first and seeded ones afterwards.
 */
#include "tests/support/headless_game.hpp"

#include <cstdlib>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/storage/durable_file.hpp"
#include "services/ads/house_ads.hpp"
#include "services/game_services/game_services_catalogue.hpp"
#include "session/game.hpp"

namespace kestrune::testing {

void ScriptedGameRandom::Script(std::vector<Draw> draws) {
    // Appends, so several calls build one queue.
    _draws.insert(_draws.end(), draws.begin(), draws.end());
}

// The upper bound is exclusive. A script entry {0, 10, 3} met by Range(0, 5) is used up, noted as
// a mismatch and answered with 0, the lower bound asked for, so the game goes on with a value in
// range. Calls served by the fallback are counted too.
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
    // A scripted real is returned as it stands, without a check against the bounds.
    const float value = _reals.front();
    _reals.pop_front();
    return value;
}

void SignInBefore(const std::filesystem::path& folder, std::string_view name) {
    GameServicesRecord record;
    SignIn(record, name);
    // The text has to stay alive through the write, which is given a view of its bytes.
    const std::string text = FormatGameServicesFile(record);
    WriteFileAtomically(folder / GAME_SERVICES_FILE_NAME,
                        {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

HeadlessGame::HeadlessGame(HeadlessGameOptions options)
    : random(options.seed), _other_services(options.game_services) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    _prefs = std::make_unique<SecurePrefs>(_folder.Path());
    AppOptions app;
    app.is_headless = true;
    app.seed = options.seed;
    app.data_dir = _folder.Path().string();
    app.screen = options.screen;
    app.safe = options.safe;
    app.dpi = options.dpi;
    _app = std::make_unique<HeadlessApp>(app);
    if (options.ads) _ads = std::make_unique<HouseAds>(_app->GetApp(), *_prefs, *options.ads);
}

HeadlessGame::~HeadlessGame() {
    // The stage (and the controller on it) goes before the store it writes to and the ad
    // services it was handed.
    _app.reset();
}

Game& HeadlessGame::Start() {
    // A repeated call returns the same controller and runs no frame.
    if (_game != nullptr) return *_game;
    kestrune::App& app = _app->GetApp();
    _game_services =
        &AddDesktopGameServices(app.GetStage(), app.Focus(), app.Geometry(), clock,
                                DesktopGameServicesSettingsFor(_folder.Path()), LogSink{});
    // The desktop's services are on the stage in either case, but services named in the options
    // take their place in the context.
    _game = &app.GetStage().Root().AddComponent<Game>(
        GameContext{.app = app,
                    .prefs = *_prefs,
                    .data_folder = _folder.Path(),
                    .random = random,
                    .clock = clock,
                    .game_services = _other_services != nullptr ? _other_services : _game_services,
                    .ads = _ads ? _ads->Networks() : AdNetworks{}});
    _app->Frames(1);
    return *_game;
}

Game& HeadlessGame::Open(Theme theme) {
    Game& game = Start();
    // The first Open runs two frames, one in Start and one after the theme is opened; later calls
    // run one.
    game.StartGame(theme);
    _app->Frames(1);
    return game;
}

}  // namespace kestrune::testing
