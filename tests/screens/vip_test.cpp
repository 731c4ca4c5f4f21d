// The VIP screen and the VIP offer in the running game: what they show at the bottom, a middle
// and the top rank, where their buttons lead, and the one VIP screen there can be.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "play/spin/spin_cycle.hpp"
#include "screens/vip/vip_screens.hpp"
#include "tests/screens/shop_fixture.hpp"

namespace kestrune {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ShopGame;

// Opens the VIP screen or the VIP offer in a running game and reads the result back from the
// element tree: popup names, label texts, sprites, colours and fill. Each test builds its own
// ShopGame, and a test with a table of cases builds one per case, so no open popup or isVIPView
// flag carries over. Taps go by element name. Because PopupNames() is matched as a whole, one
// check shows both what a tap opened and what it closed.
constexpr Color YELLOW = Color::Bytes(255, 235, 4);

// Searches depth first, the element itself before its children, and returns the first label whose
// text matches exactly, or nullptr. A null element counts as nothing found, so the result of a
// failed Find can be passed in. The label stays owned by its element, so the pointer lasts no
// longer than the popup.
const Label* LabelShowing(const Element* under, std::string_view text) {
    if (under == nullptr) return nullptr;
    if (const Label* label = under->GetComponent<Label>(); label && label->text == text)
        return label;
    for (const auto& child : under->Children()) {
        if (const Label* found = LabelShowing(child.get(), text)) return found;
    }
    return nullptr;
}

// The bar fills within the current rank, while the caption counts from zero. At 21,750 points rank
// 3 began at 15,000 and the next begins at 50,000, so the fill is (21,750 - 15,000) / (50,000 -
// 15,000) = 6,750 / 35,000, the caption is 21750/50000 and 28,250 points are left. At the top rank
// there is no next threshold: the bar is full and the caption is the bare total.
TEST(VIPScreen, ShowsWhereThePlayerStandsAndEveryRank) {
    const struct {
        int64_t vip;
        int32_t rank;
        float fill;
        const char* caption;
        const char* left;  // "(none)" at the top rank
        const char* button;
        const char* own_points;  // the yellow row, none at rank 0
    } cases[] = {
        {450, 0, 0.225f, "450/2000", "Only <size=35>1550</size> points left to be a VIP!",
         "BECOME A VIP", nullptr},
        {21'750, 3, 6'750.0f / 35'000, "21750/50000",
         "Only <size=35>28250</size> points left to next rank!", "GET VIP POINTS", "15,000"},
        {612'340, 6, 1, "612340", "(none)", "GET VIP POINTS", "500,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        ShopGame shop({.vip = c.vip});
        Game& game = shop.game();
        // Checks that the points give the expected rank before the screen is read; otherwise every
        // later mismatch would look like a fault of the screen.
        ASSERT_EQ(game.Rank(), c.rank);
        game.ShowVIP();
        ASSERT_THAT(shop.PopupNames(), ElementsAre("VIP"));
        EXPECT_TRUE(game.GetVIPScreens().isVIPView);
        const Element* popup = shop.Popup("VIP");
        const Element* status = popup->Find("Status");
        const std::vector<std::string> badges = testing::SpritesUnder(status);
        EXPECT_THAT(badges, Contains("Images/vip_" + std::to_string(c.rank)));
        // The next rank's badge is expected at the top rank as well, so at rank 6 the sprite vip_7
        // must be there.
        EXPECT_THAT(badges, Contains("Images/vip_" + std::to_string(c.rank + 1)));
        EXPECT_FLOAT_EQ(popup->Find("VIPBar")->GetComponent<Image>()->fill_amount, c.fill);
        EXPECT_EQ(testing::TextOf(popup, "VIPPoints"), c.caption);
        EXPECT_EQ(testing::TextOf(popup, "PointsLeft"), c.left);
        EXPECT_THAT(testing::TextsUnder(popup), Contains(c.button));

        const Element* table = popup->Find("RankTable");
        const Element* highlight = table->Find("Highlight");
        EXPECT_EQ(highlight != nullptr, c.rank > 0);
        if (highlight != nullptr) {
            // Rows are 50 units apart with rank 4 at height 0, so rank 3 is highlighted at -50 and
            // rank 6 at 100.
            EXPECT_FLOAT_EQ(highlight->position.y, (c.rank - 4) * 50.0f);
        }
        // Counts only labels that sit directly on the table's children. The player's row has three
        // such cells, so a total of 3 also shows that no other row is yellow.
        int yellow = 0;
        for (const auto& cell : table->Children()) {
            const Label* label = cell->GetComponent<Label>();
            if (label != nullptr && label->color == YELLOW) ++yellow;
        }
        EXPECT_EQ(yellow, c.rank > 0 ? 3 : 0) << "the player's own row";
        if (c.own_points != nullptr) {
            const Label* own = LabelShowing(table, c.own_points);
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(own->color, YELLOW);
        }
    }
}

// The guard has to fall however the screen goes away. The test removes it first by closing the
// popup and then by destroying the view's children directly, and after each the screen must open
// again.
TEST(VIPScreen, OnlyOneIsEverOpenAndItCanOpenAgainOnceGone) {
    ShopGame shop({.vip = 21'750});
    Game& game = shop.game();
    game.ShowVIP();
    game.ShowVIP();
    EXPECT_THAT(shop.PopupNames(), ElementsAre("VIP"));

    ASSERT_TRUE(shop.Close());
    EXPECT_FALSE(game.GetVIPScreens().isVIPView);
    EXPECT_THAT(shop.PopupNames(), IsEmpty());
    game.ShowVIP();
    EXPECT_THAT(shop.PopupNames(), ElementsAre("VIP"));

    // A purchase clears the whole view; the screen is gone and may open again.
    game.ShowAlert(shop.ShopView(), "Purchase Failed", "The product is not available.", "CLOSE",
                   nullptr);
    // Takes the last child each time until none is left. The loop ends only because Destroy()
    // lowers ChildCount() at once.
    while (shop.ShopView().ChildCount() > 0)
        shop.ShopView().Child(shop.ShopView().ChildCount() - 1).Destroy();
    EXPECT_FALSE(game.GetVIPScreens().isVIPView);
    game.ShowVIP();
    EXPECT_THAT(shop.PopupNames(), ElementsAre("VIP"));
}

TEST(VIPScreen, ItsButtonLeadsToTheOfferWithoutARankAndToTheShopWithOne) {
    const struct {
        int64_t vip;
        const char* opens;
    } cases[] = {{450, "VIP Promotion"}, {21'750, "Shop"}, {612'340, "Shop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vip);
        ShopGame shop({.vip = c.vip});
        shop.game().ShowVIP();
        ASSERT_TRUE(shop.app().TapName("VIPButton"));
        // Only the destination may be listed, so the button must also close the VIP screen; with
        // 450 points the player has rank 0 and gets the offer instead of the shop.
        EXPECT_THAT(shop.PopupNames(), ElementsAre(c.opens));
        EXPECT_FALSE(shop.game().GetVIPScreens().isVIPView);
    }
}

TEST(VIPScreens, EndAutoSpinBeforeTheyOpen) {
    // Both ways in are called through a member function pointer, each on a new game, since the
    // first call would already have ended auto spin for the second.
    for (void (Game::*show)() : {&Game::ShowVIP, &Game::ShowVIPPromotion}) {
        ShopGame shop({.credits = 100'000});
        Game& game = shop.game();
        game.StartGame(Theme::x5);
        shop.app().Frames(1);
        game.OnHoldButton(true);
        // Without this the last check would also pass for a game in which holding the button had
        // never started auto spin.
        ASSERT_TRUE(game.GetSpinCycle().isAuto);
        (game.*show)();
        EXPECT_FALSE(game.GetSpinCycle().isAuto);
    }
}

TEST(VIPOffer, ShowsWhatTheFirstRankGivesAndThePriceOfPackFour) {
    // The prices are split at the bars, and the fourth is the only one in another currency format.
    // Finding 19,99 € in the offer shows both that pack four was picked and that its text was
    // shown unchanged.
    ShopGame shop({.prices = "$ 1.99|$ 4.99|$ 9.99|19,99 €|$ 49.99|$ 99.99"});
    Game& game = shop.game();
    game.ShowVIPPromotion();
    const Element* popup = shop.Popup("VIP Promotion");
    ASSERT_NE(popup, nullptr);
    EXPECT_THAT(testing::TextsUnder(popup), Contains("BECOME A VIP"));
    EXPECT_EQ(testing::TextOf(popup, "DailyShare"),
              "<size=75><color=#ffff00ff>50%</color></size> MORE <size=40>DAILY BONUS</size>");
    EXPECT_EQ(testing::TextOf(popup, "PurchaseShare"),
              "<size=75><color=#ffff00ff>10%</color></size> MORE ON <size=40>PURHCASE</size>");
    EXPECT_THAT(testing::TextOf(popup, "BonusCoins"), ::testing::HasSubstr(">180,000<"));
    EXPECT_EQ(testing::TextOf(popup, "OfferPrice"),
              "ONLY <size=75><color=#ff9900ff>19,99 €</color></size>");
    EXPECT_THAT(testing::TextsUnder(popup), Contains("JOIN NOW!"));
}

TEST(VIPOffer, BuysPackFourAndStaysOpenWhileTheStoreWorks) {
    ShopGame shop;
    shop.game().ShowVIPPromotion();
    // Without a store nothing is bought (pack 4 bought through the store from this button:
    // tests/services/purchases).
    ASSERT_TRUE(shop.app().TapName("JoinNow"));
    EXPECT_EQ(shop.game().Credit(), 2500);
    EXPECT_THAT(shop.PopupNames(), ElementsAre("VIP Promotion"));
}

TEST(VIPOffer, LeadsToTheVIPScreenAndIsNotGuardedLikeIt) {
    ShopGame shop;
    Game& game = shop.game();
    game.ShowVIPPromotion();
    game.ShowVIPPromotion();
    EXPECT_THAT(shop.PopupNames(), ElementsAre("VIP Promotion", "VIP Promotion"));
    // Closes one of the two offers, so that the tap below has a single offer to act on. That offer
    // must then give way to the VIP screen, which is why only "VIP" is left.
    ASSERT_TRUE(shop.Close());
    ASSERT_TRUE(shop.app().TapName("VIPInfo"));
    EXPECT_THAT(shop.PopupNames(), ElementsAre("VIP"));
    EXPECT_TRUE(game.GetVIPScreens().isVIPView);
}

}  // namespace
}  // namespace kestrune
