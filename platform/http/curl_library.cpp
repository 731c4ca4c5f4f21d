/*
 * Fills a table of libcurl function pointers once and hands the same table to every caller. On the
 * desktop, Load opens the shared library, looks up each function by name and runs curl's global
 * initialisation; in the web build it takes the addresses of the linked parser functions. Curl
 * keeps whatever Load returned, a failure included.
 */
#include "platform/http/curl_library.hpp"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace kestrune {
namespace {

#ifndef __EMSCRIPTEN__
// The cast takes the type from the pointer being filled; dlsym knows only the name, so nothing
// here checks that the signatures agree.
template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

const CurlLibrary* Load() {
    // Kept for the rest of the run (it is never unloaded: its global state lives on).
    void* library = ::dlopen(CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    // Static, because callers keep the pointer that Load returns.
    static CurlLibrary curl{};
    // Kept out of the table, as it is called only here.
    CURLcode (*global_init)(long) = nullptr;
    const bool is_whole = Resolve(library, "curl_global_init", global_init) &&
                          Resolve(library, "curl_easy_setopt", curl.easy_setopt) &&
                          Resolve(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                          Resolve(library, "curl_easy_init", curl.easy_init) &&
                          Resolve(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                          Resolve(library, "curl_easy_strerror", curl.easy_strerror) &&
                          Resolve(library, "curl_slist_append", curl.slist_append) &&
                          Resolve(library, "curl_slist_free_all", curl.slist_free_all) &&
                          Resolve(library, "curl_multi_init", curl.multi_init) &&
                          Resolve(library, "curl_multi_cleanup", curl.multi_cleanup) &&
                          Resolve(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                          Resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                          Resolve(library, "curl_multi_perform", curl.multi_perform) &&
                          Resolve(library, "curl_multi_info_read", curl.multi_info_read) &&
                          Resolve(library, "curl_multi_poll", curl.multi_poll) &&
                          Resolve(library, "curl_multi_wakeup", curl.multi_wakeup) &&
                          Resolve(library, "curl_url", curl.url) &&
                          Resolve(library, "curl_url_cleanup", curl.url_cleanup) &&
                          Resolve(library, "curl_url_set", curl.url_set) &&
                          Resolve(library, "curl_url_get", curl.url_get) &&
                          Resolve(library, "curl_free", curl.free_memory);
    // The test order matters: global_init may still be null when a lookup failed, and the short
    // circuit then skips the call. A partly filled table is never handed out.
    if (!is_whole || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &curl;
}
#else
// The page links only the library's address parser in; its requests go through the browser.
const CurlLibrary* Load() {
    // The remaining pointers stay null, so code on the page must not make requests through this
    // table.
    static const CurlLibrary curl = [] {
        CurlLibrary parser{};
        parser.url = curl_url;
        parser.url_cleanup = curl_url_cleanup;
        parser.url_set = curl_url_set;
        parser.url_get = curl_url_get;
        parser.free_memory = curl_free;
        return parser;
    }();
    return &curl;
}
#endif

}  // namespace

// The static local makes Load run once, even if several threads arrive together. A null result is
// kept too, so a library that failed to load is not tried again during the run.
const CurlLibrary* Curl() {
    static const CurlLibrary* const library = Load();
    return library;
}

}  // namespace kestrune
