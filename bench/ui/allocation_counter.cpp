// Replaces the benchmark program's global operator new to count allocations. In a file of its
// own so the compiler does not pair inlined allocations with the replacement; the count has to
// be a global because operator new is one.
#include "bench/ui/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace kestrune {

long long AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace kestrune
