/*
 * Emits the Xoshiro256 spin code that the header's extern declarations make callers link against.
 */
#include "engine/spin_outcome.hpp"

namespace kestrune {

template Luck DrawLuck(const MachineTables&, SpinState&, const SpinInputs&, Xoshiro256&);
template void DrawMachines(MachineTables&, SpinState&, const SpinInputs&, int32_t, Xoshiro256&);
// DrawMachinesRepeatedly has no line here, its callback type being the caller's.
template Luck DrawOutcome(MachineTables&, SpinState&, const SpinInputs&, Xoshiro256&);

}  // namespace kestrune
