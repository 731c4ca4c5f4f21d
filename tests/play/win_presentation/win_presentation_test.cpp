// How a won spin is shown: flashing frames, the winning paylines lit in turn with their symbols
// pulsing, and the banner of the best win or of the machines that hit the same line.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/stored_stops.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "play/reel/item.hpp"
#include "play/reel/reel.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/widgets/effect.hpp"
#include "screens/game/game_screen.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::TestGame;
using Draw = testing::ScriptedGameRandom::Draw;

// Each number is the cell a reel stops on, reels left to right, on 30-cell strips. The
// nine-payline machine below has 26 cells a reel and its red sevens at 8, 8, 4, so these stops
// don't carry over to it.
constexpr Stops SEVENS{10, 8, 4};     // three red sevens on the centre line: 80 bets
constexpr Stops BARS{4, 6, 2};        // three of the middle bar: 25 bets
constexpr Stops BLANKS{1, 1, 1};      // nothing
constexpr Stops ONE_CHERRY{2, 1, 1};  // a cherry on reel 0: 2 bets

// The values are written before the machine opens. A count of 100 spins keeps a lucky streak from
// being forced, and the credit check after the payment counts on exactly this starting sum.
Game& OpenWithCredits(TestGame& h, Theme theme) {
    Write(h.prefs(), CreditKey(), int64_t{1'000'000});
    Write(h.prefs(), SpinCountKey(), 100);
    return h.Open(theme);
}

// The four machines of triplex4 draw their stops uniformly, one machine after another.
std::vector<Draw> FourMachineDraws(const std::array<Stops, 4>& stops) {
    // A draw is its two bounds and the scripted result, and the order must be the one the spin
    // asks in: the streak draw (500 starts none), twelve stops, the reel sound, then one stop time
    // a machine, 18 in all.
    std::vector<Draw> draws = {{0, 1000, 500}};
    for (const Stops& machine : stops) {
        for (int32_t stop : machine)
            draws.push_back({0, 30, stop});
    }
    draws.push_back({0, 3, 0});
    // Stop times of 20 to 23 cells, 0.03 s each, order the first reels of the four machines at
    // 0.60, 0.63, 0.66 and 0.69 s.
    for (int m = 0; m < 4; ++m)
        draws.push_back({20, 30, 20 + m});
    return draws;
}

using testing::Banners;

// True needs every frame running, so false says only that at least one is idle. A machine with no
// frames would count as flashing.
bool IsFlashing(const Game& game, std::size_t machine) {
    for (const Ref<Effect>& frame : game.GetGameScreen().reelEffect[machine]) {
        if (!frame->isRunningEffect) return false;
    }
    return true;
}

// A winning machine's pay is multiplied by how many machines show the same stops: two with red
// sevens get 2 x 4,000 each, 16,000 together, and four get 4 x 4,000 each, 64,000 together.
// Machines alike in blanks earn no banner: in the last case three of them match, yet the single
// win names it.
TEST(WinPresentation, IdenticalMachinesPayTimesTheirNumberAndNameTheBanner) {
    const int64_t seven = 80 * 50;
    const int64_t bars = 25 * 50;
    const struct {
        const char* name;
        std::array<Stops, 4> stops;
        std::array<int64_t, 4> paid;
        const char* banner;
    } cases[] = {
        {"two alike",
         {SEVENS, SEVENS, BLANKS, BLANKS},
         {2 * seven, 2 * seven, 0, 0},
         "Images/txt_twins"},
        {"three alike",
         {SEVENS, BLANKS, SEVENS, SEVENS},
         {3 * seven, 0, 3 * seven, 3 * seven},
         "Images/txt_triplets"},
        {"four alike",
         {SEVENS, SEVENS, SEVENS, SEVENS},
         {4 * seven, 4 * seven, 4 * seven, 4 * seven},
         "Images/txt_quadruplets"},
        {"two pairs: the last group names it",
         {SEVENS, BARS, SEVENS, BARS},
         {2 * seven, 2 * bars, 2 * seven, 2 * bars},
         "Images/txt_twins"},
        {"two different wins: the best kind",
         {BARS, BLANKS, SEVENS, BLANKS},
         {bars, 0, seven, 0},
         "Images/txt_triple_seven_red"},
        {"one win alone", {BLANKS, BARS, BLANKS, BLANKS}, {0, bars, 0, 0}, "Images/txt_awesome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame h;
        Game& game = OpenWithCredits(h, Theme::triplex4);
        // Scripted before the press, because the spin draws its stops inside OnSpin.
        h.random.Script(FourMachineDraws(c.stops));
        game.OnSpin();
        int64_t total = 0;
        // The wins are settled at the press, so they can be read before a single frame has run.
        for (std::size_t m = 0; m < 4; ++m) {
            EXPECT_EQ(game.spin.win_machine[m], c.paid[m]) << m;
            total += c.paid[m];
        }
        EXPECT_EQ(game.spin._win, total);
        ASSERT_TRUE(h.WaitUntil([&] { return game.GetSpinCycle().isRunLineEffect; }, 10));
        // The whole list is compared, so a second banner beside the right one fails too.
        EXPECT_EQ(Banners(game), (std::vector<std::string>{c.banner}));
        // Every winning machine of a four-machine theme flashes its frames and pulses its line.
        h.app().Frames(1);
        for (std::size_t m = 0; m < 4; ++m) {
            const bool is_winner = c.paid[m] > 0;
            EXPECT_EQ(IsFlashing(game, m), is_winner) << m;
            // Slot 3 is the centre line. The middle reel can speak for its machine because sevens
            // and bars win with all three cells; a lone cherry on reel 0 would leave it still.
            const Item* centre = game.GetGameScreen().reelObject[m][1]->ItemAt(3);
            EXPECT_EQ(centre->isRunningEffect, is_winner) << m;
        }
        ASSERT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 60));
        // The stake is 200: four machines at 50 each.
        EXPECT_EQ(game.Credit(), 1'000'000 - 200 + total);
        EXPECT_TRUE(h.random.mismatches.empty()) << h.random.mismatches.front();
    }
}

TEST(WinPresentation, ASmallWinOnOneLineCyclesItsSymbolsWithoutFlashOrBanner) {
    TestGame h;
    Game& game = OpenWithCredits(h, Theme::triple);
    // No streak, a uniform draw for each reel, then for each reel a luck draw that lets it through
    // and the stop it lands on. Sound and timing are left unscripted, as nothing below depends on
    // them.
    h.random.Script({{0, 1000, 500},
                     {0, 30, 0},
                     {0, 30, 0},
                     {0, 30, 0},
                     {0, 100, 0},
                     {0, 30, ONE_CHERRY[0]},
                     {0, 100, 0},
                     {0, 30, ONE_CHERRY[1]},
                     {0, 100, 0},
                     {0, 30, ONE_CHERRY[2]}});
    game.OnSpin();
    // Two bets of 50.
    EXPECT_EQ(game.spin._win, 100);
    ASSERT_TRUE(h.WaitUntil([&] { return game.GetSpinCycle().isRunLineEffect; }, 10));
    h.app().Frames(1);
    EXPECT_FALSE(IsFlashing(game, 0));
    EXPECT_TRUE(Banners(game).empty());
    // The cherry pulses, once every half second, the blanks beside it do not.
    const Item* cherry = game.GetGameScreen().reelObject[0][0]->ItemAt(3);
    EXPECT_TRUE(cherry->isRunningEffect);
    EXPECT_FALSE(game.GetGameScreen().reelObject[0][1]->ItemAt(3)->isRunningEffect);
    // 0.55 s is just past the half-second period, so the next check falls in a later pulse and
    // shows that it repeats.
    h.app().Wait(0.55);
    EXPECT_TRUE(cherry->isRunningEffect);
    // The one payline of the machine stays lit throughout.
    EXPECT_EQ(game.GetGameScreen().paylineImages[0][0]->color.a, 1.0f);
}

TEST(WinPresentation, NinePaylinesLightTheWinningOneAndDimItAfterThePayment) {
    TestGame h;
    Game& game = OpenWithCredits(h, Theme::triple9);
    // Red sevens on the centre line, blanks everywhere else.
    h.random.Script({{0, 1000, 500},
                     {0, 26, 0},
                     {0, 26, 0},
                     {0, 26, 0},
                     {0, 100, 0},
                     {0, 26, 8},
                     {0, 100, 0},
                     {0, 26, 8},
                     {0, 100, 0},
                     {0, 26, 4}});
    game.OnSpin();
    ASSERT_GT(game.spin._win, 0);
    // An assertion that stops the test, since the checks below index all nine lines.
    ASSERT_EQ(game.GetGameScreen().paylineImages[0].size(), 9u);
    // While the reels turn every line is dim, the winning one included, although the win is
    // already known.
    for (const Ref<Image>& line : game.GetGameScreen().paylineImages[0])
        EXPECT_NEAR(line->color.a, 0.3f, 1e-6);
    ASSERT_TRUE(h.WaitUntil([&] { return game.GetSpinCycle().isRunLineEffect; }, 10));
    h.app().Frames(1);
    EXPECT_EQ(game.GetGameScreen().paylineImages[0][0]->color.a, 1.0f);
    for (std::size_t p = 1; p < 9; ++p)
        EXPECT_NEAR(game.GetGameScreen().paylineImages[0][p]->color.a, 0.3f, 1e-6) << p;
    // Lit in front of the other lines of its machine.
    const Element& machine = *game.GetGameScreen().paylineImages[0][0]->GetElement().Parent();
    // The last child is drawn over its siblings, so the lit line has to be moved to the end of its
    // parent's list.
    EXPECT_EQ(&machine.Child(machine.ChildCount() - 1),
              &game.GetGameScreen().paylineImages[0][0]->GetElement());

    ASSERT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 30));
    // The line gets 0.6 s after the spin's end to go dim; with no new spin pressed, the
    // presentation has to finish by itself.
    h.app().Wait(0.6);
    EXPECT_NEAR(game.GetGameScreen().paylineImages[0][0]->color.a, 0.3f, 1e-6);
    EXPECT_FALSE(game.GetSpinCycle().isRunLineEffect);
}

}  // namespace
}  // namespace kestrune
