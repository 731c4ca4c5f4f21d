// Replaces the global operator new of every benchmark program to count allocations. Kept in a
// file of its own so the compiler does not pair inlined allocations with the replacement; the
// count is a global because operator new is one.

#include "bench/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

// Replacing the global allocation functions with malloc and free is the point here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<int64_t> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

#pragma GCC diagnostic pop

namespace kestrune::bench {

int64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace kestrune::bench
