// The shop and the free-credits screen in the running game: what each shows at the bottom, a
// middle and the top VIP rank, where its prices come from, the hourly and video buttons, the
// closes with their interstitial and rating question, and every place that opens them.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "play/widgets/number.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/shop/shop_screens.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/screens/shop_fixture.hpp"
#include "tests/support/review_shots.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;
using testing::ShopGame;
using testing::ShopPlayer;
using testing::TestGameOptions;

// One VIP rank and what the shop has to show for it. The totals and the progress are written out
// as literal texts, so the test doesn't repeat the game's own arithmetic.
struct Rank {
    int32_t rank;
    int64_t vip;
    const char* multiplier;
    std::vector<const char*> totals;  // the six packs' credits with the rank's share
    const char* progress;             // the VIP row's way to the next rank, "(none)" at the top
};

// The bottom, a middle and the top rank. The first pack's 12,000 credits become 12,000 x 1.5 =
// 18,000 at rank 3 and 12,000 x 2.5 = 30,000 at rank 6. The points to go follow from the next
// threshold: 450 + 1550 = 2000 for the first rank, 21,750 + 28,250 = 50,000 for the one after rank
// 3.
const Rank RANKS[] = {
    {0,
     450,
     "x1",
     {"12,000", "45,000", "105,000", "300,000", "1,050,000", "3,600,000"},
     "<size=24>1550</size> more to be a VIP"},
    {3,
     21'750,
     "x1.5",
     {"18,000", "67,500", "157,500", "450,000", "1,575,000", "5,400,000"},
     "<size=24>28250</size> more to next rank"},
    {6,
     612'340,
     "x2.5",
     {"30,000", "112,500", "262,500", "750,000", "2,625,000", "9,000,000"},
     "(none)"},
};

// Text without a line break comes back whole: find then gives npos, which substr takes as "up to
// the end". Pack 1, which has no bonus line, may therefore go through the same check as the
// others.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// The shop's and the free-credits screen's hourly buttons, which the hourly countdown drives.
struct HourlyScreen {
    // The pop-up's element name, used both to find it on the shop view and to label failures. The
    // two members after it are pointers to members, so one loop can open either screen on any Game
    // and read the matching counter from that game's ShopScreens.
    const char* popup;
    void (Game::*show)();
    Ref<Number> ShopScreens::*counter;
};
// Tests that loop over this table hold both screens to the same behaviour; a further screen with
// an hourly button and a counter would be covered by adding a row here.
const HourlyScreen HOURLY_SCREENS[] = {{"Shop", &Game::ShowShop, &ShopScreens::creditNumber_shop},
                                       {"Free", &Game::ShowFree, &ShopScreens::creditNumber_free}};

// A new game is built for every rank, since the points are stored before the start and the rank is
// worked out from them. The ASSERT on Rank() comes first so that a changed threshold fails there
// and not as a row of puzzling text differences.
TEST(Shop, ShowsEveryPackWithTheRanksShareAndTheWayToTheNextRank) {
    const char* amounts[] = {"12,000", "45,000", "105,000", "300,000", "1,050,000", "3,600,000"};
    // The rows' heights, 90 units apart and centred on 0, listed in pack order: pack 1 stands at
    // -225 and pack 6 at 225.
    const float ys[] = {-225, -135, -45, 45, 135, 225};
    for (const Rank& r : RANKS) {
        SCOPED_TRACE(r.rank);
        ShopGame shop({.credits = 1'234'567, .vip = r.vip});
        Game& game = shop.game();
        ASSERT_EQ(game.Rank(), r.rank);
        game.ShowShop();
        ASSERT_THAT(shop.PopupNames(), ElementsAre("Shop"));
        const Element* popup = shop.Popup("Shop");
        EXPECT_THAT(testing::TextsUnder(popup), Contains("BUY CREDITS"));
        EXPECT_THAT(testing::TextsUnder(popup), Contains("LOADING..."));
        ASSERT_NE(game.GetShop().creditNumber_shop.Get(), nullptr);
        EXPECT_EQ(testing::TextOf(popup, "CreditNumber"), "1,234,567");
        // The label shows the figure with thousands separators while the counter holds the plain
        // number, so the two are checked separately.
        EXPECT_EQ(game.GetShop().creditNumber_shop->Target(), 1'234'567);

        for (int32_t pack = 1; pack <= IAP_COUNT; ++pack) {
            SCOPED_TRACE(pack);
            // Packs are numbered from 1, in the element names as in the sprite names, but the
            // tables are indexed from 0: pack 4 reads amounts[3], totals[3] and BONUSVIP[3].
            const auto i = static_cast<size_t>(pack - 1);
            const Element* row = popup->Find("Pack" + std::to_string(pack));
            ASSERT_NE(row, nullptr);
            EXPECT_FLOAT_EQ(row->position.y, ys[i]);
            EXPECT_EQ(FirstLine(testing::TextOf(row, "Amount")), amounts[i]);
            EXPECT_EQ(testing::TextOf(row, "Amount").find("BONUS") != std::string::npos, pack > 1)
                << "only a pack with a bonus has the green line";
            EXPECT_EQ(testing::TextOf(row, "Multiplier"), r.multiplier);
            // The total is the rank's share of the pack, followed by a smaller second line with
            // the VIP points. The points come from BONUSVIP by pack alone, so they are expected to
            // be the same at every rank, while the credits grow.
            EXPECT_EQ(testing::TextOf(row, "Total"), std::string(r.totals[i]) +
                                                         "\n<size=20> ✚       " +
                                                         std::to_string(BONUSVIP[i]) + "</size>");
            EXPECT_EQ(testing::TextOf(row, "Price"),
                      "<size=23><color=#ffffff99>" + std::string(ORIGINALS[i]) +
                          "</color></size>\n" + std::string(DEFAULT_PRICES[i]));
            const std::vector<std::string> sprites = testing::SpritesUnder(row);
            EXPECT_THAT(sprites, Contains("Images/coin_" + std::to_string(pack)));
            // Counting gives more than Contains would: the "hot" badge must appear exactly once on
            // pack 4 and the "best" badge exactly once on pack 6, and neither on another row.
            EXPECT_EQ(std::ranges::count(sprites, "Images/shop_hot"), pack == 4 ? 1 : 0);
            EXPECT_EQ(std::ranges::count(sprites, "Images/shop_best"), pack == 6 ? 1 : 0);
        }
        const Element* vip_row = popup->Find("VIPRow");
        ASSERT_NE(vip_row, nullptr);
        EXPECT_THAT(testing::SpritesUnder(vip_row),
                    Contains("Images/vip_" + std::to_string(r.rank)));
        EXPECT_EQ(testing::TextOf(vip_row, "VIPProgress"), r.progress);
        // The rest of the shop is there at every rank.
        EXPECT_NE(popup->Find("FreeCoinsVideo"), nullptr);
        EXPECT_NE(popup->Find("HourlyBonus"), nullptr);
        EXPECT_TRUE(ShopGame::HasRewardedVideo(popup, "FreeCoinsVideo"))
            << "the video starts loading";
    }
}

// The live credits lie on the unlit 8s segment for segment, as large as the plate holds, and
// the row of 8s keeps clear of the "CREDITS" caption, on every screen shape.
TEST(Shop, TheCreditFiguresLieOnTheirUnlitEightsBesideTheCaption) {
    // Font sizes are fitted in pixels, so the same plate can give another size on another screen.
    // The whole comparison is therefore repeated for every upright shape and for both screens.
    for (const testing::ReviewShape& review_shape : testing::UprightShapes()) {
        const TestGameOptions& shape = review_shape.options;
        for (const HourlyScreen& screen : HOURLY_SCREENS) {
            SCOPED_TRACE(screen.popup);
            ShopGame shop({.credits = 1'234'567}, shape);
            Game& game = shop.game();
            (game.*screen.show)();
            // The geometry's scale is units per pixel, so its reciprocal is what LayOut needs to
            // measure the text as this screen would draw it.
            const float pixels_per_unit = 1 / game.GetApp().Geometry().scale;
            const Element& plate = *shop.Popup(screen.popup)->Find("CreditNumberBG");
            // The plate's children are taken by index: the unlit 8s first, the caption second. A
            // change to the order in which the screen builds them breaks this test even if the
            // picture stays the same.
            const Element& unlit = plate.Child(0);
            const Element& caption = plate.Child(1);
            const Label& lit =
                *(game.GetShop().*screen.counter)->GetElement().GetComponent<Label>();
            // The size compared is the one that comes out of the layout, not the one asked for. If
            // the live figures and the 8s were fitted differently, their segments would no longer
            // cover each other, even with equal positions and boxes.
            const int size = unlit.GetComponent<Label>()->LayOut(pixels_per_unit).font_size;
            EXPECT_EQ(lit.LayOut(pixels_per_unit).font_size, size);
            EXPECT_LE(size, 0.7f * plate.size.y);
            EXPECT_GE(size, 25) << "still easy to read";
            // Positions are centres, so half the width leads to an edge. The caption's right edge
            // may touch the left edge of the 8s but not pass it; both are children of the plate,
            // so their coordinates can be compared directly.
            const float caption_right = caption.position.x + caption.size.x / 2;
            EXPECT_GE(unlit.position.x - unlit.size.x / 2, caption_right);
            EXPECT_EQ(lit.GetElement().position, unlit.position);
            EXPECT_EQ(lit.GetElement().size, unlit.size);
        }
    }
}

TEST(Shop, ShowsTheLastPricesKnownWhileTheStoreOffersNoneAndKeepsThem) {
    // Every pack falls back on its own. In the list cut short, only pack 1 has a stored price, so
    // it shows "1,99 €" while packs 2 to 6 show the defaults.
    const struct {
        const char* name;
        std::optional<std::string> stored;
        std::vector<std::string> shown;
    } cases[] = {
        {"nothing stored",
         std::nullopt,
         {"$ 1.99", "$ 4.99", "$ 9.99", "$ 19.99", "$ 49.99", "$ 99.99"}},
        {"an earlier run's store prices",
         "1,99 €|4,99 €|9,99 €|19,99 €|49,99 €|99,99 €",
         {"1,99 €", "4,99 €", "9,99 €", "19,99 €", "49,99 €", "99,99 €"}},
        {"a list cut short",
         "1,99 €|",
         {"1,99 €", "$ 4.99", "$ 9.99", "$ 19.99", "$ 49.99", "$ 99.99"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShopGame shop({.prices = c.stored});
        // No store here (prices the store offers: tests/services/purchases).
        shop.game().ShowShop();
        const Element* popup = shop.Popup("Shop");
        std::vector<std::string> shown;
        for (int32_t pack = 1; pack <= IAP_COUNT; ++pack) {
            const Element* row = popup->Find("Pack" + std::to_string(pack));
            const std::string caption = testing::TextOf(row, "Price");
            // The caption holds the original price on its first line and the current one after the
            // line break, so only the part behind the break is kept. Without a break, npos + 1
            // wraps to 0 and the whole caption is compared, which then fails visibly.
            shown.push_back(caption.substr(caption.find('\n') + 1));
        }
        EXPECT_THAT(shown, ElementsAreArray(c.shown));
        // The stored form is the six shown prices with "|" between them and none at the end. After
        // the cut list it must read "1,99 €|$ 4.99|$ 9.99|$ 19.99|$ 49.99|$ 99.99", so the gaps
        // are filled in storage too and not just on screen.
        std::string joined;
        for (const std::string& price : c.shown)
            joined += (joined.empty() ? "" : "|") + price;
        EXPECT_EQ(Read(shop.h.prefs(), PricesKey()), joined) << "kept whole for the next start";
    }
}

TEST(Shop, APackIsBoughtFromItsRowOrItsButtonAndTheShopStaysOpen) {
    ShopGame shop;
    shop.game().ShowShop();
    // Without a store a tap buys nothing and the shop stays (the purchase through the store
    // from these buttons: tests/services/purchases).
    for (const char* tap : {"Pack2", "Buy5", "Pack6"})
        ASSERT_TRUE(shop.app().TapName(tap)) << tap;
    EXPECT_EQ(shop.game().Credit(), 2500);
    EXPECT_THAT(shop.PopupNames(), ElementsAre("Shop")) << "the answer comes later";
}

TEST(Shop, TheVIPRowLeadsToTheOfferWithoutARankAndToTheVIPScreenWithOne) {
    // 450 points are below the first rank, and 21,750 give rank 3, so the two cases take the two
    // different ways out of the same row.
    const struct {
        int64_t vip;
        const char* opens;
    } cases[] = {{450, "VIP Promotion"}, {21'750, "VIP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        ShopGame shop({.vip = c.vip});
        shop.game().ShowShop();
        ASSERT_TRUE(shop.app().TapName("VIPRow"));
        EXPECT_THAT(shop.PopupNames(), ElementsAre(c.opens)) << "the shop goes";
        EXPECT_EQ(shop.game().ad_cadence.Ads(), 0) << "without an interstitial";
    }
}

// The default player's bonus is due in thirty minutes. The text stays at its placeholder until the
// countdown is first written, and one second later 30:00 has become 29:59.
TEST(HourlyButtons, WaitGreyedWithTheCountdownAndDoNothing) {
    for (const HourlyScreen& screen : HOURLY_SCREENS) {
        SCOPED_TRACE(screen.popup);
        ShopGame shop;
        Game& game = shop.game();
        (game.*screen.show)();
        const Element* popup = shop.Popup(screen.popup);
        const Element* button = popup->Find("HourlyBonus");
        EXPECT_FALSE(ShopGame::IsClickable(popup, "HourlyBonus"));
        EXPECT_EQ(button->GetComponent<Image>()->SpritePath(), "Images/bt_rect_gray");
        EXPECT_EQ(testing::TextOf(popup, "HourlyText"), "--:--");
        shop.Pass(seconds{1});
        EXPECT_EQ(testing::TextOf(popup, "HourlyText"), "29:59") << "written once a second";
        // The tap itself has to succeed, which shows that the button was found and hit; the
        // unchanged credits then show that the greyed button ignored it.
        ASSERT_TRUE(shop.app().TapName("HourlyBonus"));
        EXPECT_EQ(game.Credit(), 2500);
    }
}

// Follows one bonus through its whole round: the wait runs out while the screen is open, the tap
// pays 500 on top of the 2500, and the button goes back to waiting for an hour.
TEST(HourlyButtons, CollectWhenReadyAndCountTheScreensCounterUp) {
    for (const HourlyScreen& screen : HOURLY_SCREENS) {
        SCOPED_TRACE(screen.popup);
        ShopGame shop;
        Game& game = shop.game();
        (game.*screen.show)();
        const Element* popup = shop.Popup(screen.popup);
        // Collected a quarter of a second into a second: the wait left then is 59:59 and a bit
        // (collected on the second, the full hour's minutes part would read 00:00).
        shop.Pass(minutes{30} + milliseconds{1250});
        ASSERT_TRUE(game.isHourly);
        EXPECT_EQ(testing::TextOf(popup, "HourlyText"), "COLLECT");
        EXPECT_TRUE(ShopGame::IsClickable(popup, "HourlyBonus"));
        EXPECT_EQ(popup->Find("HourlyBonus")->GetComponent<Image>()->SpritePath(),
                  "Images/bt_rect_blue");

        ASSERT_TRUE(shop.app().TapName("HourlyBonus"));
        EXPECT_EQ(game.Credit(), 3000);
        Number& counter = *(game.GetShop().*screen.counter).Get();
        EXPECT_EQ(counter.Target(), 3000);
        // Read right after the tap, before any waiting: the target has already jumped to 3000
        // while the shown figure is still on its way. A Wait placed above this line would let the
        // count finish and fail the check.
        EXPECT_LT(counter.Shown(), 3000) << "counted up, not set";
        shop.app().Wait(3);
        EXPECT_EQ(counter.Shown(), 3000);
        EXPECT_EQ(testing::TextOf(popup, "HourlyText"), "59:59");
        EXPECT_FALSE(ShopGame::IsClickable(popup, "HourlyBonus"));
        ASSERT_TRUE(shop.app().TapName("HourlyBonus"));
        EXPECT_EQ(game.Credit(), 3000) << "paid once";
    }
}

// No time passes between opening and checking, unlike in the waiting case, where the placeholder
// stands first. A ready bonus must be usable at once.
TEST(HourlyButtons, AReadyBonusShowsCollectFromTheStart) {
    for (const HourlyScreen& screen : HOURLY_SCREENS) {
        SCOPED_TRACE(screen.popup);
        ShopGame shop({.is_hourly_ready = true});
        (shop.game().*screen.show)();
        const Element* popup = shop.Popup(screen.popup);
        EXPECT_EQ(testing::TextOf(popup, "HourlyText"), "COLLECT");
        EXPECT_TRUE(ShopGame::IsClickable(popup, "HourlyBonus"));
    }
}

// The fixture's default ad settings have no fill, so the button carries its rewarded video
// component but never gets anything to play. The tap must then leave the pop-up and the credits as
// they were.
TEST(FreeCoinsVideo, EachScreensButtonShowsItsVideo) {
    for (const HourlyScreen& screen : HOURLY_SCREENS) {
        SCOPED_TRACE(screen.popup);
        ShopGame shop;
        (shop.game().*screen.show)();
        EXPECT_TRUE(ShopGame::HasRewardedVideo(shop.Popup(screen.popup), "FreeCoinsVideo"));
        shop.app().Wait(1);  // the networks answer: no video to give
        ASSERT_TRUE(shop.app().TapName("FreeCoinsVideo"));
        shop.app().Wait(0.5);
        // No video was ready: nothing is shown, said or paid.
        EXPECT_EQ(shop.Ad(), nullptr);
        EXPECT_THAT(shop.PopupNames(), ElementsAre(screen.popup));
        EXPECT_EQ(shop.game().Credit(), 2500);
    }
}

// The video's end is reported by calling the handler directly, so no ad has to run. The message
// lies above the free-credits screen as the view's second child, and the reward is paid by its OK:
// 2500 + 300 = 2800.
TEST(FreeCoinsVideo, AVideoWatchedToTheEndPaysWithTheMessagesOK) {
    ShopGame shop;
    Game& game = shop.game();
    game.ShowFree();
    game.OnFreeCoinsVideoDone(false);
    EXPECT_EQ(shop.ShopView().ChildCount(), 1u) << "a video closed early says nothing";
    game.OnFreeCoinsVideoDone(true);
    ASSERT_EQ(shop.ShopView().ChildCount(), 2u);
    const Element* alert = &shop.ShopView().Child(1);
    EXPECT_EQ(testing::TextOf(alert, "Title"), "FREE CREDITS EARNED");
    EXPECT_EQ(testing::TextOf(alert, "Body"), "You earned 300 Free Credits!");
    EXPECT_EQ(testing::TextOf(alert, "Ok"), "OK");
    EXPECT_EQ(game.Credit(), 2500) << "not before the OK";
    ASSERT_TRUE(shop.app().TapName("Ok"));
    EXPECT_EQ(game.Credit(), 2500 + AD_REWARD);
    EXPECT_THAT(shop.PopupNames(), ElementsAre("Free")) << "the screen stays open under it";
}

TEST(Closing, EveryFifthCloseOfEitherScreenShowsAnInterstitial) {
    // Ad settings given here keep the fixture from filling in its own without fill, so that an
    // interstitial can load.
    ShopGame shop({}, {.ads = AdSettings{}});
    Game& game = shop.game();
    shop.app().Wait(1);  // the interstitial loads
    // Three pop-ups are closed in each round, but only the last, the shop or the free-credits
    // screen underneath, counts. Counting all three would bring the ad in round 2. Odd rounds use
    // the free-credits screen and even ones the shop, so the ad at 5 follows the one and the ad at
    // 10 the other.
    for (int close = 1; close <= 10; ++close) {
        SCOPED_TRACE(close);
        (close % 2 == 0 ? game.ShowShop() : game.ShowFree());
        game.ShowVIP();  // the VIP screens' closes are not counted
        ASSERT_TRUE(shop.Close());
        game.ShowVIPPromotion();
        ASSERT_TRUE(shop.Close());
        ASSERT_TRUE(shop.Close());
        EXPECT_EQ(shop.Ad() != nullptr, close % 5 == 0);
        if (shop.Ad() != nullptr) {
            EXPECT_EQ(shop.ShopView().ChildCount(), 1u) << "LOADING... stays while the ad shows";
            shop.app().Wait(5.1);
            ASSERT_TRUE(shop.app().TapName(AD_CLOSE));
            shop.app().Wait(1);  // the next one loads
        }
        EXPECT_EQ(shop.ShopView().ChildCount(), 0u) << "gone once the interstitial is over";
    }
}

// Collecting starts a count from 2500 to 3000 in the lobby as well. The ASSERT makes sure it is
// still running before the close; otherwise the last check would pass without the close having
// done anything.
TEST(Closing, SetsEveryCreditCounterToTheCreditsAtOnce) {
    for (const HourlyScreen& screen : HOURLY_SCREENS) {
        SCOPED_TRACE(screen.popup);
        ShopGame shop({.is_hourly_ready = true});
        Game& game = shop.game();
        (game.*screen.show)();
        ASSERT_TRUE(shop.app().TapName("HourlyBonus"));
        ASSERT_LT(game.GetLobby().creditNumber_main->Shown(), 3000) << "the lobby counts up";
        ASSERT_TRUE(shop.Close());
        EXPECT_EQ(game.GetLobby().creditNumber_main->Shown(), 3000);
        EXPECT_EQ(shop.ShopView().ChildCount(), 0u);
    }
}

// The question is asked on the screen the player sees: the lobby, or the machine the screen was
// opened from.
TEST(Closing, TheFreeCreditsScreenSometimesAsksForARatingInsteadOfAnInterstitial) {
    // The cases sit on both sides of each limit: 51 spins allow the question and 50 don't, a draw
    // of 9 asks and a draw of 10 doesn't. Where the draw is empty, the conditions before it
    // already rule the question out, and no random number may be used up.
    const struct {
        const char* name;
        int32_t spins;
        bool is_review;
        std::optional<int32_t> draw;  // none: no chance is drawn
        bool is_asked;
        bool is_on_machine = false;
    } cases[] = {
        {"one in ten", 51, false, 9, true},
        {"one in ten, on a machine", 51, false, 9, true, true},
        {"the other nine", 51, false, 10, false},
        {"too few spins", 50, false, std::nullopt, false},
        {"agreed already", 500, true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShopGame shop({.spins = c.spins, .is_review = c.is_review}, {.ads = AdSettings{}});
        Game& game = shop.game();
        if (c.is_on_machine) game.StartGame(Theme::x5);
        shop.app().Wait(1);  // the interstitial loads
        // Four closes before, so that this one would show an interstitial.
        for (int close = 0; close < 4; ++close) {
            game.ShowShop();
            ASSERT_TRUE(shop.Close());
        }
        // Starting the game or a machine may draw numbers too, so the count is taken here and only
        // the difference made by this one close is checked. The script names the expected range, 0
        // to 100, and a call with other bounds would be listed as a mismatch.
        const int64_t draws = shop.h.random.range_calls;
        if (c.draw) shop.h.random.Script({{0, 100, *c.draw}});
        game.ShowFree();
        ASSERT_TRUE(shop.Close());
        EXPECT_EQ(shop.h.random.range_calls - draws, c.draw ? 1 : 0);
        EXPECT_TRUE(shop.h.random.mismatches.empty());
        // The interstitial's close keeps LOADING... until the ad is over.
        EXPECT_EQ(shop.ShopView().ChildCount(), c.is_asked ? 0u : 1u);
        const auto questions = [](const Element* view) {
            return std::ranges::count(testing::TextsUnder(view),
                                      "<size=35>Enjoying KESTRUNE?</size>");
        };
        // Both views exist whichever one is showing, so the question is counted on each: once at
        // most on the visible one, and not at all on the other.
        Element* seen = c.is_on_machine ? game.gameView : game.mainView;
        Element* hidden = c.is_on_machine ? game.mainView : game.gameView;
        EXPECT_EQ(questions(seen), c.is_asked ? 1 : 0);
        EXPECT_EQ(questions(hidden), 0) << "never on a screen out of sight";
        // This is the fifth counted close, so an interstitial is due in every case. It must give
        // way when the question is asked and appear when it isn't; the two never come together.
        EXPECT_EQ(shop.Ad() != nullptr, !c.is_asked);
    }
}

// The way to the shop replaces this screen instead of covering it: only the shop is left on the
// view, and the move doesn't count towards the interstitials.
TEST(FreeCredits, ShowsTheCreditsAndLeadsToTheShop) {
    ShopGame shop({.credits = 48});
    Game& game = shop.game();
    game.ShowFree();
    const Element* popup = shop.Popup("Free");
    const std::vector<std::string> texts = testing::TextsUnder(popup);
    for (const char* text :
         {"FREE CREDITS", "LOADING...", "HOURLY BONUS", "FREE COINS VIDEO", "GET MORE CREDITS"})
        EXPECT_THAT(texts, Contains(text));
    EXPECT_EQ(game.GetShop().creditNumber_free->Target(), 48);
    ASSERT_TRUE(shop.app().TapName("MoreCredits"));
    EXPECT_THAT(shop.PopupNames(), ElementsAre("Shop"));
    EXPECT_EQ(game.GetShop().creditNumber_free.Get(), nullptr)
        << "the closed screen's counter is gone";
    EXPECT_EQ(game.ad_cadence.Ads(), 0) << "no interstitial on the way";
}

// Every place that opens the shop, the free-credits screen or the VIP screens.
TEST(Opening, FromEveryPlaceThatLeadsThere) {
    // Each case names the player, the place, the element to tap and the one pop-up that must then
    // be open. The VIP card appears twice because its target depends on the rank, and the new-rank
    // case starts at 1990 points, 10 short of the first rank's 2000.
    const struct {
        const char* place;
        ShopPlayer player;
        bool is_on_machine;
        const char* tap;
        const char* opens;
    } cases[] = {
        {"the lobby's credit box", {}, false, "CreditBox", "Shop"},
        {"the lobby's buy button", {}, false, "Buy", "Shop"},
        {"the lobby's free coins", {}, false, "FreeCoinsButton", "Free"},
        {"the lobby's hourly button", {.is_hourly_ready = true}, false, "HourlyButton", "Free"},
        {"the lobby's VIP button", {}, false, "VIP", "VIP"},
        {"the machine's credit box", {}, true, "CreditBox", "Shop"},
        {"the machine's buy button", {}, true, "BuyButton", "Shop"},
        {"the machine's VIP card at rank 0", {}, true, "VipCard", "VIP Promotion"},
        {"the machine's VIP card at rank 3", {.vip = 21'750}, true, "VipCard", "VIP"},
        {"a spin without the credits", {.credits = 49}, true, "SpinButton", "Free"},
        // The daily bonus's points raise the rank; "OK" to the question opens the VIP screen.
        {"the daily bonus's new rank", {.vip = 1990, .is_daily_due = true}, false, "Ok", "VIP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        ShopGame shop(c.player);
        if (c.is_on_machine) {
            shop.game().StartGame(Theme::x5);
            shop.app().Frames(1);
        }
        // Only the player whose bonus is still due collects it here, before the tap, because its
        // points have to raise the rank before there is a question to answer.
        if (c.player.is_daily_due) shop.game().GetDaily();
        ASSERT_TRUE(shop.app().TapName(c.tap));
        EXPECT_THAT(shop.PopupNames(), ElementsAre(c.opens));
    }
}

}  // namespace
}  // namespace kestrune
