#pragma once

#include <string>

#include <gio/gio.h>

#include "platform/system/result.hpp"

namespace kestrune {

// The functions of the desktop's D-Bus library (and of the two it stands on) the notifier
// calls. They are loaded with dlopen when the first notification is shown, on the notifier's
// thread: a start never waits for them, and a run that shows none never loads them.
struct GioLibrary {
    // Each of the type the headers give its function.
    decltype(&g_free) free_memory;
    decltype(&g_error_free) error_free;
    decltype(&g_utf8_validate) utf8_validate;
    decltype(&g_utf8_make_valid) utf8_make_valid;
    decltype(&g_markup_escape_text) markup_escape_text;
    decltype(&g_variant_new) variant_new;
    decltype(&g_variant_new_byte) variant_new_byte;
    decltype(&g_variant_new_string) variant_new_string;
    decltype(&g_variant_new_strv) variant_new_strv;
    decltype(&g_variant_get) variant_get;
    decltype(&g_variant_unref) variant_unref;
    decltype(&g_variant_iter_next) variant_iter_next;
    decltype(&g_variant_iter_free) variant_iter_free;
    decltype(&g_variant_builder_init) variant_builder_init;
    decltype(&g_variant_builder_add) variant_builder_add;
    decltype(&g_variant_builder_end) variant_builder_end;
    decltype(&g_object_unref) object_unref;
    decltype(&g_cancellable_new) cancellable_new;
    decltype(&g_cancellable_cancel) cancellable_cancel;
    decltype(&g_cancellable_is_cancelled) cancellable_is_cancelled;
    decltype(&g_dbus_address_escape_value) dbus_address_escape_value;
    decltype(&g_dbus_connection_new_for_address_sync) dbus_connection_new_for_address_sync;
    decltype(&g_dbus_connection_set_exit_on_close) dbus_connection_set_exit_on_close;
    decltype(&g_dbus_connection_is_closed) dbus_connection_is_closed;
    decltype(&g_dbus_connection_call_sync) dbus_connection_call_sync;
};

// The soname loaded: the library these headers are of (Debian's libglib2.0-0).
inline constexpr const char* GIO_SONAME = "libgio-2.0.so.0";

// The library `soname` loaded (and kept for the rest of the run) with every function looked
// up, or why not: "... could not be loaded: ..." or "... has no g_...".
Result<GioLibrary> LoadGioLibrary(const std::string& soname);

}  // namespace kestrune
