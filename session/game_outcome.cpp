#include "engine/spin_outcome.hpp"
#include "session/game_random.hpp"

namespace kestrune {

// The game's spin, declared in spin_cycle.cpp: compiled here, apart from the controller's
// declaration, so that a change to the controller does not compile every theme's machines again.
template Luck DrawOutcome(MachineTables&, SpinState&, const SpinInputs&, GameRandom&);

}  // namespace kestrune
