#pragma once

#include <cstddef>
#include <vector>

namespace kestrune {

// The speeds and distances of one kind of spinning strip (the reels, the bonus wheel).
// Speeds are in units per second, accelerations in units per second squared.
struct SpinRules {
    float item_height = 80.0f;         // vertical distance between two cells
    float full_speed = 2666.6667f;     // item_height / seconds per cell at full speed
    float full_accel = 5333.3335f;     // toward full speed
    float slow_speed = 160.0f;         // the crawl over the last cells before the stop
    float slow_accel = 5333.3335f;     // toward the crawl
    int slow_distance = 2;             // cells left to pass at which the crawl begins
    float kick_speed = -600.0f;        // the short backward kick at the start (upward)
    int centre = 3;                    // list position shown in the centre row at rest
    float wrap_at = -240.0f;           // the lowest cell wraps to the top at or below this offset
    float slide_speed = 80.0f / 0.3f;  // one row per 0.3 s when nudged
};

// What happened during one fixed step.
enum class SpinEvent { None, Wrapped, Stopped, Adjusted };

// The vertical motion of a strip of cells, kept apart from the element tree so it can be
// checked on its own. Cells live in fixed slots; the on-screen order (list position 0 the
// lowest) is a ring over the slots, so a wrap moves no data and a step allocates nothing.
// Positions are offsets from the strip's origin, positive up; at rest the centre cell is at 0.
class SpinMotion {
  public:
    SpinMotion() = default;
    // Cell k of `strip_indexes` gets list position k and its resting place.
    SpinMotion(SpinRules rules, std::vector<int> strip_indexes);

    // Places list position k at `lowest_y` + k rows, for a strip built off its resting grid.
    void LayOut(float lowest_y);

    // One fixed step of dt seconds.
    SpinEvent Step(float dt);

    // Start moving: backward kick, then acceleration. The ordered stop is kept.
    void Kick();
    // Stop on strip index `index` (the cell holding it comes to the centre); -1 clears it.
    void OrderStop(int index) { _stop = index; }
    // Cells the strip still has to pass before it rests on the ordered stop.
    int Distance() const;
    // Begin a slide of `adjust` rows (positive up); ignored while spinning.
    bool StartAdjust(int adjust);
    // Everything back on the resting grid without a report; clears both flags.
    void Halt();

    bool IsSpinning() const { return _is_spinning; }
    bool IsAdjusting() const { return _is_adjusting; }
    float Speed() const { return _speed; }
    int Stop() const { return _stop; }
    int Adjust() const { return _adjust; }
    std::size_t Size() const { return _y.size(); }
    const SpinRules& Rules() const { return _rules; }

    // The slot holding list position k (0 the lowest cell); k may be any integer.
    std::size_t SlotAt(int k) const;
    // Strip index of the cell at list position k.
    int StripIndexAt(int k) const { return _strip_index[SlotAt(k)]; }
    // Vertical offset of the cell in slot s (slots never move between cells).
    float YOfSlot(std::size_t s) const { return _y[s]; }
    float YAt(int k) const { return _y[SlotAt(k)]; }

  private:
    void Snap();

    SpinRules _rules;
    std::vector<float> _y;          // per slot
    std::vector<int> _strip_index;  // per slot
    std::size_t _first = 0;         // slot of list position 0
    float _speed = 0.0f;
    int _stop = -1;
    int _adjust = 0;
    bool _is_spinning = false;
    bool _is_adjusting = false;
};

}  // namespace kestrune
