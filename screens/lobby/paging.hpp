#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "screens/lobby/pager_rules.hpp"

namespace kestrune {

class Element;

// The swipe pager on a horizontal scroll view: its content is the element's first child. A drag
// that moved the content far enough turns one page (never more), a shorter one settles back on
// the nearest page; the Prev and Next buttons turn one page; every turn glides there.
class Paging : public Component {
  public:
    explicit Paging(Element& element) : Component(element) {}
    std::string_view Kind() const override { return "Paging"; }

    // `width` is half the distance between two pages; `callback` runs before a button turns the
    // page. Either button may be absent. Shows `page` at once.
    void SetPages(int32_t pages, float width, Element* prev, Element* next, int32_t page,
                  std::function<void()> callback);
    // Shows `page` at once, without a glide.
    void Adjust(int32_t page);
    // `fast` tells a drag's turn from a button's; both turn alike.
    void NextPage(bool fast);
    void PrevPage(bool fast);
    int32_t CurrentPage() const;

    // The page being shown or glided to.
    int32_t TargetPage() const { return _lerp ? _target : CurrentPage(); }
    // Turns `pages` pages on from the page being glided to, so that quick presses of an arrow
    // key each count; false when already at that end.
    bool Turn(int32_t pages);
    const std::function<void()>& Callback() const { return _callback; }

    void Update(float dt) override;
    std::uint32_t Handles() const override { return POINTER_ANY_DRAG | POINTER_SCROLL; }
    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;
    // One page per notch of the wheel: down or right is the next page.
    void OnScroll(const PointerEvent& event) override;

    bool IsGliding() const { return _lerp; }
    bool IsDragging() const { return _drag; }

  private:
    Element* Content() const { return _content.Get(); }
    float ContentX() const;
    void SetContentX(float x);
    void SetButtons(bool is_prev_clickable, bool is_next_clickable);
    PagerRules Rules() const { return {_pages, _width}; }

    bool _lerp = false;
    bool _drag = false;
    int32_t _pages = 1;
    int32_t _target = 0;
    float _width = 0;
    int32_t _timer = 0;
    float _threshold = 100;
    float _start = 0;
    Ref<Element> _content;
    Ref<Element> NextButton;
    Ref<Element> PrevButton;
    std::function<void()> _callback;
    float _wheel = 0;  // notches turned but not yet a whole page
};

}  // namespace kestrune
