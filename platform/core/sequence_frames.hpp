#pragma once

#include <cstddef>

namespace kestrune::detail {

// The memory of sequences' coroutine frames. A spin starts a handful of sequences, and a
// frame of each size is needed again and again: freed frames are kept per size class (64
// bytes apart, up to MAX_POOLED_FRAME) and given out again, so a game in steady state makes
// no heap allocation for its sequences. Larger frames come from the heap. Each thread keeps
// its own free frames (the stage runs on one).
inline constexpr std::size_t FRAME_SIZE_STEP = 64;
inline constexpr std::size_t MAX_POOLED_FRAME = 2048;
// Free frames kept per size class; more go back to the heap.
inline constexpr std::size_t MAX_FREE_FRAMES = 256;

void* AllocateSequenceFrame(std::size_t size);
void FreeSequenceFrame(void* frame, std::size_t size) noexcept;

// Free frames kept on this thread, all classes together; for tests.
std::size_t FreeSequenceFrames();

}  // namespace kestrune::detail
