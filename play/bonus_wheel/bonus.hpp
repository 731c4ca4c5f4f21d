#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"
#include "play/reel/cell_strip.hpp"
#include "play/reel/item.hpp"
#include "play/reel/spin_motion.hpp"
#include "play/reel/strip_layout.hpp"

namespace kestrune {

// The vertical bonus wheel beside the reels of the bonus machine: one cell per multiplier,
// spun on the fixed step (200 Hz; speeds are per second) and stopped on a drawn value, which
// then rests in the centre. Every cell that wraps from the bottom to the top ticks once.
class Bonus : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Bonus"; }

    static constexpr float ITEM_HEIGHT = WHEEL_STRIP.item_height;  // between two cells
    static constexpr float WHEEL_ITEM_TIME = 0.1f;                 // seconds per cell at full speed
    static SpinRules Rules();

    // Builds one cell per value of `bonus`; the centre shows index `shift`. `tick` plays the
    // wheel's tick each time a cell wraps (none: silent).
    void InitBonus(std::string_view theme, std::span<const std::int32_t> bonus, std::int32_t shift,
                   std::function<void()> tick);
    // Spins after 0.2 s (ending the centre cell's pulse first) and orders the stop on
    // `index` `delay` seconds later; `callback` runs once when the wheel rests.
    void SpinBonus(float delay, std::int32_t index, std::function<void()> callback);
    void StopBonus(float delay, std::int32_t index);
    // Every cell back on its resting place at once; a turn under way ends without its
    // callback (the player left the machine: that turn pays nothing).
    void HaltBonus();
    // Pulses (until stopped) the cell `adjust` rows above the centre; not while moving.
    void RunEffect(std::int32_t adjust);
    void StopEffect(std::int32_t adjust);

    void FixedUpdate(float dt) override;

    bool IsSpinning() const { return _strip.Motion().IsSpinning(); }
    bool IsAdjusting() const { return _strip.Motion().IsAdjusting(); }
    float Speed() const { return _strip.Motion().Speed(); }
    std::int32_t StopIndex() const { return _strip.Motion().Stop(); }
    // The cell at list position k (0 the lowest on screen); null outside the wheel.
    Item* ItemAt(int k) const { return _strip.ItemAt(k); }
    std::size_t ItemCount() const { return _strip.Size(); }

  private:
    Sequence SpinAfter(float delay, std::int32_t index);

    CellStrip _strip;
    std::function<void()> _tick;
    std::function<void()> _callback;
};

}  // namespace kestrune
