/*
 * Puts both openers behind the same address check, so a run without a screen refuses the same
 * addresses as the desktop; only the desktop one can then still fail.
 */
#include "platform/browser/url_opener.hpp"

#include <string>

#include <SDL.h>

#include "platform/http/web_address.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {

bool SystemUrlOpener::Open(std::string_view url) {
    if (!IsOpenableInBrowser(url)) {
        Logger::Log("not opened (only https pages are): " + std::string(url));
        return false;
    }
    // A string_view need not end in a zero byte, which SDL's C string requires.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Logger::Log("the browser could not be started: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

bool RecordingUrlOpener::Open(std::string_view url) {
    if (!IsOpenableInBrowser(url)) {
        Logger::Log("not opened (only https pages are): " + std::string(url));
        return false;
    }
    _opened.emplace_back(url);
    Logger::Log("would open " + _opened.back());
    return true;
}

}  // namespace kestrune
