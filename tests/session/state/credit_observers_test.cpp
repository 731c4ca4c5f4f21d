/*
 * Checks which credit displays hear of a change and that the list of them can change while it is
 * being run through. Both tests give their displays one shared log, so its order is the order in
 * which the list called them. A display is reached while its CreditRegistration is active; ending,
 * resetting or overwriting the registration takes the display out. The second test does this from
 * inside a completion, where the list is in use.
 */
#include "session/state/credit_observers.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/state/player_wallet.hpp"  // CounterRefresh, the crediting rule

namespace kestrune {
namespace {

// A display that writes down what it was shown; its pending completion runs `completion` once.
struct Display : CreditObserver {
    // The log is held by reference, so it has to be declared before the displays that write to it.
    Display(std::vector<std::string>& into, std::string called)
        : log(into), name(std::move(called)) {}
    void ShowCredit(CounterUpdate update, int64_t credit) override {
        log.push_back(name + (update == CounterUpdate::Count ? " counts to " : " set to ") +
                      std::to_string(credit));
    }
    bool RunPendingCompletion() override {
        // Emptied before the call, so a nested or later request finds nothing to run and returns
        // false.
        auto run = std::exchange(completion, nullptr);
        if (!run) return false;
        log.push_back(name + " completes");
        run();
        return true;
    }
    std::vector<std::string>& log;
    std::string name;
    std::function<void()> completion;
};

using enum CounterUpdate;
using ::testing::ElementsAre;

TEST(CreditObservers, EachScreensDisplayIsShownItsOwnUpdateUntilItsRegistrationEnds) {
    std::vector<std::string> log;
    Display lobby(log, "lobby"), shop(log, "shop"), game(log, "game");
    auto shared = std::make_shared<CreditObservers>();
    CreditRegistration lobby_seen(shared, shared->Add(CreditScreen::Lobby, lobby));
    std::optional<CreditRegistration> shop_seen{
        CreditRegistration(shared, shared->Add(CreditScreen::Shop, shop))};
    CreditRegistration game_seen(shared, shared->Add(CreditScreen::Game, game));
    // Skip reaches no display: the shop is registered, yet 500 leaves no shop line in the log.
    const CounterRefresh bought{.main = Set, .game = Count, .free = Set, .shop = Skip};
    shared->Show([&](CreditScreen screen) { return bought.For(screen); }, 500);
    EXPECT_THAT(log, ElementsAre("lobby set to 500", "game counts to 500"));

    log.clear();
    shop_seen.reset();  // the shop closed
    // Assigning an empty registration ends the old one, so 600 is logged by the lobby alone.
    game_seen = CreditRegistration();
    shared->Show([](CreditScreen) { return Set; }, 600);
    EXPECT_THAT(log, ElementsAre("lobby set to 600"));
    EXPECT_FALSE(game_seen.IsActive());

    // The list may go before a display: its registration then ends quietly.
    shared.reset();
    EXPECT_FALSE(lobby_seen.IsActive());
    lobby_seen.End();
}

TEST(CreditObservers, ADisplayMadeOrGoneWhileTheListIsToldIsSafe) {
    auto list = std::make_shared<CreditObservers>();
    std::vector<std::string> log;
    Display game(log, "game"), free(log, "free");
    auto shop = std::make_unique<Display>(log, "shop");
    CreditRegistration game_seen(list, list->Add(CreditScreen::Game, game));
    std::optional<CreditRegistration> shop_seen{
        CreditRegistration(list, list->Add(CreditScreen::Shop, *shop))};
    CreditRegistration free_seen;
    // The game screen's completion opens the free-credits screen, closes the shop and starts
    // the next spin, whose stake every display shows at once.
    game.completion = [&] {
        free_seen = CreditRegistration(list, list->Add(CreditScreen::Free, free));
        // The registration ends before its display is destroyed; otherwise the nested Show below
        // could call a display that no longer exists.
        shop_seen.reset();
        shop.reset();
        list->Show([](CreditScreen) { return Set; }, 40);
    };
    EXPECT_TRUE(list->RunPendingCompletions(CreditScreen::Game));
    EXPECT_FALSE(list->RunPendingCompletions(CreditScreen::Game)) << "each completion runs once";
    // Game registered before free, and the log expects them in that order.
    list->Show([](CreditScreen) { return Count; }, 70);
    EXPECT_THAT(log, ElementsAre("game completes", "game set to 40", "free set to 40",
                                 "game counts to 70", "free counts to 70"));
    free_seen.End();
    game_seen.End();
    EXPECT_TRUE(list->IsEmpty());
}

}  // namespace
}  // namespace kestrune
