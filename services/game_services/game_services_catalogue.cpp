/*
 * Builds the leaderboard and achievement entries shown to the player and bundles them with a
 * folder, a default name and fonts into the desktop service's settings. The ids come from
 * GameServiceIds, the same constants the controller uses for its leaderboard calls, so both sides
 * agree on them without repeating the text.
 */
#include "services/game_services/game_services_catalogue.hpp"

#include <string>

#include "screens/element_factory.hpp"
#include "services/game_services/game_service_ids.hpp"

namespace kestrune {

// The achievements stand in the same order as ACHIEVEMENT_IDS, so the entry at index k belongs to
// win kind k + 1: "Triple Red 7" is at index 11, for kind 12. The compiler does not check that the
// two lists match, so a new kind has to be added to both, along with ACHIEVEMENT_COUNT.
GameServicesCatalogue KestruneGameServicesCatalogue() {
    using Ids = GameServiceIds;
    // The conversion is spelled out because a string_view does not turn into a std::string
    // implicitly.
    auto entry = [](std::string_view id, const char* title, const char* description) {
        return AchievementInfo{std::string(id), title, description};
    };
    // Designated initializers must follow the order in which the struct declares its members, so
    // these two cannot be swapped freely.
    return {
        .leaderboards = {{std::string(Ids::leaderboard_total_wins), "Total Wins"}},
        .achievements = {
            entry(Ids::achievement_triple_diamond, "Triple Diamond",
                  "Three wilds on any Triple machine"),
            entry(Ids::achievement_triple_bonus, "Triple Bonus", "Three wilds on Big Bonus"),
            entry(Ids::achievement_super_double, "Super Double", "Three wilds on Double Deluxe"),
            entry(Ids::achievement_super_10x, "Super 10x", "Three wilds on Ten Times"),
            entry(Ids::achievement_super_50x, "Super 50x", "The top line of Fifty Times"),
            entry(Ids::achievement_super_100x, "Super 100x", "The top line of Hundred Times"),
            entry(Ids::achievement_super_5x, "Super 5x",
                  "The top line of Five Times or 2X 3X 4X 5X"),
            entry(Ids::achievement_super_4x, "Super 4x", "The 4x top line of 2X 3X 4X 5X"),
            entry(Ids::achievement_super_3x, "Super 3x", "The 3x top line of 2X 3X 4X 5X"),
            entry(Ids::achievement_super_2x, "Super 2x", "The 2x top line of 2X 3X 4X 5X"),
            entry(Ids::achievement_red_white_blue_7, "Red, White and Blue 7",
                  "A red, a white and a blue seven in a row"),
            entry(Ids::achievement_triple_red_7, "Triple Red 7", "Three red sevens"),
            entry(Ids::achievement_triple_white_7, "Triple White 7", "Three white sevens"),
            entry(Ids::achievement_triple_blue_7, "Triple Blue 7", "Three blue sevens"),
            entry(Ids::achievement_triple_7, "Triple 7", "Three sevens of mixed colours"),
            entry(Ids::achievement_triple_wild, "Triple Wild",
                  "Three wilds on Fifty, Hundred Times or American"),
            entry(Ids::achievement_triple_cherry, "Triple Cherry",
                  "Three wild cherries on Wild Cherry"),
            entry(Ids::achievement_triple_double, "Triple Double",
                  "Only wilds on Triple Double, a 2x among them"),
            entry(Ids::achievement_red_white_blue, "Red, White and Blue",
                  "A red, a white and a blue bar in a row"),
        }};
}

// The catalogue is built anew on each call, and the folder is passed on as given, without a check
// that it exists.
DesktopGameServicesSettings DesktopGameServicesSettingsFor(const std::filesystem::path& folder) {
    return {.folder = folder,
            .catalogue = KestruneGameServicesCatalogue(),
            .default_name = "Player",
            .text_font = std::string(COMMON_FONT),
            .title_font = std::string(BOLD_FONT)};
}

}  // namespace kestrune
