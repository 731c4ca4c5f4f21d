#include "platform/core/sequence_frames.hpp"

#include <array>
#include <new>

namespace kestrune::detail {

namespace {

constexpr std::size_t CLASSES = MAX_POOLED_FRAME / FRAME_SIZE_STEP;

// A free frame holds the link to the next one of its class.
struct FreeFrame {
    FreeFrame* next;
};

// Plain data with no destructor: frames freed while the program ends (a stage torn down by a
// static's destructor) still find their list. What is left at exit is reachable from here.
struct FreeLists {
    std::array<FreeFrame*, CLASSES> heads;
    std::array<std::size_t, CLASSES> counts;
};
thread_local constinit FreeLists free_lists{};

std::size_t ClassOf(std::size_t size) {
    return (size + FRAME_SIZE_STEP - 1) / FRAME_SIZE_STEP - 1;
}

}  // namespace

void* AllocateSequenceFrame(std::size_t size) {
    if (size == 0 || size > MAX_POOLED_FRAME) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (FreeFrame* frame = free_lists.heads[c]) {
        free_lists.heads[c] = frame->next;
        --free_lists.counts[c];
        return frame;
    }
    return ::operator new((c + 1) * FRAME_SIZE_STEP);
}

void FreeSequenceFrame(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) return;
    if (size == 0 || size > MAX_POOLED_FRAME) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = ClassOf(size);
    if (free_lists.counts[c] >= MAX_FREE_FRAMES) {
        ::operator delete(frame);
        return;
    }
    auto* free_frame = static_cast<FreeFrame*>(frame);
    free_frame->next = free_lists.heads[c];
    free_lists.heads[c] = free_frame;
    ++free_lists.counts[c];
}

std::size_t FreeSequenceFrames() {
    std::size_t total = 0;
    for (std::size_t count : free_lists.counts)
        total += count;
    return total;
}

}  // namespace kestrune::detail
