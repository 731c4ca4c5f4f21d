// The game in continuous auto-spin in a process of its own, for the test that kills it at
// random moments:
//   kestrune_spin_child play FOLDER THEME SEED   starts the game on FOLDER, opens THEME, turns
//       auto-spin on and prints "spinning STAKE"; then plays on for good, answering the rating
//       question ("LATER") and turning auto-spin on again each time it opens ("review"), and
//       after each frame in which it changed prints "at SPINS PENDING": the spins stored and
//       whether a spin's stake is saved and its result not yet;
//   kestrune_spin_child settle FOLDER THEME      starts the game again (which pays a spin a kill
//       left unpaid) and prints "CREDIT VIP SPINS WINALL THEME_SPINS PENDING".
#include <chrono>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/app/headless_app.hpp"
#include "play/spin/spin_cycle.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "session/theme_option.hpp"
#include "tests/support/test_game.hpp"

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    // Straight to the pipe: the parent acts on it at once, and a kill loses nothing buffered.
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrune;
    if (argc < 4) return 2;
    const std::string mode = argv[1];
    const auto theme = ParseThemeOption(argv[3]).theme;
    if (!theme) return 2;
    testing::TestGameOptions options;
    options.screen = Vec2{90, 160};  // nothing here is looked at, and a small screen paints fast
    if (argc == 5) options.seed = std::stoull(argv[4]);
    auto run = testing::TestGame::StartedOn(argv[2], options);
    SecurePrefs& prefs = run->prefs();
    const auto stored_spins = [&] { return Read(prefs, SpinCountKey()); };
    const auto is_pending = [&] { return !Read(prefs, PendingSpinKey()).empty(); };

    if (mode == "settle") {
        Game& game = run->game();
        Say(std::to_string(game.Credit()) + " " + std::to_string(game.VIP()) + " " +
            std::to_string(stored_spins()) + " " + std::to_string(Read(prefs, WinAllKey())) + " " +
            std::to_string(Read(prefs, SpinCountKey(static_cast<int32_t>(*theme)))) + " " +
            (is_pending() ? "1" : "0"));
        return 0;
    }
    if (mode != "play") return 2;
    Game& game = run->Open(*theme);
    game.OnHoldButton(true);
    if (!game.GetSpinCycle().isAuto) return 1;
    Say("spinning " +
        std::to_string(int64_t{game.GetSpinCycle().CurrentBet()} * game.tables.MACHINE));
    std::string last;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < give_up) {
        run->app().Frames(1);
        if (!game.GetSpinCycle().isAuto) {
            if (run->app().TapName("Cancel")) Say("review");
            run->app().Frames(1);
            game.OnHoldButton(true);
        }
        const std::string now =
            "at " + std::to_string(stored_spins()) + " " + (is_pending() ? "1" : "0");
        if (now != last) Say(now);
        last = now;
    }
    return 0;
}
