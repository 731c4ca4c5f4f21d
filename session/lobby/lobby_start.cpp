// The lobby built from the player's state: the page of the machine last opened and the badge
// of the VIP rank.
#include "screens/lobby/lobby.hpp"
#include "session/economy/economy_rules.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {

void Game::InitMainView() {
    _lobby->InitMainView(
        {.page = UsableLobbyPage(Read(_prefs, ThemeIndexKey())), .vip_badge = GetVIPBadge(Rank())});
}

}  // namespace kestrune
