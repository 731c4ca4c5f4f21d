#pragma once

#include <vector>

#include "platform/store/sandbox/sandbox_store.hpp"

namespace kestrune {

// The six packs as the sandbox store lists them, as a store's console would: the product ids,
// a title, the credits before any VIP share, and the default price texts.
std::vector<SandboxProduct> SandboxCatalogue();

}  // namespace kestrune
