// The VIP screen: the player's rank and the next one with the way between them, the points
// still missing, the table of every rank with its thresholds and benefits, and the way to more
// points. Only one is ever open.
#include <string>

#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/destroy_notice.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"
#include "screens/vip/vip_screens.hpp"
#include "screens/vip/vip_texts.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

// These colours are given as 0 to 255 channel values, the two below as fractions with a fourth
// component for opacity, so 0.5f is half transparent.
constexpr Color YELLOW = Color::Bytes(255, 235, 4);
constexpr Color HEADER_ORANGE = Color::Bytes(230, 150, 0);
constexpr Color STATUS_BOX{0, 0, 0, 0.5f};
constexpr Color BAR_BACK{1, 1, 1, 0.3f};

// ---- the screen's layout: every element's place, size and sprite -------------------------
constexpr Vec2 PANEL_SIZE{590, 860};
constexpr Vec2 CLOSE_AT{285, 420};

// Holds only the parts whose places never change. What depends on the points or on the rank tables
// is built by AddStatus and AddRankTable inside the status and table holders.
struct VIPLayout {
    ImageSpec title;
    ImageSpec status;  // the box of where the player stands
    ImageSpec table;   // the holder of the rank table
    ButtonSpec onward;
    LabelSpec onward_caption;
};

// The rank affects nothing here but the caption of the bottom button; places, sizes and sprites
// are the same for every player.
VIPLayout Layout(int32_t rank) {
    return {
        .title = {.sprite = "Images/vip_title", .position = {0, 340}},
        .status = {.name = "Status", .position = {0, 160}, .size = {560, 200}, .color = STATUS_BOX},
        .table = {.name = "RankTable", .position = {0, -130}, .color = CLEAR},
        .onward = {.name = "VIPButton",
                   .sprite = "Images/bt_green",
                   .position = {0, -365},
                   .size = {360, 70}},
        .onward_caption = {.font = BOLD_FONT,
                           .text = std::string(VIPBottomCaption(rank)),
                           .font_size = 35,
                           .size = {360, 70},
                           .outline = CAPTION_OUTLINE},
    };
}

// The spans refer to the economy tables instead of copying them, so this is cheap to call whenever
// a screen is built.
VIPTables Tables() {
    return {.vip_min = VIP_MIN, .bonus_daily = VIP_BONUS_DAILY, .bonus_iap = VIP_BONUS_IAP};
}

// Where the player stands: this rank and the next, the bar between them, what is missing.
void AddStatus(const ScreenBuilder& build, Element& box, int64_t vip, int32_t rank) {
    // The status box is 200 high, so 100 and -100 from its centre put one line on its top edge and
    // one on its bottom edge.
    for (const float y : {100.0f, -100.0f}) {
        build.Add(box,
                  ImageSpec{.sprite = "Images/vip_line", .position = {0, y}, .size = {560, 8}});
    }
    // The two ends mirror each other around the bar: at rank 2, badge 2 stands at -200 under "NOW"
    // and badge 3 at 200 under "NEXT".
    const struct {
        int32_t rank;
        float x;
        std::string_view caption;
    } ends[] = {{rank, -200, "NOW"}, {rank + 1, 200, "NEXT"}};
    for (const auto& end : ends) {
        build.Add(
            box, ImageSpec{.sprite = "Images/bt_rect", .position = {end.x, 20}, .size = {90, 100}});
        build.Add(box, ImageSpec{.sprite = VIPBadge(end.rank), .position = {end.x, 30}});
        build.Add(box, LabelSpec{.text = std::string(end.caption),
                                 .font_size = 25,
                                 .color = HEADER_ORANGE,
                                 .size = {120, 60},
                                 .position = {end.x, -10}});
    }
    // The faint back and the fill share one place and size, so the back shows exactly where the
    // fill has not reached yet. Change both together.
    build.Add(
        box,
        ImageSpec{
            .sprite = "Images/vip_bar", .position = {0, 20}, .size = {250, 36}, .color = BAR_BACK});
    Element& fill = build.Add(box, ImageSpec{.name = "VIPBar",
                                             .sprite = "Images/vip_bar",
                                             .position = {0, 20},
                                             .size = {250, 36},
                                             .type = ImageType::Filled});
    // The fill measures the way from this rank's threshold to the next one, while the caption
    // gives the total points, so the two need not show the same proportion. Without an image on
    // the element the gauge is simply left as built.
    if (Image* gauge = ImageOf(fill)) gauge->fill_amount = VIPProgress(vip, rank, VIP_MIN);
    build.Add(fill, LabelSpec{.name = "VIPPoints",
                              .text = VIPBarCaption(vip, rank, VIP_MIN),
                              .font_size = 27,
                              .size = {200, 40},
                              .outline = CAPTION_OUTLINE});
    // At the top rank there is no next threshold, so the text is absent and no label is made.
    if (auto left = VIPPointsLeftText(vip, rank, VIP_MIN)) {
        build.Add(box, LabelSpec{.name = "PointsLeft",
                                 .text = std::move(*left),
                                 .font_size = 25,
                                 .color = YELLOW,
                                 .size = {400, 40},
                                 .position = {0, -60}});
    }
}

// Every rank above 0 with the points it needs and what it adds, the highest at the top.
void AddRankTable(const ScreenBuilder& build, Element& table, int32_t rank) {
    // The header, the highlight and the rows all take their heights from this one set of tables,
    // which keeps them lined up when the number of ranks changes.
    const VIPTables tables = Tables();
    const float header_y = VIPTableHeaderY(tables);
    // Each header stands 10 to the right of its column of cells below (-120 over -130, 50 over 40,
    // 200 over 190); move a header and its cells together.
    const struct {
        std::string_view text;
        float x;
    } headers[] = {{"VIP Points", -120}, {"Daily Bonus", 50}, {"Credits", 200}};
    for (const auto& header : headers) {
        build.Add(table, LabelSpec{.text = std::string(header.text),
                                   .font_size = 32,
                                   .color = HEADER_ORANGE,
                                   .size = {160, 50},
                                   .position = {header.x, header_y}});
    }
    // Added before the rows, so that their badges and texts lie over it. At rank 0 the player has
    // no row and nothing is added.
    if (const auto highlight = VIPTableHighlightY(rank, tables)) {
        build.Add(table, ImageSpec{.name = "Highlight",
                                   .sprite = "Images/bt_rect",
                                   .position = {0, *highlight},
                                   .size = {560, 54}});
    }
    for (const VIPTableRow& row : VIPTableRows(rank, tables)) {
        build.Add(table, ImageSpec{.sprite = VIPBadge(row.rank), .position = {-240, row.y}});
        const Color color = row.is_own ? YELLOW : WHITE;
        // The texts are references into the row, which outlives this array; the copy is made when
        // a cell's label is built.
        const struct {
            const std::string& text;
            float x;
        } cells[] = {{row.points, -130}, {row.daily, 40}, {row.purchase, 190}};
        // Right alignment makes the digits of a column line up: a box 140 wide centred on -130
        // ends at -60 in every row.
        for (const auto& cell : cells) {
            build.Add(table, LabelSpec{.text = cell.text,
                                       .font_size = 30,
                                       .color = color,
                                       .size = {140, 50},
                                       .anchor = TextAnchor::MiddleRight,
                                       .position = {cell.x, row.y}});
        }
    }
}

}  // namespace

// Builds the screen from the rank and points of this moment; nothing here refreshes it afterwards.
// A second call while it is open returns before touching anything.
void VIPScreens::ShowVIP() {
    Game& game = _game;
    if (isVIPView) return;
    game.OnHoldButton(false);
    // Without a shop layer there is nothing to attach to. The flag is still false here, so a later
    // call can try again.
    if (game.shopView == nullptr) return;
    const ScreenBuilder build(game.Factory());
    const Popups& popups = game.GetPopups();
    const int32_t rank = game.Rank();
    const VIPLayout layout = Layout(rank);
    Element& dimmer = popups.AddDimmer(*game.shopView, "VIP", game.WIN_SIZE);
    Element& panel = popups.AddPanel(dimmer, PANEL_SIZE, game.SAFE_POSITION, game.BANNER_HEIGHT);
    // The button keeps a reference to the dimmer that is checked on use, so pressing it after the
    // screen has gone destroys nothing. Clearing the flag here makes it false at once, whenever
    // the destroy notice below runs.
    popups.AddCloseButton(panel, CLOSE_AT, [this, whole = dimmer.GetRef()] {
        if (Element* screen = whole.Get()) screen->Destroy();
        isVIPView = false;
    });
    build.Add(panel, layout.title);
    AddStatus(build, build.Add(panel, layout.status), game.VIP(), rank);
    AddRankTable(build, build.Add(panel, layout.table), rank);

    // Takes the screen down and clears the flag before opening what follows, so the offer's info
    // button can bring this screen back through ShowVIP.
    auto onward = [this, whole = dimmer.GetRef()] {
        if (Element* screen = whole.Get()) screen->Destroy();
        isVIPView = false;
        _game.PlaySound(_game.sounds.buttonSound, 1);
        // The rank is read again on the press: a player who gained the first rank while the screen
        // was open goes to the shop, even though the caption was chosen for rank 0.
        if (_game.Rank() <= 0) {
            ShowVIPPromotion();
        } else {
            _game.ShowShop();
        }
    };
    // The inner call returns the button, which becomes the parent of its caption.
    build.Add(build.Add(panel, layout.onward, onward), layout.onward_caption);

    // Set only after all the parts are built, so the early returns above cannot leave the flag on
    // with no screen to clear it.
    isVIPView = true;
    // However the screen goes (its buttons, or a purchase that clears the whole view), it is
    // no longer there.
    dimmer.AddComponent<DestroyNotice>([this] { isVIPView = false; });
}

// The design's operations of these screens, on the controller.
void Game::ShowVIP() {
    _vip_screens->ShowVIP();
}

// The offer neither reads nor sets isVIPView, which tracks the VIP screen alone.
void Game::ShowVIPPromotion() {
    _vip_screens->ShowVIPPromotion();
}

}  // namespace kestrune
