/*
 * Chooses the page a pager goes to and glides its content there. SetPages comes first, as it finds
 * the content and connects the buttons. After that buttons, drags, wheel steps and Turn set
 * `_target` and `_lerp`, and Update moves the content a share of the way each frame. `_start` is
 * the place a drag is measured from and also what CurrentPage reads.
 */
#include "screens/lobby/paging.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/element.hpp"
#include "platform/input/button.hpp"

namespace kestrune {
namespace {

constexpr float GLIDE_RATE = 10;      // share of the way covered per second
constexpr float GLIDE_DONE = 0.005f;  // close enough to the page to stop gliding

void SetClickable(const Ref<Element>& element, bool is_clickable) {
    if (Element* shown = element.Get()) {
        if (Button* button = shown->GetComponent<Button>()) button->SetInteractable(is_clickable);
    }
}

}  // namespace

void Paging::SetPages(int32_t pages, float width, Element* prev, Element* next, int32_t page,
                      std::function<void()> callback) {
    _pages = std::max(pages, 1);
    _width = width;
    _threshold = DragThreshold(width);
    Element& element = GetElement();
    _content = element.ChildCount() > 0 ? &element.Child(0) : nullptr;
    _callback = std::move(callback);
    NextButton = next;
    PrevButton = prev;
    // The buttons are not the pager's own elements: they reach it only while it lives.
    const Ref<Paging> self = this;
    if (next != nullptr) {
        if (Button* button = next->GetComponent<Button>()) {
            button->AddClick([self] {
                if (Paging* pager = self.Get()) {
                    if (pager->_callback) pager->_callback();
                    pager->NextPage(false);
                }
            });
        }
    }
    if (prev != nullptr) {
        if (Button* button = prev->GetComponent<Button>()) {
            button->AddClick([self] {
                if (Paging* pager = self.Get()) {
                    if (pager->_callback) pager->_callback();
                    pager->PrevPage(false);
                }
            });
        }
    }
    Adjust(page);
}

// Sets `_start` along with the content, so CurrentPage agrees at once. `page` is used unclamped
// and has to lie in 0 .. _pages − 1.
void Paging::Adjust(int32_t page) {
    SetContentX(Rules().ContentX(page));
    _start = Rules().ContentX(page);
    _lerp = false;
    SetButtons(page != 0, page != _pages - 1);
}

// Read from `_start`, not from the content's live place: during a drag this is still the page the
// drag began on.
int32_t Paging::CurrentPage() const {
    return Rules().RoundedPage(_start);
}

void Paging::NextPage(bool /*fast*/) {
    _lerp = true;
    _target = std::min(CurrentPage() + 1, _pages - 1);
    SetButtons(true, _target != _pages - 1);
}

void Paging::PrevPage(bool /*fast*/) {
    _lerp = true;
    _target = std::max(CurrentPage() - 1, 0);
    SetButtons(_target != 0, true);
}

bool Paging::Turn(int32_t pages) {
    // Counts from the target, where NextPage counts from the current page. With five pages and a
    // glide to page 2, Turn(1) aims at page 3; at page 4 it returns false and leaves a running
    // glide alone.
    const int32_t from = Rules().Clamped(TargetPage());
    const int32_t to = Rules().Clamped(from + pages);
    if (to == from) return false;
    _lerp = true;
    _target = to;
    SetButtons(to != 0, to != _pages - 1);
    return true;
}

void Paging::Update(float dt) {
    if (!_lerp || _pages <= 1 || Content() == nullptr) return;
    const float x = ContentX();
    _start = x;
    const float target = Rules().ContentX(_target);
    // At 0.02 s a frame this covers a fifth of what is left, 100 units becoming 80. The clamp
    // keeps frames longer than 0.1 s from overshooting the page.
    const float moved = x + (target - x) * std::clamp(GLIDE_RATE * dt, 0.0f, 1.0f);
    SetContentX(moved);
    if (std::abs(moved - target) < GLIDE_DONE) _lerp = false;
}

void Paging::OnDragBegin(const PointerEvent&) {
    _lerp = false;
    _drag = true;
    _timer = 0;
    _start = ContentX();
}

void Paging::OnDrag(const PointerEvent&) {
    // A button or Turn may have started a glide during the drag; it would pull against the finger.
    _lerp = false;
}

void Paging::OnDragEnd(const PointerEvent&) {
    _drag = false;
    const float x = ContentX();
    // Places fall as page numbers rise, so content that moved left asks for the next page.
    if (std::abs(x - _start) > _threshold) {
        // Both count from the page the drag started on: one drag turns one page at most.
        if (x < _start) {
            NextPage(true);
        } else {
            PrevPage(true);
        }
        return;
    }
    _target = Rules().NearestPage(x);
    _lerp = true;
}

void Paging::OnScroll(const PointerEvent& event) {
    const Vec2 notches = event.scroll;
    // The stronger axis decides, the vertical one on a tie; its sign is turned so that y = −1
    // gives +1, the next page.
    const float turn = std::abs(notches.y) >= std::abs(notches.x) ? -notches.y : notches.x;
    if (!std::isfinite(turn) || turn == 0) return;
    // A touchpad sends fractions of a notch: they add up to whole pages, and turning back
    // starts counting afresh.
    if ((turn > 0) != (_wheel > 0)) _wheel = 0;
    // The bound limits one event to `_pages` turns. Three events of 0.4 make 1.2: one page turns
    // and 0.2 stays.
    _wheel = std::clamp(_wheel + turn, -static_cast<float>(_pages), static_cast<float>(_pages));
    while (std::abs(_wheel) >= 1) {
        const int32_t step = _wheel > 0 ? 1 : -1;
        _wheel -= static_cast<float>(step);
        if (!Turn(step)) {
            _wheel = 0;
            break;
        }
    }
}

float Paging::ContentX() const {
    const Element* content = Content();
    return content != nullptr ? content->position.x : 0.0f;
}

void Paging::SetContentX(float x) {
    if (Element* content = Content()) content->position.x = x;
}

void Paging::SetButtons(bool is_prev_clickable, bool is_next_clickable) {
    SetClickable(PrevButton, is_prev_clickable);
    SetClickable(NextButton, is_next_clickable);
}

}  // namespace kestrune
