#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "play/reel/item.hpp"
#include "play/reel/spin_motion.hpp"
#include "play/reel/strip_layout.hpp"

namespace kestrune {

class Element;

// The cells of a reel or of the bonus wheel and the motion that moves them: one element per
// strip entry under the strip's own element, each with its Item and its picture, kept at the
// offsets of a SpinMotion. What Reel and Bonus share lives here; they keep their own rules
// (when a turn starts, how long a pulse lasts) and their own reports.
class CellStrip {
  public:
    // Builds one cell per entry of `codes` (symbol codes, or wheel values when `is_bonus`) under
    // `host`, named after it + "_" + the entry's index, placed by `layout` so the centre row
    // shows entry `shift`. Cells of an earlier build are destroyed first.
    void Build(Element& host, std::string_view theme, std::span<const std::int32_t> codes,
               std::int32_t shift, const StripLayout& layout, const SpinRules& rules,
               bool is_bonus);

    // One fixed step of dt seconds; the cells follow the motion.
    SpinEvent Step(float dt);
    // Everything back on the resting grid at once, without a report.
    void Halt();
    // The start of a turn: the centre cell's pulse ends and the strip kicks off.
    void Start();

    // Sequences to start on the strip's element: a turn that starts after `delay` seconds (0:
    // the next frame), and a stop on entry `index` ordered after `delay` seconds, which tells
    // `on_ordered` how many cells the strip still passes.
    Sequence StartAfter(float delay);
    Sequence StopAfter(float delay, std::int32_t index,
                       std::function<void(std::int32_t steps)> on_ordered = nullptr);

    SpinMotion& Motion() { return _motion; }
    const SpinMotion& Motion() const { return _motion; }
    bool IsMoving() const { return _motion.IsSpinning() || _motion.IsAdjusting(); }

    // The cell at list position k (0 the lowest on screen); null outside the strip.
    Item* ItemAt(int k) const;
    // The cell shown `row` rows above the centre at rest (negative: below).
    Item* ItemAtRow(std::int32_t row) const;
    // The strip index shown `row` rows above the centre at rest; -1 for an empty strip.
    std::int32_t ShownIndex(std::int32_t row) const;
    std::size_t Size() const { return _cells.size(); }

  private:
    int ListPositionOfRow(std::int32_t row) const;
    void Follow();

    SpinMotion _motion;
    std::vector<Ref<Item>> _cells;  // per motion slot
};

}  // namespace kestrune
