#pragma once

#include <filesystem>

#include "platform/game_services/desktop_game_services.hpp"
#include "platform/game_services/game_services.hpp"

namespace kestrune {

// The leaderboard and the nineteen achievements as the game registers them at its game
// services, with the names and lines their screens show; the achievements best kind first.
GameServicesCatalogue KestruneGameServicesCatalogue();

// The desktop's game services of a player's folder, in the game's fonts.
DesktopGameServicesSettings DesktopGameServicesSettingsFor(const std::filesystem::path& folder);

}  // namespace kestrune
