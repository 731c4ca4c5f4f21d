#pragma once

#include <optional>
#include <string_view>

#include <SDL.h>

namespace kestrune {

// A key with the modifiers held down with it, as a script or a test names it: "Tab",
// "Shift+Tab", "Ctrl+Q" (modifiers Shift, Ctrl and Alt, in any case, each once, joined by '+').
struct KeyChord {
    SDL_Keycode key = SDLK_UNKNOWN;
    Uint16 modifiers = KMOD_NONE;
};

// Nothing for a key SDL does not know or a modifier that is not one of the three.
std::optional<KeyChord> ParseKeyChord(std::string_view text);

// Whether the modifiers hold Ctrl (either side), Shift, ... as SDL_GetModState reports them.
inline bool HasCtrl(Uint16 modifiers) {
    return (modifiers & KMOD_CTRL) != 0;
}
inline bool HasShift(Uint16 modifiers) {
    return (modifiers & KMOD_SHIFT) != 0;
}

}  // namespace kestrune
