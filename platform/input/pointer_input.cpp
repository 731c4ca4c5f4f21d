/*
 * Turns pointer positions into events for the elements under them, with one record per pointer id.
 * Down settles which element is pressed and which would take a drag, Move updates the hover and
 * may turn the press into a drag, and Up sends the closing events and clears the press. The
 * press's elements are kept as Ref and looked up again between events, since a handler may destroy
 * them. Events are built before Move stores the new last_position, so their delta is the step
 * since the previous position.
 */
#include "platform/input/pointer_input.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/hit_test.hpp"

namespace kestrune {

PointerInput::Pointer* PointerInput::Get(int pointer_id) {
    if (pointer_id < 0 || pointer_id >= MAX_POINTERS) return nullptr;
    return &_pointers[static_cast<std::size_t>(pointer_id)];
}

bool PointerInput::IsDown(int pointer_id) const {
    return pointer_id >= 0 && pointer_id < MAX_POINTERS &&
           _pointers[static_cast<std::size_t>(pointer_id)].is_down;
}

bool PointerInput::IsDragging(int pointer_id) const {
    return IsDown(pointer_id) && _pointers[static_cast<std::size_t>(pointer_id)].is_dragging;
}

PointerEvent PointerInput::EventFor(int pointer_id, const Pointer& pointer, Vec2 position) const {
    PointerEvent data;
    data.pointer_id = pointer_id;
    data.position = position;
    data.press_position = pointer.press_position;
    data.delta = position - pointer.last_position;
    return data;
}

void PointerInput::Hover(Pointer& pointer, Element* hit, const PointerEvent& data) {
    Element* old = pointer.hovered.Get();
    if (old == hit) return;
    // The chains part below their lowest common element; each side gets its own event.
    auto is_in_chain = [](const Element* chain_start, const Element* e) {
        for (const Element* up = chain_start; up != nullptr; up = up->Parent()) {
            if (up == e) return true;
        }
        return false;
    };
    // Stored before any event goes out, so a handler that calls back into this class is compared
    // with the new element.
    pointer.hovered = Ref<Element>(hit);
    // With old chain C, B, A and new chain D, B, A, only C gets a leave and only D an enter,
    // because both walks stop at the shared B. A null hit shares nothing, so the whole old chain
    // is left.
    for (Element* up = old; up != nullptr && !is_in_chain(hit, up);) {
        Element* parent = up->Parent();
        SendPointerEvent(*up, POINTER_LEAVE, data);
        up = parent;
    }
    Ref<Element> hit_ref(hit);
    for (Element* up = hit_ref.Get(); up != nullptr && !is_in_chain(old, up);) {
        // Fetched before the event and held as a Ref: the walk can go on if the handler destroys
        // this element, and ends if the parent is gone too.
        Ref<Element> parent(up->Parent());
        SendPointerEvent(*up, POINTER_ENTER, data);
        up = parent.Get();
    }
}

void PointerInput::Down(int pointer_id, Vec2 position, Vec2 pixel) {
    Pointer* pointer = Get(pointer_id);
    if (pointer == nullptr) return;
    if (on_press) on_press();
    if (pointer->is_down) Up(pointer_id, position, pixel);  // a lost up: end that press first
    // Set before EventFor, so the down event carries a delta of zero.
    pointer->last_position = position;
    pointer->press_position = position;
    pointer->press_pixel = pixel;
    const PointerEvent data = EventFor(pointer_id, *pointer, position);

    Element* hit = HitTest(_stage->Root(), position);
    Hover(*pointer, hit, data);
    hit = pointer->hovered.Get();  // an enter handler may have destroyed it
    pointer->is_down = true;
    pointer->is_dragging = false;
    pointer->is_eligible_for_click = true;
    // Looked up apart from the pressed element, and the two may differ: for a Button inside a
    // ScrollView, the button is pressed while the view waits for a drag.
    pointer->drag_handler = Ref<Element>(FindHandler(hit, POINTER_ANY_DRAG));
    Element* pressed = FindHandler(hit, POINTER_DOWN);
    if (pressed != nullptr) {
        pointer->pressed = Ref<Element>(pressed);
        SendPointerEvent(*pressed, POINTER_DOWN, data);
    } else {
        // An element that handles click but not down is still remembered, as Up compares the click
        // handler with pressed.
        pointer->pressed = Ref<Element>(FindHandler(hit, POINTER_CLICK));
    }
}

void PointerInput::Move(int pointer_id, Vec2 position, Vec2 pixel) {
    Pointer* pointer = Get(pointer_id);
    if (pointer == nullptr) return;
    const PointerEvent data = EventFor(pointer_id, *pointer, position);
    Hover(*pointer, HitTest(_stage->Root(), position), data);
    bool is_beginning = false;
    if (pointer->is_down) {
        // Without a drag handler the press never becomes a drag, so it stays eligible for a click
        // however far the pointer wanders.
        if (!pointer->is_dragging && pointer->drag_handler) {
            const float threshold = static_cast<float>(_drag_threshold_px);
            // Squared lengths spare a square root. At the default threshold of 10, a move of (6,
            // 8) pixels gives 100 >= 100 and begins the drag; at 0 the first Move does.
            if ((pixel - pointer->press_pixel).SquaredLength() >= threshold * threshold) {
                pointer->is_dragging = true;
                is_beginning = true;
                SendPointerEvent(*pointer->drag_handler.Get(), POINTER_DRAG_BEGIN, data);
                Element* pressed = pointer->pressed.Get();
                // A pressed element that is also the drag handler keeps its press and gets the up
                // on release. Any other gets it now, and the reset keeps Up from sending a second
                // one.
                if (pressed != nullptr && pressed != pointer->drag_handler.Get()) {
                    SendPointerEvent(*pressed, POINTER_UP, data);
                    pointer->pressed.Reset();
                }
                pointer->is_eligible_for_click = false;
            }
        }
        if (pointer->is_dragging) {
            // Content follows the finger from where the drag began: the movement that crossed
            // the threshold is not replayed.
            PointerEvent drag = data;
            if (is_beginning) drag.delta = {};
            if (Element* handler = pointer->drag_handler.Get()) {
                SendPointerEvent(*handler, POINTER_DRAG, drag);
            }
        }
    }
    pointer->last_position = position;
}

void PointerInput::Up(int pointer_id, Vec2 position, Vec2 pixel) {
    Pointer* pointer = Get(pointer_id);
    if (pointer == nullptr || !pointer->is_down) return;
    // Brings hover and drag up to the release point first. A release 50 pixels away with no move
    // between can therefore begin a drag and lose its click. Afterwards last_position equals
    // position, so the events below have zero delta.
    if (pointer->last_position != position) Move(pointer_id, position, pixel);
    const PointerEvent data = EventFor(pointer_id, *pointer, position);
    // Cleared before the events, so an Up or CancelAll called from a handler does not end this
    // press twice.
    pointer->is_down = false;

    Element* hit = HitTest(_stage->Root(), position);
    Ref<Element> click_handler(FindHandler(hit, POINTER_CLICK));
    if (Element* pressed = pointer->pressed.Get()) {
        SendPointerEvent(*pressed, POINTER_UP, data);
        // Both sides are read again after the up event. If its handler destroyed the element, two
        // empty refs would compare equal, which the last test rules out.
        if (pointer->is_eligible_for_click && click_handler.Get() == pointer->pressed.Get() &&
            click_handler) {
            SendPointerEvent(*click_handler.Get(), POINTER_CLICK, data);
        }
    }
    if (pointer->is_dragging) {
        if (Element* handler = pointer->drag_handler.Get()) {
            SendPointerEvent(*handler, POINTER_DRAG_END, data);
        }
    }
    pointer->is_dragging = false;
    pointer->pressed.Reset();
    pointer->drag_handler.Reset();
    // A lifted finger is gone; the mouse keeps hovering.
    if (pointer_id != MOUSE) Hover(*pointer, nullptr, data);
}

// Works from the position alone and touches no pointer record, so a press or drag under way is not
// disturbed.
void PointerInput::Wheel(Vec2 position, Vec2 notches) {
    Element* handler = FindHandler(HitTest(_stage->Root(), position), POINTER_SCROLL);
    if (handler == nullptr) return;
    PointerEvent data;
    data.pointer_id = MOUSE;
    data.position = position;
    data.press_position = position;
    data.scroll = notches;
    SendPointerEvent(*handler, POINTER_SCROLL, data);
}

void PointerInput::CancelAll() {
    for (int id = 0; id < MAX_POINTERS; ++id) {
        const Pointer& pointer = _pointers[static_cast<std::size_t>(id)];
        // Passing last_position makes Up skip its Move, so the old press_pixel given here is never
        // measured against the threshold.
        if (pointer.is_down) Up(id, pointer.last_position, pointer.press_pixel);
    }
}

}  // namespace kestrune
