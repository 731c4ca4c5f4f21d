#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/notifications/desktop_notifier.hpp"

namespace kestrune::testing {

// What a desktop was asked to show and withdraw, shared between the test and the notifier the
// service owns. With `is_held` set, Show waits until Release (or the service's Interrupt), as a
// desktop that does not answer would.
struct DesktopLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<DesktopMessage> shown;
    std::vector<uint32_t> withdrawn;
    std::string refusal;  // non-empty: every Show is refused with it
    bool is_held = false;
    bool is_waiting = false;  // a Show is waiting on the hold
    bool was_interrupted = false;
    uint32_t next_id = 100;

    void Release() {
        std::lock_guard lock(mutex);
        is_held = false;
        changed.notify_all();
    }
    void WaitUntilShowIsWaiting() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return is_waiting; });
    }
    std::vector<DesktopMessage> Shown() {
        std::lock_guard lock(mutex);
        return shown;
    }
    std::vector<uint32_t> Withdrawn() {
        std::lock_guard lock(mutex);
        return withdrawn;
    }
};

class RecordingNotifier final : public DesktopNotifier {
  public:
    // A new notifier starts uninterrupted, whatever became of the one before it.
    explicit RecordingNotifier(std::shared_ptr<DesktopLog> log) : _log(std::move(log)) {
        std::lock_guard lock(_log->mutex);
        _log->was_interrupted = false;
    }

    Result<uint32_t> Show(const DesktopMessage& message) override {
        std::unique_lock lock(_log->mutex);
        _log->is_waiting = true;
        _log->changed.notify_all();
        _log->changed.wait(lock, [this] { return !_log->is_held || _log->was_interrupted; });
        _log->is_waiting = false;
        if (_log->was_interrupted) return Failure("interrupted");
        if (!_log->refusal.empty()) return Failure(_log->refusal);
        _log->shown.push_back(message);
        return _log->next_id++;
    }
    void Withdraw(uint32_t desktop_id) override {
        std::lock_guard lock(_log->mutex);
        _log->withdrawn.push_back(desktop_id);
    }
    void Interrupt() override {
        std::lock_guard lock(_log->mutex);
        _log->was_interrupted = true;
        _log->changed.notify_all();
    }

  private:
    std::shared_ptr<DesktopLog> _log;
};

}  // namespace kestrune::testing
