// The bonus machine's wheel: a spin that triggers it pays only once the wheel rests, with the
// wheel's multiplier already in the win.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/reel/item.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/widgets/number.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "screens/game/game_screen.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::TestGame;
using Draw = testing::ScriptedGameRandom::Draw;

using testing::Banners;

// What the player sees of the game layer: each element's sprite, text, colour, place and
// whether it shows, but neither the symbols on the reels and the wheel (where they rest is the
// machine's own) nor the figures of the counters (the credits), nor the frame an animation
// rests on.
nlohmann::json LookOf(const nlohmann::json& dump) {
    nlohmann::json look;
    const auto& kinds = dump["components"];
    const auto has = [&kinds](const char* kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    look["name"] = dump["name"];
    look["sprite"] = has("SpriteAnimation") ? nlohmann::json() : dump["sprite"];
    look["text"] = has("Number") ? nlohmann::json() : dump["text"];
    look["color"] = dump["color"];
    look["rect"] = dump["rect"];
    look["active"] = dump["active"];
    look["children"] = nlohmann::json::array();
    if (has("Reel") || has("Bonus")) return look;
    for (const auto& child : dump["children"])
        look["children"].push_back(LookOf(child));
    return look;
}

nlohmann::json GameLayerLook(TestGame& h) {
    for (const auto& layer : h.app().Dump()["children"]) {
        if (layer["name"] == "GameView") return LookOf(layer);
    }
    return {};
}

// The lobby button, and "TO LOBBY" when it asks.
void LeaveByLobbyButton(TestGame& h) {
    ASSERT_TRUE(h.app().TapName("LobbyButton"));
    if (h.game().isPlaying) {
        ASSERT_TRUE(h.app().TapName("Ok"));
    }
    ASSERT_FALSE(h.game().isPlaying);
}

// The moments of a bonus spin at which the player leaves the machine.
struct LeavingCase {
    const char* name;
    bool (*is_left_now)(const Game&);
};
const LeavingCase LEAVING_CASES[] = {
    {"in the pause after the last reel",
     [](const Game& game) {
         return game.GetSpinCycle().isSpinning && !game.GetSpinCycle().isRunLineEffect &&
                game.GetSpinCycle().status_machine[0] == 0;
     }},
    {"in the pause before the wheel turns",
     [](const Game& game) { return game.GetSpinCycle().isRunLineEffect; }},
    {"while the wheel turns",
     [](const Game& game) { return game.GetGameScreen().bonusObject->IsSpinning(); }},
};

// The bonus machine opened for a player with many spins behind them (not the staged first spin
// of the machine).
Game& OpenBonusMachine(TestGame& h) {
    Write(h.prefs(), CreditKey(), int64_t{10'000});
    Write(h.prefs(), SpinCountKey(), 100);
    Write(h.prefs(), SpinCountKey(4), 10);
    return h.Open(Theme::bigbonus);
}

// The wild on reel 0 and two red sevens on the centre line, each reel let through by luck; the
// wheel draws its first value, 4, and turns for 2 s before its stop order; once paid, no review
// question.
void ScriptBonusSpin(TestGame& h, bool is_paid = true) {
    h.random.Script({{0, 1000, 500},
                     {0, 32, 0},
                     {0, 32, 0},
                     {0, 32, 0},
                     {0, 100, 0},
                     {0, 16, 0},
                     {0, 100, 0},
                     {0, 16, 4},
                     {0, 100, 0},
                     {0, 16, 3},
                     {0, 7, 0},
                     {0, 3, 0},
                     {20, 30, 25},
                     {5, 8, 6},
                     {5, 8, 6}});
    if (is_paid) h.random.Script({{0, 100, 99}});
    h.random.ScriptReal(2.0f);
}

TEST(BonusTurn, TheWinIsPaidWhenTheWheelRestsWithItsMultiplier) {
    TestGame h;
    Game& game = OpenBonusMachine(h);
    EXPECT_EQ(game.tables.MULTIPLE, 3);
    ScriptBonusSpin(h);
    game.OnSpin();
    EXPECT_TRUE(game.spin.isBonusAvailable);
    EXPECT_EQ(game.tables.MULTIPLE, 4);
    // Red sevens pay 60 bets, the wild multiplies by the wheel's 4.
    const int64_t win = 60 * 4 * 50;
    EXPECT_EQ(game.spin._win, win);
    const int64_t staked = 10'000 - 50;

    // The reels stop; the wheel is announced and turns, and nothing is paid yet.
    ASSERT_TRUE(h.WaitUntil([&] { return game.GetSpinCycle().isRunLineEffect; }, 10));
    EXPECT_EQ(game.GetGameScreen().winNumber->text, "BO,NUS");
    EXPECT_EQ(Banners(game), (std::vector<std::string>{"Images/txt_spinbonus"}));
    EXPECT_EQ(game.GetGameScreen().bonusFade->color.a, 0.0f);
    EXPECT_TRUE(game.GetGameScreen().bonusEffect->GetElement().IsActiveSelf());
    Bonus& wheel = *game.GetGameScreen().bonusObject.Get();
    ASSERT_TRUE(h.WaitUntil([&] { return wheel.IsSpinning(); }, 3));
    EXPECT_EQ(game.reelSource->SoundingClip(), game.sounds.bonusSound.get());
    EXPECT_EQ(game.Credit(), staked);
    EXPECT_EQ(Read(h.prefs(), WinAllKey()), 0);
    EXPECT_EQ(Read(h.prefs(), SpinCountKey()), 100);

    // It rests on the drawn value; only then the win is paid and its banner pops.
    ASSERT_TRUE(h.WaitUntil([&] { return !wheel.IsSpinning(); }, 15));
    EXPECT_EQ(wheel.ItemAt(2)->GetType(), 4);
    EXPECT_TRUE(wheel.ItemAt(2)->isRunningEffect);
    EXPECT_EQ(game.Credit(), staked + win);
    EXPECT_EQ(Read(h.prefs(), WinAllKey()), win);
    EXPECT_EQ(game.GetGameScreen().winNumber->text, "12,000");
    h.app().Frames(1);
    EXPECT_EQ(Banners(game).back(), "Images/txt_bonus4x");

    // The count-up ends the spin and the lit value with it.
    ASSERT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 30));
    EXPECT_EQ(game.GetGameScreen().creditNumber_game->Shown(), staked + win);
    EXPECT_FALSE(wheel.ItemAt(2)->isRunningEffect);
    EXPECT_TRUE(h.random.mismatches.empty()) << h.random.mismatches.front();
    EXPECT_EQ(h.random.Pending(), 0u);

    // The next spin dims the wheel again.
    game.OnSpin();
    EXPECT_NEAR(game.GetGameScreen().bonusFade->color.a, 0.7f, 1e-6);
    EXPECT_FALSE(game.GetGameScreen().bonusEffect->GetElement().IsActiveSelf());
}

// Leaving the machine halts the wheel with the reels: the spin is over and unpaid (its stake
// stays taken), and when the machine is shown again the wheel rests and the next spin plays.
TEST(BonusTurn, ASpinLeftDuringTheWheelsTurnIsNotPaid) {
    const struct {
        const char* name;
        bool (*is_left_now)(const Game&);
    } cases[] = {
        {"in the pause before the wheel turns",
         [](const Game& game) { return game.GetSpinCycle().isRunLineEffect; }},
        {"while the wheel turns",
         [](const Game& game) { return game.GetGameScreen().bonusObject->IsSpinning(); }},
        {"as the wheel slows to its stop",
         [](const Game& game) {
             return game.GetGameScreen().bonusObject->StopIndex() >= 0 &&
                    game.GetGameScreen().bonusObject->IsSpinning();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame h;
        Game& game = OpenBonusMachine(h);
        ScriptBonusSpin(h, false);
        game.OnSpin();
        ASSERT_TRUE(game.spin.isBonusAvailable);
        const int64_t staked = 10'000 - 50;
        ASSERT_TRUE(h.WaitUntil([&] { return c.is_left_now(game); }, 15));

        game.GoLobby();
        Bonus& wheel = *game.GetGameScreen().bonusObject.Get();
        EXPECT_FALSE(wheel.IsSpinning());
        EXPECT_FALSE(game.GetSpinCycle().isSpinning);
        EXPECT_FALSE(game.GetSpinCycle().isRunLineEffect);
        EXPECT_FALSE(game.bonusSource->IsPlaying()) << "the bonus music ends with the spin";
        h.app().Wait(10);  // the controller's own sequences run on in the lobby

        game.StartGame(Theme::bigbonus);
        h.app().Wait(15);
        EXPECT_FALSE(wheel.IsSpinning()) << "the wheel stays where it was halted";
        EXPECT_EQ(game.Credit(), staked);
        EXPECT_EQ(Read(h.prefs(), CreditKey()), staked) << "the stake stays taken, unpaid";
        EXPECT_EQ(Read(h.prefs(), PendingSpinKey()), "") << "a left spin is not paid later";
        EXPECT_EQ(Read(h.prefs(), WinAllKey()), 0);
        EXPECT_EQ(Read(h.prefs(), SpinCountKey()), 100);

        // The next spin plays on the wheel as it rests, from its own draws.
        game.OnSpin();
        ASSERT_TRUE(game.GetSpinCycle().isSpinning);
        ASSERT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 60));
        EXPECT_FALSE(wheel.IsSpinning());
        EXPECT_EQ(Read(h.prefs(), SpinCountKey()), 101);
        EXPECT_EQ(game.Credit(), Read(h.prefs(), CreditKey()));
        EXPECT_TRUE(h.random.mismatches.empty()) << h.random.mismatches.front();
    }
}

// Nothing of a bonus spin left for the lobby goes on: no jingle in the lobby, and the machine
// shown again looks as it did when it was opened (no banner, no "BO,NUS" blinking, the wheel
// dimmed and still), and its next spin shows a steady "0".
TEST(BonusTurn, AMachineLeftDuringTheBonusLooksFreshlyOpenedWhenShownAgain) {
    for (const LeavingCase& c : LEAVING_CASES) {
        SCOPED_TRACE(c.name);
        TestGame h;
        Game& game = OpenBonusMachine(h);
        const nlohmann::json opened = GameLayerLook(h);
        ScriptBonusSpin(h, false);
        game.OnSpin();
        ASSERT_TRUE(h.WaitUntil([&] { return c.is_left_now(game); }, 15));

        LeaveByLobbyButton(h);
        for (int second = 0; second < 6; ++second) {
            h.app().Wait(1);
            EXPECT_FALSE(game.bonusSource->IsPlaying()) << "no bonus jingle in the lobby";
            EXPECT_FALSE(game.reelSource->IsPlaying());
        }

        game.StartGame(Theme::bigbonus);
        h.app().Frames(1);
        EXPECT_EQ(GameLayerLook(h), opened);
        h.app().Wait(0.6);
        EXPECT_EQ(GameLayerLook(h), opened) << "and it stays so";

        // The next bonus spin shows a steady "0" while its reels run, and its wheel turns and
        // pays.
        ScriptBonusSpin(h);
        game.OnSpin();
        for (int frame = 0; frame < 60; ++frame) {
            h.app().Frames(1);
            ASSERT_EQ(game.GetGameScreen().winNumber->text, "0");
            ASSERT_EQ(game.GetGameScreen().winNumber->color.a, 1.0f) << "frame " << frame;
        }
        ASSERT_TRUE(
            h.WaitUntil([&] { return game.GetGameScreen().bonusObject->IsSpinning(); }, 10));
        ASSERT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 60));
        EXPECT_EQ(game.Credit(), 10'000 - 2 * 50 + 60 * 4 * 50);
        EXPECT_TRUE(h.random.mismatches.empty()) << h.random.mismatches.front();
    }
}

// The next machine opened after leaving the bonus machine during its bonus shows nothing of it:
// it looks as the same machine opened first does, WINNINGS reading 0.
TEST(BonusTurn, TheNextMachineShowsNothingOfABonusLeftBehind) {
    TestGame fresh;
    Write(fresh.prefs(), CreditKey(), int64_t{10'000});
    fresh.Open(Theme::x5);
    const nlohmann::json x5 = GameLayerLook(fresh);

    for (const LeavingCase& c : LEAVING_CASES) {
        SCOPED_TRACE(c.name);
        TestGame h;
        Game& game = OpenBonusMachine(h);
        ScriptBonusSpin(h, false);
        game.OnSpin();
        ASSERT_TRUE(h.WaitUntil([&] { return c.is_left_now(game); }, 15));
        LeaveByLobbyButton(h);
        h.app().Frames(1);

        game.StartGame(Theme::x5);
        for (int frame = 0; frame < 180; ++frame) {
            h.app().Frames(1);
            ASSERT_TRUE(Banners(game).empty()) << "frame " << frame << ": " << Banners(game)[0];
        }
        EXPECT_EQ(game.GetGameScreen().winNumber->text, "0");
        EXPECT_EQ(GameLayerLook(h), x5);
    }
}

}  // namespace
}  // namespace kestrune
