/*
 * Passes each Update of the component on to the service's Deliver.
 */
#include "platform/notifications/notification_delivery.hpp"

#include "platform/notifications/desktop_notifications.hpp"

namespace kestrune {

void NotificationDelivery::Update(float /*dt*/) {
    _service.Deliver();
}

}  // namespace kestrune
