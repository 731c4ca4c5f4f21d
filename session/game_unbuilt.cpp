// Parts of the controller that are not built yet. Each stub only records that it was called
// (so tests can see the calls reach it); the issue that builds a part deletes its stubs here.
// A stub that owes its caller an answer gives the one of a service with nothing to offer.
#include "session/game.hpp"

namespace kestrune {}  // namespace kestrune
