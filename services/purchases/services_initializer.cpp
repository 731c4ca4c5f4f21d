#include "services/purchases/services_initializer.hpp"

namespace kestrune {

ServicesInitializer::ServicesInitializer(Element& element, OnlineServicesCore* core)
    : Component(element), _core(core) {}

void ServicesInitializer::Start() {
    // Nothing is done with the answer: IsInitialized tells the waiting purchases.
    if (_core != nullptr) _core->Initialize({.environment = environment}, nullptr);
}

bool ServicesInitializer::IsInitialized() const {
    return _core != nullptr && _core->GetState() == OnlineServicesCore::State::Initialized;
}

}  // namespace kestrune
