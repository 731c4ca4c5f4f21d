/*
 * Shows and withdraws notifications by blocking D-Bus calls through a GIO library loaded at run
 * time. Show goes through Connect, which goes through Ready, so the library, the cancel handle,
 * the bus connection and the desktop's capabilities are each obtained on first need and then kept.
 * The calls share one cancel handle, which Interrupt triggers from another thread; _cancel_mutex
 * guards its creation and the interrupted flag, while the remaining state belongs to the thread
 * that shows. Failures come back as a Result with a readable reason.
 */
#include "platform/notifications/freedesktop_notifier.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <gio/gio.h>

namespace kestrune {

namespace {

constexpr const char* SERVICE = "org.freedesktop.Notifications";
constexpr const char* PATH = "/org/freedesktop/Notifications";
constexpr const char* INTERFACE = "org.freedesktop.Notifications";
// Long enough for the desktop to start its notification service on the first call.
constexpr int CALL_TIMEOUT_MS = 5000;

// A D-Bus type of a constant text, which is one.
const GVariantType* TypeOf(const char* type) {
    // The cast checks nothing, so the text must be a well-formed type such as "(as)".
    return reinterpret_cast<const GVariantType*>(type);
}

// Takes over the error: the message is copied before the error is freed, so the caller must not
// use it afterwards.
std::string TakeError(const GioLibrary& gio, GError* error) {
    std::string text = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) gio.error_free(error);
    return text;
}

// D-Bus texts must be UTF-8; anything else is shown with replacement characters.
std::string ValidUtf8(const GioLibrary& gio, const std::string& text) {
    if (gio.utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = gio.utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string fixed = valid;
    gio.free_memory(valid);
    return fixed;
}

// Expects valid UTF-8, which is why Show passes the body through ValidUtf8 first. The library
// allocates the escaped text, so it is copied and then released with the library's own free
// function.
std::string EscapeMarkup(const GioLibrary& gio, const std::string& text) {
    gchar* escaped = gio.markup_escape_text(text.data(), static_cast<gssize>(text.size()));
    std::string result = escaped;
    gio.free_memory(escaped);
    return result;
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(std::string app_name, std::string app_id,
                                         std::string library)
    : _library_name(std::move(library)),
      _app_name(std::move(app_name)),
      _app_id(std::move(app_id)) {}

FreedesktopNotifier::~FreedesktopNotifier() {
    // The connection is released while the library is still loaded. A cancel handle exists only
    // after a successful load, so _gio can be dereferenced below.
    Disconnect();
    if (_cancellable != nullptr) (**_gio).object_unref(_cancellable);
}

std::optional<std::string> FreedesktopNotifier::SessionBusAddress(const GioLibrary& gio) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') return std::string(address);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0') return std::nullopt;
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as no
    // bus.
    if (!std::filesystem::is_socket(socket, error)) return std::nullopt;
    // Some characters have a meaning of their own in a D-Bus address, so the path is escaped. A
    // runtime folder /run/x gives unix:path=/run/x/bus.
    gchar* escaped = gio.dbus_address_escape_value(socket.c_str());
    std::string result = std::string("unix:path=") + escaped;
    gio.free_memory(escaped);
    return result;
}

Result<> FreedesktopNotifier::Ready() {
    {
        // Held only for this look, not during the library load below, so Interrupt is not kept
        // waiting by a slow load.
        const std::lock_guard lock(_cancel_mutex);
        if (is_interrupted) return Failure("the game is quitting");
        if (_cancellable != nullptr) return {};
    }
    // A failed load is kept as well: later notifications get the same reason without another try.
    if (!_gio) _gio = LoadGioLibrary(_library_name);
    if (!*_gio) return Failure(_gio->error());
    const GioLibrary& gio = **_gio;
    _app_name = ValidUtf8(gio, _app_name);
    _app_id = ValidUtf8(gio, _app_id);
    GCancellable* cancellable = gio.cancellable_new();
    const std::lock_guard lock(_cancel_mutex);
    // The handle and the function that cancels it are set under one lock, so Interrupt cannot see
    // the first without the second.
    _cancellable = cancellable;
    _cancel = gio.cancellable_cancel;
    // Asked to give up while the handle was being made.
    if (is_interrupted) _cancel(_cancellable);
    return {};
}

Result<> FreedesktopNotifier::Connect() {
    if (const Result<> ready = Ready(); !ready) return ready;
    const GioLibrary& gio = **_gio;
    // The handle is never reset here, so once cancelled it turns down each later notification too.
    if (gio.cancellable_is_cancelled(_cancellable)) return Failure("the game is quitting");
    // Dropping a closed connection lets the same call open a new one, and makes it ask for the
    // capabilities again.
    if (_bus != nullptr && gio.dbus_connection_is_closed(_bus)) Disconnect();
    if (_bus == nullptr) {
        const auto address = SessionBusAddress(gio);
        if (!address) return Failure("no D-Bus session bus");
        GError* error = nullptr;
        _bus = gio.dbus_connection_new_for_address_sync(
            address->c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, _cancellable, &error);
        if (_bus == nullptr)
            return Failure("cannot reach the D-Bus session bus: " + TakeError(gio, error));
        // The bus going away must never end the game.
        gio.dbus_connection_set_exit_on_close(_bus, FALSE);
        _has_body_markup = false;
        _has_capabilities = false;
    }
    if (_has_capabilities) return {};
    GError* error = nullptr;
    GVariant* reply = gio.dbus_connection_call_sync(
        _bus, SERVICE, PATH, INTERFACE, "GetCapabilities", nullptr, TypeOf("(as)"),
        G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, _cancellable, &error);
    if (reply == nullptr)
        return Failure("no notification service on the desktop: " + TakeError(gio, error));
    GVariantIter* capabilities = nullptr;
    gio.variant_get(reply, "(as)", &capabilities);
    const gchar* capability = nullptr;
    // The "&s" format lends the text from the reply without copying it, so the reply is released
    // only after the loop.
    while (gio.variant_iter_next(capabilities, "&s", &capability)) {
        if (std::string_view(capability) == "body-markup") _has_body_markup = true;
    }
    gio.variant_iter_free(capabilities);
    gio.variant_unref(reply);
    _has_capabilities = true;
    return {};
}

void FreedesktopNotifier::Disconnect() {
    if (_bus == nullptr) return;
    (**_gio).object_unref(_bus);
    _bus = nullptr;
    _has_capabilities = false;
}

Result<uint32_t> FreedesktopNotifier::Show(const DesktopMessage& message) {
    if (const Result<> connected = Connect(); !connected) return Failure(connected.error());
    const GioLibrary& gio = **_gio;
    const std::string title = ValidUtf8(gio, message.title);
    // A desktop that reads bodies as markup would take "&" or "<" for tags.
    const std::string body = _has_body_markup ? EscapeMarkup(gio, ValidUtf8(gio, message.body))
                                              : ValidUtf8(gio, message.body);
    GVariantBuilder hints;
    gio.variant_builder_init(&hints, TypeOf("a{sv}"));
    gio.variant_builder_add(&hints, "{sv}", "urgency",
                            gio.variant_new_byte(static_cast<guchar>(message.urgency)));
    gio.variant_builder_add(&hints, "{sv}", "desktop-entry",
                            gio.variant_new_string(_app_id.c_str()));
    // The "@" parts take ready-made values. Those values, and the finished parameters in the call
    // below, are floating references that their receiver takes over, so nothing here releases
    // them. The final -1 leaves the display time to the desktop.
    GVariant* parameters = gio.variant_new(
        "(susss@as@a{sv}i)", _app_name.c_str(), message.replaces, _app_id.c_str(), title.c_str(),
        body.c_str(), gio.variant_new_strv(nullptr, 0), gio.variant_builder_end(&hints), -1);
    GError* error = nullptr;
    GVariant* reply = gio.dbus_connection_call_sync(
        _bus, SERVICE, PATH, INTERFACE, "Notify", parameters, TypeOf("(u)"), G_DBUS_CALL_FLAGS_NONE,
        CALL_TIMEOUT_MS, _cancellable, &error);
    if (reply == nullptr) {
        std::string why = "the desktop refused it: " + TakeError(gio, error);
        // Ask again for what it can do next time: the service may have been replaced.
        _has_capabilities = false;
        return Failure(std::move(why));
    }
    // The "u" format writes exactly 32 bits through the pointer, so the variable must have that
    // width.
    guint32 id = 0;
    gio.variant_get(reply, "(u)", &id);
    gio.variant_unref(reply);
    return id;
}

void FreedesktopNotifier::Withdraw(uint32_t desktop_id) {
    // Connected means loaded: nothing was shown before.
    if (_bus == nullptr || desktop_id == 0) return;
    const GioLibrary& gio = **_gio;
    if (gio.cancellable_is_cancelled(_cancellable)) return;
    // No error is requested, so a failed call just gives a null reply.
    GVariant* reply = gio.dbus_connection_call_sync(
        _bus, SERVICE, PATH, INTERFACE, "CloseNotification", gio.variant_new("(u)", desktop_id),
        nullptr, G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, _cancellable, nullptr);
    // A notification the player has already closed is no error worth a line.
    if (reply != nullptr) gio.variant_unref(reply);
}

void FreedesktopNotifier::Interrupt() {
    const std::lock_guard lock(_cancel_mutex);
    // The flag covers the time before the handle exists: Ready checks it on entry and again once
    // the handle is made. The stored _cancel is used instead of _gio, which the showing thread may
    // be loading at this moment.
    is_interrupted = true;
    // Not made yet: the next call gives up before it makes one.
    if (_cancellable != nullptr) _cancel(_cancellable);
}

}  // namespace kestrune
