#include "platform/notifications/gio_library.hpp"

#include <utility>

#include "platform/system/loaded_library.hpp"

namespace kestrune {

Result<GioLibrary> LoadGioLibrary(const std::string& soname) {
    // Never unloaded: its types, once registered, live as long as the process.
    Result<LoadedLibrary> library = LoadedLibrary::Open(soname);
    if (!library) return Failure(std::move(library.error()));
    GioLibrary gio{};
    library->Resolve("g_free", gio.free_memory);
    library->Resolve("g_error_free", gio.error_free);
    library->Resolve("g_utf8_validate", gio.utf8_validate);
    library->Resolve("g_utf8_make_valid", gio.utf8_make_valid);
    library->Resolve("g_markup_escape_text", gio.markup_escape_text);
    library->Resolve("g_variant_new", gio.variant_new);
    library->Resolve("g_variant_new_byte", gio.variant_new_byte);
    library->Resolve("g_variant_new_string", gio.variant_new_string);
    library->Resolve("g_variant_new_strv", gio.variant_new_strv);
    library->Resolve("g_variant_get", gio.variant_get);
    library->Resolve("g_variant_unref", gio.variant_unref);
    library->Resolve("g_variant_iter_next", gio.variant_iter_next);
    library->Resolve("g_variant_iter_free", gio.variant_iter_free);
    library->Resolve("g_variant_builder_init", gio.variant_builder_init);
    library->Resolve("g_variant_builder_add", gio.variant_builder_add);
    library->Resolve("g_variant_builder_end", gio.variant_builder_end);
    library->Resolve("g_object_unref", gio.object_unref);
    library->Resolve("g_cancellable_new", gio.cancellable_new);
    library->Resolve("g_cancellable_cancel", gio.cancellable_cancel);
    library->Resolve("g_cancellable_is_cancelled", gio.cancellable_is_cancelled);
    library->Resolve("g_dbus_address_escape_value", gio.dbus_address_escape_value);
    library->Resolve("g_dbus_connection_new_for_address_sync",
                     gio.dbus_connection_new_for_address_sync);
    library->Resolve("g_dbus_connection_set_exit_on_close", gio.dbus_connection_set_exit_on_close);
    library->Resolve("g_dbus_connection_is_closed", gio.dbus_connection_is_closed);
    library->Resolve("g_dbus_connection_call_sync", gio.dbus_connection_call_sync);
    return library->Table(gio);
}

}  // namespace kestrune
