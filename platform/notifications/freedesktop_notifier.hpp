#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/notifications/desktop_notifier.hpp"
#include "platform/notifications/gio_library.hpp"
#include "platform/system/result.hpp"

struct _GCancellable;
struct _GDBusConnection;

namespace kestrune {

// The desktop's notification service over the D-Bus session bus (the freedesktop.org
// notification interface). It connects when it first has something to show, and again after
// the bus went away. A session bus is taken only from DBUS_SESSION_BUS_ADDRESS or the user's
// runtime folder, never started for the game. Every call gives up after a few seconds, or at
// once on Interrupt; a failure is an answer, never a wait or a crash. The D-Bus library is
// loaded with the first notification (on the thread that shows it); without it every
// notification is answered with why.
class FreedesktopNotifier final : public DesktopNotifier {
  public:
    // `app_name` names the game in the desktop's list; `app_id` is its desktop entry and icon;
    // `library` is the D-Bus library's soname.
    FreedesktopNotifier(std::string app_name, std::string app_id, std::string library = GIO_SONAME);
    ~FreedesktopNotifier() override;
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    Result<uint32_t> Show(const DesktopMessage& message) override;
    void Withdraw(uint32_t desktop_id) override;
    void Interrupt() override;

    // The address of the session bus as this process finds it; nothing when there is none.
    static std::optional<std::string> SessionBusAddress(const GioLibrary& gio);

  private:
    // The library loaded and the cancel handle made, or why not.
    Result<> Ready();
    // Connected, or why not.
    Result<> Connect();
    void Disconnect();

    std::string _library_name;
    std::string _app_name;
    std::string _app_id;
    std::optional<Result<GioLibrary>> _gio;  // tried at the first notification
    // Interrupt comes from another thread than the one that makes the handle.
    std::mutex _cancel_mutex;
    _GCancellable* _cancellable = nullptr;
    decltype(&g_cancellable_cancel) _cancel = nullptr;  // with the handle
    bool is_interrupted = false;
    _GDBusConnection* _bus = nullptr;
    bool _has_capabilities = false;  // asked the desktop what it can do
    bool _has_body_markup = false;   // the desktop reads bodies as markup: escape them
};

}  // namespace kestrune
