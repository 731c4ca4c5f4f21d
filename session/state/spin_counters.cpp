// The stored counters of the spin cycle: the spins played, the bet, the machines' resting
// places and the credits ever won, written after each spin result in the game's order.
#include "engine/stored_stops.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "play/spin/spin_rules.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

// The machine's place in the lobby's order, stored so that the lobby opens on its page.
int32_t LobbyPosition(Theme theme) {
    for (std::size_t i = 0; i < Game::THEME.size(); ++i) {
        if (Game::THEME[i] == theme) return static_cast<int32_t>(i);
    }
    return 0;
}

}  // namespace

int32_t Game::StoredSpinCount() {
    return Read(_prefs, SpinCountKey());
}

int32_t Game::StoredThemeSpinCount(Theme theme) {
    return Read(_prefs, SpinCountKey(static_cast<int32_t>(theme)));
}

void Game::StoreBetIndex() {
    Write(_prefs, BetIndexKey(), _bet_index);
}

StoredTextReader Game::StoredStopsReader() {
    return [this](const std::string& key, const std::string& fallback) {
        return Read(_prefs, TextKey{.name = key, .fallback = fallback});
    };
}

int64_t Game::PaySpinResult() {
    // The store's half of the save and every counter reach the disk together.
    SecurePrefs::Batch batch(_prefs);
    wallet.ChangeCredit(CreditEvent::SpinResult, spin._win);

    const Theme theme = tables._theme;
    const auto number = static_cast<int32_t>(theme);
    Write(_prefs, WinAllKey(), AddCount(Read(_prefs, WinAllKey()), spin._win));
    Write(_prefs, ThemeIndexKey(), LobbyPosition(theme));
    Write(_prefs, BetIndexKey(), _bet_index);
    Write(_prefs, SpinCountKey(), AddCount(Read(_prefs, SpinCountKey()), 1));
    Write(_prefs, SpinCountKey(number), AddCount(Read(_prefs, SpinCountKey(number)), 1));
    const int32_t machines = std::min(tables.MACHINE, MAX_MACHINES);
    for (int32_t j = 0; j < machines; ++j) {
        const auto m = static_cast<std::size_t>(j);
        const Stops rest = FinalStops(spin.reel_index[m], spin.reel_adjust[m], tables.REEL);
        Write(_prefs, ReelKey(number, j, ""), StoredStopsText(rest));
    }
    return Read(_prefs, Int64Key{.name = WinAllKey().name, .fallback = spin._win});
}

}  // namespace kestrune
