// kestrune in a web page: the game of the desktop with the browser's back ends. The page's
// script (dist/web) mounts the player's folder in the browser's storage before this starts and
// writes every change back; the arguments come from the page's address.

#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "platform/ads/ad_settings.hpp"
#include "platform/app/app.hpp"
#include "platform/app/script.hpp"
#include "platform/app/web/browser_loop.hpp"
#include "platform/app/web/page_script.hpp"
#include "platform/browser/web/new_tab_opener.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/http/web/fetch_http_client.hpp"
#include "platform/resources/resources.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/store/store_options.hpp"
#include "platform/system/clock_options.hpp"
#include "platform/system/command_line.hpp"
#include "platform/system/logger.hpp"
#include "platform/system/wall_clock.hpp"
#include "services/ads/house_ads.hpp"
#include "services/cross_promotion/banner_cache.hpp"
#include "services/cross_promotion/cross_promotion_settings.hpp"
#include "services/game_services/game_services_catalogue.hpp"
#include "services/purchases/desktop_purchasing.hpp"
#include "session/audio/game_audio.hpp"
#include "session/economy/store_catalogue.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"
#include "session/startup/game_on_stage.hpp"
#include "session/theme_option.hpp"

// platform/app/web/page_library.js: whether the whole asset set has come (the page fetches the
// pictures the lobby does not draw after the first frame).
extern "C" int kestrune_page_set_complete();

namespace kestrune {
namespace {

// What the controller is made from in the page: as on the desktop, with the browser's fetch
// for requests and a new tab for links. Reminders are off: a page cannot wake
// the player once it is closed, which is what they are for.
struct PagePlayer {
    PagePlayer(App& app, std::filesystem::path data_folder, const AppOptions& options,
               const ClockOptions& clock_options, const CrossPromotionSettings& promotion,
               const AdSettings& ad_settings, const StoreSettings& store)
        : folder(std::move(data_folder)),
          prefs(folder),
          ads(app, prefs, ad_settings),
          random(options.seed ? Xoshiro256(*options.seed) : Xoshiro256::FromOs()),
          clock(MakeWallClock(
              clock_options, false,
              [&stage = app.GetStage()] { return std::chrono::nanoseconds{stage.TimeNs()}; })),
          game_services(AddDesktopGameServices(app.GetStage(), app.Focus(), app.Geometry(), *clock,
                                               DesktopGameServicesSettingsFor(folder))),
          cross_promotion(MakeCrossPromotionContext(
              promotion, &http, &browser, ChooseCacheFolder(CacheFolderSourcesFromEnvironment()))),
          purchasing(app, folder, store, SandboxCatalogue()) {}

    std::filesystem::path folder;  // made and ready
    SecurePrefs prefs;
    HouseAds ads;
    SeededRandom random;
    std::unique_ptr<WallClock> clock;
    DesktopGameServices& game_services;
    FetchHttpClient http;
    NewTabUrlOpener browser;
    CrossPromotionContext cross_promotion;
    DesktopPurchasing purchasing;
};

// A machine asked for by the address opens once its art is in the page.
Sequence OpenMachine(Game& game, Theme theme) {
    do {
        co_await WaitFrames(1);
    } while (kestrune_page_set_complete() == 0);
    game.StartGame(theme);
}

// The page's script file (written by the page from its address), parsed whole; nothing when
// there is none or it is wrong (said on the console and in Module.kestruneScript).
std::optional<std::vector<ScriptCommand>> ReadPageScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "kestrune: " << file << ":0: the page found no script at its address\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto commands = ParseScript(text.str(), file);
    if (!commands) {
        std::cerr << "kestrune: " << commands.error() << '\n';
        return std::nullopt;
    }
    return std::move(*commands);
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
    using namespace kestrune;
    AppOptions options;
    CLI::App cli{"Kestrune: classic three-reel slots, in a web page"};
    AddAppOptions(cli, options);
    ClockOptions clock_options;
    AddClockOptions(cli, clock_options);
    CrossPromotionSettings promotion;
    AddCrossPromotionOptions(cli, promotion);
    AdOptions ad_options;
    AddAdOptions(cli, ad_options);
    StoreSettings store;
    AddStoreOptions(cli, store);
    std::string theme_name;
    AddThemeOption(cli, theme_name);
    std::string page_script;
    cli.add_option("--page-script", page_script, "Script commands played in the page");

    if (const auto status = ParseCommandLine(cli, argc, argv, "kestrune")) return *status;
    for (const Result<>& checked : {CheckAppOptions(options), CheckClockOptions(clock_options)}) {
        if (checked) continue;
        std::cerr << "kestrune: " << checked.error() << '\n';
        return BAD_COMMAND_LINE_STATUS;
    }
    ApplyTimeZone(clock_options);
    const ThemeChoice theme = ParseThemeOption(theme_name);
    if (!theme.error.empty()) {
        std::cerr << "kestrune: " << theme.error << '\n';
        return BAD_COMMAND_LINE_STATUS;
    }
    if (options.assets_dir.empty()) options.assets_dir = "/assets";  // the page's data package

    try {
        // The app and all it holds live with the page: the frame loop gives up main's stack.
        auto* app = new App(options, "/");
        if (const Result<> opened = app->Open(); !opened) {
            std::cerr << "kestrune: " << opened.error() << '\n';
            return 1;
        }
        Result<std::filesystem::path> folder = ResolveDataFolder(options.data_dir);
        if (!folder) throw std::runtime_error("player folder: " + folder.error());
        auto* player = new PagePlayer(*app, std::move(*folder), options, clock_options, promotion,
                                      ad_options.Settings(), store);
        Logger::Log("reminders: off in the page (the browser cannot show them once it is closed)");
        Game& game = AddGameToStage(*app, GameContext{.app = *app,
                                                      .prefs = player->prefs,
                                                      .data_folder = player->folder,
                                                      .random = player->random,
                                                      .clock = *player->clock,
                                                      .notifications = nullptr,
                                                      .cross_promotion = player->cross_promotion,
                                                      .game_services = &player->game_services,
                                                      .ads = player->ads.Networks(),
                                                      .purchasing = player->purchasing.Context()});
        if (theme.theme) app->GetStage().StartSequence(OpenMachine(game, *theme.theme));
        PageScript* script = nullptr;
        if (!page_script.empty()) {
            auto commands = ReadPageScript(page_script);
            if (!commands) return SCRIPT_ERROR_STATUS;
            script = new PageScript(*app, std::move(*commands), page_script);
        }
        // The script plays as a player's taps do: once the whole set is there. The pictures,
        // the font and the sounds asked for before it came are asked for again.
        RunInBrowser(*app, [script, app, on_stage = &game, is_complete = false]() mutable {
            if (!is_complete && kestrune_page_set_complete() != 0) {
                is_complete = true;
                if (Resources* resources = app->GetStage().resources) resources->ForgetMissing();
                on_stage->GetAudio().TakeArrivedSounds();
            }
            if (script != nullptr && is_complete) script->Step();
        });
    } catch (const std::exception& e) {
        std::cerr << "kestrune: " << e.what() << '\n';
        return 1;
    }
}
