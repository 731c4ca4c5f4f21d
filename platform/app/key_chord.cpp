/*
 * Turns a chord's text into an SDL key code and modifier bits by peeling modifier words off the
 * front, one per '+', and handing what is left to SDL as a key name.
 */
#include "platform/app/key_chord.hpp"

#include <cctype>
#include <string>

namespace kestrune {
namespace {

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

Uint16 ModifierOf(std::string_view word) {
    if (SameWord(word, "Shift")) return KMOD_LSHIFT;
    if (SameWord(word, "Ctrl")) return KMOD_LCTRL;
    if (SameWord(word, "Alt")) return KMOD_LALT;
    return KMOD_NONE;
}

}  // namespace

std::optional<KeyChord> ParseKeyChord(std::string_view text) {
    KeyChord chord;
    // "+" alone, or a name ending in "+" ("Keypad +"), is a key, not a modifier's joint.
    for (std::size_t plus = text.find('+');
         plus != std::string_view::npos && plus > 0 && plus + 1 < text.size();
         plus = text.find('+')) {
        const Uint16 modifier = ModifierOf(text.substr(0, plus));
        // A word that is no modifier stays in the text and is looked up with the rest as one key
        // name, so SDL decides whether it exists.
        if (modifier == KMOD_NONE) break;
        if ((chord.modifiers & modifier) != 0) return std::nullopt;
        chord.modifiers = static_cast<Uint16>(chord.modifiers | modifier);
        // "Shift+Tab" leaves "Tab"; "Ctrl++" leaves "+", which ends the loop.
        text.remove_prefix(plus + 1);
    }
    if (text.empty() || text.size() > 64) return std::nullopt;
    chord.key = SDL_GetKeyFromName(std::string(text).c_str());
    if (chord.key == SDLK_UNKNOWN) return std::nullopt;
    return chord;
}

}  // namespace kestrune
