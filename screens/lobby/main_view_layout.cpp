#include "screens/lobby/main_view_layout.hpp"

#include <algorithm>

#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {
namespace {

constexpr float DIGITS_HEIGHT = 34;  // the credit box is 50 high, its rim 8 on each side

void SetSize(const Ref<Element>& element, Vec2 size) {
    if (Element* shown = element.Get()) shown->size = size;
}

void SetPosition(const Ref<Element>& element, Vec2 position) {
    if (Element* shown = element.Get()) shown->position = position;
}

}  // namespace

void MainViewLayout::Place(const LobbyFrame& f) {
    const float w = f.win_size.x;
    const float h = f.win_size.y;
    const float backdrop = std::max(w, f.window_width);
    SetSize(background, {backdrop, h});
    SetSize(lobby, {backdrop, h});
    SetSize(patterns, {backdrop, PatternsSize(f).y});
    SetPosition(patterns, PatternsPosition(f));
    SetPosition(sign_board, SignBoardPosition(f));
    SetPosition(prev, {-w / 2 + 50, -20});
    SetPosition(next, {w / 2 - 50, -20});
    SetSize(scroll_view, {w, PAGER_HEIGHT});
    SetSize(content, ContentSize(f));  // its x is the pager's

    const float t = TopBarHeight(f);
    const float b = TopControlsY(f);
    SetSize(top, {w, t});
    SetPosition(top, {0, h / 2 - t / 2});
    SetPosition(settings, {w / 2 - 54, b});
    SetPosition(vip, {-w / 2 + 84, b});
    SetSize(credit_box, {w - 338, 50});
    SetPosition(credit_box, {3, b});
    SetSize(ghost_digits, {w - 378, 100});
    SetSize(credit_digits, {w - 378, 100});
    MatchDigits();
    SetPosition(buy, {(w - 338) / 2 + 37, 0});
    if (Element* bar = bottom.Get()) PlaceBottomBar(*bar, f, BottomBarSize(f));
}

void MainViewLayout::MatchDigits() {
    Element* ghost = ghost_digits.Get();
    Element* lit = credit_digits.Get();
    Label* unlit = ghost != nullptr ? ghost->GetComponent<Label>() : nullptr;
    Label* shown = lit != nullptr ? lit->GetComponent<Label>() : nullptr;
    if (unlit == nullptr || shown == nullptr) return;
    // The row of eights shrinks to fit the box, in its width and within its rim; the credits
    // take the same size, so that their digits light the eights' places instead of standing
    // out larger.
    int fitted = 0;
    unlit->best_fit_min = Label::BEST_FIT_MIN;  // a new frame's size fits afresh
    for (int size = digits_size; size >= Label::BEST_FIT_MIN; --size) {
        unlit->best_fit_max = size;
        const TextLayout laid = unlit->LayOut();
        fitted = laid.font_size;
        if (laid.bottom - laid.top <= DIGITS_HEIGHT) break;
    }
    if (fitted <= 0) return;
    // Pinned, so that set at the screen's pixel size both keep the one size.
    unlit->best_fit_max = fitted;
    unlit->best_fit_min = fitted;
    shown->font_size = fitted;
    shown->best_fit_max = fitted;
    shown->best_fit_min = fitted;
}

void PlaceBottomBar(Element& bottom, const LobbyFrame& frame, Vec2 size) {
    const float grown = (size.y - bottom.size.y) * 0.5f;
    bottom.size = size;
    bottom.position = {0, RestingOnBottomY(frame, size.y)};
    for (const auto& child : bottom.Children())
        child->position.y += grown;
}

}  // namespace kestrune
