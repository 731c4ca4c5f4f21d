/*
 * Records the environment and turns ready at once: `on_done`, if given, runs before Initialize
 * returns.
 */
#include "platform/store/online_services.hpp"

namespace kestrune {

void DesktopServicesCore::Initialize(const Options& options, std::function<void(bool)> on_done) {
    _environment = options.environment;
    _state = State::Initialized;
    if (on_done) on_done(true);
}

}  // namespace kestrune
