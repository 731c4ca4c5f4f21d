#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vec2.hpp"
#include "platform/game_services/game_services.hpp"
#include "platform/resources/font.hpp"
#include "platform/text/text_field.hpp"

namespace kestrune {

class Element;
class Label;

// The screens of the desktop's game services: its sign-in dialog, its leaderboard and
// achievements screens and its short notices. They have a look of their own (flat slate panels,
// a teal band), so the player sees the service speaking rather than the game. Each screen is a
// see-through cover over the whole window that takes every touch, with its panel in the middle
// of the safe area.
struct ServiceScreenFrame {
    Vec2 win_size;
    Vec2 safe_size;
    Vec2 safe_position;  // the safe area's centre from the window's centre
};

struct ServiceFonts {
    FontPtr text;
    FontPtr title;
};

struct SignInHandlers {
    std::function<void()> accept;
    std::function<void()> cancel;
};

// The sign-in dialog: a name field with `name` in it and the two buttons. Returns the cover;
// its field's label is the element named "PlayerName".
Element& BuildSignInDialog(Element& layer, const ServiceScreenFrame& frame,
                           const ServiceFonts& fonts, std::string_view name,
                           SignInHandlers handlers);
// What the field shows: the name and, while the caret is on, the caret after it.
std::string NameFieldText(std::string_view name, bool is_caret_on);
// The field's label (the element "PlayerName") showing what the field holds: a suggestion
// still selected stands on a selection mark without a caret, as typing replaces it.
void ShowNameField(Label& field_label, const TextField& field, bool is_caret_on);
// Says why the name cannot be taken, in the place of the keys' hint; "" shows the hint again.
void ShowSignInProblem(Element& dialog, std::string_view problem);

struct ScreenHandlers {
    std::function<void()> close;
    std::function<void()> sign_out;
};

struct LeaderboardView {
    std::string title;  // the leaderboard's own name
    std::vector<LeaderboardRow> rows;
    std::string player;  // who is signed in
    // Beside the name: the span shown, or why the rows may be old ("Offline: copy of ...").
    // The note's element is named after it: "LeaderboardNote" over rows as the service has
    // them, "LeaderboardUpdating" while newer ones are on their way, "LeaderboardOldCopy" (in
    // the colour of a problem) over an old copy.
    enum class Rows { Current, Updating, OldCopy };
    std::string note = "All time";
    Rows rows_are = Rows::Current;
};

Element& BuildLeaderboard(Element& layer, const ServiceScreenFrame& frame,
                          const ServiceFonts& fonts, const LeaderboardView& view,
                          ScreenHandlers handlers);

struct AchievementRowView {
    std::string title;
    std::string description;
    std::optional<std::chrono::local_seconds> unlocked_at;  // none: locked
};

Element& BuildAchievements(Element& layer, const ServiceScreenFrame& frame,
                           const ServiceFonts& fonts, const std::vector<AchievementRowView>& rows,
                           std::string_view player, ScreenHandlers handlers);

// A notice at the top of the safe area that takes no touches ("Achievement unlocked" over the
// achievement's name); it goes by itself after a few seconds.
Element& BuildNotice(Element& layer, const ServiceScreenFrame& frame, const ServiceFonts& fonts,
                     std::string_view caption, std::string_view text);
inline constexpr float NOTICE_SECONDS = 3;

// 1234567 as "1,234,567".
std::string GroupedNumber(int64_t value);
// A local moment as "23 Dec 2026, 10:04".
std::string ServiceDateText(std::chrono::local_seconds moment);

}  // namespace kestrune
