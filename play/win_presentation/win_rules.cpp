/*
 * Pure functions that turn a spin's result into display choices: whether the frames flash and
 * which banner sprite is named. ChooseWinBanner ties the banner rules together, preferring a group
 * of machines and otherwise passing the result of BestWinKind to WinBannerSprite.
 */
#include "play/win_presentation/win_rules.hpp"

#include <algorithm>

namespace kestrune {

bool IsFrameFlashed(int64_t win, int32_t bet, int32_t machines, int32_t paylines, bool is_bonus) {
    if (machines > 1 || is_bonus) return true;
    if (bet <= 0) return false;
    // Whole bets are counted first: a win of 19 at bet 10 counts as 1, so one machine with 9
    // paylines gives 9 and does not flash, while a win of 20 gives 18 and does.
    return win / bet * machines * paylines > 9;
}

std::string WinBannerSprite(Types kind) {
    if (kind == Types::trivial || kind == Types::none) return {};
    const std::string_view name = TypesName(kind);
    if (name.empty()) return {};
    // Without a "__" in the name, find returns npos and substr keeps the whole name.
    return "Images/txt_" + std::string(name.substr(0, name.find("__")));
}

std::string GroupBannerSprite(int32_t machines) {
    switch (machines) {
        case 6:
            return "Images/txt_sextuplets";
        case 5:
            return "Images/txt_quintuplets";
        case 4:
            return "Images/txt_quadruplets";
        case 3:
            return "Images/txt_triplets";
        default:
            return "Images/txt_twins";
    }
}

std::string BonusBannerSprite(int32_t multiplier) {
    return "Images/txt_bonus" + std::to_string(multiplier) + "x";
}

Types BestWinKind(const SpinState& state, int32_t machines, int32_t paylines) {
    // Starting from none works with std::min only while none is numbered above the winning kinds.
    auto best = static_cast<int32_t>(Types::none);
    // Clamping keeps both indexes inside the win_type table; a negative count becomes an empty
    // loop.
    const int32_t m_end = std::clamp(machines, 0, MAX_MACHINES);
    const int32_t p_end = std::clamp(paylines, 0, MAX_PAYLINES);
    for (int32_t m = 0; m < m_end; ++m) {
        for (int32_t p = 0; p < p_end; ++p) {
            const auto kind = static_cast<int32_t>(
                state.win_type[static_cast<std::size_t>(m)][static_cast<std::size_t>(p)]);
            // A payline not evaluated yet holds no kind (0).
            if (kind >= 1) best = std::min(best, kind);
        }
    }
    return static_cast<Types>(best);
}

std::string ChooseWinBanner(const SpinState& state, int32_t machines, int32_t paylines) {
    const auto groups = state.identicals.Groups();
    if (!groups.empty()) return GroupBannerSprite(groups.back().size);
    return WinBannerSprite(BestWinKind(state, machines, paylines));
}

}  // namespace kestrune
