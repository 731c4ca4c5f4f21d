// The game's purchase path in a process of its own, for the test that kills it at random
// moments:
//   kestrune_purchase_child buy FOLDER PRODUCT   starts the game on FOLDER with the store
//       confirming at once, prints "ready" once the store is, buys PRODUCT, prints "done" once
//       it is granted;
//   kestrune_purchase_child settle FOLDER        starts the game again, lets the store hand over
//       what it kept, and prints "CREDIT VIP GRANTED PENDING".
#include <cstdio>
#include <string>

#include <unistd.h>

#include "services/purchases/game_purchases.hpp"
#include "services/purchases/iap_manager.hpp"
#include "tests/services/purchases/purchase_run.hpp"

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    // Straight to the pipe: the parent acts on it at once, and a kill loses nothing buffered.
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrune;
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    // A small screen: nothing here is looked at, and painting it costs less.
    testing::PurchaseRunOptions options{.store = {.mode = StoreMode::Confirm}};
    options.game.screen = Vec2{90, 160};
    testing::PurchaseRun run(argv[2], options);
    if (!run.UntilReady()) return 1;
    Game& game = run.game();
    if (mode == "buy" && argc == 4) {
        const int64_t before = game.Credit();
        Say("ready");
        game.PurchaseProduct(argv[3]);
        for (int frame = 0; frame < 60 && game.Credit() == before; ++frame)
            run.Frames(1);
        run.Frames(1);  // the store forgets it once the game has answered
        Say(game.Credit() != before ? "done" : "not granted");
        return 0;
    }
    if (mode == "settle") {
        int granted = 0;
        for (const LedgerEntry& entry : game.GetGamePurchases().iapManager()->Ledger().Entries())
            granted += entry.is_granted;
        Say(std::to_string(game.Credit()) + " " + std::to_string(game.VIP()) + " " +
            std::to_string(granted) + " " + std::to_string(run.store().Pending().size()));
        return 0;
    }
    return 2;
}
