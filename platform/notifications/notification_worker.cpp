#include "platform/notifications/notification_worker.hpp"

#include <span>

#include "platform/storage/durable_file.hpp"

namespace kestrune {

NotificationWorker::NotificationWorker(std::unique_ptr<DesktopNotifier> notifier,
                                       std::filesystem::path file,
                                       std::unique_ptr<ReminderTimers> timers)
    : _notifier(std::move(notifier)),
      _file(std::move(file)),
      _timers(std::move(timers)),
      _thread([this] { Run(); }) {}

NotificationWorker::~NotificationWorker() {
    // Comes before the join, which would otherwise last as long as the desktop call in progress.
    Interrupt();
    {
        std::lock_guard lock(_mutex);
        _is_stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void NotificationWorker::Interrupt() {
    // Called without the lock while the worker may be inside Show or Withdraw, so a notifier has
    // to accept Interrupt from another thread.
    _notifier->Interrupt();
}

void NotificationWorker::Show(int32_t id, uint64_t serial, DesktopMessage message) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({Job::Kind::Show, id, serial, std::move(message)});
    }
    _wake.notify_all();
}

void NotificationWorker::Withdraw(int32_t id) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({Job::Kind::Withdraw, id, 0, {}});
    }
    _wake.notify_all();
}

void NotificationWorker::Save(std::string contents, NotificationSchedule schedule,
                              LocalMoment now) {
    {
        std::lock_guard lock(_mutex);
        _save = PendingSave{std::move(contents), std::move(schedule), now};
    }
    _wake.notify_all();
}

std::vector<NotificationWorker::Answer> NotificationWorker::TakeAnswers() {
    std::lock_guard lock(_mutex);
    return std::exchange(_answers, {});
}

void NotificationWorker::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_save && !_is_busy; });
}

void NotificationWorker::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _is_stopping || _save || !_jobs.empty(); });
        // A save goes first, and is still made when stopping: the schedule must not be lost.
        if (_save) {
            const PendingSave save = std::move(*_save);
            _save.reset();
            _is_busy = true;
            lock.unlock();
            const auto* bytes = reinterpret_cast<const uint8_t*>(save.contents.data());
            Result<> written = WriteFileAtomically(_file, std::span(bytes, save.contents.size()));
            if (written && _timers) _timers->Sync(save.schedule, save.now);
            lock.lock();
            _is_busy = false;
            if (!written) {
                _answers.push_back({Answer::Kind::Saved, 0, 0, std::move(written.error())});
            }
        } else if (!_jobs.empty()) {
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            _is_busy = true;
            lock.unlock();
            RunJob(job);
            lock.lock();
            _is_busy = false;
        } else {
            break;  // stopping, with nothing left to do
        }
        if (_jobs.empty() && !_save) _idle.notify_all();
    }
    _idle.notify_all();
}

void NotificationWorker::RunJob(Job& job) {
    const auto shown = _shown.find(job.id);
    if (job.kind == Job::Kind::Withdraw) {
        if (shown == _shown.end()) return;
        _notifier->Withdraw(shown->second);
        _shown.erase(shown);
        return;
    }
    job.message.replaces = shown == _shown.end() ? 0 : shown->second;
    const Result<uint32_t> shown_as = _notifier->Show(job.message);
    if (shown_as) _shown[job.id] = *shown_as;
    std::lock_guard lock(_mutex);
    _answers.push_back(
        {Answer::Kind::Shown, job.id, job.serial, shown_as ? std::string() : shown_as.error()});
}

}  // namespace kestrune
