#include "platform/notifications/gio_library.hpp"

#include <dlfcn.h>

namespace kestrune {
namespace {

template <class Function>
void Resolve(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr && missing.empty()) missing = name;
}

}  // namespace

Result<GioLibrary> LoadGioLibrary(const std::string& soname) {
    // Never unloaded: its types, once registered, live as long as the process.
    void* library = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        return Failure(soname + " could not be loaded: " + (why != nullptr ? why : "unknown"));
    }
    // Looked up in the library and the ones it loaded with it.
    GioLibrary gio{};
    std::string missing;
    Resolve(library, "g_free", gio.free_memory, missing);
    Resolve(library, "g_error_free", gio.error_free, missing);
    Resolve(library, "g_utf8_validate", gio.utf8_validate, missing);
    Resolve(library, "g_utf8_make_valid", gio.utf8_make_valid, missing);
    Resolve(library, "g_markup_escape_text", gio.markup_escape_text, missing);
    Resolve(library, "g_variant_new", gio.variant_new, missing);
    Resolve(library, "g_variant_new_byte", gio.variant_new_byte, missing);
    Resolve(library, "g_variant_new_string", gio.variant_new_string, missing);
    Resolve(library, "g_variant_new_strv", gio.variant_new_strv, missing);
    Resolve(library, "g_variant_get", gio.variant_get, missing);
    Resolve(library, "g_variant_unref", gio.variant_unref, missing);
    Resolve(library, "g_variant_iter_next", gio.variant_iter_next, missing);
    Resolve(library, "g_variant_iter_free", gio.variant_iter_free, missing);
    Resolve(library, "g_variant_builder_init", gio.variant_builder_init, missing);
    Resolve(library, "g_variant_builder_add", gio.variant_builder_add, missing);
    Resolve(library, "g_variant_builder_end", gio.variant_builder_end, missing);
    Resolve(library, "g_object_unref", gio.object_unref, missing);
    Resolve(library, "g_cancellable_new", gio.cancellable_new, missing);
    Resolve(library, "g_cancellable_cancel", gio.cancellable_cancel, missing);
    Resolve(library, "g_cancellable_is_cancelled", gio.cancellable_is_cancelled, missing);
    Resolve(library, "g_dbus_address_escape_value", gio.dbus_address_escape_value, missing);
    Resolve(library, "g_dbus_connection_new_for_address_sync",
            gio.dbus_connection_new_for_address_sync, missing);
    Resolve(library, "g_dbus_connection_set_exit_on_close", gio.dbus_connection_set_exit_on_close,
            missing);
    Resolve(library, "g_dbus_connection_is_closed", gio.dbus_connection_is_closed, missing);
    Resolve(library, "g_dbus_connection_call_sync", gio.dbus_connection_call_sync, missing);
    if (!missing.empty()) return Failure(soname + " has no " + missing);
    return gio;
}

}  // namespace kestrune
