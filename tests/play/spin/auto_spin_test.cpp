// Auto-spin, the bet buttons and the desktop's keys on the game screen.
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/spin/spin_cycle.hpp"
#include "screens/button_controller.hpp"
#include "screens/element_factory.hpp"
#include "screens/game/game_screen.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::TestGame;

// A player who has agreed to rate the game, so no rating question breaks an auto-spin run.
Game& OpenForAutoSpin(TestGame& h, int64_t credits, Theme theme = Theme::x5) {
    Write(h.prefs(), CreditKey(), credits);
    Write(h.prefs(), IsReviewKey(), true);
    return h.Open(theme);
}

std::string SpinFace(const Game& game) {
    return game.GetGameScreen().spinButton->GetImage()->SpritePath();
}

// The pop-ups of that name on the shop view ("Free", "Shop", "VIP Promotion").
std::ptrdiff_t PopupsNamed(const Game& game, std::string_view name) {
    std::ptrdiff_t count = 0;
    for (const Element* view : {game.shopView, game.gameView}) {
        count += std::ranges::count_if(view->Children(),
                                       [name](const auto& popup) { return popup->name == name; });
    }
    return count;
}

int32_t StoredSpins(TestGame& h) {
    return Read(h.prefs(), SpinCountKey());
}

TEST(AutoSpin, HoldingTheSpinButtonRunsSpinsUntilTheCreditsAreShort) {
    TestGame h({.seed = 3});
    Game& game = OpenForAutoSpin(h, 600);
    ASSERT_TRUE(h.app().Hold("SpinButton", 1.6));
    EXPECT_TRUE(game.GetSpinCycle().isAuto);
    EXPECT_TRUE(game.GetSpinCycle().isSpinning);
    EXPECT_TRUE(h.app().GetApp().IsScreenKeptAwake());
    EXPECT_EQ(SpinFace(game), "Images/bt_spin_auto");

    ASSERT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isAuto; }, 3600));
    EXPECT_EQ(PopupsNamed(game, "Free"), 1) << "the free credits are offered once";
    EXPECT_FALSE(game.GetSpinCycle().isSpinning);
    EXPECT_LT(game.Credit(), 50);
    EXPECT_FALSE(h.app().GetApp().IsScreenKeptAwake());
    EXPECT_EQ(SpinFace(game), "Images/bt_spin");
    // Every spin was paid for and paid out.
    EXPECT_GT(StoredSpins(h), 1);
    EXPECT_EQ(game.Credit(), 600 - 50 * StoredSpins(h) + Read(h.prefs(), WinAllKey()));
}

TEST(AutoSpin, AnyOtherButtonOfTheGameScreenEndsIt) {
    const struct {
        const char* button;
        const char* opens;  // a pop-up of the shop view or the game screen
    } cases[] = {
        {"VideoButton", nullptr},  // its rewarded video: none in a game without ad networks
        {"CreditBox", "Shop"},          {"BuyButton", "Shop"},
        {"PaytableButton", "Paytable"}, {"VipCard", "VIP Promotion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TestGame h;
        Game& game = OpenForAutoSpin(h, 100'000);
        game.OnHoldButton(true);
        ASSERT_TRUE(game.GetSpinCycle().isSpinning);
        ASSERT_TRUE(h.app().TapName(c.button));
        EXPECT_FALSE(game.GetSpinCycle().isAuto);
        if (c.opens != nullptr) {
            EXPECT_EQ(PopupsNamed(game, c.opens), 1);
        }
        EXPECT_EQ(SpinFace(game), "Images/bt_spin");
        // The spin under way ends and no other follows.
        ASSERT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 30));
        h.app().Wait(3);
        EXPECT_FALSE(game.GetSpinCycle().isSpinning);
        EXPECT_EQ(StoredSpins(h), 1);
    }
}

TEST(AutoSpin, HoldingDuringASpinNeverStartsASecondOneAndATapEndsIt) {
    TestGame h;
    Game& game = OpenForAutoSpin(h, 100'000);
    ASSERT_TRUE(h.app().TapName("SpinButton"));
    const uint64_t first = game.GetSpinCycle().SpinNumber();
    ASSERT_TRUE(h.app().Hold("SpinButton", 1.6));  // the release's click is refused
    EXPECT_TRUE(game.GetSpinCycle().isAuto);
    EXPECT_EQ(game.GetSpinCycle().SpinNumber(), first);
    // Auto-spin takes over at the end of the spin: one new spin each time, never two.
    ASSERT_TRUE(h.WaitUntil([&] { return game.GetSpinCycle().SpinNumber() == first + 2; }, 60));
    EXPECT_EQ(StoredSpins(h), 2);
    EXPECT_TRUE(game.GetSpinCycle().isSpinning);
    ASSERT_TRUE(h.app().TapName("SpinButton"));
    EXPECT_FALSE(game.GetSpinCycle().isAuto);
    EXPECT_EQ(game.GetSpinCycle().SpinNumber(), first + 2);
    ASSERT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 30));
    h.app().Wait(3);
    EXPECT_EQ(game.GetSpinCycle().SpinNumber(), first + 2);
    // A second hold turns it on again, a third off.
    game.OnHoldButton(true);
    EXPECT_TRUE(game.GetSpinCycle().isAuto);
    game.OnHoldButton(true);
    EXPECT_FALSE(game.GetSpinCycle().isAuto);
}

TEST(BetButtons, StepTheLadderWhenIdleHoldAtItsEndsAndAreDeadDuringASpin) {
    TestGame h;
    Game& game = OpenForAutoSpin(h, 100'000);
    EXPECT_EQ(game.GetGameScreen().betNumber->text, "50");
    ASSERT_TRUE(h.app().TapName("BetMinusButton"));  // already at the bottom
    EXPECT_EQ(game.GetSpinCycle().BetIndex(), 0);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(h.app().TapName("BetPlusButton"));
    EXPECT_EQ(game.GetSpinCycle().BetIndex(), 10);
    EXPECT_EQ(game.GetGameScreen().betNumber->text, "100,000");
    EXPECT_EQ(Read(h.prefs(), BetIndexKey()), 10);
    ASSERT_TRUE(h.app().TapName("BetMinusButton"));
    EXPECT_EQ(game.GetGameScreen().betNumber->text, "50,000");

    game.OnSpin();
    EXPECT_EQ(game.Credit(), 50'000);
    ASSERT_TRUE(h.app().TapName("BetMinusButton"));
    EXPECT_EQ(game.GetSpinCycle().BetIndex(), 9);
    EXPECT_EQ(Read(h.prefs(), BetIndexKey()), 9);
}

// The keys as the program hands them to the game (the fixture wires them the same way).
class GameKeysTest : public ::testing::Test {
  protected:
    GameKeysTest() { game = &OpenForAutoSpin(h, 100'000); }
    TestGame h;
    Game* game = nullptr;
};

TEST_F(GameKeysTest, SpaceSpinsAndHeldTurnsAutoSpinOnTheArrowsStepTheBet) {
    ASSERT_TRUE(h.app().Key("Up"));
    ASSERT_TRUE(h.app().Key("Keypad +"));
    EXPECT_EQ(game->GetSpinCycle().BetIndex(), 2);
    ASSERT_TRUE(h.app().Key("-"));
    EXPECT_EQ(game->GetGameScreen().betNumber->text, "100");
    ASSERT_TRUE(h.app().Key("Space"));
    EXPECT_TRUE(game->GetSpinCycle().isSpinning);
    EXPECT_FALSE(game->GetSpinCycle().isAuto);
    ASSERT_TRUE(h.app().Key("Down"));  // dead during a spin, as the button is
    EXPECT_EQ(game->GetSpinCycle().BetIndex(), 1);
    ASSERT_TRUE(h.WaitUntil([&] { return !game->GetSpinCycle().isSpinning; }, 30));

    ASSERT_TRUE(h.app().HoldKey("Space", 1.6));
    EXPECT_TRUE(game->GetSpinCycle().isAuto);
    EXPECT_EQ(PopupsNamed(*game, "Free"), 0);
    ASSERT_TRUE(h.app().Key("Space"));  // a short press ends it
    EXPECT_FALSE(game->GetSpinCycle().isAuto);
}

TEST_F(GameKeysTest, KeysDoNothingThroughAPopUpOrOffTheGameScreen) {
    // A modal dimmer over the whole window, as every pop-up has.
    Element& dimmer = game->shopView->AddChild(
        game->Factory().CreateImage("Dimmer", "", game->WIN_SIZE, {0, 0, 0, 0.5f}));
    h.app().Frames(1);
    for (const char* key : {"Space", "Up", "Down"})
        ASSERT_TRUE(h.app().Key(key));
    EXPECT_FALSE(game->GetSpinCycle().isSpinning);
    EXPECT_EQ(game->GetSpinCycle().BetIndex(), 0);
    dimmer.Destroy();

    // The lobby shown instead of the machine.
    game->gameView->SetActive(false);
    game->isPlaying = false;
    ASSERT_TRUE(h.app().Key("Space"));
    EXPECT_FALSE(game->GetSpinCycle().isSpinning);
}

}  // namespace
}  // namespace kestrune
