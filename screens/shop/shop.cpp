// The shop: the six packs of credits with their bonus, the VIP multiplier and the price, the
// VIP row that leads to the VIP screens, the free-coins video and the hourly bonus.
#include <optional>
#include <string>

#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"
#include "screens/shop/shop_screens.hpp"
#include "screens/shop/shop_texts.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Color TOTAL_YELLOW = Color::Bytes(255, 235, 4);
constexpr Color VIP_WORD = Color::Bytes(243, 243, 99, 0.9f);
constexpr Color STRIKE_RED = Color::Bytes(255, 0, 0);
constexpr LabelOutline PRICE_OUTLINE{{0, 0, 0, 0.7f}, 1};
constexpr LabelOutline VIDEO_OUTLINE{Color::Bytes(128, 0, 0, 0.5f), 1};

// ---- the shop's layout: every element's place, size and sprite ---------------------------
constexpr Vec2 PANEL_SIZE{600, 900};
// Relative to the panel's centre, like the positions below; the corner of a 600 by 900 panel is at
// (300, 450).
constexpr Vec2 CLOSE_AT{285, 440};
constexpr Vec2 TITLE_AT{0, 390};
constexpr Vec2 CREDITS_AT{0, 310};

// One pack's row (index 0 to 5, the smallest at the bottom), with the texts from the tables.
struct PackRowLayout {
    ButtonSpec row;
    ImageSpec coin;
    std::optional<ImageSpec> marker;  // the badge over the popular pack and the best value
    // Right-aligned in a box 160 wide around x -155, so the text ends at -75, short of the VIP
    // column, which spans -63 to 13. Widening the text box or the column uses up that gap.
    LabelSpec amount;
    LabelSpec multiplier;
    // Sits low in the row, at y -20, to fill the room that the second line of `total` leaves for
    // it; the two must be moved together.
    ImageSpec vip_icon;
    LabelSpec total;
    ButtonSpec buy;
    LabelSpec price;
    // A box 80 wide, stretched four times sideways only, so the dash grows long without growing
    // thick. It stands at y 17 on the buy button, above the price label's centre at 5, because the
    // old price is the upper of the two lines.
    LabelSpec strike;  // a dash stretched across the old price
};

// The finished texts of one row, worked out by the caller, so that PackRow deals with layout
// alone.
struct PackTexts {
    std::string amount;
    std::string multiplier;
    std::string total;
    std::string price;
};

// Indexes count from 0, so 3 is the fourth pack and 5 the sixth and last. Other packs get no
// value, and AddPackRow then adds no badge.
std::optional<ImageSpec> PackMarker(int32_t index) {
    if (index == 3) return ImageSpec{.sprite = "Images/shop_hot", .position = {-250, 25}};
    if (index == 5) return ImageSpec{.sprite = "Images/shop_best", .position = {-250, 25}};
    return std::nullopt;
}

// Names and sprites count from 1 while the index counts from 0: index 2 gives "Pack3",
// "Images/coin_3" and "Buy3". The texts are taken by value and moved into the labels, so each can
// be used only once here.
PackRowLayout PackRow(int32_t index, PackTexts texts) {
    const std::string pack = std::to_string(index + 1);
    return {
        .row = {.name = "Pack" + pack,
                .sprite = "Images/shop_list",
                .position = {0, PackRowY(index)},
                .size = {540, 80}},
        .coin = {.sprite = "Images/coin_" + pack, .position = {-230, 0}},
        .marker = PackMarker(index),
        .amount = {.name = "Amount",
                   .text = std::move(texts.amount),
                   .font_size = 28,
                   .size = {160, 80},
                   .anchor = TextAnchor::MiddleRight,
                   .line_space = 0.85f,
                   .position = {-155, 0}},
        .multiplier = {.name = "Multiplier",
                       .text = std::move(texts.multiplier),
                       .font_size = 25,
                       .size = {100, 60},
                       .position = {-25, 0}},
        .vip_icon = {.sprite = "Images/vip_icon", .position = {62, -20}, .size = {27, 27}},
        .total = {.name = "Total",
                  .text = std::move(texts.total),
                  .font_size = 32,
                  .color = TOTAL_YELLOW,
                  .size = {160, 80},
                  .anchor = TextAnchor::MiddleLeft,
                  .line_space = 0.85f,
                  .position = {105, 0}},
        .buy = {.name = "Buy" + pack,
                .sprite = "Images/shop_buy",
                .position = {225, 0},
                .size = {120, 70}},
        .price = {.name = "Price",
                  .text = std::move(texts.price),
                  .font_size = 28,
                  .size = {140, 80},
                  .line_space = 0.9f,
                  .position = {0, 5},
                  .outline = PRICE_OUTLINE},
        .strike = {.text = "—",
                   .font_size = 23,
                   .color = STRIKE_RED,
                   .size = {80, 60},
                   .position = {0, 17},
                   .scale = {4, 1}},
    };
}

// The row to the VIP screens: the rank's badge, a tall column over the multipliers of all six
// rows (which stay touchable through it), and the points still missing.
struct VIPRowLayout {
    ButtonSpec row;
    // Placed on the VIP row but reaching far above it: the row is at y -305 and the column 285
    // higher, so its centre is at -20 on the panel, and with a height of 570 it runs from -305 up
    // to 265. Moving the row moves the column too, and both then need new numbers to stay over the
    // multipliers.
    ImageSpec column;
    ImageSpec icon;
    ImageSpec badge;
    LabelSpec word;
    std::optional<LabelSpec> progress{};
};

// The rank goes straight into the badge's sprite name, so rank 0 shows "Images/vip_0" and every
// rank that can occur needs its image.
VIPRowLayout VIPRow(int32_t rank, std::optional<std::string> progress) {
    VIPRowLayout layout{
        .row = {.name = "VIPRow",
                .sprite = "Images/bt_rect",
                .position = {0, -305},
                .size = {540, 50}},
        .column = {.sprite = "Images/shop_multiplier",
                   .position = {-25, 285},
                   .size = {76, 570},
                   .is_touch_target = false},
        .icon = {.sprite = "Images/vip_icon", .position = {-25, 0}, .size = {76, 76}},
        .badge = {.sprite = "Images/vip_" + std::to_string(rank),
                  .position = {-220, 0},
                  .scale = {0.85f, 0.85f}},
        .word = {.font = BOLD_FONT,
                 .text = "VIP",
                 .font_size = 37,
                 .color = VIP_WORD,
                 .size = {140, 60},
                 .anchor = TextAnchor::MiddleLeft,
                 .position = {-100, 0}},
    };
    // At the top rank there is no next threshold and so no text; the label is then left out of the
    // layout altogether and AddVIPRow skips it.
    if (progress) {
        layout.progress = LabelSpec{.name = "VIPProgress",
                                    .text = std::move(*progress),
                                    .font_size = 20,
                                    .size = {250, 60},
                                    .anchor = TextAnchor::MiddleLeft,
                                    .position = {150, 0}};
    }
    return layout;
}

// The two buttons at the foot: the free-coins video and the hourly bonus with its countdown.
struct FooterLayout {
    ButtonSpec video;
    ImageSpec video_icon;
    LabelSpec video_caption;
    ButtonSpec hourly;
    ImageSpec hourly_icon;
    LabelSpec hourly_caption;
    LabelSpec hourly_text;
};

// Two buttons 260 wide at x -140 and 140 cover -270 to -10 and 10 to 270, which leaves a gap of 20
// and lines their outer edges up with the pack rows, 540 wide. In the hourly button the caption at
// y 20 and the countdown at -10 share the height, hence the smaller caption font.
FooterLayout Footer(bool is_hourly) {
    return {
        .video = {.name = "FreeCoinsVideo",
                  .sprite = "Images/bt_rect_red",
                  .position = {-140, -390},
                  .size = {260, 80}},
        .video_icon = {.sprite = "Images/shop_freecoins", .position = {-85, 0}, .size = {52, 50}},
        .video_caption = {.font = BOLD_FONT,
                          .text = "FREE COINS VIDEO",
                          .font_size = 28,
                          .size = {200, 80},
                          .line_space = 0.9f,
                          .position = {30, 0},
                          .outline = VIDEO_OUTLINE},
        .hourly = {.name = "HourlyBonus",
                   .sprite = "Images/bt_rect_blue",
                   .position = {140, -390},
                   .size = {260, 80},
                   .disabled = "Images/bt_rect_gray"},
        .hourly_icon = {.sprite = "Images/shop_bonuscoins", .position = {-85, 0}, .size = {57, 55}},
        .hourly_caption = {.font = BOLD_FONT,
                           .text = "HOURLY BONUS",
                           .font_size = 22,
                           .size = {200, 80},
                           .line_space = 0.9f,
                           .position = {30, 20},
                           .outline = CAPTION_OUTLINE},
        .hourly_text = {.name = "HourlyText",
                        .font = BOLD_FONT,
                        .text = is_hourly ? "COLLECT" : "--:--",
                        .font_size = 32,
                        .size = {200, 80},
                        .position = {35, -10},
                        .outline = CAPTION_OUTLINE},
    };
}

// ---- building it ---------------------------------------------------------------------------

void AddPackRow(Game& game, const ScreenBuilder& build, Element& panel, int32_t index) {
    const auto i = static_cast<size_t>(index);
    // The rank is used directly as an index, so it must lie within VIP_BONUS_IAP. The share is a
    // percentage: 10 makes the multiplier read "x1.1", and the same value goes into the total, so
    // the two texts agree.
    const int32_t vip_share = VIP_BONUS_IAP[static_cast<size_t>(game.Rank())];
    // One index reads all the tables, so their entries must stay in the same pack order. The live
    // price comes from game.PRICES and is fixed in the label here, which is why RefreshPrices has
    // to run before the rows are built.
    const PackRowLayout layout =
        PackRow(index, {.amount = PackAmountText(COINS[i], BONUSRATE[i]),
                        .multiplier = PackMultiplierText(vip_share),
                        .total = PackTotalText(COINS[i], BONUSRATE[i], vip_share, BONUSVIP[i]),
                        .price = PackPriceText(ORIGINALS[i], game.PRICES[i])});
    // The row and its buy button both buy; the shop stays open and the store's answer comes
    // back through ResultBuyItem.
    auto buy = [&game, id = PackProductId(Game::PREFIX, index + 1)] {
        game.PlaySound(game.sounds.buttonSound, 1);
        game.PurchaseProduct(id);
    };
    // `buy` is passed as a copy here and again for the buy button, so each handler owns its
    // product id. Do not move it into this first call.
    Element& row = build.Add(panel, layout.row, buy);
    build.Add(row, layout.coin);
    // Added after the coin, which it partly covers: the badge is at x -250 and the coin at -230.
    if (layout.marker) build.Add(row, *layout.marker);
    build.Add(row, layout.amount);
    build.Add(row, layout.multiplier);
    build.Add(row, layout.vip_icon);
    build.Add(row, layout.total);
    Element& button = build.Add(row, layout.buy, buy);
    build.Add(button, layout.price);
    // Added after the price, so that the dash lies across the text.
    build.Add(button, layout.strike);
}

// Takes the dimmer as a Ref because the click handler has to remove the whole shop, not just the
// row, and runs after the shop has been built.
void AddVIPRow(Game& game, const ScreenBuilder& build, Element& panel, Ref<Element> dimmer) {
    const int32_t rank = game.Rank();
    // Badge and progress text use the rank as it is now and do not change while the shop stays
    // open.
    const VIPRowLayout layout = VIPRow(rank, VIPRowProgressText(game.VIP(), rank, VIP_MIN));
    // To the VIP screen, or the VIP offer for a player without a rank; the shop goes without
    // an interstitial.
    auto open = [&game, dimmer] {
        game.PlaySound(game.sounds.buttonSound, 1);
        // Destroyed directly instead of through CloseWithAdCadence, so leaving this way does not
        // move the shared count of closes either.
        if (Element* shop = dimmer.Get()) shop->Destroy();
        // Asks for the rank again instead of using the one read at building time, so a player who
        // gained a first rank while the shop was open gets the VIP screen and not the offer.
        if (game.Rank() > 0) {
            game.ShowVIP();
        } else {
            game.ShowVIPPromotion();
        }
    };
    Element& row = build.Add(panel, layout.row, open);
    build.Add(row, layout.column);
    build.Add(row, layout.icon);
    build.Add(row, layout.badge);
    build.Add(row, layout.word);
    if (layout.progress) build.Add(row, *layout.progress);
}

}  // namespace

void ShopScreens::ShowShop() {
    Game& game = _game;
    // Leaves before anything is built or asked of the store when there is no shop layer.
    if (game.shopView == nullptr) return;
    const ScreenBuilder build(game.Factory());
    const Popups& popups = game.GetPopups();
    Element& dimmer = popups.AddDimmer(*game.shopView, "Shop", game.WIN_SIZE);
    popups.AddLoadingText(dimmer);
    Element& panel = popups.AddPanel(dimmer, PANEL_SIZE, game.SAFE_POSITION, game.BANNER_HEIGHT);
    // Both Refs are needed: on a close with an ad only the panel goes at first, and the dimmer
    // follows when the ad is over. The counters are set before either is removed.
    popups.AddCloseButton(panel, CLOSE_AT, [this, whole = dimmer.GetRef(), shown = panel.GetRef()] {
        SetCreditCountersNow();
        CloseWithAdCadence(whole, shown);
    });
    popups.AddTitlePlate(panel, "BUY CREDITS", TITLE_AT);
    // Kept in the member so that the shop's counter can be reached while the screen is there; each
    // opening replaces it.
    creditNumber_shop = AddCreditDisplay(panel, CREDITS_AT, CreditScreen::Shop);

    // The store's prices as it knows them now, kept for the next start before it answers.
    RefreshPrices();
    // IAP_COUNT must not exceed the length of the pack tables and of game.PRICES, which AddPackRow
    // indexes without a check. The first pass builds the smallest pack, at the bottom.
    for (int32_t index = 0; index < IAP_COUNT; ++index)
        AddPackRow(game, build, panel, index);
    // After the packs, because its tall column has to lie over the multipliers of rows already on
    // the panel.
    AddVIPRow(game, build, panel, dimmer.GetRef());

    // Reads isHourly once, for the first text only; later changes go through the button and label
    // handed over by KeepHourlyButton below.
    const FooterLayout footer = Footer(game.isHourly);
    Element& video = build.Add(panel, footer.video);
    // Attaches the rewarded video and adds the click handler, which is why the button above is
    // built without one.
    AddFreeCoinsVideo(video);
    build.Add(video, footer.video_icon);
    build.Add(video, footer.video_caption);

    Element& hourly_button = build.Add(panel, footer.hourly, [&game] { game.GetHourly(); });
    build.Add(hourly_button, footer.hourly_icon);
    build.Add(hourly_button, footer.hourly_caption);
    // The reference is kept because the countdown is written into this label, unlike the fixed
    // caption above it.
    Element& caption = build.Add(hourly_button, footer.hourly_text);
    // The free-credits screen makes the same call with its own button, so a change to how the
    // hourly row is handed over has to be made in both screens.
    game.KeepHourlyButton(hourly_button, LabelOf(caption));
}

}  // namespace kestrune
