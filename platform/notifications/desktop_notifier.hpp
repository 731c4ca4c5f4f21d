#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/system/result.hpp"

namespace kestrune {

// How strongly the desktop should present a notification.
enum class DesktopUrgency : uint8_t { Low = 0, Normal = 1 };

// A notification as the desktop shows it: plain texts, the app's icon, and the id the desktop
// gave the one it takes the place of (0: none).
struct DesktopMessage {
    std::string title;
    std::string body;
    DesktopUrgency urgency = DesktopUrgency::Normal;
    uint32_t replaces = 0;
};

// What puts notifications on the desktop. Show and Withdraw may wait on the desktop, so the
// service calls them from its worker thread only; Interrupt comes from another thread and makes
// a call in progress give up at once (the game is quitting).
class DesktopNotifier {
  public:
    virtual ~DesktopNotifier() = default;
    // The desktop's id of the notification shown, or why it was not shown.
    virtual Result<uint32_t> Show(const DesktopMessage& message) = 0;
    virtual void Withdraw(uint32_t desktop_id) = 0;
    virtual void Interrupt() = 0;
};

// A run with no desktop to show on (headless): every notification is answered with `reason`,
// so the service records it as not shown and the game goes on.
class NoDesktopNotifier final : public DesktopNotifier {
  public:
    explicit NoDesktopNotifier(std::string reason) : _reason(std::move(reason)) {}
    Result<uint32_t> Show(const DesktopMessage&) override { return Failure(_reason); }
    void Withdraw(uint32_t) override {}
    void Interrupt() override {}

  private:
    std::string _reason;
};

}  // namespace kestrune
