// kestrune: the game. In a window by default; `--headless --script FILE` drives it without one.

#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "platform/app/app.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/app/script.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "play/showcase/showcase.hpp"  // showcase modes: --gallery, --reels THEME
#include "play/spin/game_keys.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"
#include "session/theme_option.hpp"

namespace kestrune {
namespace {

// What the controller is made from in a real run: the player's folder and store, a generator
// seeded from --seed or the operating system, and the system's clock. Lives as long as the app.
struct PlayerSession {
    explicit PlayerSession(const AppOptions& options)
        : folder(ResolveDataFolder(options.data_dir)),
          prefs(folder.path),
          random(options.seed ? Xoshiro256(*options.seed) : Xoshiro256::FromOs()) {}

    DataFolder folder;
    SecurePrefs prefs;
    SeededRandom random;
    SystemWallClock clock;
};

Game& StartController(App& app, PlayerSession& player) {
    Element& root = app.GetStage().Root();
    Game& game = root.AddComponent<Game>(GameContext{.app = app,
                                                     .prefs = player.prefs,
                                                     .data_folder = player.folder.path,
                                                     .random = player.random,
                                                     .clock = player.clock});
    app.on_background = [&game] { game.OnBackground(); };
    app.on_foreground = [&game] { game.OnForeground(); };
    // The desktop's keys: the game screen's own (Space, Up, Down, +, -).
    GameKeys& game_keys = root.AddComponent<GameKeys>(game);
    app.on_key = [&game_keys](SDL_Keycode key) { game_keys.OnKeyDown(key); };
    app.on_key_up = [&game_keys](SDL_Keycode key) { game_keys.OnKeyUp(key); };
    return game;
}

// `--theme NAME`: the machine opens once the first frame has built the lobby under it.
Sequence OpenMachine(Game& game, Theme theme) {
    co_await WaitFrames(1);
    game.StartGame(theme);
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
    using namespace kestrune;
    AppOptions options;
    CLI::App cli{"Kestrune: classic three-reel slots"};
    AddAppOptions(cli, options);

    // ---- modes: each mode adds its flag here ----
    // Showcase modes for art and layout review: --gallery, --reels THEME.
    ShowcaseOptions showcase;
    AddShowcaseOptions(cli, showcase);
    // A machine opened at once: --theme NAME.
    std::string theme_name;
    AddThemeOption(cli, theme_name);
    // ---- end of modes' flags ----

    CLI11_PARSE(cli, argc, argv);
    if (const std::string wrong = CheckAppOptions(options); !wrong.empty()) {
        std::cerr << wrong << '\n';
        return SCRIPT_ERROR_STATUS;
    }
    const ThemeChoice theme = ParseThemeOption(theme_name);
    if (!theme.error.empty()) {
        std::cerr << "kestrune: " << theme.error << '\n';
        return SCRIPT_ERROR_STATUS;
    }
    if (theme.theme && showcase.IsRequested()) {
        std::cerr << "kestrune: --theme opens the game; --gallery and --reels are review modes\n";
        return SCRIPT_ERROR_STATUS;
    }

    std::unique_ptr<PlayerSession> player;
    auto build_scene = [&](App& app) {
        // ---- mode dispatch: a mode that was asked for builds its scene and returns ----
        if (showcase.IsRequested() && StartShowcase(app, showcase)) return;
        // ---- end of mode dispatch ----
        player = std::make_unique<PlayerSession>(options);
        if (!player->folder.error.empty()) {
            throw std::runtime_error("player folder: " + player->folder.error);
        }
        Game& game = StartController(app, *player);
        if (theme.theme) app.GetStage().StartSequence(OpenMachine(game, *theme.theme));
    };

    try {
        if (options.is_headless) {
            HeadlessApp app(options);
            build_scene(app.GetApp());
            if (!options.script.empty()) return RunScript(app, options.script, std::cerr);
            app.Frames(1);
            return 0;
        }
        App app(options);
        std::string error;
        if (!app.Open(error)) {
            std::cerr << "kestrune: " << error << '\n';
            return 1;
        }
        build_scene(app);
        return app.Run();
    } catch (const std::exception& e) {
        std::cerr << "kestrune: " << e.what() << '\n';
        return 1;
    }
}
