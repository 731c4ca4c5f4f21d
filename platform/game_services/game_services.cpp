/*
 * Finds a registered leaderboard or achievement by its id, scanning from the front, so the first
 * of two equal ids wins and an unknown id gives null. The pointer leads into the catalogue's own
 * vector and dangles once that vector is changed or destroyed.
 */
#include "platform/game_services/game_services.hpp"

#include <algorithm>

namespace kestrune {

const LeaderboardInfo* GameServicesCatalogue::FindLeaderboard(std::string_view id) const {
    const auto found = std::find_if(leaderboards.begin(), leaderboards.end(),
                                    [id](const LeaderboardInfo& l) { return l.id == id; });
    return found == leaderboards.end() ? nullptr : &*found;
}

const AchievementInfo* GameServicesCatalogue::FindAchievement(std::string_view id) const {
    const auto found = std::find_if(achievements.begin(), achievements.end(),
                                    [id](const AchievementInfo& a) { return a.id == id; });
    return found == achievements.end() ? nullptr : &*found;
}

}  // namespace kestrune
