/*
 * Keeps a set of notifications in memory and marks them delivered when their time comes. Put
 * stores an entry, Deliver finds those that are due, HandToDesktop queues them with the worker,
 * and TakeAnswers later writes the outcome into the entry. Changes to the set raise _is_changed,
 * and the file is written when the constructor, Deliver, Settle or the destructor sees that flag
 * and calls Save. _showing ties an id to its latest showing, so an answer that has been overtaken
 * is dropped.
 */
#include "platform/notifications/desktop_notifications.hpp"

#include <algorithm>

#include "platform/storage/durable_file.hpp"

namespace kestrune {

namespace {

// On a desktop whether notifications show is the desktop's own setting: nothing to ask.
class AnsweredPermission final : public PermissionRequest {
  public:
    PermissionStatus Status() const override { return PermissionStatus::Allowed; }
};

// The comparison relies on the order of the importance values. None does not get here, because
// HandToDesktop turns silent channels away first.
DesktopUrgency UrgencyOf(NotificationImportance importance) {
    return importance >= NotificationImportance::Default ? DesktopUrgency::Normal
                                                         : DesktopUrgency::Low;
}

// Each text is measured on its own, in bytes and not in characters: an accented letter that takes
// two bytes in UTF-8 counts as two.
bool FitsTheFile(const Notification& n) {
    return n.title.size() <= MAX_NOTIFICATION_TEXT && n.body.size() <= MAX_NOTIFICATION_TEXT &&
           n.small_icon.size() <= MAX_NOTIFICATION_NAME &&
           n.large_icon.size() <= MAX_NOTIFICATION_NAME;
}

}  // namespace

DesktopNotifications::DesktopNotifications(const std::filesystem::path& folder,
                                           const WallClock& clock,
                                           std::unique_ptr<DesktopNotifier> notifier, LogSink log,
                                           std::unique_ptr<ReminderTimers> timers)
    : _file(folder / NOTIFICATION_FILE_NAME),
      _clock(clock),
      _log(std::move(log)),
      _lock(ScheduleLock::TryTake(folder)),
      _worker(std::move(notifier), _file, std::move(timers)) {
    // The members are set up in the order the class declares them, so the schedule lock has been
    // tried for before the worker is built and before the file is read here.
    RemoveUnfinishedWrites(_file);
    auto read = ReadScheduleFile(_file);
    switch (read.status) {
        case ScheduleFileRead::Status::Good:
            _schedule = std::move(read.schedule);
            break;
        case ScheduleFileRead::Status::Missing:
            break;
        case ScheduleFileRead::Status::Damaged:
            if (const auto moved = SetAside(_file, "damaged")) {
                Log("notification schedule damaged (" + read.error + "); set aside as " +
                    moved->string() + " and started afresh");
                // The fresh set is empty but counts as a change, so the end of the constructor
                // writes a new file in place of the one moved away.
                Changed();
            } else {
                // Never write over it: the set lives in memory for this run.
                Log("notification schedule damaged (" + read.error +
                    ") and cannot be set aside; not saving this run");
                _can_save = false;
            }
            break;
        case ScheduleFileRead::Status::Unreadable:
            // A link or a pipe in its place is left where it is, and never written through.
            Log("notification schedule " + _file.string() + " is " + read.error +
                "; it is left as it is and this run's reminders are not saved");
            _can_save = false;
            break;
    }
    const LocalMoment now = Now();
    for (auto& entry : _schedule.notifications) {
        // Only waiting entries are touched; a delivered one keeps the outcome it was stored with.
        // The reason recorded here also makes ShownTime return nothing for the entry.
        if (entry.status == NotificationStatus::Scheduled && entry.notification.fire_time <= now) {
            entry.status = NotificationStatus::Delivered;
            entry.delivery = DUE_WHILE_CLOSED;
            Changed();
        }
    }
    if (_is_changed) Save();
}

// A desktop that does not answer is not waited for: it is interrupted, so every notification
// handed to it has its answer (shown, or why not) before the last save.
DesktopNotifications::~DesktopNotifications() {
    // The order matters: the interrupt makes a pending desktop call give up, the wait lets the
    // worker post its answers, and only then can they be taken and included in the save.
    _worker.Interrupt();
    _worker.WaitIdle();
    TakeAnswers();
    if (_is_changed) Save();
}

LocalMoment DesktopNotifications::Now() const {
    // Rounded down to whole seconds, so at 12:00:05.9 this gives 12:00:05, and a reminder for
    // 12:00:05 is due during that whole second.
    return std::chrono::floor<std::chrono::seconds>(_clock.LocalNow());
}

void DesktopNotifications::Log(const std::string& line) const {
    if (_log) _log(line);
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    for (auto& known : _schedule.channels) {
        if (known.id == channel.id) {
            // Registering an identical channel again, as a game may do at each start, raises no
            // change and so causes no write.
            if (known != channel) {
                known = channel;
                Changed();
            }
            return;
        }
    }
    if (_schedule.channels.size() >= MAX_NOTIFICATION_CHANNELS ||
        channel.id.size() > MAX_NOTIFICATION_NAME || channel.name.size() > MAX_NOTIFICATION_NAME ||
        channel.description.size() > MAX_NOTIFICATION_TEXT) {
        Log("notification channel \"" + channel.id +
            "\" not registered: over the service's bounds");
        return;
    }
    _schedule.channels.push_back(channel);
    Changed();
}

NotificationStatus DesktopNotifications::Status(int32_t id) const {
    const ScheduledNotification* entry = _schedule.Find(id);
    return entry != nullptr ? entry->status : NotificationStatus::Unknown;
}

std::optional<LocalMoment> DesktopNotifications::ShownTime(int32_t id) const {
    const ScheduledNotification* entry = _schedule.Find(id);
    if (entry == nullptr || entry->status != NotificationStatus::Delivered ||
        entry->delivery == ALREADY_PAST || entry->delivery == DUE_WHILE_CLOSED) {
        return std::nullopt;
    }
    // This is the planned fire time, not the moment at which the desktop answered.
    return entry->notification.fire_time;
}

void DesktopNotifications::Cancel(int32_t id) {
    // What this run showed for the id comes off the desktop, whatever the set still holds.
    _worker.Withdraw(id);
    // With the id gone from _showing, an answer that is still on its way is ignored by
    // TakeAnswers.
    _showing.erase(id);
    auto& list = _schedule.notifications;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [id](const ScheduledNotification& n) { return n.id == id; });
    if (found == list.end()) return;
    list.erase(found);
    Changed();
}

bool DesktopNotifications::Replace(int32_t id, const Notification& notification,
                                   std::string_view channel) {
    return Put(id, notification, channel, /*must_be_scheduled=*/true);
}

bool DesktopNotifications::Schedule(int32_t id, const Notification& notification,
                                    std::string_view channel) {
    return Put(id, notification, channel, /*must_be_scheduled=*/false);
}

// Shared by Schedule and Replace. The checks all come before the first change, so a refused call
// leaves the set as it was, and an existing entry with the same id is overwritten in place and
// does not count against the limit.
bool DesktopNotifications::Put(int32_t id, const Notification& notification,
                               std::string_view channel, bool must_be_scheduled) {
    const std::string what = "notification " + std::to_string(id);
    if (_schedule.FindChannel(channel) == nullptr) {
        Log(what + " not scheduled: no channel \"" + std::string(channel) + "\"");
        return false;
    }
    if (!FitsTheFile(notification)) {
        Log(what + " not scheduled: its texts are too long");
        return false;
    }
    ScheduledNotification* entry = _schedule.Find(id);
    if (must_be_scheduled && (entry == nullptr || entry->status != NotificationStatus::Scheduled)) {
        Log(what + " not replaced: it is not scheduled");
        return false;
    }
    if (entry == nullptr) {
        if (_schedule.notifications.size() >= MAX_SCHEDULED_NOTIFICATIONS) {
            Log(what + " not scheduled: the service keeps no more");
            return false;
        }
        entry = &_schedule.notifications.emplace_back();
        entry->id = id;
    }
    // An answer still on its way belongs to the notification this one replaces.
    _showing.erase(id);
    entry->channel = std::string(channel);
    entry->notification = notification;
    entry->status = NotificationStatus::Scheduled;
    entry->delivery.clear();
    // Strictly earlier: a fire time equal to the current second stays scheduled, and the next
    // Deliver, which compares with less-or-equal, shows it.
    if (notification.fire_time < Now()) {
        entry->status = NotificationStatus::Delivered;
        entry->delivery = ALREADY_PAST;
    }
    Changed();
    return true;
}

std::unique_ptr<PermissionRequest> DesktopNotifications::RequestPermission() {
    return std::make_unique<AnsweredPermission>();
}

void DesktopNotifications::Deliver() {
    // Answers come first so that their outcomes go into the same save as the entries handed over
    // below.
    TakeAnswers();
    const LocalMoment now = Now();
    for (auto& entry : _schedule.notifications) {
        if (entry.status == NotificationStatus::Scheduled && entry.notification.fire_time <= now) {
            HandToDesktop(entry);
        }
    }
    if (_is_changed) Save();
}

void DesktopNotifications::HandToDesktop(ScheduledNotification& entry) {
    // Marked delivered before the desktop has answered, otherwise the next frame's Deliver would
    // find the entry still scheduled and hand it over again.
    entry.status = NotificationStatus::Delivered;
    Changed();
    const NotificationChannel* channel = _schedule.FindChannel(entry.channel);
    if (channel == nullptr || channel->importance == NotificationImportance::None) {
        entry.delivery = std::string(NOT_SHOWN) + "its channel is silent";
        return;
    }
    entry.delivery = SHOWING;
    // The serial tells showings of one id apart. If id 7 is handed over as serial 1, then
    // rescheduled and handed over as serial 2, the late answer to 1 no longer matches _showing and
    // is passed over.
    const uint64_t serial = _next_serial++;
    _showing[entry.id] = serial;
    _worker.Show(entry.id, serial,
                 {.title = entry.notification.title,
                  .body = entry.notification.body,
                  .urgency = UrgencyOf(channel->importance),
                  .replaces = 0});
}

void DesktopNotifications::TakeAnswers() {
    for (auto& answer : _worker.TakeAnswers()) {
        // This kind of answer concerns the file and not an entry, so there is no showing to look
        // up.
        if (answer.kind == NotificationWorker::Answer::Kind::Saved) {
            Log("notification schedule not saved: " + answer.error);
            continue;
        }
        const auto showing = _showing.find(answer.id);
        if (showing == _showing.end() || showing->second != answer.serial) continue;
        _showing.erase(showing);
        ScheduledNotification* entry = _schedule.Find(answer.id);
        if (entry == nullptr) continue;
        const std::string what = "notification " + std::to_string(answer.id);
        if (answer.error.empty()) {
            entry->delivery = SHOWN;
            Log(what + " shown: " + entry->notification.title);
        } else {
            entry->delivery = std::string(NOT_SHOWN) + answer.error;
            Log(what + " not shown (" + answer.error + "): " + entry->notification.title + " / " +
                entry->notification.body);
        }
        Changed();
    }
}

// Two rounds are needed: the first save may record entries as merely handed to the desktop, and
// the answers taken after the wait change them again. The last wait covers that second write.
void DesktopNotifications::Settle() {
    if (_is_changed) Save();
    _worker.WaitIdle();
    TakeAnswers();
    if (_is_changed) Save();
    _worker.WaitIdle();
}

void DesktopNotifications::Save() {
    // Cleared even when saving is off, so Deliver does not come back here on each frame of such a
    // run.
    _is_changed = false;
    if (_can_save) _worker.Save(FormatScheduleFile(_schedule), _schedule, Now());
}

}  // namespace kestrune
