#pragma once

#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "screens/lobby/lobby_layout.hpp"

namespace kestrune {

class Element;

// Keeps the lobby's elements whose sizes and places follow the window, so that a window of a
// new size (or a new banner height) lays the lobby out again without building it anew. Sits on
// the lobby's "BG"; references only, nothing owned.
class MainViewLayout : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "MainViewLayout"; }

    Ref<Element> background, lobby, patterns, sign_board, prev, next, scroll_view, content, top,
        settings, vip, credit_box, ghost_digits, credit_digits, buy, bottom;

    int digits_size = 45;  // the credit box's largest digits

    void Place(const LobbyFrame& frame);

  private:
    void MatchDigits();
};

// The bottom bar rests on the window's bottom edge at `size`; its buttons hang from its top
// edge, so they move with it when it grows or shrinks.
void PlaceBottomBar(Element& bottom, const LobbyFrame& frame, Vec2 size);

}  // namespace kestrune
