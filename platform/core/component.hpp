#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/object_id.hpp"
#include "platform/core/pointer_event.hpp"
#include "platform/core/world_transform.hpp"

namespace kestrune {

class Element;
class Painter;
class Stage;

// Per-element behaviour. A component belongs to one element for its whole life and runs only
// while that element is active in the hierarchy:
// - OnEnable / OnDisable when the element becomes active or inactive in the hierarchy
//   (parents before children on enable, children first on disable);
// - Start once, in the first frame after creation in which the element is active;
// - FixedUpdate(0.005) for each fixed step and Update(frame time) once per frame, each only
//   for a component whose class has its own (most components only draw or answer the pointer,
//   and the stage does not call them 200 times a second for nothing);
// - OnDestroy when its element is destroyed, children first;
// - the pointer hooks for the events listed by Handles();
// - Draw, called by the painter in sibling order; it changes no state.
class Component {
  public:
    explicit Component(Element& element);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // A short type name for the tree dump, e.g. "Button".
    virtual std::string_view Kind() const = 0;

    Element& GetElement() const { return *_element; }
    Stage& GetStage() const;
    ObjectId Id() const { return _id; }
    bool IsStarted() const { return _is_started; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate(float /*dt*/) {}
    virtual void Update(float /*dt*/) {}
    virtual void OnDestroy() {}

    virtual std::uint32_t Handles() const { return POINTER_NONE; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerLeave(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}

    virtual void Draw(Painter& /*painter*/, const WorldTransform& /*world*/) const {}

  private:
    friend class Element;
    friend class Stage;
    Element* _element;
    ObjectId _id;
    // Indexes in the stage's lists of components run each fixed step and each frame, once
    // started; whether its class has a FixedUpdate and an Update of its own.
    std::size_t _step_slot = SIZE_MAX;
    std::size_t _update_slot = SIZE_MAX;
    bool _is_stepped = true;
    bool _is_updated = true;
    bool _is_started = false;
    bool _is_dead = false;  // its element was destroyed; memory freed at the flush
};

// The object table of the component's stage, for Ref.
const ObjectTable& ObjectsOf(const Component& component);

}  // namespace kestrune
