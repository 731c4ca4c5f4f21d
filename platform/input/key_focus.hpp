#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrune {

// The keys a holder of the keyboard answers to; every other key is Other.
enum class FocusKey { Backspace, Accept, Cancel, Other };

// Who has the keyboard. While something holds it (a dialog with a text field, a screen that
// closes with Escape), every key press and all typed text go to the newest holder and none
// reaches the game's own keys. Holders stack: when the newest lets go, the one before it has the
// keyboard again. Main thread only.
class KeyFocus {
  public:
    using Token = std::uint64_t;
    struct Holder {
        std::function<void(FocusKey)> on_key;
        // Typed text, UTF-8; without it the holder takes no text.
        std::function<void(std::string_view)> on_text;
    };

    // The keyboard goes to `holder` until Release(token).
    Token Take(Holder holder);
    // Unknown or released tokens are ignored.
    void Release(Token token);

    bool IsHeld() const { return !_holders.empty(); }
    bool WantsText() const { return IsHeld() && static_cast<bool>(_holders.back().holder.on_text); }

    // Hands a key or text to the newest holder; false when nobody holds the keyboard (a key)
    // or nobody takes text (text). A holder may release the keyboard from its handler.
    bool Key(FocusKey key);
    bool Text(std::string_view utf8);

    // Told whenever whether text is wanted changes, so a window can start or stop taking text
    // (and an input method) only while a text field has the keyboard.
    std::function<void(bool is_text_wanted)> on_text_wanted;

  private:
    void NotifyTextWanted(bool was_wanted);

    struct Entry {
        Token token;
        Holder holder;
    };
    std::vector<Entry> _holders;
    Token _next = 1;
};

}  // namespace kestrune
