#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/component.hpp"
#include "play/reel/cell_strip.hpp"
#include "play/reel/item.hpp"
#include "play/reel/reel_code.hpp"
#include "play/reel/reel_listener.hpp"
#include "play/reel/spin_motion.hpp"
#include "play/reel/strip_layout.hpp"

namespace kestrune {

// One spinning strip of symbols in a masked reel window showing three rows around the reel's
// origin (bottom -80, centre 0, top +80). It holds one cell per strip entry and moves them in
// place on the fixed step (200 Hz; speeds are per second): a backward kick, acceleration to
// full speed, wrap-around, a crawl over the last two cells before the ordered stop, a snap to
// the grid, and afterwards an optional slide of one row (the nudge).
class Reel : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Reel"; }

    static constexpr float ITEM_HEIGHT = REEL_STRIP.item_height;  // between two cells
    static SpinRules Rules();

    // Builds the cells of machine `j`, reel `i` from the strip `reel`; the centre row shows
    // strip index `shift`. `game` hears the reports and may be null.
    void InitReel(ReelListener* game, std::string_view theme, std::int32_t j, std::int32_t i,
                  std::span<const std::int32_t> reel, std::int32_t shift);
    // Clears the ordered stop and starts moving after `delay` seconds (0: the next frame).
    void SpinReel(float delay);
    // After `delay` seconds orders the stop on strip index `index` and reports it.
    void StopReel(float delay, std::int32_t index);
    // Stops at once without reports.
    void HaltReel();
    // Slides `adjust` rows (positive up) at one row per 0.3 s; ignored while spinning.
    void StartAdjust(std::int32_t adjust);
    // Pulses once the symbol `adjust` rows above the centre; not while moving.
    void RunEffect(std::int32_t adjust);
    void StopEffect(std::int32_t adjust);

    void FixedUpdate(float dt) override;

    bool IsSpinning() const { return _strip.Motion().IsSpinning(); }
    bool IsAdjusting() const { return _strip.Motion().IsAdjusting(); }
    float Speed() const { return _strip.Motion().Speed(); }
    std::int32_t StopIndex() const { return _strip.Motion().Stop(); }
    std::int32_t Adjust() const { return _strip.Motion().Adjust(); }
    ReelCode Code() const { return {.machine = _machine, .reel = _index}; }
    // The cell at list position k (0 the lowest on screen); null outside the strip.
    Item* ItemAt(int k) const { return _strip.ItemAt(k); }
    std::size_t ItemCount() const { return _strip.Size(); }
    // Strip index shown `row` rows above the centre at rest (-1 below, +1 above).
    std::int32_t ShownIndex(std::int32_t row) const { return _strip.ShownIndex(row); }

  private:
    CellStrip _strip;
    ReelListener* _game = nullptr;
    std::int32_t _machine = 0;
    std::int32_t _index = 0;
};

}  // namespace kestrune
