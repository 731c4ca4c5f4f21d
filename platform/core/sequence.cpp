/*
 * Implements the waits a sequence can await. A Wait function only packs its argument into an
 * awaiter; co_await then calls await_suspend, which records in the coroutine's promise what the
 * sequence is waiting for. The promise's scheduler must be set by then, as it supplies the current
 * frame and time.
 */
#include "platform/core/sequence.hpp"

#include <cmath>

#include "platform/core/sequence_scheduler.hpp"

namespace kestrune {
namespace detail {

namespace {
SequenceWait& FreshWait(Sequence::Handle h, SequenceWait::Kind kind) {
    SequenceWait& wait = h.promise().wait;
    // Clears the previous wait's predicate, target and result, so an old is_cancelled is not
    // reported again.
    wait = {};
    wait.kind = kind;
    wait.after_frame = h.promise().scheduler->Frame();
    return wait;
}
}  // namespace

void SecondsAwaiter::await_suspend(Sequence::Handle h) {
    handle = h;
    SequenceWait& wait = FreshWait(h, SequenceWait::Kind::SECONDS);
    wait.due_ns = h.promise().scheduler->NowNs() + (ns > 0 ? ns : 0);
}

void FramesAwaiter::await_suspend(Sequence::Handle h) {
    handle = h;
    SequenceWait& wait = FreshWait(h, SequenceWait::Kind::FRAMES);
    // In frame 10, a count of 3 is due in frame 13; 1, 0 or a negative count in frame 11.
    wait.due_frame = wait.after_frame + (frames > 1 ? frames : 1);
}

void UntilAwaiter::await_suspend(Sequence::Handle h) {
    handle = h;
    SequenceWait& wait = FreshWait(h, SequenceWait::Kind::UNTIL);
    wait.until = std::move(predicate);
}

bool SequenceAwaiter::await_suspend(Sequence::Handle h) {
    handle = h;
    SequenceWait& wait = FreshWait(h, SequenceWait::Kind::SEQUENCE);
    if (!h.promise().scheduler->IsRunning(target)) {
        // Returning false resumes the coroutine at once, so no pending wait may stay recorded; the
        // cleared result reads as not cancelled.
        wait.kind = SequenceWait::Kind::NONE;
        return false;
    }
    wait.target = target;
    return true;
}

}  // namespace detail

detail::SecondsAwaiter WaitSeconds(float seconds) {
    // NaN and negative waits count as 0; huge ones are bounded to about 290 years.
    const double ns = std::isnan(seconds) ? 0.0 : std::round(static_cast<double>(seconds) * 1e9);
    // The bound stays below the int64 maximum of about 9.22e18, so the cast is defined even for
    // infinity.
    const double bounded = ns < 0 ? 0 : (ns > 9.0e18 ? 9.0e18 : ns);
    return WaitNanoseconds(static_cast<std::int64_t>(bounded));
}

detail::SecondsAwaiter WaitNanoseconds(std::int64_t ns) {
    detail::SecondsAwaiter awaiter;
    awaiter.ns = ns;
    return awaiter;
}

detail::FramesAwaiter WaitFrames(int frames) {
    detail::FramesAwaiter awaiter;
    awaiter.frames = frames;
    return awaiter;
}

detail::UntilAwaiter WaitUntil(std::function<bool()> predicate) {
    detail::UntilAwaiter awaiter;
    awaiter.predicate = std::move(predicate);
    return awaiter;
}

detail::SequenceAwaiter WaitFor(SequenceId sequence) {
    detail::SequenceAwaiter awaiter;
    awaiter.target = sequence;
    return awaiter;
}

}  // namespace kestrune
