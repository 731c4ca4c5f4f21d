#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/notifications/desktop_notifier.hpp"
#include "platform/notifications/notification_schedule.hpp"
#include "platform/notifications/user_timers.hpp"

namespace kestrune {

// The thread that talks to the desktop and writes the schedule file, so that the frame loop
// never waits on either. The main thread hands it work and takes its answers back; the lock is
// held only to move work and answers, never during a call to the desktop or the disk.
class NotificationWorker {
  public:
    struct Answer {
        enum class Kind { Shown, Saved };
        Kind kind = Kind::Shown;
        int32_t id = 0;       // Shown: the game's id
        uint64_t serial = 0;  // Shown: which showing of that id
        std::string error;    // empty when it went well
    };

    // `timers`, when given, takes over the set after each save (the reminders of a closed game).
    NotificationWorker(std::unique_ptr<DesktopNotifier> notifier, std::filesystem::path file,
                       std::unique_ptr<ReminderTimers> timers = nullptr);
    // Makes a call to the desktop in progress give up, finishes what is left (the desktop,
    // interrupted, answers at once) and writes the file still waiting, then ends the thread.
    ~NotificationWorker();
    NotificationWorker(const NotificationWorker&) = delete;
    NotificationWorker& operator=(const NotificationWorker&) = delete;

    // Shows `message` for the game's id `id`, in place of what this run last showed for it.
    void Show(int32_t id, uint64_t serial, DesktopMessage message);
    // Takes off the desktop what this run showed for `id`.
    void Withdraw(int32_t id);
    // Replaces the file with `contents` (the text of `schedule`), then hands `schedule` to the
    // timers; only the latest of several waiting saves is made.
    void Save(std::string contents, NotificationSchedule schedule, LocalMoment now);

    std::vector<Answer> TakeAnswers();
    // Waits until everything handed over is done.
    void WaitIdle();
    // From now on the desktop gives up at once on every call (the game is quitting).
    void Interrupt();

  private:
    struct Job {
        enum class Kind { Show, Withdraw };
        Kind kind;
        int32_t id;
        uint64_t serial;
        DesktopMessage message;
    };
    void Run();
    void RunJob(Job& job);

    std::unique_ptr<DesktopNotifier> _notifier;
    std::filesystem::path _file;
    std::map<int32_t, uint32_t> _shown;  // the game's id -> the desktop's; worker thread only

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    struct PendingSave {
        std::string contents;
        NotificationSchedule schedule;
        LocalMoment now;
    };
    std::unique_ptr<ReminderTimers> _timers;  // worker thread only
    std::optional<PendingSave> _save;
    std::vector<Answer> _answers;
    bool _is_busy = false;
    bool _is_stopping = false;
    std::thread _thread;  // last: it starts once everything above exists
};

}  // namespace kestrune
