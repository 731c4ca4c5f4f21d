/*
 * Keeps a stack of keyboard holders and routes keys and typed text to the newest one.
 */
#include "platform/input/key_focus.hpp"

#include <algorithm>
#include <utility>

namespace kestrune {

KeyFocus::Token KeyFocus::Take(Holder holder) {
    // Read before the stack changes, so that NotifyTextWanted can compare the two states.
    const bool was_wanted = WantsText();
    const Token token = _next++;
    _holders.push_back({token, std::move(holder)});
    NotifyTextWanted(was_wanted);
    return token;
}

void KeyFocus::Release(Token token) {
    const bool was_wanted = WantsText();
    // Searches the whole stack, since holders may let go in any order.
    std::erase_if(_holders, [token](const Entry& entry) { return entry.token == token; });
    NotifyTextWanted(was_wanted);
}

bool KeyFocus::Key(FocusKey key) {
    if (_holders.empty()) return false;
    // A copy: the handler may release the keyboard and so remove its own entry.
    const auto handler = _holders.back().holder.on_key;
    if (handler) handler(key);
    return true;
}

bool KeyFocus::Text(std::string_view utf8) {
    if (!WantsText()) return false;
    const auto handler = _holders.back().holder.on_text;
    handler(utf8);
    return true;
}

void KeyFocus::NotifyTextWanted(bool was_wanted) {
    // Passing the keyboard between two text holders changes nothing here and stays silent.
    if (WantsText() != was_wanted && on_text_wanted) on_text_wanted(WantsText());
}

}  // namespace kestrune
