// The VIP screen: the player's rank and the next one with the way between them, the points
// still missing, the table of every rank with its thresholds and benefits, and the way to more
// points. Only one is ever open.
#include <string>

#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/destroy_notice.hpp"
#include "screens/element_placing.hpp"
#include "screens/vip/vip_texts.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PANEL_SIZE{590, 860};
constexpr Color YELLOW = Color::Bytes(255, 235, 4);
constexpr Color HEADER_ORANGE = Color::Bytes(230, 150, 0);
constexpr Color STATUS_BOX{0, 0, 0, 0.5f};
constexpr Color BAR_BACK{1, 1, 1, 0.3f};

// Gathers the three rank tables in one value, so that the header, the highlight and the rows are
// all laid out from the same data.
VIPTables Tables() {
    return {.vip_min = VIP_MIN, .bonus_daily = VIP_BONUS_DAILY, .bonus_iap = VIP_BONUS_IAP};
}

// Where the player stands: this rank and the next, the bar between them, what is missing.
void AddStatus(const ElementFactory& f, Element& box, int64_t vip, int32_t rank) {
    // The box is 200 high, so lines at 100 and -100 run along its upper and lower edges.
    AddAt(box, f.CreateImage("", "Images/vip_line", {560, 8}), {0, 100});
    AddAt(box, f.CreateImage("", "Images/vip_line", {560, 8}), {0, -100});
    const struct {
        int32_t rank;
        float x;
        std::string_view caption;
    } ends[] = {{rank, -200, "NOW"}, {rank + 1, 200, "NEXT"}};
    // Both ends share the same layout, mirrored at x -200 and 200. With plates 90 wide, the 250
    // wide bar between them keeps a gap of 30 on each side.
    for (const auto& end : ends) {
        AddAt(box, f.CreateImage("", "Images/bt_rect", {90, 100}), {end.x, 20});
        AddAt(box, f.CreateImage("", VIPBadge(end.rank), {0, 0}), {end.x, 30});
        AddAt(box,
              f.CreateLabel("", COMMON_FONT, end.caption, 25, HEADER_ORANGE, {120, 60},
                            TextAnchor::MiddleCenter),
              {end.x, -10});
    }
    AddAt(box, f.CreateImage("", "Images/vip_bar", {250, 36}, BAR_BACK), {0, 20});
    // Same size and place as the pale bar before it, so the unfilled rest shows that bar through.
    Element& fill = AddAt(
        box, f.CreateImage("VIPBar", "Images/vip_bar", {250, 36}, ImageType::Filled), {0, 20});
    // With thresholds of 100 and 300 around the current rank, 150 points fill a quarter of the bar
    // and the caption reads "150/300".
    if (Image* gauge = ImageOf(fill)) gauge->fill_amount = VIPProgress(vip, rank, VIP_MIN);
    Outlined(AddAt(fill,
                   f.CreateLabel("VIPPoints", COMMON_FONT, VIPBarCaption(vip, rank, VIP_MIN), 27,
                                 WHITE, {200, 40}, TextAnchor::MiddleCenter),
                   {0, 0}));
    // Empty at the top rank, where no further threshold exists; the label is then left out.
    if (const auto left = VIPPointsLeftText(vip, rank, VIP_MIN)) {
        AddAt(box,
              f.CreateLabel("PointsLeft", COMMON_FONT, *left, 25, YELLOW, {400, 40},
                            TextAnchor::MiddleCenter),
              {0, -60});
    }
}

// Every rank above 0 with the points it needs and what it adds, the highest at the top.
void AddRankTable(const ElementFactory& f, Element& table, int32_t rank) {
    // All heights below come from the VIPTable functions and are measured from the table's centre,
    // so a longer table spreads both up and down.
    const VIPTables tables = Tables();
    const float header_y = VIPTableHeaderY(tables);
    const struct {
        std::string_view text;
        float x;
    } headers[] = {{"VIP Points", -120}, {"Daily Bonus", 50}, {"Credits", 200}};
    for (const auto& header : headers) {
        AddAt(table,
              f.CreateLabel("", COMMON_FONT, header.text, 32, HEADER_ORANGE, {160, 50},
                            TextAnchor::MiddleCenter),
              {header.x, header_y});
    }
    // Added before the rows so that it lies behind their badges and figures. A player at rank 0
    // has no row and gets no highlight.
    if (const auto highlight = VIPTableHighlightY(rank, tables)) {
        AddAt(table, f.CreateImage("Highlight", "Images/bt_rect", {560, 54}), {0, *highlight});
    }
    for (const VIPTableRow& row : VIPTableRows(rank, tables)) {
        AddAt(table, f.CreateImage("", VIPBadge(row.rank), {0, 0}), {-240, row.y});
        const Color color = row.is_own ? YELLOW : WHITE;
        // The cells refer to the strings inside row instead of copying them, which holds because
        // they are used only within this pass of the loop.
        const struct {
            const std::string& text;
            float x;
        } cells[] = {{row.points, -130}, {row.daily, 40}, {row.purchase, 190}};
        // Each column stands 10 left of its header and is right-aligned, so that the figures line
        // up by their last digits.
        for (const auto& cell : cells) {
            AddAt(table,
                  f.CreateLabel("", COMMON_FONT, cell.text, 30, color, {140, 50},
                                TextAnchor::MiddleRight),
                  {cell.x, row.y});
        }
    }
}

}  // namespace

// Opens the screen for the rank the player has now. Figures and the bottom caption are set once
// while building and do not follow later changes.
void Game::ShowVIP() {
    // A second call while the screen is open leaves the first one as it is.
    if (isVIPView) return;
    // Comes before the check of shopView, so the hold ends even when no screen can be opened.
    OnHoldButton(false);
    if (shopView == nullptr) return;
    const ElementFactory& f = Factory();
    const Popups& popups = GetPopups();
    const int32_t rank = Rank();
    Element& dimmer = popups.AddDimmer(*shopView, "VIP", WIN_SIZE);
    Element& panel = popups.AddPanel(dimmer, PANEL_SIZE, SAFE_POSITION, BANNER_HEIGHT);
    popups.AddCloseButton(panel, {285, 420}, [this, whole = dimmer.GetRef()] {
        if (Element* screen = whole.Get()) screen->Destroy();
        // Cleared at once and not left to the DestroyNotice below, so that ShowVIP can open the
        // screen again whenever that notice runs.
        isVIPView = false;
    });
    AddAt(panel, f.CreateImage("", "Images/vip_title", {0, 0}), {0, 340});
    Element& box = AddAt(panel, f.CreateImage("Status", "", {560, 200}, STATUS_BOX), {0, 160});
    AddStatus(f, box, VIP(), rank);
    // Has no size and no colour of its own; it serves as the origin for the table's children.
    Element& table = AddAt(panel, f.CreateImage("RankTable", "", {0, 0}, CLEAR), {0, -130});
    AddRankTable(f, table, rank);

    auto onward = [this, whole = dimmer.GetRef()] {
        // The screen goes before the next one opens, so the two never stack. The Ref covers the
        // case that it is already gone.
        if (Element* screen = whole.Get()) screen->Destroy();
        isVIPView = false;
        PlaySound(sounds.buttonSound, 1);
        // Reads the rank anew, so the choice follows the player's rank at the click and not the
        // one the screen was built with.
        if (Rank() <= 0) {
            ShowVIPPromotion();
        } else {
            ShowShop();
        }
    };
    Element& bottom =
        AddAt(panel, f.CreateButton("VIPButton", "Images/bt_green", {360, 70}, onward), {0, -365});
    Outlined(AddAt(bottom,
                   f.CreateLabel("", BOLD_FONT, VIPBottomCaption(rank), 35, WHITE, {360, 70},
                                 TextAnchor::MiddleCenter),
                   {0, 0}));

    // Set only once the screen stands. The early returns above leave it false, so a call without a
    // shopView does not block later ones.
    isVIPView = true;
    // However the screen goes (its buttons, or a purchase that clears the whole view), it is
    // no longer there.
    dimmer.AddComponent<DestroyNotice>([this] { isVIPView = false; });
}

}  // namespace kestrune
