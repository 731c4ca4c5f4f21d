// kestrune: the game. In a window by default; `--headless --script FILE` drives it without one.

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "platform/ads/ad_settings.hpp"
#include "platform/app/app.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/app/script.hpp"
#include "platform/app/window_state.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/http/curl_http_client.hpp"
#include "platform/notifications/desktop_notifications.hpp"
#include "platform/notifications/freedesktop_notifier.hpp"
#include "platform/notifications/notification_delivery.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/store/store_options.hpp"
#include "platform/system/clock_options.hpp"
#include "platform/system/command_line.hpp"
#include "platform/system/wall_clock.hpp"
#include "play/showcase/showcase.hpp"  // showcase modes: --gallery, --reels THEME
#include "services/ads/house_ads.hpp"
#include "services/cross_promotion/banner_cache.hpp"
#include "services/cross_promotion/cross_promotion_settings.hpp"
#include "services/game_services/game_services_catalogue.hpp"
#include "services/purchases/desktop_purchasing.hpp"
#include "session/economy/store_catalogue.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"
#include "session/startup/game_on_stage.hpp"
#include "session/theme_option.hpp"

namespace kestrune {
namespace {

// The desktop's notification service in a window; a headless run shows nothing on the desktop.
std::unique_ptr<DesktopNotifier> MakeNotifier(const AppOptions& options) {
    if (options.is_headless) return std::make_unique<NoDesktopNotifier>("headless run");
    return std::make_unique<FreedesktopNotifier>("Kestrune", KESTRUNE_APP_ID);
}

// What the controller is made from in a real run: the player's folder and store, a generator
// seeded from --seed or the operating system, the wall clock (the system's, or one set by
// --now and --utc-offset, which headless runs with game time), the reminders' service, and the
// web: requests, the picture cache and the browser (which only records pages in a headless
// run), the house ads and the sandbox store with its sheet over the game. Outlives the app, so
// the requests still running when the game closes are cancelled by the client's end.
struct PlayerSession {
    PlayerSession(App& app, const AppOptions& options, const ClockOptions& clock_options,
                  const CrossPromotionSettings& promotion, const AdSettings& ad_settings,
                  const StoreSettings& store)
        : folder(ResolveDataFolder(options.data_dir)),
          prefs(folder.path),
          ads(app, prefs, ad_settings),
          random(options.seed ? Xoshiro256(*options.seed) : Xoshiro256::FromOs()),
          clock(MakeWallClock(
              clock_options, options.is_headless,
              [&stage = app.GetStage()] { return std::chrono::nanoseconds{stage.TimeNs()}; })),
          game_services(AddDesktopGameServices(app.GetStage(), app.Focus(), app.Geometry(), *clock,
                                               DesktopGameServicesSettingsFor(folder.path))),
          notifications(folder.path, *clock, MakeNotifier(options)),
          browser(options.is_headless ? std::unique_ptr<UrlOpener>(new RecordingUrlOpener)
                                      : std::unique_ptr<UrlOpener>(new SystemUrlOpener)),
          cross_promotion(
              MakeCrossPromotionContext(promotion, &http, browser.get(),
                                        ChooseCacheFolder(CacheFolderSourcesFromEnvironment()))),
          purchasing(app, folder.path, store, SandboxCatalogue()) {}

    DataFolder folder;
    SecurePrefs prefs;
    HouseAds ads;
    SeededRandom random;
    std::unique_ptr<WallClock> clock;
    DesktopGameServices& game_services;  // on its own layer of the stage, over the game
    DesktopNotifications notifications;
    CurlHttpClient http;
    std::unique_ptr<UrlOpener> browser;
    CrossPromotionContext cross_promotion;
    DesktopPurchasing purchasing;
};

Game& StartController(App& app, PlayerSession& player) {
    Game& game = AddGameToStage(app, GameContext{.app = app,
                                                 .prefs = player.prefs,
                                                 .data_folder = player.folder.path,
                                                 .random = player.random,
                                                 .clock = *player.clock,
                                                 .notifications = &player.notifications,
                                                 .cross_promotion = player.cross_promotion,
                                                 .game_services = &player.game_services,
                                                 .ads = player.ads.Networks(),
                                                 .purchasing = player.purchasing.Context()});
    app.GetStage().Root().AddComponent<NotificationDelivery>(player.notifications);
    return game;
}

// Where the window's size, place and full screen are kept between runs: the player's folder;
// none for an emulated phone's screen (--screen), whose shape is given.
std::filesystem::path WindowStateFolder(const AppOptions& options) {
    if (options.screen) return {};
    const DataFolder folder = ResolveDataFolder(options.data_dir);
    return folder.error.empty() ? folder.path : std::filesystem::path();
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
    ClockOptions clock_options;
    AddClockOptions(cli, clock_options);
    // The cross-promotion server and the store links' pages: --promo-server and the others.
    CrossPromotionSettings promotion;
    AddCrossPromotionOptions(cli, promotion);
    // How the house ad networks answer and whether the consent form asks at start.
    AdOptions ad_options;
    AddAdOptions(cli, ad_options);
    // The sandbox store: --store ask|confirm|cancel|fail and --store-public-key.
    StoreSettings store;
    AddStoreOptions(cli, store);

    // ---- modes: each mode adds its flag here ----
    // Showcase modes for art and layout review: --gallery, --reels THEME.
    ShowcaseOptions showcase;
    AddShowcaseOptions(cli, showcase);
    // A machine opened at once: --theme NAME.
    std::string theme_name;
    AddThemeOption(cli, theme_name);
    // ---- end of modes' flags ----

    if (const auto status = ParseCommandLine(cli, argc, argv, "kestrune")) return *status;
    for (const std::string& wrong : {CheckAppOptions(options), CheckClockOptions(clock_options),
                                     CheckShowcaseOptions(showcase)}) {
        if (wrong.empty()) continue;
        std::cerr << "kestrune: " << wrong << '\n';
        return BAD_COMMAND_LINE_STATUS;
    }
    ApplyTimeZone(clock_options);
    const ThemeChoice theme = ParseThemeOption(theme_name);
    if (!theme.error.empty()) {
        std::cerr << "kestrune: " << theme.error << '\n';
        return BAD_COMMAND_LINE_STATUS;
    }
    if (theme.theme && showcase.IsRequested()) {
        std::cerr << "kestrune: --theme opens the game; --gallery and --reels are review modes\n";
        return BAD_COMMAND_LINE_STATUS;
    }

    std::unique_ptr<PlayerSession> player;
    auto build_scene = [&](App& app) {
        // ---- mode dispatch: a mode that was asked for builds its scene and returns ----
        if (showcase.IsRequested() && StartShowcase(app, showcase)) return;
        // ---- end of mode dispatch ----
        player = std::make_unique<PlayerSession>(app, options, clock_options, promotion,
                                                 ad_options.Settings(), store);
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
            if (player) app.UseWallClock(dynamic_cast<VirtualWallClock*>(player->clock.get()));
            if (!options.script.empty()) return RunScript(app, options.script, std::cerr);
            app.Frames(1);
            return 0;
        }
        App app(options);
        const std::filesystem::path kept = WindowStateFolder(options);
        if (!kept.empty()) {
            std::string problem;
            if (const auto state = LoadWindowState(kept, &problem)) app.PlaceWindow(*state);
            if (!problem.empty()) std::cerr << "kestrune: " << problem << '\n';
        }
        std::string error;
        if (!app.Open(error)) {
            std::cerr << "kestrune: " << error << '\n';
            return 1;
        }
        build_scene(app);
        const int status = app.Run();
        if (const auto state = app.CurrentWindowState(); state && !kept.empty()) {
            const std::string wrong = SaveWindowState(kept, *state);
            if (!wrong.empty()) std::cerr << "kestrune: the window's state: " << wrong << '\n';
        }
        return status;
    } catch (const std::exception& e) {
        std::cerr << "kestrune: " << e.what() << '\n';
        return 1;
    }
}
