// The stored counters of the spin cycle: the spins played, the bet, the machines' resting
// places and the credits ever won, written when a spin is paid in the game's order. The stake
// is saved when it is taken, together with what the spin will pay, so that a game ended in the
// middle of a spin pays it at its next start: what is stored is always wholly before a spin or
// wholly after it.
#include "engine/stored_stops.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/spin/spin_rules.hpp"
#include "screens/lobby/lobby_layout.hpp"
#include "session/game.hpp"
#include "session/state/pending_spin.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

// The machine's place in the lobby's order, stored so that the lobby opens on its page.
int32_t LobbyPosition(int32_t theme_number) {
    for (std::size_t i = 0; i < LOBBY_ORDER.size(); ++i) {
        if (static_cast<int32_t>(LOBBY_ORDER[i]) == theme_number) return static_cast<int32_t>(i);
    }
    return 0;
}

// The win into the credits (saved) and the counters, in one batch of the store, the spin no
// longer pending; returns the credits ever won, as stored.
int64_t PayAndStore(SecurePrefs& prefs, PlayerWallet& wallet, const PendingSpin& paid) {
    SecurePrefs::Batch batch(prefs);
    wallet.ChangeCredit(CreditEvent::SpinResult, paid.win);
    Write(prefs, WinAllKey(), AddCount(Read(prefs, WinAllKey()), paid.win));
    Write(prefs, ThemeIndexKey(), LobbyPosition(paid.theme));
    Write(prefs, BetIndexKey(), paid.bet_index);
    Write(prefs, SpinCountKey(), AddCount(Read(prefs, SpinCountKey()), 1));
    Write(prefs, SpinCountKey(paid.theme), AddCount(Read(prefs, SpinCountKey(paid.theme)), 1));
    for (std::size_t m = 0; m < paid.rest.size(); ++m) {
        Write(prefs, ReelKey(paid.theme, static_cast<int32_t>(m), ""),
              StoredStopsText(paid.rest[m]));
    }
    Write(prefs, PendingSpinKey(), "");
    return Read(prefs, Int64Key{.name = WinAllKey().name, .fallback = paid.win});
}

}  // namespace

int32_t Game::StoredSpinCount() {
    return Read(_prefs, SpinCountKey());
}

int32_t Game::StoredThemeSpinCount(Theme theme) {
    return Read(_prefs, SpinCountKey(static_cast<int32_t>(theme)));
}

void Game::StoreBetIndex() {
    Write(_prefs, BetIndexKey(), GetSpinCycle().BetIndex());
}

StoredTextReader Game::StoredStopsReader() {
    return [this](const std::string& key, const std::string& fallback) {
        return Read(_prefs, TextKey{.name = key, .fallback = fallback});
    };
}

namespace {

PendingSpin ThisSpin(const MachineTables& tables, const SpinState& spin, int32_t bet_index) {
    PendingSpin pending{.win = spin._win,
                        .theme = static_cast<int32_t>(tables._theme),
                        .bet_index = bet_index,
                        .rest = {}};
    const int32_t machines = std::min(tables.MACHINE, MAX_MACHINES);
    for (int32_t j = 0; j < machines; ++j) {
        const auto m = static_cast<std::size_t>(j);
        pending.rest.push_back(FinalStops(spin.reel_index[m], spin.reel_adjust[m], tables.REEL));
    }
    return pending;
}

}  // namespace

void Game::SaveSpinStake() {
    SecurePrefs::Batch batch(_prefs);
    wallet.SaveCash();
    Write(_prefs, PendingSpinKey(),
          FormatPendingSpin(ThisSpin(tables, spin, GetSpinCycle().BetIndex())));
}

int64_t Game::PaySpinResult() {
    return PayAndStore(_prefs, wallet, ThisSpin(tables, spin, GetSpinCycle().BetIndex()));
}

void Game::SettlePendingSpin() {
    const std::string text = Read(_prefs, PendingSpinKey());
    if (text.empty()) return;
    const auto pending = ParsePendingSpin(text);
    if (!pending) {
        _prefs.Log("the spin left unpaid at the last end cannot be read; its stake stays taken");
        Write(_prefs, PendingSpinKey(), "");
        return;
    }
    PayAndStore(_prefs, wallet, *pending);
    _prefs.Log("the spin left unpaid at the last end is paid: " + std::to_string(pending->win) +
               " credits");
}

void Game::DropPendingSpin() {
    if (!Read(_prefs, PendingSpinKey()).empty()) Write(_prefs, PendingSpinKey(), "");
}

}  // namespace kestrune
