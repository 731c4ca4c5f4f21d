/*
 * Builds the game services' dialog, board screens and notices as trees of elements under the
 * caller's layer, and formats the numbers and dates they show. The builders keep nothing between
 * calls: frame, fonts, view data and handlers all come in as arguments, so a new window size or
 * new data means building again. The covered screens start from BuildPanel and then place their
 * parts by centre, measured from the parent's centre with y pointing up. ShowNameField and
 * ShowSignInProblem instead change a dialog already built and find its parts by element name, so
 * those names must match where they are built.
 */
#include "platform/game_services/service_screens.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/core/color.hpp"
#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {
namespace {

// Color{...} takes channels from 0 to 1, Color::Bytes from 0 to 255. The partial alpha keeps what
// lies behind an open screen visible.
constexpr Color COVER{0, 0, 0, 0.6f};
constexpr Color PANEL = Color::Bytes(28, 33, 48);
constexpr Color BAND = Color::Bytes(23, 135, 122);
constexpr Color ROW_LIGHT = Color::Bytes(36, 42, 58);
constexpr Color ROW_DARK = Color::Bytes(31, 36, 50);
// Replaces the alternating row fills for the signed-in player's row, whatever its index.
constexpr Color ROW_LOCAL = Color::Bytes(24, 84, 80);
constexpr Color MUTED = Color::Bytes(160, 172, 190);
constexpr Color DIMMED = Color::Bytes(190, 198, 210);
constexpr Color GOLD = Color::Bytes(250, 199, 64);
constexpr Color GOLD_INK = Color::Bytes(92, 58, 6);
constexpr Color BADGE_LOCKED = Color::Bytes(56, 64, 80);
constexpr Color FIELD = Color::Bytes(242, 245, 248);
constexpr Color FIELD_INK = Color::Bytes(26, 30, 40);
constexpr Color SELECTION = Color::Bytes(160, 216, 208);
constexpr Color BUTTON_GRAY = Color::Bytes(70, 78, 96);
constexpr Color BUTTON_ON_BAND{0, 0, 0, 0.25f};
constexpr Color PROBLEM = Color::Bytes(250, 118, 102);

// The boards measure their content from this height, so it moves with a change here; the sign-in
// dialog's text and field sit at fixed offsets and would not.
constexpr float BAND_HEIGHT = 88;
constexpr std::string_view SERVICE_MARK = "GAME SERVICES";
// Shared by the dialog as built and by ShowSignInProblem, which has to put the same words back.
constexpr std::string_view SIGN_IN_HINT = "Enter signs in, Esc cancels";

// A flat rectangle; only covers take touches.
Element& Box(Element& parent, std::string_view name, Vec2 size, Vec2 position, Color color,
             bool is_touch_target = false) {
    Element& box = parent.AddChild({.name = std::string(name), .position = position, .size = size});
    auto& image = box.AddComponent<Image>();
    image.color = color;
    image.is_raycast_target = is_touch_target;
    return box;
}

// The label takes no touches, so a press on a caption reaches the button under it. The size asked
// for is also the best-fit ceiling: text is never set larger than that.
Element& Text(Element& parent, std::string_view name, std::string_view text, const FontPtr& font,
              int size, Color color, Vec2 box, Vec2 position,
              TextAnchor anchor = TextAnchor::MiddleLeft) {
    Element& element =
        parent.AddChild({.name = std::string(name), .position = position, .size = box});
    auto& label = element.AddComponent<Label>();
    label.font = font;
    label.text = std::string(text);
    label.font_size = size;
    label.best_fit_max = size;
    label.is_best_fit = true;
    label.color = color;
    label.anchor = anchor;
    label.is_raycast_target = false;
    return element;
}

// The face is the touch target and carries the Button; the caption is only a child label. An empty
// `on_click` adds no click, but the face is still drawn and still takes touches.
Element& TextButton(Element& parent, std::string_view name, std::string_view caption,
                    const ServiceFonts& fonts, Vec2 size, Vec2 position, Color face,
                    std::function<void()> on_click) {
    Element& element = Box(parent, name, size, position, face, true);
    auto& button = element.AddComponent<Button>();
    if (on_click) button.AddClick(std::move(on_click));
    Text(element, "", caption, fonts.title, 24, WHITE, size - Vec2{16, 8}, {0, 0},
         TextAnchor::MiddleCenter);
    return element;
}

// The x of the centre of a box of `width` whose left edge lies at `left`.
float FromLeft(float left, float width) {
    // A left edge of -276 and a width of 400 give -76, so the box spans -276 to 124.
    return left + width / 2;
}

// The mirror of FromLeft: a right edge of 282 and a width of 124 give 220, so the box spans 158 to
// 282.
float FromRight(float right, float width) {
    return right - width / 2;
}

// Borrowed pointers into the element tree. The builders hang further parts on `panel` and `band`,
// measure from the edges with `size`, and return `cover` to their caller.
struct Panel {
    Element* cover;
    Element* panel;
    Element* band;
    Vec2 size;
};

// The cover, the panel in the middle of the safe area and its band with the service's mark and
// the screen's title.
Panel BuildPanel(Element& layer, std::string_view name, const ServiceScreenFrame& frame,
                 const ServiceFonts& fonts, Vec2 size, std::string_view title) {
    // The cover is centred on the window and `safe_position` is measured from the window's centre,
    // so it serves unchanged as the panel's offset. Everything else hangs below the cover, which
    // therefore stands for the whole screen.
    Element& cover = Box(layer, name, frame.win_size, {0, 0}, COVER, true);
    Element& panel = Box(cover, "ServicePanel", size, frame.safe_position, PANEL);
    Element& band = Box(panel, "", {size.x, BAND_HEIGHT}, {0, size.y / 2 - BAND_HEIGHT / 2}, BAND);
    const float left = -size.x / 2 + 24;
    // Room is left for the close button: on a panel 600 wide the title ends at 124 and the button
    // begins at 158.
    const float width = size.x - 200;
    Text(band, "", SERVICE_MARK, fonts.text, 15, Color{1, 1, 1, 0.75f}, {width, 22},
         {FromLeft(left, width), 22});
    Text(band, "ServiceTitle", title, fonts.title, 32, WHITE, {width, 46},
         {FromLeft(left, width), -10});
    return {&cover, &panel, &band, size};
}

void AddCloseButton(const Panel& p, const ServiceFonts& fonts, std::function<void()> close) {
    const Vec2 size{124, 52};
    TextButton(*p.band, "CloseServices", "CLOSE", fonts, size,
               {FromRight(p.size.x / 2 - 18, size.x), 0}, BUTTON_ON_BAND, std::move(close));
}

// "Signed in as NAME" with the sign-out button, along the panel's bottom.
void AddFooter(const Panel& p, const ServiceFonts& fonts, std::string_view player,
               std::function<void()> sign_out) {
    // The button is 50 high, so its top lies 65 above the panel's bottom. The boards end their
    // rows 80 and 74 above it; a taller footer needs those numbers raised too.
    const float y = -p.size.y / 2 + 40;
    const float left = -p.size.x / 2 + 24;
    const float width = p.size.x - 240;
    Text(*p.panel, "SignedInAs", "Signed in as " + std::string(player), fonts.text, 19, MUTED,
         {width, 40}, {FromLeft(left, width), y});
    const Vec2 size{170, 50};
    TextButton(*p.panel, "SignOut", "SIGN OUT", fonts, size,
               {FromRight(p.size.x / 2 - 18, size.x), y}, BUTTON_GRAY, std::move(sign_out));
}

// A tall panel that leaves a margin of the safe area free, at most `most` high.
float PanelHeight(const ServiceScreenFrame& frame, float margin, float most) {
    // The lower bound is applied last and so wins. With a margin of 60 and a most of 980, a safe
    // height of 800 gives 740, 1200 gives 980 and 620 gives 600.
    return std::max(600.0f, std::min(frame.safe_size.y - margin, most));
}

}  // namespace

// The caret is an ordinary character of the label's text, so it counts in the layout whenever it
// is on.
std::string NameFieldText(std::string_view name, bool is_caret_on) {
    return std::string(name) + (is_caret_on ? "|" : "");
}

// Sets the text first and then fits the selection mark, because the mark is measured from the
// layout of the text now in the label. The mark is the label's sibling "NameSelection"; without
// one, only the text changes.
void ShowNameField(Label& field_label, const TextField& field, bool is_caret_on) {
    const bool is_selected = field.IsSuggestionSelected();
    field_label.text = NameFieldText(field.Text(), is_caret_on && !is_selected);
    Element& text = field_label.GetElement();
    Element* selection = text.Parent() != nullptr ? text.Parent()->Find("NameSelection") : nullptr;
    if (selection == nullptr) return;
    selection->SetActive(is_selected);
    if (!is_selected) return;
    // Behind the letters as they are set (the label's box is wider than the name).
    const TextLayout set = field_label.LayOut();
    constexpr float MARGIN = 4;
    // The layout counts from the label's top left corner with y down, elements from centres with y
    // up. For a 468 by 56 label at 0, 0 and letters from 0 to 120 across and 12 to 44 down, the
    // mark is 128 by 40 at x -234 + 60 = -174 and y 28 - 28 = 0.
    selection->size = {set.right - set.left + 2 * MARGIN, set.bottom - set.top + 2 * MARGIN};
    selection->position = {text.position.x - text.size.x / 2 + (set.left + set.right) / 2,
                           text.position.y + text.size.y / 2 - (set.top + set.bottom) / 2};
}

// The dialog starts with the caret on and no selection, whatever `name` is; showing a suggestion
// as selected takes a call of ShowNameField on the "PlayerName" label afterwards.
Element& BuildSignInDialog(Element& layer, const ServiceScreenFrame& frame,
                           const ServiceFonts& fonts, std::string_view name,
                           SignInHandlers handlers) {
    const Vec2 size{560, 440};
    const Panel p = BuildPanel(layer, "SignInDialog", frame, fonts, size, "Sign in");
    const float inner = size.x - 60;
    Text(*p.panel, "",
         "Sign in to post your total wins on the leaderboard and to keep your achievements.",
         fonts.text, 22, WHITE, {inner, 84}, {0, 94});
    Text(*p.panel, "", "PLAYER NAME", fonts.text, 16, MUTED, {inner, 26}, {0, 36});
    Element& field = Box(*p.panel, "NameField", {inner, 66}, {0, -6}, FIELD);
    // Added before the label because it belongs behind the letters. It has no size until
    // ShowNameField measures the name and switches it on.
    Box(field, "NameSelection", {0, 0}, {0, 0}, SELECTION).SetActive(false);
    Text(field, "PlayerName", NameFieldText(name, true), fonts.text, 30, FIELD_INK,
         {inner - 32, 56}, {0, 0});
    Text(*p.panel, "SignInHint", SIGN_IN_HINT, fonts.text, 17, MUTED, {inner, 30}, {0, -62});
    const Vec2 button{232, 70};
    const float y = -size.y / 2 + 58;
    // With a width of 560 the centres are -136 and 136, so the buttons span -252 to -20 and 20 to
    // 252.
    TextButton(*p.panel, "SignInCancel", "CANCEL", fonts, button, {-size.x / 4 + 4, y}, BUTTON_GRAY,
               std::move(handlers.cancel));
    TextButton(*p.panel, "SignInAccept", "SIGN IN", fonts, button, {size.x / 4 - 4, y}, BAND,
               std::move(handlers.accept));
    return *p.cover;
}

// Text and colour change together, so a cleared problem leaves no warning colour on the hint. A
// tree without the hint's label is left as it is.
void ShowSignInProblem(Element& dialog, std::string_view problem) {
    Element* hint = dialog.Find("SignInHint");
    Label* label = hint != nullptr ? hint->GetComponent<Label>() : nullptr;
    if (label == nullptr) return;
    label->text = problem.empty() ? std::string(SIGN_IN_HINT) : std::string(problem);
    label->color = problem.empty() ? MUTED : PROBLEM;
}

// Lays the panel out from the top with `y` as a cursor, after the close button and footer.
// `view.player` only feeds the footer; the highlighted row is chosen by `is_local_player`.
Element& BuildLeaderboard(Element& layer, const ServiceScreenFrame& frame,
                          const ServiceFonts& fonts, const LeaderboardView& view,
                          ScreenHandlers handlers) {
    const Vec2 size{600, PanelHeight(frame, 60, 980)};
    const Panel p = BuildPanel(layer, "Leaderboard", frame, fonts, size, "Leaderboard");
    AddCloseButton(p, fonts, std::move(handlers.close));
    AddFooter(p, fonts, view.player, std::move(handlers.sign_out));

    const float left = -size.x / 2 + 24;
    const float right = size.x / 2 - 24;
    float y = size.y / 2 - BAND_HEIGHT - 40;
    const bool is_old_copy = view.rows_are == LeaderboardView::Rows::OldCopy;
    // An old copy's note is longer, so the title gives up width to it. Both splits, 240 + 300 and
    // 380 + 160, add up to 540 of the 552 between the side margins.
    const float title_width = is_old_copy ? 240 : 380;
    Text(*p.panel, "LeaderboardName", view.title, fonts.title, 28, WHITE, {title_width, 44},
         {FromLeft(left, title_width), y});
    const std::string_view note_name = is_old_copy ? "LeaderboardOldCopy"
                                       : view.rows_are == LeaderboardView::Rows::Updating
                                           ? "LeaderboardUpdating"
                                           : "LeaderboardNote";
    const float note_width = is_old_copy ? 300 : 160;
    Text(*p.panel, note_name, view.note, fonts.text, 19, is_old_copy ? PROBLEM : MUTED,
         {note_width, 40}, {FromRight(right, note_width), y}, TextAnchor::MiddleRight);
    y -= 48;
    Text(*p.panel, "", "#", fonts.text, 16, MUTED, {50, 28}, {FromLeft(left, 50), y});
    Text(*p.panel, "", "PLAYER", fonts.text, 16, MUTED, {240, 28}, {FromLeft(left + 60, 240), y});
    Text(*p.panel, "", "TOTAL", fonts.text, 16, MUTED, {200, 28}, {FromRight(right, 200), y},
         TextAnchor::MiddleRight);

    // An empty board returns here, with its title, column heads, close button and footer already
    // in place.
    if (view.rows.empty()) {
        Text(*p.panel, "NoScores", "No scores yet", fonts.title, 28, WHITE, {500, 50}, {0, 40},
             TextAnchor::MiddleCenter);
        Text(*p.panel, "", "Win a spin to post your total wins.", fonts.text, 20, MUTED, {500, 40},
             {0, -6}, TextAnchor::MiddleCenter);
        return *p.cover;
    }

    constexpr float ROW = 58;
    const float top = y - 24;
    const float bottom = -size.y / 2 + 80;
    // A panel 980 high has `top` at 290 and `bottom` at -410, and 700 / 58 gives 12 whole rows.
    // The floor of one keeps `shown` from being empty below.
    const auto fitting = static_cast<std::size_t>(std::max(1.0f, (top - bottom) / ROW));
    // The rows from the top; the player's own row takes the last place when it lies below.
    std::vector<const LeaderboardRow*> shown;
    for (const LeaderboardRow& row : view.rows) {
        if (shown.size() < fitting) shown.push_back(&row);
    }
    const auto local = std::find_if(view.rows.begin(), view.rows.end(),
                                    [](const LeaderboardRow& r) { return r.is_local_player; });
    // Compared by address, since `shown` points into `view.rows`. With 12 places and the player in
    // the 40th row, the list is the first 11 rows and then that one. `back()` needs the non-empty
    // list that the early return and the floor of one provide.
    if (local != view.rows.end() && std::find(shown.begin(), shown.end(), &*local) == shown.end()) {
        shown.back() = &*local;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const LeaderboardRow& row = *shown[i];
        // The half puts the centre in the middle of the row's slot: with `top` at 290 the first
        // row sits at 261.
        const float row_y = top - ROW * (static_cast<float>(i) + 0.5f);
        const Color fill = row.is_local_player ? ROW_LOCAL : (i % 2 == 0 ? ROW_LIGHT : ROW_DARK);
        Element& box = Box(*p.panel, "LeaderboardRow", {size.x - 32, ROW - 6}, {0, row_y}, fill);
        const float row_left = -(size.x - 32) / 2 + 8;
        const float row_right = (size.x - 32) / 2 - 8;
        // Gold goes by rank, not by place in the list, so ties can gild more than three rows.
        Text(box, "Rank", std::to_string(row.rank), fonts.title, 24, row.rank <= 3 ? GOLD : WHITE,
             {50, 44}, {FromLeft(row_left + 8, 50), 0});
        Text(box, "Player", row.player, fonts.text, 24, WHITE, {290, 44},
             {FromLeft(row_left + 52, 290), 0});
        Text(box, "Total", GroupedNumber(row.value), fonts.title, 24,
             row.is_local_player ? GOLD : WHITE, {200, 44}, {FromRight(row_right, 200), 0},
             TextAnchor::MiddleRight);
    }
    return *p.cover;
}

// Rows keep the order they are given. Unlike the leaderboard, which drops rows that do not fit,
// this screen shows each one and adapts the row height to their number.
Element& BuildAchievements(Element& layer, const ServiceScreenFrame& frame,
                           const ServiceFonts& fonts, const std::vector<AchievementRowView>& rows,
                           std::string_view player, ScreenHandlers handlers) {
    const Vec2 size{600, PanelHeight(frame, 40, 1100)};
    const Panel p = BuildPanel(layer, "Achievements", frame, fonts, size, "Achievements");
    AddCloseButton(p, fonts, std::move(handlers.close));
    AddFooter(p, fonts, player, std::move(handlers.sign_out));

    const auto unlocked = static_cast<int64_t>(
        std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.unlocked_at; }));
    const float left = -size.x / 2 + 24;
    const float right = size.x / 2 - 24;
    const float summary_y = size.y / 2 - BAND_HEIGHT - 32;
    Text(*p.panel, "UnlockedCount",
         std::to_string(unlocked) + " of " + std::to_string(rows.size()) + " unlocked", fonts.title,
         22, WHITE, {300, 40}, {FromLeft(left, 300), summary_y});
    constexpr float TRACK = 220;
    Box(*p.panel, "", {TRACK, 12}, {FromRight(right, TRACK), summary_y}, BADGE_LOCKED);
    // With 5 of 20 unlocked the bar is 55 of the track's 220 and grows from the track's left edge.
    // At zero no bar is built.
    if (unlocked > 0 && !rows.empty()) {
        const float filled = TRACK * static_cast<float>(unlocked) / static_cast<float>(rows.size());
        Box(*p.panel, "UnlockedBar", {filled, 12}, {FromLeft(right - TRACK, filled), summary_y},
            GOLD);
    }

    const float top = summary_y - 30;
    const float bottom = -size.y / 2 + 74;
    // The empty case avoids a division by zero. A panel 1100 high leaves 876 for the rows: 20 rows
    // get 43.8 each, 10 rows are held to 54.
    const float row_height =
        rows.empty() ? 48
                     : std::clamp((top - bottom) / static_cast<float>(rows.size()), 34.0f, 54.0f);
    const float row_width = size.x - 32;
    const float row_left = -row_width / 2 + 8;
    const float row_right = row_width / 2 - 10;
    // Badge, star and font sizes follow the row height: a row of 54 gets a badge of 42, a star of
    // 33, a title of 21 and a description of 16.
    const float badge = row_height - 12;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AchievementRowView& row = rows[i];
        const bool is_unlocked = row.unlocked_at.has_value();
        const float y = top - row_height * (static_cast<float>(i) + 0.5f);
        Element& box = Box(*p.panel, "Achievement", {row_width, row_height - 4}, {0, y},
                           i % 2 == 0 ? ROW_LIGHT : ROW_DARK);
        Element& mark = Box(box, is_unlocked ? "Unlocked" : "Locked", {badge, badge},
                            {FromLeft(row_left, badge), 0}, is_unlocked ? GOLD : BADGE_LOCKED);
        Text(mark, "", "\u2605", fonts.text, static_cast<int>(badge * 0.8f),
             is_unlocked ? GOLD_INK : MUTED, {badge, badge}, {0, 0}, TextAnchor::MiddleCenter);
        const float text_left = row_left + badge + 12;
        const float text_width = 340;
        Text(box, "AchievementTitle", row.title, fonts.title, static_cast<int>(row_height * 0.4f),
             is_unlocked ? WHITE : DIMMED, {text_width, row_height * 0.5f},
             {FromLeft(text_left, text_width), row_height * 0.2f});
        Text(box, "AchievementDescription", row.description, fonts.text,
             static_cast<int>(row_height * 0.3f), MUTED, {text_width, row_height * 0.42f},
             {FromLeft(text_left, text_width), -row_height * 0.22f});
        // What remains right of the texts: 148 at a row height of 54. It grows as rows get lower,
        // because the narrower badge moves the texts left.
        const float when_width = row_right - (text_left + text_width) - 8;
        Text(box, "AchievementState",
             is_unlocked ? ServiceDateText(*row.unlocked_at) : std::string("Locked"), fonts.text,
             static_cast<int>(row_height * 0.32f), is_unlocked ? GOLD : MUTED,
             {when_width, row_height * 0.6f}, {FromRight(row_right, when_width), 0},
             TextAnchor::MiddleRight);
    }
    return *p.cover;
}

// Without a cover or touch target, so the screen beneath stays usable. The notice's centre lies 64
// below the safe area's top, which leaves a gap of 24 above its 80 height. Nothing here removes
// it; that is up to whoever holds the returned element.
Element& BuildNotice(Element& layer, const ServiceScreenFrame& frame, const ServiceFonts& fonts,
                     std::string_view caption, std::string_view text) {
    const Vec2 size{520, 80};
    const Vec2 at{frame.safe_position.x, frame.safe_position.y + frame.safe_size.y / 2 - 64};
    Element& notice =
        Box(layer, "ServiceNotice", size, at, Color{PANEL.r, PANEL.g, PANEL.b, 0.96f});
    Box(notice, "", {10, size.y}, {FromLeft(-size.x / 2, 10), 0}, BAND);
    Element& badge = Box(notice, "", {52, 52}, {FromLeft(-size.x / 2 + 26, 52), 0}, GOLD);
    Text(badge, "", "\u2605", fonts.text, 40, GOLD_INK, {52, 52}, {0, 0}, TextAnchor::MiddleCenter);
    const float left = -size.x / 2 + 96;
    const float width = size.x - 116;
    Text(notice, "NoticeCaption", caption, fonts.text, 17, MUTED, {width, 26},
         {FromLeft(left, width), 17});
    Text(notice, "NoticeText", text, fonts.title, 25, WHITE, {width, 36},
         {FromLeft(left, width), -12});
    return notice;
}

std::string GroupedNumber(int64_t value) {
    const bool is_negative = value < 0;
    // Counted as unsigned so that the lowest value has a magnitude too.
    uint64_t magnitude =
        is_negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    int count = 0;
    // Runs at least once so that 0 gives "0". Digits come lowest first, with a comma before each
    // further group of three: 1234567 is collected as "765,432,1" and turned round at the end,
    // which also brings the minus sign to the front.
    do {
        if (count > 0 && count % 3 == 0) digits.push_back(',');
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++count;
    } while (magnitude > 0);
    if (is_negative) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

// The moment is local already, so no time zone is applied here.
std::string ServiceDateText(std::chrono::local_seconds moment) {
    using namespace std::chrono;
    static constexpr std::array<const char*, 12> MONTHS = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Rounds towards the past, so the time of day stays between 0 and 24 hours even for moments
    // before 1970.
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    char text[48];
    std::snprintf(text, sizeof text, "%u %s %d, %02d:%02d", static_cast<unsigned>(date.day()),
                  MONTHS[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    return text;
}

}  // namespace kestrune
