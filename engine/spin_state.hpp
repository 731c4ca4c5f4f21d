#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/machine_tables.hpp"
#include "engine/types.hpp"

namespace kestrune {

// Machines whose identical winning centre lines were paid n times over.
struct IdenticalGroup {
    std::array<int32_t, MAX_MACHINES> machines{};
    int32_t size = 0;

    std::span<const int32_t> Members() const {
        return {machines.data(), static_cast<size_t>(size)};
    }
};

// The groups of one spin; at most four machines, so at most four groups while grouping runs.
struct IdenticalGroups {
    std::array<IdenticalGroup, MAX_MACHINES> groups{};
    int32_t size = 0;

    void Clear() { size = 0; }
    std::span<const IdenticalGroup> Groups() const {
        return {groups.data(), static_cast<size_t>(size)};
    }
};

// The drawn outcome of a spin and its wins, per machine. Fixed capacity: a spin never
// allocates; only the first MACHINE machines and the first _payline paylines are meaningful.
struct SpinState {
    using Window = std::array<int32_t, 3>;  // codes of rows 0 (bottom), 1 (centre), 2 (top)

    std::array<std::array<int32_t, REELS>, MAX_MACHINES> reel_index{};
    std::array<std::array<int32_t, REELS>, MAX_MACHINES> reel_adjust{};
    std::array<std::array<Window, REELS>, MAX_MACHINES> reel_item{};
    std::array<int64_t, MAX_MACHINES> win_machine{};
    // What each payline paid; a group of identical machines multiplies it with win_machine.
    std::array<std::array<int64_t, MAX_PAYLINES>, MAX_MACHINES> win_line{};
    std::array<std::array<Types, MAX_PAYLINES>, MAX_MACHINES> win_type{};
    std::array<std::array<std::array<int32_t, REELS>, MAX_PAYLINES>, MAX_MACHINES> win_position{};
    Types win_type_name = Types::none;
    IdenticalGroups identicals;
    int64_t _win = 0;
    int32_t bonus_index = 0;
    int32_t lucky_timer = 0;  // spins left in the lucky streak; lives across themes
    bool isBonusAvailable = false;
};

}  // namespace kestrune
