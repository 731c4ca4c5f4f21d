/*
 * Ties a component's lifetime to its stage: construction takes an id and registers it, destruction
 * undoes both.
 */
#include "platform/core/component.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"

namespace kestrune {

Component::Component(Element& element) : _element(&element) {
    Stage& stage = element.GetStage();
    _id = stage.Objects().Acquire();
    stage.Register(*this);
}

Component::~Component() {
    Stage& stage = GetStage();
    // A dead component was already unregistered by Element::MarkDestroyed, before its memory is
    // freed.
    if (!_is_dead) stage.Unregister(*this);
    stage.Objects().Release(_id);
}

Stage& Component::GetStage() const {
    return _element->GetStage();
}

const ObjectTable& ObjectsOf(const Component& component) {
    return component.GetStage().Objects();
}

}  // namespace kestrune
