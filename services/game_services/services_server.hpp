#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/game_services/game_services.hpp"

namespace CLI {
class App;
}

namespace kestrune {

class HttpClient;
class KeyFocus;
class SecurePrefs;
class Stage;
class WallClock;
struct ScreenGeometry;

// `--services-server URL` (or KESTRUNE_SERVICES_SERVER): the game's own game-services server,
// https (plain http on this computer only); none: the desktop's own services.
void AddServicesServerOption(CLI::App& cli, std::string& server);

// What the player's folder is given: the game services of `server` when one was named, else
// the desktop's own; on their layer of the stage in both cases. `spin_count` reads the spins
// played in all, which the server's checks need with every total.
GameServices& AddGameServices(Stage& stage, KeyFocus& focus, const ScreenGeometry& geometry,
                              const WallClock& clock, HttpClient& http, SecurePrefs& prefs,
                              const std::filesystem::path& folder, const std::string& server,
                              std::function<int64_t()> spin_count);

}  // namespace kestrune
