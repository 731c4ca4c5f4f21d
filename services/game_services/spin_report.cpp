/*
 * Maps the special win kinds of a spin's paylines to achievement ids, which Game::ReportSpinResult
 * then reports one by one at 100 percent.
 */
#include "services/game_services/spin_report.hpp"

#include <algorithm>

namespace kestrune {

bool HasAchievement(Types kind) {
    const auto value = static_cast<int32_t>(kind);
    return value >= 1 && value <= static_cast<int32_t>(ACHIEVEMENT_COUNT);
}

std::vector<std::string_view> SpinAchievements(
    const SpinState& spin, int32_t machines, int32_t paylines,
    const std::array<std::string_view, ACHIEVEMENT_COUNT>& achievement_ids) {
    std::vector<std::string_view> reported;
    // Both counts are clamped before they bound the loops, so a negative one gives an empty list.
    const int32_t sets = std::clamp(machines, 0, MAX_MACHINES);
    const int32_t lines = std::clamp(paylines, 0, MAX_PAYLINES);
    for (int32_t m = 0; m < sets; ++m) {
        const auto& kinds = spin.win_type[static_cast<std::size_t>(m)];
        for (int32_t l = 0; l < lines; ++l) {
            const Types kind = kinds[static_cast<std::size_t>(l)];
            if (!HasAchievement(kind)) continue;
            const auto first = kinds.begin() + l;
            if (std::find(kinds.begin(), first, kind) != first)
                continue;  // shown on an earlier line
            // Kinds count from 1 and ids from 0, so kind 12 takes entry 11. HasAchievement has
            // already excluded 0, which would wrap round here.
            reported.push_back(achievement_ids[static_cast<std::size_t>(kind) - 1]);
        }
    }
    return reported;
}

}  // namespace kestrune
