#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/core/pointer_event.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class Element;
class Stage;

// Turns raw pointer input into element events.
// - Down goes to the nearest element (from the touched one up) handling down, or else
//   handling click; that element also receives the up, wherever the pointer is then.
// - Click follows the up when the pointer is released over the same click handler it went
//   down on and no drag took the press over.
// - Enter and leave go to each element of the hovered chain (the touched element and its
//   ancestors) as the pointer comes onto or goes off it; a finger leaves when lifted.
// - Once the pointer has moved at least the drag threshold (pixels) from where it went down,
//   the nearest drag handler gets drag begin, drag on every move and drag end on release; the
//   pressed element then gets its up at once and no click.
// - The wheel scrolls the nearest scroll handler under the pointer.
// Positions are in design units; pixel positions are given beside them for the threshold.
class PointerInput {
  public:
    static constexpr int MOUSE = 0;
    static constexpr int MAX_POINTERS = 11;  // the mouse and ten fingers

    explicit PointerInput(Stage& stage) : _stage(&stage) {}

    void SetDragThreshold(int pixels) { _drag_threshold_px = pixels < 0 ? 0 : pixels; }
    int DragThreshold() const { return _drag_threshold_px; }

    // Told of every press before it is handed out (the keyboard's focus ring hides then).
    std::function<void()> on_press;

    // Pointer ids out of range are ignored.
    void Down(int pointer_id, Vec2 position, Vec2 pixel);
    void Move(int pointer_id, Vec2 position, Vec2 pixel);
    void Up(int pointer_id, Vec2 position, Vec2 pixel);
    void Wheel(Vec2 position, Vec2 notches);
    // Ends every press as if the pointers were lifted where they are (the app lost focus).
    void CancelAll();

    bool IsDown(int pointer_id) const;
    bool IsDragging(int pointer_id) const;

  private:
    struct Pointer {
        bool is_down = false;
        bool is_dragging = false;
        bool is_eligible_for_click = false;
        Vec2 press_position;
        Vec2 press_pixel;
        Vec2 last_position;
        Ref<Element> hovered;
        Ref<Element> pressed;
        Ref<Element> drag_handler;
    };
    Pointer* Get(int pointer_id);
    void Hover(Pointer& pointer, Element* hit, const PointerEvent& data);
    PointerEvent EventFor(int pointer_id, const Pointer& pointer, Vec2 position) const;

    Stage* _stage;
    int _drag_threshold_px = 10;
    std::array<Pointer, MAX_POINTERS> _pointers{};
};

}  // namespace kestrune
