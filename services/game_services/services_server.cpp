/*
 * Decides which game services the player gets: those of a shared server, or the desktop's own. The
 * command line option turns away text that ServicesServerAddress does not accept, and
 * AddGameServices runs the same function again to get the parsed address it builds with. Both
 * choices take their catalogue, default name and fonts from the same desktop settings.
 */
#include "services/game_services/services_server.hpp"

#include <utility>

#include <CLI/CLI.hpp>

#include "platform/game_services/desktop_game_services.hpp"
#include "platform/game_services/remote/remote_game_services.hpp"
#include "platform/game_services/remote/remote_protocol.hpp"
#include "services/game_services/game_services_catalogue.hpp"

namespace kestrune {

void AddServicesServerOption(CLI::App& cli, std::string& server) {
    cli.add_option("--services-server", server,
                   "The game-services server the leaderboard and achievements are shared on, "
                   "https://HOST[:PORT]; none: kept on this computer")
        ->type_name("URL")
        ->envname("KESTRUNE_SERVICES_SERVER")
        ->check([](const std::string& text) -> std::string {
            // For CLI11 an empty string means the value passed; other text becomes the error
            // shown.
            if (ServicesServerAddress(text)) return {};
            return "expected an https address (plain http only on this computer)";
        });
}

GameServices& AddGameServices(Stage& stage, KeyFocus& focus, const ScreenGeometry& geometry,
                              const WallClock& clock, HttpClient& http, SecurePrefs& prefs,
                              const std::filesystem::path& folder, const std::string& server,
                              std::function<int64_t()> spin_count) {
    DesktopGameServicesSettings own = DesktopGameServicesSettingsFor(folder);
    const auto address = ServicesServerAddress(server);
    // Text that does not parse falls back to the desktop's services just as an empty setting does,
    // so the address is present when it is dereferenced below.
    if (server.empty() || !address) {
        return AddDesktopGameServices(stage, focus, geometry, clock, std::move(own));
    }
    // Only the catalogue is moved out of the settings; the name and fonts are separate members and
    // still hold their values.
    return AddRemoteGameServices(stage, focus, geometry, clock, http, prefs,
                                 {.server = *address,
                                  .folder = folder,
                                  .catalogue = std::move(own.catalogue),
                                  .default_name = own.default_name,
                                  .text_font = own.text_font,
                                  .title_font = own.title_font,
                                  .spin_count = std::move(spin_count),
                                  .first_retry = std::chrono::seconds(5)});
}

}  // namespace kestrune
