/*
 * Moves the keyboard's focus between the controls of one scope and presses the focused one. Step
 * and Move gather the controls afresh through FocusableControls, so a control shown, hidden or
 * disabled since the last key is taken into account, and then hand their choice to Focus, which
 * moves the ring. They and Press learn the current control from Focused, which gives none when it
 * is hidden, gone or outside the scope. The control and its ring are kept as a pair of references
 * that Focus sets and Clear resets together.
 */
#include "screens/control_focus.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/input/slider.hpp"
#include "platform/input/toggle.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {
namespace {

constexpr float SAME_ROW = 20;        // centres this close in height read as one row
constexpr Vec2 RING_MARGIN{24, 24};   // the ring stands this much larger than its control
constexpr float SIDEWAYS_WEIGHT = 2;  // an arrow prefers the control straight that way

// The first component found decides: an element with a disabled button is no control even if it
// also has a toggle. A slider counts by its presence alone.
bool IsControl(const Element& element) {
    if (const Button* button = element.GetComponent<Button>()) return button->IsInteractable();
    if (const Toggle* toggle = element.GetComponent<Toggle>()) return toggle->IsInteractable();
    return element.GetComponent<Slider>() != nullptr;
}

Vec2 CentreOf(const Element& element) {
    return element.World().position;
}

void Collect(Element& element, Rect frame, std::vector<Element*>& found) {
    // Returning here leaves out the whole subtree. An element that fails the frame test below
    // drops only itself; its children are still searched.
    if (!element.IsActiveInHierarchy() || element.name == FOCUS_RING_NAME) return;
    if (IsControl(element) && frame.Contains(CentreOf(element))) found.push_back(&element);
    for (const auto& child : element.Children())
        Collect(*child, frame, found);
}

bool HasChildNamed(const Element& element, std::string_view name) {
    for (const auto& child : element.Children()) {
        if (child->name == name) return true;
    }
    return false;
}

bool IsUnder(const Element& scope, const Element& element) {
    return &scope == &element || scope.IsAncestorOf(element);
}

// A control is its own rectangle, or, when it has none (a lobby page, whose picture is its
// child), its largest child's.
Vec2 RingSize(const Element& control) {
    if (control.size.x > 1 && control.size.y > 1) return control.size + RING_MARGIN;
    Vec2 largest = control.size;
    for (const auto& child : control.Children()) {
        const Vec2 size{child->size.x * child->scale.x, child->size.y * child->scale.y};
        if (size.x * size.y > largest.x * largest.y) largest = size;
    }
    return largest + RING_MARGIN;
}

// Shrinks `ring` (a child of `control`, centred on it) to its part inside `frame`.
void KeepInside(Element& ring, const Element& control, Rect frame) {
    const WorldTransform world = control.World();
    // The clipping works on upright rectangles and divides by the scale, so a turned, mirrored or
    // zero-scaled control keeps its full ring.
    if (world.rotation != 0 || world.scale.x <= 0 || world.scale.y <= 0) return;
    const Rect r = Rect::Centered(world.position, ring.size.Scaled(world.scale));
    const float left = std::max(r.x, frame.x);
    const float right = std::min(r.x + r.width, frame.x + frame.width);
    const float bottom = std::max(r.y, frame.y);
    const float top = std::min(r.y + r.height, frame.y + frame.height);
    // With no overlap there is nothing to keep, and going on would give the ring a zero or
    // negative size.
    if (right <= left || top <= bottom) return;
    // Dividing by the scale turns world lengths back into the control's own units. At scale 1, a
    // ring 84 high centred at y 330 spans 288 to 372; a frame ending at 360 leaves 72 of it,
    // centred at 324, so position.y becomes -6.
    ring.size = {(right - left) / world.scale.x, (top - bottom) / world.scale.y};
    ring.position = {((left + right) / 2 - world.position.x) / world.scale.x,
                     ((bottom + top) / 2 - world.position.y) / world.scale.y};
}

}  // namespace

std::vector<Element*> FocusableControls(Element& scope, Rect frame) {
    std::vector<Element*> controls;
    Collect(scope, frame, controls);
    // Rows from the top, then each row from the left.
    std::stable_sort(controls.begin(), controls.end(), [](const Element* a, const Element* b) {
        return CentreOf(*a).y > CentreOf(*b).y;
    });
    // Rows are cut after the sort by height because a tolerance inside the comparison itself would
    // not give a consistent order. A row is measured from its highest control, not between
    // neighbours: heights 100, 85 and 70 give one row of 100 and 85, and a new row starts at 70,
    // which is 30 below the top.
    for (std::size_t row = 0; row < controls.size();) {
        const float top = CentreOf(*controls[row]).y;
        std::size_t end = row + 1;
        while (end < controls.size() && top - CentreOf(*controls[end]).y <= SAME_ROW)
            ++end;
        std::stable_sort(
            controls.begin() + static_cast<std::ptrdiff_t>(row),
            controls.begin() + static_cast<std::ptrdiff_t>(end),
            [](const Element* a, const Element* b) { return CentreOf(*a).x < CentreOf(*b).x; });
        row = end;
    }
    return controls;
}

Element* DefaultControl(Element& scope, Rect frame) {
    const std::vector<Element*> controls = FocusableControls(scope, frame);
    Element* confirming = nullptr;
    // What counts is a direct child named "Ok", not the text it shows. If several buttons have
    // one, the last in reading order wins.
    for (Element* control : controls) {
        if (control->GetComponent<Button>() != nullptr && HasChildNamed(*control, "Ok"))
            confirming = control;
    }
    if (confirming != nullptr) return confirming;
    return controls.size() == 1 ? controls.front() : nullptr;
}

bool PressControl(Element& control) {
    if (Button* button = control.GetComponent<Button>()) {
        // Asked again here because Focused does not look at it: a control can be disabled after it
        // took the focus.
        if (!button->IsInteractable()) return false;
        button->Click();
        return true;
    }
    if (Toggle* toggle = control.GetComponent<Toggle>()) {
        if (!toggle->IsInteractable()) return false;
        toggle->SetIsOn(!toggle->IsOn());
        return true;
    }
    return false;
}

Element* ControlFocus::Focused(const Element& scope) const {
    Element* focused = _focused.Get();
    if (focused == nullptr || !focused->IsActiveInHierarchy() || !IsUnder(scope, *focused))
        return nullptr;
    return focused;
}

bool ControlFocus::Step(Element& scope, Rect frame, int direction) {
    const std::vector<Element*> controls = FocusableControls(scope, frame);
    if (controls.empty()) return false;
    // A focused control that was disabled or left the frame is missing from the list, just as a
    // null focus is, so the step then starts from an end of the list.
    const auto at = std::find(controls.begin(), controls.end(), Focused(scope));
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    std::ptrdiff_t next = 0;
    if (at == controls.end()) {
        next = direction >= 0 ? 0 : count - 1;
    } else {
        // Adding count keeps the left side of % from going negative: stepping back from index 0 of
        // 5 gives (0 - 1 + 5) % 5 = 4.
        next = ((at - controls.begin()) + (direction >= 0 ? 1 : -1) + count) % count;
    }
    Focus(*controls[static_cast<std::size_t>(next)], frame);
    return true;
}

bool ControlFocus::Move(Element& scope, Rect frame, Vec2 direction) {
    const std::vector<Element*> controls = FocusableControls(scope, frame);
    if (controls.empty()) return false;
    Element* from = Focused(scope);
    if (from == nullptr) {
        Focus(*controls.front(), frame);
        return true;
    }
    const Vec2 origin = CentreOf(*from);
    const bool is_vertical = direction.y != 0;
    Element* best = nullptr;
    float best_score = 0;
    for (Element* control : controls) {
        if (control == from) continue;
        const Vec2 offset = CentreOf(*control) - origin;
        const float along = offset.x * direction.x + offset.y * direction.y;
        // Controls behind the arrow or level with the focused one are passed over; the margin of 1
        // absorbs tiny differences in position.
        if (along <= 1) continue;
        // Sideways, a control counts from its nearest edge: a wide row straight above a small
        // button is the one above it.
        const Rect r = control->WorldRect();
        const float low = is_vertical ? r.x : r.y;
        const float high = is_vertical ? r.x + r.width : r.y + r.height;
        const float at = is_vertical ? origin.x : origin.y;
        const float sideways = std::max({low - at, at - high, 0.0f});
        // The lowest score wins, and on a tie the earlier in reading order. For the up arrow, a
        // control 100 higher whose nearest edge is 30 off to the side scores 100 + 2 * 30 = 160
        // and loses to one 150 straight above.
        const float score = along + SIDEWAYS_WEIGHT * sideways;
        if (best == nullptr || score < best_score) {
            best = control;
            best_score = score;
        }
    }
    if (best == nullptr) return false;
    Focus(*best, frame);
    return true;
}

void ControlFocus::Focus(Element& control, std::optional<Rect> within) {
    // Focusing the same control again keeps its living ring as it is, even when `within` differs
    // from the last call.
    if (_focused.Get() == &control && _ring.Get() != nullptr) return;
    // The old ring must go before _ring is overwritten, or it would stay on its control with
    // nothing left to remove it.
    Clear();
    _focused = control.GetRef();
    auto ring = _factory.CreateImage(FOCUS_RING_NAME, FOCUS_RING_SPRITE, RingSize(control));
    // The ring lies over the control, so it must not catch the taps meant for it.
    if (Image* image = ring->GetComponent<Image>()) image->is_raycast_target = false;
    Element& added = control.AddChild(std::move(ring));
    if (within) KeepInside(added, control, *within);
    _ring = added.GetRef();
}

bool ControlFocus::Press(Element& scope) {
    Element* focused = Focused(scope);
    return focused != nullptr && PressControl(*focused);
}

void ControlFocus::Clear() {
    if (Element* ring = _ring.Get()) ring->Destroy();
    _ring = {};
    _focused = {};
}

}  // namespace kestrune
