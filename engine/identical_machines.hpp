#pragma once

#include "engine/machine_tables.hpp"
#include "engine/spin_state.hpp"

namespace kestrune {

// Groups the winning machines listed one per group in `identicals` by their centre line (codes
// before the nudge, the first member standing for its group); keeps the groups of two or more
// and pays each of their members as many times over as the group has members.
void GroupIdenticalMachines(const MachineTables& tables, SpinState& state);

}  // namespace kestrune
