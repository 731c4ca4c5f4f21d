/*
 * Runs coroutines from a vector of entries: Start adds one and resumes it at once, and ResumeDue
 * later resumes those whose wait is over. Finished and cancelled sequences both go through End,
 * which destroys the frame and wakes waiters. An ended entry stays as a hole with an empty handle,
 * because callers further up the stack may still hold indices; Compact closes the holes when
 * _depth is 0.
 */
#include "platform/core/sequence_scheduler.hpp"

#include <algorithm>

namespace kestrune {

SequenceScheduler::~SequenceScheduler() {
    CancelAll();
}

SequenceId SequenceScheduler::Start(Sequence sequence, ObjectId owner) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) return {};
    handle.promise().scheduler = this;
    const SequenceId id{_next_id++};
    _entries.push_back({id, owner, handle});
    ++_live;
    Resume(_entries.size() - 1);
    return id;
}

void SequenceScheduler::Resume(std::size_t i) {
    Sequence::Handle handle = _entries[i].handle;
    _entries[i].is_running = true;
    ++_depth;
    handle.resume();
    --_depth;
    // The coroutine may have started others: the vector may have moved, but nothing is erased
    // while a resume is in progress, so index i still names this entry.
    Entry& entry = _entries[i];
    entry.is_running = false;
    // Copied out now, since End destroys the promise that holds it; it is rethrown last, when the
    // entry is already tidied up.
    std::exception_ptr error = handle.promise().error;
    if (handle.done()) {
        End(i, false);
    } else if (entry.is_cancel_requested) {
        End(i, true);
    }
    if (error) std::rethrow_exception(error);
}

void SequenceScheduler::End(std::size_t i, bool is_cancelled) {
    // The handle is emptied and _live lowered before the frame is destroyed, so a destructor that
    // cancels this same id finds nothing to end twice.
    Sequence::Handle handle = std::exchange(_entries[i].handle, {});
    const SequenceId id = _entries[i].id;
    --_live;
    ++_depth;
    handle.destroy();  // the locals' destructors may start or cancel other sequences
    --_depth;
    NotifyWaiters(id, is_cancelled);
}

void SequenceScheduler::NotifyWaiters(SequenceId ended, bool is_cancelled) {
    for (Entry& entry : _entries) {
        if (!entry.handle) continue;
        SequenceWait& wait = entry.handle.promise().wait;
        if (wait.kind == SequenceWait::Kind::SEQUENCE && wait.target == ended) {
            // An empty target is what IsDue looks for. The waiter is not resumed here: one later
            // in the vector can go on in the same ResumeDue pass, an earlier one in the next.
            wait.target = {};
            wait.result.is_cancelled = is_cancelled;
        }
    }
}

bool SequenceScheduler::IsDue(const SequenceWait& wait) const {
    switch (wait.kind) {
        case SequenceWait::Kind::SECONDS:
            return _frame > wait.after_frame && _now_ns >= wait.due_ns;
        case SequenceWait::Kind::FRAMES:
            return _frame >= wait.due_frame;
        case SequenceWait::Kind::UNTIL:
            // The frame test comes first, so the predicate is not called in the frame the wait was
            // made in; an empty predicate counts as true.
            return _frame > wait.after_frame && (!wait.until || wait.until());
        case SequenceWait::Kind::SEQUENCE:
            return !wait.target;
        case SequenceWait::Kind::NONE:
            return false;
    }
    return false;
}

void SequenceScheduler::ResumeDue() {
    // Sequences started during this phase already ran up to their first wait.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_entries[i].handle || _entries[i].is_running) continue;
        if (IsDue(_entries[i].handle.promise().wait)) Resume(i);
    }
    if (_depth == 0) Compact();
}

void SequenceScheduler::Cancel(SequenceId id) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].id != id || !_entries[i].handle) continue;
        // A coroutine may only be destroyed while suspended, so a running one is just marked; it
        // runs on to its next wait, where Resume ends it.
        if (_entries[i].is_running) {
            _entries[i].is_cancel_requested = true;
        } else {
            End(i, true);
        }
        return;
    }
}

void SequenceScheduler::CancelOwnedBy(ObjectId owner) {
    // A null owner marks the stage's own sequences, which must not be ended as a group here.
    if (owner.IsNull() || _live == 0) return;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].handle || _entries[i].owner != owner) continue;
        if (_entries[i].is_running) {
            _entries[i].is_cancel_requested = true;
        } else {
            End(i, true);
        }
    }
}

void SequenceScheduler::CancelAll() {
    // Ending one may start another from a destructor; go round until none is left.
    while (_live > 0) {
        bool ended_any = false;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (!_entries[i].handle) continue;
            if (_entries[i].is_running) {
                _entries[i].is_cancel_requested = true;
            } else {
                End(i, true);
                ended_any = true;
            }
        }
        // Only sequences inside a resume are left, and those end when control returns to Resume;
        // looping on would never finish.
        if (!ended_any) break;
    }
    if (_depth == 0) Compact();
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
    if (!id) return false;
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return entry.id == id && entry.handle; });
}

void SequenceScheduler::Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return !entry.handle; });
}

}  // namespace kestrune
