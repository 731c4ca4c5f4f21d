#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/element.hpp"
#include "platform/core/fixed_step.hpp"
#include "platform/core/object_id.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/sequence_scheduler.hpp"

namespace kestrune {

class Audio;
class Resources;

// The root of the element tree with the four view layers, the lists of components to run,
// the running sequences and the queue of destroyed elements.
//
// One frame, in this order:
//   0. input events (dispatched by the loop before RunFrame); then the clock advances and
//      on_frame_begin lets the services' clocks catch up before any of the frame's code runs
//   1. Start() of the components created since the last frame (and of those created by
//      these starts), once their element is active in the hierarchy
//   2. FixedUpdate(0.005) of every running component that has one, once per fixed step the
//      accumulated frame time allows (0, 1 or several), in the order they started
//   3. Update(frame time) of every running component that has one
//   4. the sequences whose waits are due are resumed
//   5. destroyed elements are freed
//   6. painting (by the loop, after RunFrame)
// Components of elements that are inactive in the hierarchy are skipped in 1 to 3 and resume
// where they were when shown again.
class Stage {
  public:
    static constexpr std::array<std::string_view, 4> LAYER_NAMES = {"MainView", "GameView",
                                                                    "ShopView", "BannerView"};

    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Services, owned elsewhere; null until the app sets them.
    Resources* resources = nullptr;
    Audio* audio = nullptr;

    Element& Root() { return *_root; }
    const Element& Root() const { return *_root; }
    // "MainView", "GameView", "ShopView" or "BannerView"; null for any other name.
    Element* FindLayer(std::string_view name) const;
    // The root and the layers cover the window (design units).
    void SetWindowSize(Vec2 size);

    void RunFrame(std::int64_t frame_ns);
    // Called once a frame with the new game time in seconds, before the frame's code runs:
    // the audio's delayed plays count from the same clock as the sequences.
    std::function<void(double time_seconds)> on_frame_begin;

    // --- time
    std::int64_t TimeNs() const { return _time_ns; }  // game time since the first frame
    double Time() const { return static_cast<double>(_time_ns) * 1e-9; }
    float DeltaTime() const { return _delta_time; }  // the last frame's length, seconds
    std::int64_t FrameCount() const { return _frame; }
    static constexpr float FIXED_DELTA_TIME = FixedStep::STEP_SECONDS;

    // --- sequences
    // A sequence of the stage's own: it runs on until it ends or is cancelled.
    SequenceId StartSequence(Sequence sequence) { return _sequences.Start(std::move(sequence)); }
    SequenceScheduler& Sequences() { return _sequences; }
    std::size_t LiveSequenceCount() const { return _sequences.LiveCount(); }

    // --- bookkeeping, for elements, components and tests
    ObjectTable& Objects() { return _objects; }
    const ObjectTable& Objects() const { return _objects; }
    std::size_t RunningComponentCount() const;
    std::size_t PendingFreeCount() const { return _graveyard.size(); }

  private:
    friend class Component;
    friend class Element;
    void Register(Component& component);
    void Unregister(Component& component);
    void Bury(std::unique_ptr<Element> element) { _graveyard.push_back(std::move(element)); }
    void RunStarts();
    void Flush();
    // A list of started components, kept in the order they started; a destroyed one leaves a
    // hole until the next flush closes it. `slot` is the component's index in it.
    struct RunList {
        std::vector<Component*> components;
        bool has_holes = false;
    };
    static void Add(RunList& list, Component& component, std::size_t Component::*slot);
    static void Remove(RunList& list, Component& component, std::size_t Component::*slot);
    static void CloseHoles(RunList& list, std::size_t Component::*slot);

    // Declared in teardown order reversed: sequences end first, then the tree goes, then the
    // lists its destructors touch.
    ObjectTable _objects;
    std::vector<Component*> _pending_start;
    RunList _stepped;  // with a FixedUpdate of their own
    RunList _updated;  // with an Update of their own
    std::size_t _started = 0;
    std::vector<std::unique_ptr<Element>> _graveyard;
    std::vector<std::unique_ptr<Element>> _pending_scratch_elements;
    std::unique_ptr<Element> _root;
    std::array<Element*, 4> _layers{};
    SequenceScheduler _sequences;
    FixedStep _fixed_step;
    std::int64_t _time_ns = 0;
    std::int64_t _frame = 0;
    float _delta_time = 0;
};

}  // namespace kestrune
