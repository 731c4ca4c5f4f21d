/*
 * Checks an address and passes it to the page's JavaScript, logging each refusal and reporting it
 * as false.
 */
#include "platform/browser/web/new_tab_opener.hpp"

#include <string>

#include "platform/http/web_address.hpp"
#include "platform/system/logger.hpp"

// platform/browser/web/tab_library.js
extern "C" int kestrune_open_tab(const char* url);

namespace kestrune {

bool NewTabUrlOpener::Open(std::string_view url) {
    if (!IsOpenableInBrowser(url)) {
        Logger::Log("not opened (only https pages are): " + std::string(url));
        return false;
    }
    // A string_view need not end in a zero byte, which the C call needs and c_str() guarantees.
    const std::string address(url);
    if (kestrune_open_tab(address.c_str()) == 0) {
        Logger::Log("the browser did not open the tab: " + address);
        return false;
    }
    return true;
}

}  // namespace kestrune
