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

std::string TakeError(GError* error) {
    std::string text = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    return text;
}

// D-Bus texts must be UTF-8; anything else is shown with replacement characters.
std::string ValidUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string fixed = valid;
    g_free(valid);
    return fixed;
}

std::string EscapeMarkup(const std::string& text) {
    gchar* escaped = g_markup_escape_text(text.data(), static_cast<gssize>(text.size()));
    std::string result = escaped;
    g_free(escaped);
    return result;
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(std::string app_name, std::string app_id)
    : _app_name(ValidUtf8(app_name)),
      _app_id(ValidUtf8(app_id)),
      _cancellable(g_cancellable_new()) {}

FreedesktopNotifier::~FreedesktopNotifier() {
    Disconnect();
    g_object_unref(_cancellable);
}

std::optional<std::string> FreedesktopNotifier::SessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') return std::string(address);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0') return std::nullopt;
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code error;
    if (!std::filesystem::is_socket(socket, error)) return std::nullopt;
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string result = std::string("unix:path=") + escaped;
    g_free(escaped);
    return result;
}

Result<> FreedesktopNotifier::Connect() {
    if (g_cancellable_is_cancelled(_cancellable)) return Failure("the game is quitting");
    if (_bus != nullptr && g_dbus_connection_is_closed(_bus)) Disconnect();
    if (_bus == nullptr) {
        const auto address = SessionBusAddress();
        if (!address) return Failure("no D-Bus session bus");
        GError* error = nullptr;
        _bus = g_dbus_connection_new_for_address_sync(
            address->c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, _cancellable, &error);
        if (_bus == nullptr)
            return Failure("cannot reach the D-Bus session bus: " + TakeError(error));
        // The bus going away must never end the game.
        g_dbus_connection_set_exit_on_close(_bus, FALSE);
        _has_body_markup = false;
        _has_capabilities = false;
    }
    if (_has_capabilities) return {};
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        _bus, SERVICE, PATH, INTERFACE, "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
        G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, _cancellable, &error);
    if (reply == nullptr)
        return Failure("no notification service on the desktop: " + TakeError(error));
    GVariantIter* capabilities = nullptr;
    g_variant_get(reply, "(as)", &capabilities);
    const gchar* capability = nullptr;
    while (g_variant_iter_next(capabilities, "&s", &capability)) {
        if (std::string_view(capability) == "body-markup") _has_body_markup = true;
    }
    g_variant_iter_free(capabilities);
    g_variant_unref(reply);
    _has_capabilities = true;
    return {};
}

void FreedesktopNotifier::Disconnect() {
    if (_bus == nullptr) return;
    g_object_unref(_bus);
    _bus = nullptr;
    _has_capabilities = false;
}

Result<uint32_t> FreedesktopNotifier::Show(const DesktopMessage& message) {
    if (const Result<> connected = Connect(); !connected) return Failure(connected.error());
    const std::string title = ValidUtf8(message.title);
    // A desktop that reads bodies as markup would take "&" or "<" for tags.
    const std::string body =
        _has_body_markup ? EscapeMarkup(ValidUtf8(message.body)) : ValidUtf8(message.body);
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "urgency",
                          g_variant_new_byte(static_cast<guchar>(message.urgency)));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(_app_id.c_str()));
    GVariant* parameters = g_variant_new(
        "(susss@as@a{sv}i)", _app_name.c_str(), message.replaces, _app_id.c_str(), title.c_str(),
        body.c_str(), g_variant_new_strv(nullptr, 0), g_variant_builder_end(&hints), -1);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        _bus, SERVICE, PATH, INTERFACE, "Notify", parameters, G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, _cancellable, &error);
    if (reply == nullptr) {
        std::string why = "the desktop refused it: " + TakeError(error);
        // Ask again for what it can do next time: the service may have been replaced.
        _has_capabilities = false;
        return Failure(std::move(why));
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    return id;
}

void FreedesktopNotifier::Withdraw(uint32_t desktop_id) {
    if (_bus == nullptr || desktop_id == 0 || g_cancellable_is_cancelled(_cancellable)) return;
    GVariant* reply = g_dbus_connection_call_sync(
        _bus, SERVICE, PATH, INTERFACE, "CloseNotification", g_variant_new("(u)", desktop_id),
        nullptr, G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, _cancellable, nullptr);
    // A notification the player has already closed is no error worth a line.
    if (reply != nullptr) g_variant_unref(reply);
}

void FreedesktopNotifier::Interrupt() {
    g_cancellable_cancel(_cancellable);
}

}  // namespace kestrune
