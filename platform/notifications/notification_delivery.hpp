#pragma once

#include <string_view>

#include "platform/core/component.hpp"

namespace kestrune {

class DesktopNotifications;

// Runs the desktop notification service from the frame loop: each frame, minimised or not,
// what fell due goes to the desktop. Put it on the stage's root.
class NotificationDelivery final : public Component {
  public:
    NotificationDelivery(Element& element, DesktopNotifications& service)
        : Component(element), _service(service) {}
    std::string_view Kind() const override { return "NotificationDelivery"; }
    void Update(float dt) override;

  private:
    DesktopNotifications& _service;
};

}  // namespace kestrune
