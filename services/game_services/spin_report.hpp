#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/spin_state.hpp"
#include "engine/types.hpp"
#include "services/game_services/game_service_ids.hpp"

namespace kestrune {

// A special kind of win, one with an achievement (1 to 19).
bool HasAchievement(Types kind);

// The achievements a paid spin reports, in order: reel set by reel set, each special kind its
// paylines show, the first time it shows there. A kind on two reel sets is reported twice; on
// two paylines of one reel set, once.
std::vector<std::string_view> SpinAchievements(
    const SpinState& spin, int32_t machines, int32_t paylines,
    const std::array<std::string_view, ACHIEVEMENT_COUNT>& achievement_ids);

}  // namespace kestrune
