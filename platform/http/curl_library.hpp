#pragma once

#include <curl/curl.h>

namespace kestrune {

// The functions of libcurl the web client and the address parser call. On the desktop the
// library is loaded the first time one of them is needed, not with the program: a start that
// makes no web request does not load it (with its TLS, name and login libraries) at all.
struct CurlLibrary {
    // Each of the type the headers give its function (they differ a little between versions).
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_free) free_memory;
};

// The soname loaded: the library these headers are of (Debian's libcurl4).
inline constexpr const char* CURL_SONAME = "libcurl.so.4";

// The library, loaded and set up (its global initialisation done) on the first call; nullptr
// when it cannot be loaded, and then every request and every address fails cleanly. Call it
// first from the main thread: the initialisation runs once, before any worker exists. (The web
// page's has only the address parser's functions: its requests go through the browser.)
const CurlLibrary* Curl();

}  // namespace kestrune
