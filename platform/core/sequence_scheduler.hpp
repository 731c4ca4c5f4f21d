#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object_id.hpp"
#include "platform/core/sequence.hpp"

namespace kestrune {

// Owns the running sequences. Each has an owner: an element (ended when that element is
// hidden or destroyed) or none (the stage's own, runs on). Ending a sequence destroys its
// frame at once, so the locals' destructors run and it is never resumed.
class SequenceScheduler {
  public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Takes the sequence over and runs it up to its first wait. Returns its id (an empty id
    // for an empty sequence); IsRunning tells whether it is still waiting.
    SequenceId Start(Sequence sequence, ObjectId owner = {});
    // The sequence phase of a frame: the clock reads now_ns in frame `frame`.
    void ResumeDue();
    void SetTime(std::int64_t now_ns, std::int64_t frame) {
        _now_ns = now_ns;
        _frame = frame;
    }
    void Cancel(SequenceId id);
    void CancelOwnedBy(ObjectId owner);
    void CancelAll();

    bool IsRunning(SequenceId id) const;
    std::size_t LiveCount() const { return _live; }
    std::int64_t NowNs() const { return _now_ns; }
    std::int64_t Frame() const { return _frame; }

  private:
    struct Entry {
        SequenceId id;
        ObjectId owner;
        Sequence::Handle handle;
        bool is_running = false;           // inside resume() right now
        bool is_cancel_requested = false;  // ended by its owner while running
    };
    // Resumes entry i; afterwards ends it if it finished or was cancelled meanwhile.
    void Resume(std::size_t i);
    void End(std::size_t i, bool is_cancelled);
    void NotifyWaiters(SequenceId ended, bool is_cancelled);
    bool IsDue(const SequenceWait& wait) const;
    void Compact();

    std::vector<Entry> _entries;
    std::uint64_t _next_id = 1;
    std::size_t _live = 0;
    int _depth = 0;  // resumes in progress; compaction waits until none
    std::int64_t _now_ns = 0;
    std::int64_t _frame = 0;
};

}  // namespace kestrune
