#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/spin_state.hpp"
#include "engine/types.hpp"

namespace kestrune {

// How a won spin is shown: whether the reel frames flash and which banner pops over the game
// screen. Standard library and engine/ only.

// The frames of a winning machine flash on a four-machine theme, when the win is above nine
// bets over the paylines played (the whole spin's win, in whole bets, times machines times
// paylines), and when the bonus wheel turns.
bool IsFrameFlashed(int64_t win, int32_t bet, int32_t machines, int32_t paylines, bool is_bonus);

// The bonus wheel is about to turn.
inline constexpr std::string_view SPIN_BONUS_BANNER = "Images/txt_spinbonus";

// The banner of a kind of win: "Images/txt_" + the kind's name up to its first "__"; none ("")
// for `trivial` and `none`.
std::string WinBannerSprite(Types kind);

// The banner of a group of machines that hit the same line: twins, triplets, ... sextuplets;
// any size without a name of its own shows twins.
std::string GroupBannerSprite(int32_t machines);

// The wheel's multiplier once the wheel rests, "Images/txt_bonus8x".
std::string BonusBannerSprite(int32_t multiplier);

// The best kind of the spin (the lowest number) over the first `machines` machines and their
// first `paylines` paylines; `none` when nothing won.
Types BestWinKind(const SpinState& state, int32_t machines, int32_t paylines);

// The banner of a won spin that does not turn the wheel: the group banner of the last group
// when machines were grouped, else the best kind's banner ("" for none).
std::string ChooseWinBanner(const SpinState& state, int32_t machines, int32_t paylines);

}  // namespace kestrune
