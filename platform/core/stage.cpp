#include "platform/core/stage.hpp"

#include <algorithm>

namespace kestrune {

Stage::Stage() : _root(new Element(*this, "Stage", Element::RootTag{})) {
    for (std::size_t i = 0; i < LAYER_NAMES.size(); ++i) {
        _layers[i] = &_root->AddChild({.name = std::string(LAYER_NAMES[i])});
    }
    SetWindowSize({640, 1136});
}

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
    if (component._slot != SIZE_MAX) {
        _running[component._slot] = nullptr;
        component._slot = SIZE_MAX;
        _has_holes = true;
        return;
    }
    auto found = std::find(_pending_start.begin(), _pending_start.end(), &component);
    if (found != _pending_start.end()) *found = nullptr;
}

void Stage::RunStarts() {
    // Starts may create components; those on active elements start in this same phase.
    for (std::size_t i = 0; i < _pending_start.size(); ++i) {
        Component* component = _pending_start[i];
        if (component == nullptr || !component->GetElement().IsActiveInHierarchy()) continue;
        _pending_start[i] = nullptr;
        component->_slot = _running.size();
        _running.push_back(component);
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
        for (std::size_t i = 0; i < _running.size(); ++i) {
            Component* component = _running[i];
            if (component != nullptr && component->GetElement().IsActiveInHierarchy()) {
                component->FixedUpdate(FIXED_DELTA_TIME);
            }
        }
    }
    for (std::size_t i = 0; i < _running.size(); ++i) {
        Component* component = _running[i];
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
    if (_has_holes) {
        std::erase(_running, nullptr);
        for (std::size_t i = 0; i < _running.size(); ++i)
            _running[i]->_slot = i;
        _has_holes = false;
    }
}

std::size_t Stage::RunningComponentCount() const {
    return static_cast<std::size_t>(
        std::count_if(_running.begin(), _running.end(), [](Component* c) { return c != nullptr; }));
}

}  // namespace kestrune
