// Pictures of every machine's game screen for people to look at: at rest, and during the
// presentation of a win (the first one with a banner, or the wheel's turn), and the bonus
// machine shown again after it was left during its wheel's turn, on every review shape and a
// tablet. Written only when KESTRUNE_SHOTS_DIR names a folder; skipped otherwise.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/spin/spin_cycle.hpp"
#include "screens/game/game_screen.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::TestGame;

// The bonus machine shown again after the player left it while its wheel turned: it looks as
// when it was opened.
void ShootReopenedAfterAWheelLeft(TestGame& h, const std::filesystem::path& name) {
    Game& game = h.game();
    if (!game.GetSpinCycle().isAuto) game.OnHoldButton(true);
    const auto is_turning = [&] {
        return game.GetGameScreen().bonusObject && game.GetGameScreen().bonusObject->IsSpinning() &&
               game.GetSpinCycle().isSpinning;
    };
    ASSERT_TRUE(h.WaitUntil(is_turning, 60 * 60 * 30)) << "no wheel turned";
    h.app().Wait(0.5);
    game.OnHoldButton(false);
    game.GoLobby();
    h.app().Wait(1);
    game.StartGame(Theme::bigbonus);
    h.app().Wait(0.5);
    EXPECT_TRUE(h.app().Screenshot(name.string() + "_reopened.png"));
}

TEST(GameScreenShots, EveryMachineAtRestAndDuringAWin) {
    const auto shots = testing::ShotsFolder();
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR is not set";
    for (const testing::ReviewShape& shape : testing::ReviewShapes(true)) {
        const std::filesystem::path folder = testing::ShapeFolder(*shots, shape);
        for (int32_t number = 1; number <= THEME_COUNT; ++number) {
            const auto theme = static_cast<Theme>(number);
            const std::string name = "game_" + std::string(ThemeName(theme));
            SCOPED_TRACE(shape.name + " " + name);
            TestGame h(shape.options);
            Write(h.prefs(), IsReviewKey(), true);
            Write(h.prefs(), CreditKey(), int64_t{250'000});
            Write(h.prefs(), VIPKey(), int64_t{4'200});
            Game& game = h.Open(theme);
            h.app().Wait(0.5);
            EXPECT_TRUE(h.app().Screenshot(folder / (name + "_rest.png")));

            // Auto-spin until a win pops a banner (or, failing that for 1200 spins, any win).
            game.OnHoldButton(true);
            bool is_shown = false;
            for (int spin = 0; spin < 1500 && !is_shown; ++spin) {
                const uint64_t number_before = game.GetSpinCycle().SpinNumber();
                ASSERT_TRUE(h.WaitUntil(
                    [&] {
                        return game.GetSpinCycle().isRunLineEffect ||
                               game.GetSpinCycle().SpinNumber() != number_before;
                    },
                    120));
                if (!game.GetSpinCycle().isRunLineEffect) continue;
                h.app().Frames(1);
                const bool has_banner = game.gameView->ChildCount() > 1;
                if (has_banner || spin >= 1200) {
                    h.app().Wait(0.45);
                    EXPECT_TRUE(h.app().Screenshot(folder / (name + "_win.png")));
                    is_shown = true;
                }
                h.WaitUntil([&] { return game.GetSpinCycle().SpinNumber() != number_before; }, 120);
            }
            EXPECT_TRUE(is_shown);
            if (theme == Theme::bigbonus) ShootReopenedAfterAWheelLeft(h, folder / name);
        }
    }
}

}  // namespace
}  // namespace kestrune
