#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/sequence.hpp"

namespace kestrune {

class Game;
class NotificationService;

// The game's reminders while it is closed: the channel, the whole set sent again at each start
// and each going to background, one reminder by delay or by date, and the permission request.
// Without a notification service (tools, tests of other parts) nothing is scheduled.
class Reminders {
  public:
    Reminders(Game& game, NotificationService* notifications);

    void RegisterNotificationChannel();
    void SendNotifications();
    void SendNotification(int32_t id, int64_t delaySecond, std::string_view title,
                          std::string_view message);
    void SendNotification(int32_t id, std::string_view fireDate, std::string_view title,
                          std::string_view message);
    Sequence RequestNotificationPermission();

  private:
    Game& _game;
    NotificationService* _notifications;
};

}  // namespace kestrune
