/*
 * Drives one frame of the element tree: the clock moves on, waiting components start, fixed and
 * per-frame updates run, due sequences resume and destroyed elements are freed. Components wait in
 * _pending_start until their element is active, then join the run lists by index. A component that
 * goes away leaves a null in these lists, so the loops walking them by index stay valid, and Flush
 * closes the gaps at the end of the frame.
 */
#include "platform/core/stage.hpp"

#include <algorithm>

namespace kestrune {

Stage::Stage() : _root(new Element(*this, "Stage", Element::RootTag{})) {
    for (std::size_t i = 0; i < LAYER_NAMES.size(); ++i) {
        _layers[i] = &_root->AddChild({.name = std::string(LAYER_NAMES[i])});
    }
    SetWindowSize({640, 1136});
}

// The sequences end while their elements still exist, and the tree goes while the lists its
// components unregister from are still there. Destructors may bury more elements, hence the loop.
Stage::~Stage() {
    _sequences.CancelAll();
    _root.reset();
    while (!_graveyard.empty())
        Flush();
}

Element* Stage::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < LAYER_NAMES.size(); ++i) {
        if (LAYER_NAMES[i] == name) return _layers[i];
    }
    return nullptr;
}

void Stage::SetWindowSize(Vec2 size) {
    _root->size = size;
    for (Element* layer : _layers)
        layer->size = size;
}

void Stage::Register(Component& component) {
    _pending_start.push_back(&component);
}

void Stage::Unregister(Component& component) {
    if (component._is_started) {
        Remove(_stepped, component, &Component::_step_slot);
        Remove(_updated, component, &Component::_update_slot);
        --_started;
        return;
    }
    auto found = std::find(_pending_start.begin(), _pending_start.end(), &component);
    // Nulled, not erased, because RunStarts may be walking this list by index.
    if (found != _pending_start.end()) *found = nullptr;
}

void Stage::Add(RunList& list, Component& component, std::size_t Component::*slot) {
    component.*slot = list.components.size();
    list.components.push_back(&component);
}

void Stage::Remove(RunList& list, Component& component, std::size_t Component::*slot) {
    // SIZE_MAX marks a component that is not in this list, such as one without an update of this
    // kind.
    if (component.*slot == SIZE_MAX) return;
    list.components[component.*slot] = nullptr;
    component.*slot = SIZE_MAX;
    list.has_holes = true;
}

void Stage::CloseHoles(RunList& list, std::size_t Component::*slot) {
    if (!list.has_holes) return;
    std::erase(list.components, nullptr);
    // Later components have moved down and need new slots: with a hole at 1, the component in slot
    // 2 gets slot 1.
    for (std::size_t i = 0; i < list.components.size(); ++i)
        list.components[i]->*slot = i;
    list.has_holes = false;
}

void Stage::RunStarts() {
    // Starts may create components; those on active elements start in this same phase.
    for (std::size_t i = 0; i < _pending_start.size(); ++i) {
        Component* component = _pending_start[i];
        // A component on an inactive element stays in the list and is looked at again next frame.
        if (component == nullptr || !component->GetElement().IsActiveInHierarchy()) continue;
        // All bookkeeping is done before Start() runs, so a component destroyed by its own Start()
        // is unregistered from the run lists and not looked for among the pending ones.
        _pending_start[i] = nullptr;
        if (component->_is_stepped) Add(_stepped, *component, &Component::_step_slot);
        if (component->_is_updated) Add(_updated, *component, &Component::_update_slot);
        ++_started;
        component->_is_started = true;
        component->Start();
    }
    std::erase(_pending_start, nullptr);
}

void Stage::RunFrame(std::int64_t frame_ns) {
    if (frame_ns < 0) frame_ns = 0;
    ++_frame;
    _time_ns += frame_ns;
    _delta_time = static_cast<float>(static_cast<double>(frame_ns) * 1e-9);
    _sequences.SetTime(_time_ns, _frame);
    if (on_frame_begin) on_frame_begin(Time());

    RunStarts();
    const int steps = _fixed_step.Advance(frame_ns);
    for (int step = 0; step < steps; ++step) {
        for (std::size_t i = 0; i < _stepped.components.size(); ++i) {
            Component* component = _stepped.components[i];
            // An earlier callback in this frame may have destroyed this component, leaving null,
            // or hidden its element.
            if (component != nullptr && component->GetElement().IsActiveInHierarchy()) {
                component->FixedUpdate(FIXED_DELTA_TIME);
            }
        }
    }
    for (std::size_t i = 0; i < _updated.components.size(); ++i) {
        Component* component = _updated.components[i];
        if (component != nullptr && component->GetElement().IsActiveInHierarchy()) {
            component->Update(_delta_time);
        }
    }
    _sequences.ResumeDue();
    Flush();
}

void Stage::Flush() {
    // Freeing may run destructors that destroy more; swap so new burials wait for the next turn
    // and both vectors keep their capacity.
    while (!_graveyard.empty()) {
        std::swap(_graveyard, _pending_scratch_elements);
        _pending_scratch_elements.clear();
    }
    CloseHoles(_stepped, &Component::_step_slot);
    CloseHoles(_updated, &Component::_update_slot);
}

std::size_t Stage::RunningComponentCount() const {
    return _started;
}

}  // namespace kestrune
