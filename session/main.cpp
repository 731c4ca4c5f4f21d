// kestrune: the game. In a window by default; `--headless --script FILE` drives it without one.

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>

#include <CLI/CLI.hpp>
#include <SDL.h>

#include "platform/ads/ad_settings.hpp"
#include "platform/app/app.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/app/script.hpp"
#include "platform/app/stop_signals.hpp"
#include "platform/app/window_state.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/http/curl_http_client.hpp"
#include "platform/notifications/desktop_notifications.hpp"
#include "platform/notifications/freedesktop_notifier.hpp"
#include "platform/notifications/notification_delivery.hpp"
#include "platform/notifications/reminder_command.hpp"
#include "platform/notifications/user_timers.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/folder_lock.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/store/store_options.hpp"
#include "platform/system/clock_options.hpp"
#include "platform/system/command_line.hpp"
#include "platform/system/logger.hpp"
#include "platform/system/wall_clock.hpp"
#include "play/showcase/showcase.hpp"  // showcase modes: --gallery, --reels THEME
#include "services/ads/house_ads.hpp"
#include "services/cross_promotion/banner_cache.hpp"
#include "services/cross_promotion/cross_promotion_settings.hpp"
#include "services/game_services/game_services_catalogue.hpp"
#include "services/game_services/services_server.hpp"
#include "services/purchases/desktop_purchasing.hpp"
#include "session/economy/store_catalogue.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"
#include "session/startup/game_on_stage.hpp"
#include "session/state/stored_keys.hpp"
#include "session/theme_option.hpp"

namespace kestrune {
namespace {

// The desktop's notification service in a window; a headless run shows nothing on the desktop.
std::unique_ptr<DesktopNotifier> MakeNotifier(const AppOptions& options) {
    if (options.is_headless) return std::make_unique<NoDesktopNotifier>("headless run");
    return std::make_unique<FreedesktopNotifier>("Kestrune", KESTRUNE_APP_ID);
}

// In a window on the system's clock, the reminders still waiting when the game closes are left
// with the user's systemd, as timers that run this program's reminder command. Not in a
// headless run nor on a set clock (its fire times are not the system's).
std::unique_ptr<ReminderTimers> MakeReminderTimers(const AppOptions& options,
                                                   const ClockOptions& clock_options,
                                                   const std::filesystem::path& folder) {
    if (options.is_headless || clock_options.now || clock_options.utc_offset) return nullptr;
    const auto unit_folder = UserTimers::UnitFolderFromEnvironment();
    std::error_code ec;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (!unit_folder || ec) return nullptr;
    // A program replaced while it runs (an upgrade) reads as "<path> (deleted)".
    constexpr std::string_view DELETED = " (deleted)";
    if (program.ends_with(DELETED)) program.resize(program.size() - DELETED.size());
    return std::make_unique<UserTimers>(
        TimerSettings{.unit_folder = *unit_folder,
                      .program = program,
                      .data_folder = std::filesystem::absolute(folder, ec)});
}

// `--notify ID`: what a reminder's timer runs while the game is closed. Shows the reminder on
// the desktop when it is due and exits.
int RunNotifyCommand(const AppOptions& options, int32_t id) {
    const auto folder = ChooseDataFolder(DataFolderSourcesFromEnvironment(options.data_dir));
    if (!folder) {
        std::cerr << "kestrune: --notify: no player folder (give --data-dir)\n";
        return 1;
    }
    const SystemWallClock clock;
    FreedesktopNotifier notifier("Kestrune", KESTRUNE_APP_ID);
    return RunReminderCommand(*folder, id,
                              std::chrono::floor<std::chrono::seconds>(clock.LocalNow()), notifier,
                              std::cerr);
}

// A second game on the same player's folder would overwrite the first one's results with its
// own: the second start says so and ends.
struct FolderInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The lock of the player's folder, held for the whole run. A folder whose lock cannot be had
// at all (a read-only folder) is played without it, with a warning.
FolderLock LockPlayerFolder(const std::filesystem::path& folder) {
    FolderLock lock = FolderLock::Take(folder);
    if (lock.GetStatus() == FolderLock::Status::InUse) {
        throw FolderInUse(
            "Kestrune is already running on the player's folder " + folder.string() +
            (lock.Holder() > 0 ? " (process " + std::to_string(lock.Holder()) + ")" : "") +
            "; close that game first, or give this one another folder with --data-dir");
    }
    if (!lock.IsHeld()) {
        Logger::Warn(lock.Error() +
                     "; a second copy of the game on this folder would not be "
                     "noticed");
    }
    return lock;
}

// What the controller is made from in a real run: the player's folder and store, a generator
// seeded from --seed or the operating system, the wall clock (the system's, or one set by
// --now and --utc-offset, which headless runs with game time), the reminders' service, and the
// web: requests, the picture cache and the browser (which only records pages in a headless
// run), the house ads and the sandbox store with its sheet over the game. Outlives the app, so
// the requests still running when the game closes are cancelled by the client's end.
struct PlayerSession {
    PlayerSession(App& app, std::filesystem::path data_folder, const AppOptions& options,
                  const ClockOptions& clock_options, const CrossPromotionSettings& promotion,
                  const AdSettings& ad_settings, const StoreSettings& store,
                  const std::string& services_server)
        : folder(std::move(data_folder)),
          lock(LockPlayerFolder(folder)),
          prefs(folder, WarningLogSink()),
          ads(app, prefs, ad_settings),
          random(options.seed ? Xoshiro256(*options.seed) : Xoshiro256::FromOs()),
          clock(MakeWallClock(
              clock_options, options.is_headless,
              [&stage = app.GetStage()] { return std::chrono::nanoseconds{stage.TimeNs()}; })),
          // The desktop's own game services, or the game's server's with --services-server.
          game_services(AddGameServices(app.GetStage(), app.Focus(), app.Geometry(), *clock, http,
                                        prefs, folder, services_server,
                                        [this] { return int64_t{Read(prefs, SpinCountKey())}; })),
          notifications(folder, *clock, MakeNotifier(options), DebugLogSink(),
                        MakeReminderTimers(options, clock_options, folder)),
          browser(options.is_headless ? std::unique_ptr<UrlOpener>(new RecordingUrlOpener)
                                      : std::unique_ptr<UrlOpener>(new SystemUrlOpener)),
          cross_promotion(
              MakeCrossPromotionContext(promotion, &http, browser.get(),
                                        ChooseCacheFolder(CacheFolderSourcesFromEnvironment()))),
          purchasing(app, folder, store, SandboxCatalogue()) {}

    std::filesystem::path folder;  // made and ready
    FolderLock lock;               // before anything of the folder is opened
    SecurePrefs prefs;
    HouseAds ads;
    SeededRandom random;
    std::unique_ptr<WallClock> clock;
    CurlHttpClient http;          // made before the game services, which send through it
    GameServices& game_services;  // on its own layer of the stage, over the game
    DesktopNotifications notifications;
    std::unique_ptr<UrlOpener> browser;
    CrossPromotionContext cross_promotion;
    DesktopPurchasing purchasing;
};

Game& StartController(App& app, PlayerSession& player) {
    Game& game = AddGameToStage(app, GameContext{.app = app,
                                                 .prefs = player.prefs,
                                                 .data_folder = player.folder,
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
    return ResolveDataFolder(options.data_dir).value_or(std::filesystem::path());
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
    // SIGTERM and SIGINT end the frame loop after its current frame, in every mode.
    StopSignals stop_signals;
    AppOptions options;
    CLI::App cli{"Kestrune: classic three-reel slots"};
    // --help's headings: the player's flags under "Options", the others each under their own.
    const std::string scripted = "Headless and scripted runs";
    const std::string services = "The phone services' desktop stand-ins";
    const std::string review = "Review modes";
    AddOptionsInGroup(cli, scripted, [&] { AddAppOptions(cli, options); });
    MoveOptionsToGroup(cli, "Options", {"--data-dir"});
    ClockOptions clock_options;
    AddOptionsInGroup(cli, scripted, [&] { AddClockOptions(cli, clock_options); });
    // The cross-promotion server and the store links' pages: --promo-server and the others.
    CrossPromotionSettings promotion;
    AddOptionsInGroup(cli, services, [&] { AddCrossPromotionOptions(cli, promotion); });
    // How the house ad networks answer and whether the consent form asks at start.
    AdOptions ad_options;
    AddOptionsInGroup(cli, services, [&] { AddAdOptions(cli, ad_options); });
    // The sandbox store: --store ask|confirm|cancel|fail and --store-public-key.
    StoreSettings store;
    AddOptionsInGroup(cli, services, [&] { AddStoreOptions(cli, store); });
    // The game's own game-services server, shared by every copy: --services-server URL.
    std::string services_server;
    AddOptionsInGroup(cli, services, [&] { AddServicesServerOption(cli, services_server); });

    // ---- modes: each mode adds its flag here ----
    // Showcase modes for art and layout review: --gallery, --reels THEME.
    ShowcaseOptions showcase;
    AddOptionsInGroup(cli, review, [&] { AddShowcaseOptions(cli, showcase); });
    // A machine opened at once: --theme NAME.
    std::string theme_name;
    AddThemeOption(cli, theme_name);
    // The reminder command of the timers the game leaves with the system: --notify ID.
    std::optional<int32_t> notify_id;
    cli.add_option("--notify", notify_id,
                   "Show the player's reminder ID if it is due, then exit (run by the reminder "
                   "timers while the game is closed)")
        ->type_name("ID")
        ->check(CLI::Range(0, std::numeric_limits<int32_t>::max()).description(""))
        ->group("Reminder timers");
    // ---- end of modes' flags ----

    if (const auto status = ParseCommandLine(cli, argc, argv, "kestrune")) return *status;
    for (const Result<>& checked : {CheckAppOptions(options), CheckClockOptions(clock_options),
                                    CheckShowcaseOptions(showcase)}) {
        if (checked) continue;
        std::cerr << "kestrune: " << checked.error() << '\n';
        return BAD_COMMAND_LINE_STATUS;
    }
    ApplyTimeZone(clock_options);
    if (notify_id) return RunNotifyCommand(options, *notify_id);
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
        Result<std::filesystem::path> folder = ResolveDataFolder(options.data_dir);
        if (!folder) throw std::runtime_error("player folder: " + folder.error());
        player = std::make_unique<PlayerSession>(app, std::move(*folder), options, clock_options,
                                                 promotion, ad_options.Settings(), store,
                                                 services_server);
        Game& game = StartController(app, *player);
        if (theme.theme) app.GetStage().StartSequence(OpenMachine(game, *theme.theme));
    };

    try {
        if (options.is_headless) {
            HeadlessApp app(options);
            app.GetApp().WatchStopSignals(&stop_signals);
            build_scene(app.GetApp());
            if (player) app.UseWallClock(dynamic_cast<VirtualWallClock*>(player->clock.get()));
            int status = 0;
            if (!options.script.empty()) {
                status = RunScript(app, options.script, std::cerr);
            } else {
                app.Frames(1);
            }
            if (app.GetApp().StopSignal() != 0) {
                std::cerr << "kestrune: stopped by SIG" << sigabbrev_np(app.GetApp().StopSignal())
                          << "\n";
            }
            return status;
        }
        App app(options);
        const std::filesystem::path kept = WindowStateFolder(options);
        if (!kept.empty()) {
            const auto state = LoadWindowState(kept);
            if (state && *state) app.PlaceWindow(**state);
            if (!state) std::cerr << "kestrune: " << state.error() << '\n';
        }
        if (const Result<> opened = app.Open(); !opened) {
            std::cerr << "kestrune: " << opened.error() << '\n';
            return 1;
        }
        app.WatchStopSignals(&stop_signals);
        try {
            build_scene(app);
        } catch (const FolderInUse& e) {
            // Started from the desktop's menu, the player sees no terminal.
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Kestrune", e.what(),
                                     app.Window());
            throw;
        }
        const int status = app.Run();
        if (const auto state = app.CurrentWindowState(); state && !kept.empty()) {
            const Result<> saved = SaveWindowState(kept, *state);
            if (!saved) std::cerr << "kestrune: the window's state: " << saved.error() << '\n';
        }
        return status;
    } catch (const std::exception& e) {
        std::cerr << "kestrune: " << e.what() << '\n';
        return 1;
    }
}
