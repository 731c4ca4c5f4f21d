#pragma once

namespace kestrune {

// Allocations made through the global operator new since the program started.
long long AllocationCount();

}  // namespace kestrune
