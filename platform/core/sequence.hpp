#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/sequence_frames.hpp"

namespace kestrune {

class SequenceScheduler;

// Names a started sequence; stays valid (reads as not running) after the sequence ends.
struct SequenceId {
    std::uint64_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(SequenceId, SequenceId) = default;
};

// What a wait reports when the sequence goes on. Only WaitFor can be cancelled while the
// waiting sequence lives: it wakes with is_cancelled when the awaited sequence was ended by
// its owner instead of finishing.
struct WaitResult {
    bool is_cancelled = false;
};

// What a suspended sequence is waiting for.
struct SequenceWait {
    enum class Kind : std::uint8_t { NONE, SECONDS, FRAMES, UNTIL, SEQUENCE };
    Kind kind = Kind::NONE;
    std::int64_t due_ns = 0;       // SECONDS: game time at which it is due
    std::int64_t after_frame = 0;  // never due in the frame it was made in (or earlier)
    std::int64_t due_frame = 0;    // FRAMES
    std::function<bool()> until;   // UNTIL
    SequenceId target;             // SEQUENCE
    WaitResult result;
};

// A timed sequence: a C++20 coroutine returning Sequence. It does nothing until started on an
// element or on the stage, which takes it over; it then runs at once up to its first wait.
//
//   Sequence Blink(Ref<Element> light) {
//       co_await WaitSeconds(0.5f);
//       if (light) light->SetActive(false);
//   }
//   element.StartSequence(Blink(light));
//
// Only the waits below can be awaited. Move-only; destroying an unstarted Sequence frees its
// frame.
class Sequence {
  public:
    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        SequenceWait wait;
        std::exception_ptr error;

        // Frames come from the sequences' own pool (sequence_frames.hpp).
        static void* operator new(std::size_t size) { return detail::AllocateSequenceFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeSequenceFrame(frame, size);
        }

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class Awaiter>
        requires requires { typename Awaiter::IsSequenceWait; }
        Awaiter&& await_transform(Awaiter&& awaiter) { return std::forward<Awaiter>(awaiter); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool IsEmpty() const { return !_handle; }

  private:
    friend class SequenceScheduler;
    explicit Sequence(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }
    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }
    Handle _handle;
};

namespace detail {

// Shared by every wait: the sequence's handle is stored so the result can be read on resume.
struct WaitAwaiterBase {
    using IsSequenceWait = void;
    Sequence::Handle handle;
    bool await_ready() const noexcept { return false; }
    WaitResult await_resume() const { return handle.promise().wait.result; }
};

struct SecondsAwaiter : WaitAwaiterBase {
    std::int64_t ns;
    void await_suspend(Sequence::Handle h);
};
struct FramesAwaiter : WaitAwaiterBase {
    std::int64_t frames;
    void await_suspend(Sequence::Handle h);
};
struct UntilAwaiter : WaitAwaiterBase {
    std::function<bool()> predicate;
    void await_suspend(Sequence::Handle h);
};
struct SequenceAwaiter : WaitAwaiterBase {
    SequenceId target;
    bool await_suspend(Sequence::Handle h);  // false: the target is not running, go on
};

}  // namespace detail

// Waits game time; resumed in the sequence phase of the first frame whose time has reached it.
// 0 (or less) waits to the next frame.
detail::SecondsAwaiter WaitSeconds(float seconds);
detail::SecondsAwaiter WaitNanoseconds(std::int64_t ns);
// Waits n frames (n <= 1: the next frame).
detail::FramesAwaiter WaitFrames(int frames);
// Checked once per frame from the next frame on; goes on in the first frame it returns true.
detail::UntilAwaiter WaitUntil(std::function<bool()> predicate);
// Waits until another sequence has ended; is_cancelled when it was ended by its owner.
// A sequence that is not running (or an empty id) does not wait.
detail::SequenceAwaiter WaitFor(SequenceId sequence);

}  // namespace kestrune
