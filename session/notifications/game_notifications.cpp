// The controller's reminders: the channel, the whole set sent again at each start and each
// going to background, one reminder by delay or by date, and the permission request.
#include "platform/core/sequence.hpp"
#include "platform/notifications/notification_service.hpp"
#include "platform/system/wall_clock.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/game.hpp"
#include "session/notifications/fire_times.hpp"
#include "session/notifications/reminder_set.hpp"
#include "session/notifications/reminders.hpp"

namespace kestrune {

// The service may be null: the reminders then do nothing, as each method tests the pointer before
// it uses the service.
Reminders::Reminders(Game& game, NotificationService* notifications)
    : _game(game), _notifications(notifications) {}

void Reminders::RegisterNotificationChannel() {
    if (_notifications != nullptr) _notifications->RegisterChannel(ReminderChannel());
}

void Reminders::SendNotifications() {
    if (!_game.is_reminders) {
        // Switched off by the player: nothing of the game's stays with the system.
        if (_notifications == nullptr) return;
        // ReminderIds includes both bonus ids even when a bonus is already due, so a bonus
        // reminder sent earlier is withdrawn too.
        for (const int32_t id : ReminderIds())
            _notifications->Cancel(id);
        return;
    }
    const Bonuses& bonuses = _game.GetBonuses();
    for (const Reminder& reminder :
         ReminderSet(bonuses.hourly, bonuses.daily, _game.Clock().UtcNow())) {
        // The test is whether a delay is present, not its value: a bonus 0.4 s away has a delay of
        // 0 and still goes by delay.
        if (reminder.delay_seconds) {
            SendNotification(reminder.id, *reminder.delay_seconds, reminder.title, reminder.body);
        } else {
            SendNotification(reminder.id, std::string_view(reminder.date), reminder.title,
                             reminder.body);
        }
    }
}

void Reminders::SendNotification(int32_t id, int64_t delaySecond, std::string_view title,
                                 std::string_view message) {
    if (_notifications == nullptr) return;
    const NotificationStatus before = WithdrawIfDelivered(*_notifications, id);
    // For a bonus at 12:00:00 and now at 11:58:59.4, the set holds 60 s (60.6 cut); now rounds up
    // to 11:59:00, and the sum is 12:00:00 again.
    const LocalMoment fire = RelativeFireTime(_game.Clock().LocalNow(), delaySecond);
    Post(*_notifications, id, before, MakeReminder(title, message, fire));
}

void Reminders::SendNotification(int32_t id, std::string_view fireDate, std::string_view title,
                                 std::string_view message) {
    if (_notifications == nullptr) return;
    // Must come before the withdrawal on the next line, since the shown day is what stops a
    // greeting from coming twice on its day.
    const auto shown_day = DeliveredDay(*_notifications, id);
    const NotificationStatus before = WithdrawIfDelivered(*_notifications, id);
    // Drawn at each send, so a greeting still waiting may move to another hour. The draw comes
    // before the date is judged, so a passed date also advances the generator.
    const int32_t hour = _game.Random().Range(HOLIDAY_FIRST_HOUR, HOLIDAY_HOUR_END);
    const auto fire = DatedFireTime(fireDate, _game.Clock().LocalNow(), hour, shown_day);
    // With no moment to fire at, a reminder still scheduled under this id stays as it is; a
    // delivered one has already been withdrawn above.
    if (!fire) return;
    Post(*_notifications, id, before, MakeReminder(title, message, *fire));
}

// Looks at the request once a frame until it is answered; one answered at once costs no frame.
Sequence Reminders::RequestNotificationPermission() {
    if (_notifications == nullptr) co_return;
    const auto request = _notifications->RequestPermission();
    // The answer is not used: the reminders are sent either way, and the system decides.
    while (request->Status() == PermissionStatus::Pending)
        co_await WaitFrames(1);
}

// ---- the controller's operations ---------------------------------------------------------

void Game::RegisterNotificationChannel() {
    // Here and in the forwards below _reminders is used without a test, so it must be set before
    // any of these calls.
    _reminders->RegisterNotificationChannel();
}

void Game::SendNotifications() {
    _reminders->SendNotifications();
}

void Game::SendNotification(int32_t id, int64_t delaySecond, std::string_view title,
                            std::string_view message) {
    _reminders->SendNotification(id, delaySecond, title, message);
}

void Game::SendNotification(int32_t id, std::string_view fireDate, std::string_view title,
                            std::string_view message) {
    _reminders->SendNotification(id, fireDate, title, message);
}

Sequence Game::RequestNotificationPermission() {
    // This is no coroutine itself: the sequence returned belongs to the Reminders object, which
    // must live at least until the sequence has made its request.
    return _reminders->RequestNotificationPermission();
}

}  // namespace kestrune
