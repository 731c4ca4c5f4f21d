#pragma once

#include <curl/curl.h>

namespace kestrune {

// The functions of libcurl the web client and the address parser call. On the desktop the
// library is loaded the first time one of them is needed, not with the program: a start that
// makes no web request does not load it (with its TLS, name and login libraries) at all.
struct CurlLibrary {
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_wakeup)(CURLM*);
    CURLU* (*url)();
    void (*url_cleanup)(CURLU*);
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int);
    void (*free_memory)(void*);
};

// The soname loaded: the library these headers are of (Debian's libcurl4).
inline constexpr const char* CURL_SONAME = "libcurl.so.4";

// The library, loaded and set up (its global initialisation done) on the first call; nullptr
// when it cannot be loaded, and then every request and every address fails cleanly. Call it
// first from the main thread: the initialisation runs once, before any worker exists. (The web
// page's has only the address parser's functions: its requests go through the browser.)
const CurlLibrary* Curl();

}  // namespace kestrune
