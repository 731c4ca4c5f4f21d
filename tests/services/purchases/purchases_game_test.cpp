// Purchases as a player meets them: a pack bought at the sandbox store credits the pack's
// credits at the rank held before it and its VIP points, says so or rebuilds the shop, asks
// about a new rank; every failure reaches its message; what the store kept from a run that
// ended too soon arrives at the next start, once.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/store/sandbox/sandbox_store_files.hpp"
#include "play/widgets/number_format.hpp"
#include "screens/vip/vip_screens.hpp"
#include "services/purchases/iap_manager.hpp"
#include "services/purchases/purchase_ledger.hpp"
#include "session/economy/store_catalogue.hpp"
#include "tests/services/purchases/purchase_run.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The number is not checked, so Pack(7) serves as an id that no catalogue entry carries.
std::string Pack(int pack) {
    return std::string(PREFIX) + std::to_string(pack);
}

class Purchases : public ::testing::Test {
  protected:
    testing::PurchaseRun& Start(testing::PurchaseRunOptions options = {}) {
        // The old run has to be gone before the new one is constructed: make_unique alone would
        // build the second game on the folder while the first still had it, and only then destroy
        // the first. A reference from an earlier Start() or run->game() dangles from here on.
        run.reset();
        run = std::make_unique<testing::PurchaseRun>(folder.Path(), std::move(options));
        return *run;
    }

    std::filesystem::path StoreFolder() const { return folder.Path() / SANDBOX_STORE_FOLDER; }

    // A purchase the store charged for in a run that ended before the game heard of it.
    void LeavePending(const std::vector<PendingPurchase>& purchases) {
        std::ofstream(StoreFolder() / PURCHASES_FILE) << PendingPurchasesText(purchases);
    }
    PendingPurchase SignedByTheStore(std::string_view product) {
        const auto key = LoadOrCreateStoreKey(StoreFolder(), LogSink{});
        const ReceiptContents contents{.store = "SandboxStore",
                                       .transaction_id = NewTransactionId(),
                                       .product_id = std::string(product),
                                       .purchased_at = "2026-12-23 10:00:00"};
        return {contents.transaction_id, contents.product_id, SignReceipt(contents, *key)};
    }
    std::vector<LedgerEntry> Ledger() {
        return PurchaseLedger(folder.Path() / LEDGER_FILE_NAME, LogSink{}).Entries();
    }

    // Declared before the run so that it is destroyed after it: members go in reverse order, and
    // the game must end before its folder is removed.
    testing::TempFolder folder;
    std::unique_ptr<testing::PurchaseRun> run;
};

struct PackCase {
    const char* name;
    int pack;
    // VIP points the player starts with; they decide the rank at which the pack is paid.
    int64_t vip_before;
    int64_t credits;   // the pack's credits at the rank before
    const char* rank;  // the new rank's name as the question shows it; "" for none
};

TEST_F(Purchases, APackCreditsItsCreditsAtTheRankBeforeAndItsPointsAndSaysSo) {
    const PackCase cases[] = {
        {"pack 1 at rank 0", 1, 0, 12'000, ""},
        {"pack 4 at rank 0 is enough for Emerald; paid at rank 0", 4, 0, 300'000, "EMERALD"},
        {"pack 2 at rank 4 (75 %)", 2, 50'000, 78'750, ""},
        {"pack 5 lifts rank 4 to 5; paid at 75 %, not 100 %", 5, 95'000, 1'837'500, "AMETHYST"},
        {"pack 6 at the top rank (150 %)", 6, 500'000, 9'000'000, ""},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder player;
        testing::PurchaseRun buy(player.Path(), {.credit = 1'000, .vip = c.vip_before});
        ASSERT_TRUE(buy.UntilReady());
        Game& game = buy.game();
        game.PurchaseProduct(Pack(c.pack));
        buy.Frames(3);

        const int64_t credit = 1'000 + c.credits;
        const int64_t vip = c.vip_before + BONUSVIP[static_cast<std::size_t>(c.pack - 1)];
        EXPECT_EQ(game.Credit(), credit);
        EXPECT_EQ(game.VIP(), vip);
        EXPECT_EQ(testing::TextOf(game.mainView, "Credit"), FormatNumber(credit));
        ASSERT_THAT(buy.ShopTitles(), ElementsAre("Purchase Completed!"));
        const Element* message = buy.ShopPopup("Purchase Completed!");
        EXPECT_EQ(testing::TextOf(message, "Body"),
                  "You've purchased " + std::to_string(c.credits) + " credits.");
        EXPECT_EQ(testing::TextOf(message, "Ok"), "OK");

        // The question about a new rank only once the message is read.
        ASSERT_TRUE(buy.Press("Purchase Completed!", "Ok"));
        buy.Frames(1);
        if (*c.rank == '\0') {
            EXPECT_THAT(buy.ShopTitles(), IsEmpty());
        } else {
            ASSERT_THAT(buy.ShopTitles(), ElementsAre("VIP RANK UP!"));
            EXPECT_THAT(testing::TextOf(buy.ShopPopup("VIP RANK UP!"), "Body"),
                        HasSubstr(std::string("<color=#ffff00ff>") + c.rank + "</color> VIP!"));
            ASSERT_TRUE(buy.Press("VIP RANK UP!", "Ok"));
            buy.Frames(1);
            EXPECT_TRUE(game.GetVIPScreens().isVIPView) << "the VIP screen opens";
        }
    }
}

// Each of the six packs at rank 0 (a new player each time, as pack 4 raises the rank) and, one
// after the other, at rank 3 (50 %), where all six together stay below rank 4; the figures are
// those a restart finds.
TEST_F(Purchases, EachPackAtTwoRanksCreditsItsFiguresAndTheyLast) {
    constexpr int64_t BASE[] = {12'000, 45'000, 105'000, 300'000, 1'050'000, 3'600'000};
    // The base figures with half as much again: 12,000 x 1.5 = 18,000.
    constexpr int64_t AT_RANK_3[] = {18'000, 67'500, 157'500, 450'000, 1'575'000, 5'400'000};
    // All six add up to 18,700 points, so a player who starts at 15,000 ends at 33,700 and is
    // still paid at rank 3 for the last pack.
    constexpr int64_t POINTS[] = {200, 500, 1'000, 2'000, 5'000, 10'000};
    for (int pack = 1; pack <= 6; ++pack) {
        SCOPED_TRACE("pack " + std::to_string(pack) + " at rank 0");
        testing::TempFolder player;
        {
            // The inner block ends this run before the next one opens the same folder, so the
            // figures read afterwards can only have come from disk.
            testing::PurchaseRun buy(player.Path());
            ASSERT_TRUE(buy.UntilReady());
            buy.game().PurchaseProduct(Pack(pack));
            buy.Frames(3);
        }
        testing::PurchaseRun again(player.Path());
        // 2,500 is what a new player starts with when the options name no credit. No frame has
        // been run and the store has not been waited for, so these are the saved figures and not a
        // second delivery.
        EXPECT_EQ(again.game().Credit(), 2'500 + BASE[pack - 1]);
        EXPECT_EQ(again.game().VIP(), POINTS[pack - 1]);
    }
    // Running totals of what is expected: 18,000 credits and 15,200 points after pack 1, then
    // 85,500 and 15,700 after pack 2.
    int64_t credit = 0, vip = 15'000;
    {
        testing::PurchaseRun buy(folder.Path(), {.credit = credit, .vip = vip});
        ASSERT_TRUE(buy.UntilReady());
        for (int pack = 1; pack <= 6; ++pack) {
            SCOPED_TRACE("pack " + std::to_string(pack) + " at rank 3");
            // Checked before each purchase, because a rank that rose on the way would make the
            // next credit figure fail for a reason that is hard to see.
            ASSERT_EQ(buy.game().Rank(), 3);
            buy.game().PurchaseProduct(Pack(pack));
            buy.Frames(3);
            credit += AT_RANK_3[pack - 1];
            vip += POINTS[pack - 1];
            EXPECT_EQ(buy.game().Credit(), credit);
            EXPECT_EQ(buy.game().VIP(), vip);
        }
    }
    // Started without options, so that credit and points are not set again but come from what the
    // last run saved.
    Start();
    EXPECT_EQ(run->game().Credit(), credit);
    EXPECT_EQ(run->game().VIP(), vip);
    EXPECT_EQ(Ledger().size(), 6u);
}

TEST_F(Purchases, ABoughtPackIsKeptOverARestartAndNotGrantedAgain) {
    Start();
    ASSERT_TRUE(run->UntilReady());
    run->game().PurchaseProduct(Pack(3));
    run->Frames(3);
    EXPECT_EQ(run->game().Credit(), 2'500 + 105'000);

    Start();
    ASSERT_TRUE(run->UntilReady());
    EXPECT_EQ(run->game().Credit(), 2'500 + 105'000);
    EXPECT_EQ(run->game().VIP(), 1'000);
    EXPECT_THAT(run->ShopTitles(), IsEmpty()) << "nothing handed over again";
    // An empty list means the store was told that the purchase is finished; otherwise it would
    // hand it over at each start.
    EXPECT_THAT(run->store().Pending(), IsEmpty());
    // The entry stays in the ledger after the grant. It is the record by which a transaction can
    // be known again later.
    ASSERT_EQ(Ledger().size(), 1u);
    EXPECT_TRUE(Ledger()[0].is_granted);
}

// Direct children only, in drawing order, so the last name is the one in front. Pop-ups without a
// name appear as an empty text.
std::vector<std::string> ShopLayerNames(const Game& game) {
    std::vector<std::string> names;
    for (const auto& child : game.shopView->Children())
        names.push_back(child->name);
    return names;
}

TEST_F(Purchases, WithAPopUpOpenTheShopLayerIsClearedAndTheShopBuiltAgain) {
    for (const bool is_rank_up : {false, true}) {
        SCOPED_TRACE(is_rank_up ? "pack 4, a new rank" : "pack 1");
        testing::TempFolder player;
        testing::PurchaseRun buy(player.Path());
        ASSERT_TRUE(buy.UntilReady());
        Game& game = buy.game();
        game.ShowShop();
        game.ShowVIPPromotion();
        // A Ref turns false once its element is destroyed. A plain pointer could not tell the old
        // shop from a new one and would dangle after the purchase.
        const Ref<Element> old_shop = game.shopView->Find("Shop");
        ASSERT_TRUE(old_shop);

        game.PurchaseProduct(Pack(is_rank_up ? 4 : 1));
        buy.Frames(3);
        EXPECT_FALSE(old_shop) << "the shop open before is gone";
        // A new shop, with the question over it at once when the rank rose; no message.
        if (is_rank_up) {
            // The second, nameless child is the question about the rank. With a pop-up open there
            // is no message to read first, so the question comes without waiting for an OK.
            EXPECT_THAT(ShopLayerNames(game), ElementsAre("Shop", ""));
            EXPECT_EQ(buy.ShopTitles().back(), "VIP RANK UP!");
            // The new share can only show if the points were added before the shop was built; in
            // the other order the tag would still be that of rank 0.
            EXPECT_EQ(testing::TextOf(game.shopView->Find("Pack1"), "Multiplier"), "x1.1")
                << "the shop shows the new rank's share";
        } else {
            EXPECT_THAT(ShopLayerNames(game), ElementsAre("Shop"));
        }
    }
}

// A purchase that completes while the player has a message or a question open on the shop
// layer leaves it there, in front, until it is answered: nothing it offers is lost.
TEST_F(Purchases, AMessageThePlayerHasNotAnsweredOutlivesAPurchase) {
    const struct {
        const char* name;
        bool is_shop_open;
        std::vector<std::string> layer;  // the shop layer after the purchase, by title
    } cases[] = {
        {"over the shop", true, {"(none)", "FREE CREDITS EARNED"}},  // the shop has no "Title"
        {"with nothing else open", false, {"FREE CREDITS EARNED", "Purchase Completed!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder player;
        testing::PurchaseRun buy(player.Path());
        ASSERT_TRUE(buy.UntilReady());
        Game& game = buy.game();
        if (c.is_shop_open) game.ShowShop();
        game.PurchaseProduct(Pack(1));
        game.OnFreeCoinsVideoDone(true);  // a video watched meanwhile
        buy.Frames(3);
        ASSERT_EQ(game.Credit(), 2'500 + 12'000);
        EXPECT_EQ(buy.ShopTitles(), c.layer);
        if (c.is_shop_open) {
            EXPECT_EQ(ShopLayerNames(game).front(), "Shop");
        }

        // Answered front to back, as they lie.
        for (auto title = c.layer.rbegin(); title != c.layer.rend() && *title != "(none)"; ++title)
            ASSERT_TRUE(buy.Press(*title, "Ok")) << *title;
        EXPECT_EQ(game.Credit(), 2'500 + 12'000 + 300) << "the video's credits are paid";
    }

    // A second purchase keeps the first one's message.
    testing::TempFolder player;
    testing::PurchaseRun buy(player.Path());
    ASSERT_TRUE(buy.UntilReady());
    for (int pack = 1; pack <= 2; ++pack) {
        buy.game().PurchaseProduct(Pack(pack));
        buy.Frames(3);
    }
    EXPECT_THAT(buy.ShopTitles(), ElementsAre("Purchase Completed!", "Purchase Completed!"));
}

// The shop's and the VIP offer's buttons buy through the store, which asks on its sheet.
TEST_F(Purchases, TheShopsButtonsBuyThroughTheStoresSheet) {
    // The screen is held as a pointer to a member function, so one loop can open either the shop
    // or the VIP offer before it taps the button.
    struct Case {
        const char* button;
        void (Game::*screen)();
        const char* asked;
        int64_t credits;
    };
    const Case cases[] = {
        {"Pack2", &Game::ShowShop, "Coin Pack 2", 45'000},
        {"Buy5", &Game::ShowShop, "Coin Pack 5", 1'050'000},
        {"JoinNow", &Game::ShowVIPPromotion, "Coin Pack 4", 300'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        testing::TempFolder player;
        // In this mode the store answers nothing by itself: the purchase stays open until the
        // sheet is tapped or a key is pressed.
        testing::PurchaseRun buy(player.Path(), {.store = {.mode = StoreMode::Ask}});
        ASSERT_TRUE(buy.UntilReady());
        Game& game = buy.game();
        (game.*c.screen)();
        ASSERT_TRUE(buy.app().TapName(c.button));
        buy.Frames(1);
        ASSERT_TRUE(buy.purchasing()->Sheet().IsOpen());
        EXPECT_EQ(testing::TextOf(buy.app().FindTopMost("StoreSheet"), "StoreProduct"), c.asked);
        ASSERT_TRUE(buy.app().TapName("StoreBuy"));
        buy.Frames(2);
        EXPECT_EQ(game.Credit(), 2'500 + c.credits);
        // Only the first child is compared, because pack 4 brings 2,000 points and so puts the
        // question about Emerald over the shop.
        EXPECT_EQ(ShopLayerNames(game).front(), "Shop") << "it ends in the shop";
    }
}

TEST_F(Purchases, ThePricesAreTheStoresOnceItIsReady) {
    std::vector<SandboxProduct> catalogue = SandboxCatalogue();
    catalogue[0].price_text = "2,29 €";
    // Index 2 is pack 3. Erasing moves the later packs down by one, so any price to be changed by
    // index has to be set before this line.
    catalogue.erase(catalogue.begin() + 2);  // pack 3 is not sold
    Start({.catalogue = catalogue});
    Game& game = run->game();
    EXPECT_EQ(game.ProductPrice(Pack(1)), std::nullopt) << "not before the store answers";
    ASSERT_TRUE(run->UntilReady());
    EXPECT_EQ(game.ProductPrice(Pack(1)), "2,29 €");
    EXPECT_EQ(game.ProductPrice(Pack(2)), "$ 4.99");
    EXPECT_EQ(game.ProductPrice(Pack(3)), std::nullopt);
    EXPECT_EQ(game.ProductPrice(Pack(7)), std::nullopt);
    // The shop shows them (a pack the store does not sell keeps its last known price).
    game.ShowShop();
    const Element* shop = game.shopView->Find("Shop");
    EXPECT_THAT(testing::TextOf(shop->Find("Pack1"), "Price"), ::testing::EndsWith("\n2,29 €"));
    EXPECT_THAT(testing::TextOf(shop->Find("Pack3"), "Price"), ::testing::EndsWith("\n$ 9.99"));

    // Same folder as before, but a store that never gets ready: the prices of the run before are
    // not carried over as the store's own.
    Start({.store = {.mode = StoreMode::Fail}});
    EXPECT_FALSE(run->UntilReady());
    EXPECT_EQ(run->game().ProductPrice(Pack(1)), std::nullopt);
}

struct FailureCase {
    const char* name;
    testing::PurchaseRunOptions options;
    // Runs once the store has started and before the purchase, for faults that must not disturb
    // the start itself. An empty function means there is nothing to prepare.
    std::function<void(testing::PurchaseRun&, const testing::TempFolder&)> before;
    std::string product;
    std::string message;
    std::size_t left_pending;  // purchases the store still keeps afterwards
};

TEST_F(Purchases, EveryFailureReachesThePurchaseFailedMessage) {
    // Writes the public half of a key pair made on the spot and lets the private half go, so no
    // receipt signed by the sandbox store can match it.
    auto other_key = [](const testing::TempFolder& player) {
        const auto path = player.Path() / "other.key";
        std::ofstream(path) << PublicKeyText(StoreSigningKey::Generate().PublicKey()) << "\n";
        return path.string();
    };
    // A folder apart from the players', since each case gets a fresh one and the key file has to
    // last through the whole loop.
    testing::TempFolder keys;
    const std::string another_store = other_key(keys);
    std::vector<SandboxProduct> catalogue = SandboxCatalogue();
    catalogue.erase(catalogue.begin() + 2);
    const FailureCase cases[] = {
        {"the store failed to start",
         {.store = {.mode = StoreMode::Fail}},
         nullptr,
         Pack(1),
         "Purchase Failed. Not initialized.",
         0},
        {"a product nobody sells", {}, nullptr, Pack(7), "The product is not available.", 0},
        {"a pack the store does not sell",
         {.catalogue = catalogue},
         nullptr,
         Pack(3),
         "The product is not available.",
         0},
        {"cancelled at the store",
         {.store = {.mode = StoreMode::Cancel}},
         nullptr,
         Pack(1),
         "Purchase Failed. Failure Reason: UserCancelled",
         0},
        {"the store cannot record it",
         {},
         [](testing::PurchaseRun&, const testing::TempFolder& player) {
             // A folder in the place of the purchases file makes writing that file fail. It is
             // made after the start, so the store comes up normally and fails only when it has to
             // record the purchase.
             std::filesystem::create_directories(player.Path() / SANDBOX_STORE_FOLDER /
                                                 PURCHASES_FILE);
         },
         Pack(1),
         "Purchase Failed. Failure Reason: The store could not record the purchase.",
         0},
        {"a receipt of another store's key (consumed)",
         {.store = {.mode = StoreMode::Confirm, .public_key_file = another_store}},
         nullptr,
         Pack(2),
         "Purchase Failed. Cannot validate the purchase.",
         0},
        {"no store key to check against (kept by the store)",
         {.store = {.mode = StoreMode::Confirm, .public_key_file = "/nonexistent/store.key"}},
         nullptr,
         Pack(2),
         "Purchase Failed. Cannot validate the purchase.",
         1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder player;
        testing::PurchaseRun buy(player.Path(), c.options);
        // The result is left unchecked on purpose: in the first case the store never gets ready,
        // and the purchase has to be tried all the same.
        buy.UntilReady();
        if (c.before) c.before(buy, player);
        buy.game().PurchaseProduct(c.product);
        buy.Frames(3);
        EXPECT_EQ(buy.game().Credit(), 2'500);
        EXPECT_EQ(buy.game().VIP(), 0);
        ASSERT_THAT(buy.ShopTitles(), ElementsAre("Purchase Failed"));
        const Element* message = buy.ShopPopup("Purchase Failed");
        EXPECT_EQ(testing::TextOf(message, "Body"), c.message);
        EXPECT_EQ(testing::TextOf(message, "Ok"), "CLOSE");
        // A receipt that was checked and refused is finished with, so nothing is left. Without a
        // key it could not be judged at all, and the store keeps that purchase instead of losing
        // it.
        EXPECT_EQ(buy.store().Pending().size(), c.left_pending);
        ASSERT_TRUE(buy.Press("Purchase Failed", "Ok"));
        buy.Frames(1);
        EXPECT_THAT(buy.ShopTitles(), IsEmpty());
    }
}

// A store that could not be reached at the start is asked again at the next purchase, which then
// goes on, and when the game comes back to the foreground.
TEST_F(Purchases, AStoreNotReachedAtTheStartIsAskedAgain) {
    // A folder where the store keeps its purchases: it cannot read them, and does not start.
    const auto unreachable = [this] {
        std::filesystem::remove_all(StoreFolder() / PURCHASES_FILE);
        std::filesystem::create_directories(StoreFolder() / PURCHASES_FILE);
    };
    const auto reachable = [this] { std::filesystem::remove_all(StoreFolder() / PURCHASES_FILE); };
    unreachable();
    testing::PurchaseRun& buy = Start();
    ASSERT_FALSE(buy.UntilReady());
    Game& game = buy.game();
    game.PurchaseProduct(Pack(1));
    buy.Frames(3);
    EXPECT_THAT(buy.ShopTitles(), ElementsAre("Purchase Failed"));
    EXPECT_EQ(testing::TextOf(buy.ShopPopup("Purchase Failed"), "Body"),
              "Purchase Failed. Not initialized.");
    ASSERT_TRUE(buy.Press("Purchase Failed", "Ok"));

    reachable();
    game.PurchaseProduct(Pack(1));
    buy.Frames(3);
    EXPECT_EQ(game.Credit(), 2'500 + 12'000) << "the purchase went on once the store was there";
    EXPECT_THAT(buy.ShopTitles(), ElementsAre("Purchase Completed!"));

    unreachable();
    testing::PurchaseRun& again = Start();
    ASSERT_FALSE(again.UntilReady());
    reachable();
    again.app().Background();
    again.app().Foreground();
    EXPECT_TRUE(again.UntilReady()) << "asked again at the return to the foreground";
}

TEST_F(Purchases, ASecondPurchaseWhileOneIsAskedIsRefusedAndLeavesTheFirstAlone) {
    Start({.store = {.mode = StoreMode::Ask}});
    ASSERT_TRUE(run->UntilReady());
    Game& game = run->game();
    game.PurchaseProduct(Pack(1));
    run->Frames(1);
    ASSERT_TRUE(run->purchasing()->Sheet().IsOpen());
    game.PurchaseProduct(Pack(2));
    run->Frames(1);
    ASSERT_THAT(run->ShopTitles(), ElementsAre("Purchase Failed"));
    EXPECT_EQ(testing::TextOf(run->ShopPopup("Purchase Failed"), "Body"),
              "Purchasing already on process.");
    EXPECT_TRUE(run->purchasing()->Sheet().IsOpen()) << "the first purchase is still asked";

    // Enter is the sheet's while it is open, not the message's under it.
    ASSERT_TRUE(run->app().Key("Return"));
    run->Frames(2);
    EXPECT_EQ(game.Credit(), 2'500 + 12'000) << "the first purchase, pack 1";
    // Only a message was open on the shop layer: it stays for the player to read, and the
    // purchase's own message joins it.
    EXPECT_THAT(run->ShopTitles(), ElementsAre("Purchase Failed", "Purchase Completed!"));
}

// The sheet answers to the mouse and to Enter and Escape, over whatever the game shows.
TEST_F(Purchases, TheStoresSheetIsAnsweredByMouseOrKeys) {
    struct Way {
        const char* name;
        // Gives the one answer under test; the steps before and after it are the same for all four
        // ways.
        std::function<bool(testing::PurchaseRun&)> answer;
        bool is_bought;
    };
    const Way ways[] = {
        {"Buy tapped", [](testing::PurchaseRun& r) { return r.app().TapName("StoreBuy"); }, true},
        {"Enter", [](testing::PurchaseRun& r) { return r.app().Key("Return"); }, true},
        {"Cancel tapped", [](testing::PurchaseRun& r) { return r.app().TapName("StoreCancel"); },
         false},
        {"Escape", [](testing::PurchaseRun& r) { return r.app().Key("Escape"); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        testing::TempFolder player;
        testing::PurchaseRun buy(player.Path(), {.store = {.mode = StoreMode::Ask}});
        ASSERT_TRUE(buy.UntilReady());
        buy.game().PurchaseProduct(Pack(2));
        buy.Frames(1);
        ASSERT_TRUE(buy.purchasing()->Sheet().IsOpen());
        // A tap beside the sheet answers nothing.
        buy.app().Tap({0, 500});
        EXPECT_TRUE(buy.purchasing()->Sheet().IsOpen());
        ASSERT_TRUE(way.answer(buy));
        buy.Frames(2);
        EXPECT_FALSE(buy.purchasing()->Sheet().IsOpen());
        EXPECT_EQ(buy.game().Credit(), 2'500 + (way.is_bought ? 45'000 : 0));
        // Declining is reported like any other failure, so the player gets a message either way.
        EXPECT_THAT(buy.ShopTitles(),
                    ElementsAre(way.is_bought ? "Purchase Completed!" : "Purchase Failed"));
    }
}

TEST_F(Purchases, APurchaseTheStoreKeptArrivesAtTheNextStartOnce) {
    // This first run is there for its folder only: the store's files need a place before a
    // purchase can be left among them. It ends at once so that nothing is written over.
    Start();
    run.reset();
    const PendingPurchase kept = SignedByTheStore(Pack(2));
    LeavePending({kept});

    Start();
    ASSERT_TRUE(run->UntilReady());
    EXPECT_EQ(run->game().Credit(), 2'500 + 45'000);
    ASSERT_THAT(run->ShopTitles(), ElementsAre("Purchase Completed!"));
    EXPECT_EQ(testing::TextOf(run->ShopPopup("Purchase Completed!"), "Body"),
              "You've purchased 45000 credits.");
    EXPECT_THAT(run->store().Pending(), IsEmpty());

    Start();
    ASSERT_TRUE(run->UntilReady());
    EXPECT_EQ(run->game().Credit(), 2'500 + 45'000);
    EXPECT_THAT(run->ShopTitles(), IsEmpty());

    // Its receipt put back into the store's files: consumed, and nothing is granted or said.
    run.reset();
    // The receipt is genuine and its signature still holds, so only the record of the earlier
    // grant can keep it from paying a second time.
    LeavePending({kept});
    Start();
    ASSERT_TRUE(run->UntilReady());
    EXPECT_EQ(run->game().Credit(), 2'500 + 45'000);
    EXPECT_THAT(run->ShopTitles(), IsEmpty());
    EXPECT_THAT(run->store().Pending(), IsEmpty());
}

TEST_F(Purchases, BadReceiptsOrStoreFilesAtTheStartGrantNothingAndSayNothing) {
    Start();
    run.reset();
    PendingPurchase forged = SignedByTheStore(Pack(6));
    char& digit = forged.receipt[forged.receipt.size() - 4];  // of the signature
    // Whatever the character was, it changes: a 0 becomes a 1 and anything else becomes a 0. The
    // rest of the receipt stays as signed.
    digit = digit == '0' ? '1' : '0';
    PendingPurchase other_product = SignedByTheStore(Pack(1));
    // The receipt itself is sound but was signed for pack 1. Checking the signature alone would
    // let it through, so the product handed over must be compared with the one inside.
    other_product.product_id = Pack(6);  // handed over as the largest pack
    LeavePending({forged, other_product});
    Start();
    ASSERT_TRUE(run->UntilReady());
    EXPECT_EQ(run->game().Credit(), 2'500);
    EXPECT_THAT(run->ShopTitles(), IsEmpty());
    EXPECT_THAT(run->store().Pending(), IsEmpty()) << "consumed";
    // A refused receipt leaves no entry behind; the ledger holds purchases that were accepted.
    EXPECT_THAT(Ledger(), IsEmpty());

    // Damaged store files: set aside, never deleted; the game plays on.
    run.reset();
    // The list and the outer object are never closed, so this cannot be read as JSON. Both files
    // are written while no run is alive, or the game could save over them.
    std::ofstream(StoreFolder() / PURCHASES_FILE) << "{\"pending\": [{\"transaction\": 7}";
    std::ofstream(folder.Path() / LEDGER_FILE_NAME) << "not a ledger";
    Start();
    ASSERT_TRUE(run->UntilReady());
    EXPECT_EQ(run->game().Credit(), 2'500);
    int set_aside = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        // The search goes into subfolders because the purchases file lies in the store's folder
        // and the ledger beside it at the top. Each match adds 1, so 2 means one copy of either
        // file.
        set_aside += entry.path().filename().string().find(".damaged-") != std::string::npos;
    }
    EXPECT_EQ(set_aside, 2);
    run->game().PurchaseProduct(Pack(1));
    run->Frames(3);
    // Both files had to be replaced by working ones for this: the store records the purchase, and
    // the game grants it.
    EXPECT_EQ(run->game().Credit(), 2'500 + 12'000) << "purchases work again";
}

}  // namespace
}  // namespace kestrune
