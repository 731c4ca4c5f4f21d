/*
 * Turns key presses into focus moves and button presses on the screen in front. OnKeyDown and
 * Update both find that screen through Scope and hand it to FollowScope, which swaps the focus
 * when the screen has changed, so a key acts on the current screen even if no Update has run
 * since. _is_keyboard, set by keys that move the focus and cleared by a tap, decides whether a
 * screen change brings up a focus.
 */
#include "session/lobby/focus_keys.hpp"

#include <algorithm>

#include "platform/app/key_chord.hpp"
#include "platform/core/element.hpp"
#include "platform/core/rect.hpp"
#include "platform/input/slider.hpp"
#include "session/game.hpp"
#include "session/lobby/lobby_keys.hpp"

namespace kestrune {
namespace {

bool IsEnter(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

// Up is +y: the layout's y grows upwards.
bool ArrowDirection(SDL_Keycode key, Vec2& direction) {
    switch (key) {
        case SDLK_UP:
            direction = {0, 1};
            return true;
        case SDLK_DOWN:
            direction = {0, -1};
            return true;
        case SDLK_LEFT:
            direction = {-1, 0};
            return true;
        case SDLK_RIGHT:
            direction = {1, 0};
            return true;
        default:
            return false;
    }
}

}  // namespace

FocusKeys::FocusKeys(Element& element, Game& game)
    : Component(element), _game(game), _focus(game.Factory()) {}

// Null when the view itself is null; OnKeyDown and FollowScope both handle that.
Element* FocusKeys::Scope() const {
    if (Element* popup = TopPopup(_game)) return popup;
    return _game.isPlaying ? _game.gameView : _game.mainView;
}

// Scope yields a pop-up or one of the two views, so whatever is neither view is a pop-up.
bool FocusKeys::IsPopup(const Element* scope) const {
    return scope != nullptr && scope != _game.gameView && scope != _game.mainView;
}

bool FocusKeys::OnKeyDown(SDL_Keycode key, Uint16 modifiers) {
    Element* scope = Scope();
    if (scope == nullptr) return false;
    FollowScope(scope);
    const Rect frame = Rect::Centered({0, 0}, _game.WIN_SIZE);
    if (key == SDLK_TAB) {
        _is_keyboard = true;
        _focus.Step(*scope, frame, HasShift(modifiers) ? -1 : 1);
        return true;
    }
    const bool is_popup = IsPopup(scope);
    Vec2 direction;
    // On the lobby or a machine an arrow skips this branch and ends as not taken at the IsEnter
    // test below.
    if (is_popup && ArrowDirection(key, direction)) {
        _is_keyboard = true;
        Element* focused = _focus.Focused(*scope);
        Slider* slider = focused != nullptr ? focused->GetComponent<Slider>() : nullptr;
        // Up and Down still go to Move, so the arrows can leave a slider.
        if (slider != nullptr && direction.y == 0) {
            slider->Step(direction.x > 0 ? 1 : -1);
        } else {
            _focus.Move(*scope, frame, direction);
        }
        return true;
    }
    if (!IsEnter(key)) return false;
    // A focused control comes before the default one. With none focused outside a pop-up, Enter is
    // reported as not taken.
    if (_focus.Press(*scope)) return true;
    if (!is_popup) return false;
    if (Element* control = DefaultControl(*scope, frame)) {
        PressControl(*control);
    } else {
        // With no default control this Enter only brings up a focus; the next one can press it.
        _is_keyboard = true;
        _focus.Step(*scope, frame, 1);
    }
    return true;
}

void FocusKeys::OnPointerPress() {
    _is_keyboard = false;
    _focus.Clear();
}

void FocusKeys::Update(float /*dt*/) {
    FollowScope(Scope());
}

void FocusKeys::FollowScope(Element* scope) {
    if (scope == _scope.Get()) return;
    // The screen that was in front keeps where its focus was, for when it is in front again.
    if (Element* left = _scope.Get()) {
        if (Element* focused = _focus.Focused(*left)) _kept.emplace_back(_scope, focused->GetRef());
    }
    _focus.Clear();
    _scope = scope != nullptr ? scope->GetRef() : Ref<Element>();
    std::erase_if(_kept, [](const auto& kept) {
        return kept.first.Get() == nullptr || kept.second.Get() == nullptr;
    });
    if (scope == nullptr || !_is_keyboard) return;
    const Rect frame = Rect::Centered({0, 0}, _game.WIN_SIZE);
    const auto back = std::find_if(_kept.begin(), _kept.end(),
                                   [scope](const auto& kept) { return kept.first.Get() == scope; });
    if (back != _kept.end()) {
        Element* control = back->second.Get();
        _kept.erase(back);
        // A kept control that is now hidden is passed over: a pop-up then falls back to its
        // default control, a view gets no focus.
        if (control != nullptr && control->IsActiveInHierarchy()) {
            _focus.Focus(*control, frame);
            return;
        }
    }
    if (!IsPopup(scope)) return;
    if (Element* control = DefaultControl(*scope, frame)) {
        _focus.Focus(*control, frame);
    } else {
        _focus.Step(*scope, frame, 1);
    }
}

}  // namespace kestrune
