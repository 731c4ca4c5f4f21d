#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

class Label;

// The credit display: shows a number in "{0:#,###0}" form and counts it up toward a higher
// target on the fixed step, one tick every 15 steps (0.075 s) by the step the count-up table
// gives for what is left, ending exactly on the target. Advances on the fixed step.
class Number : public Component {
  public:
    explicit Number(Element& element);
    std::string_view Kind() const override { return "Number"; }

    static constexpr int STEPS_PER_TICK = 15;

    // Shows `number` at once; no count runs afterwards.
    Number& SetNumber(std::int64_t number);
    // Counts up to `number` and then runs `callback` (which replaces a pending one, also by
    // none); a lower target is shown at once and runs nothing.
    void SetNumberWithAnimation(std::int64_t number, std::function<void()> callback);
    // Runs on every tick of a count; none allowed.
    Number& SetAudio(std::function<void()> audio);

    // A completion is set and its count has not reached the target yet. A caller about to set
    // or re-target this display can run it first with RunPendingCompletion.
    bool HasPendingCompletion() const { return _callback != nullptr && _current < _number; }
    void RunPendingCompletion();

    std::int64_t Target() const { return _number; }
    std::int64_t Shown() const { return _current; }

    void FixedUpdate(float dt) override;

    std::int32_t timer = 0;

  private:
    void Show();

    std::int64_t _number = 0;
    std::int64_t _current = 0;
    std::function<void()> _audio;
    std::function<void()> _callback;
    Ref<Label> _text;
};

}  // namespace kestrune
