#pragma once

#include <cstdint>

namespace kestrune::bench {

// Heap allocations made through operator new since the program started.
int64_t AllocationCount();

}  // namespace kestrune::bench
