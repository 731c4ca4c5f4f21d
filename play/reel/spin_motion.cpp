/*
 * Moves a ring of cells in fixed steps. While spinning, a step first compares the ordered stop
 * with the centre cell, then either ends the spin on the grid or changes the speed, moves the
 * cells and wraps the lowest to the top. While sliding, it moves the cells to the grid shifted by
 * `_adjust`. A wrap advances `_first` and rewrites one offset; strip indexes stay in their slots.
 */
#include "play/reel/spin_motion.hpp"

#include <cmath>
#include <utility>

namespace kestrune {

namespace {

// Moves `current` toward `target` by `max_delta`, landing on the target when that close; a
// negative `max_delta` moves away from it.
float MoveTowards(float current, float target, float max_delta) {
    const float to_target = target - current;
    // The landing test holds for non-negative deltas only: during the kick the speed is below
    // zero, so the cells move up, away from their goal below.
    if (to_target == 0.0f || (max_delta >= 0.0f && std::fabs(to_target) <= max_delta)) {
        return target;
    }
    return current + (to_target > 0.0f ? max_delta : -max_delta);
}

}  // namespace

SpinMotion::SpinMotion(SpinRules rules, std::vector<int> strip_indexes)
    : _rules(rules), _y(strip_indexes.size(), 0.0f), _strip_index(std::move(strip_indexes)) {
    Snap();
}

std::size_t SpinMotion::SlotAt(int k) const {
    const long long n = static_cast<long long>(_y.size());
    if (n == 0) return 0;
    long long slot = (static_cast<long long>(_first) + k) % n;
    if (slot < 0) slot += n;
    return static_cast<std::size_t>(slot);
}

// With 10 cells, stop 2 and index 9 in the centre, this gives (2 + 10 - 9) % 10 = 3. Without an
// order it gives n, which is not 0 here, so the spin goes on.
int SpinMotion::Distance() const {
    const int n = static_cast<int>(_y.size());
    if (n == 0) return 0;
    if (_stop < 0) return n;
    return (_stop % n + n - StripIndexAt(_rules.centre) % n) % n;
}

void SpinMotion::Kick() {
    _is_spinning = true;
    _speed = _rules.kick_speed;
}

// The goal is counted from the resting grid, not from the present place: after a slide of 1, an
// adjust of 0 slides back.
bool SpinMotion::StartAdjust(int adjust) {
    if (_is_spinning) return false;
    _adjust = adjust;
    _is_adjusting = true;
    return true;
}

void SpinMotion::Halt() {
    if (_is_spinning || _is_adjusting) {
        _adjust = 0;
        _stop = -1;
        Snap();
    }
    _is_spinning = false;
    _is_adjusting = false;
}

void SpinMotion::LayOut(float lowest_y) {
    const int n = static_cast<int>(_y.size());
    for (int k = 0; k < n; ++k) {
        _y[SlotAt(k)] = lowest_y + static_cast<float>(k) * _rules.item_height;
    }
}

void SpinMotion::Snap() {
    const int n = static_cast<int>(_y.size());
    for (int k = 0; k < n; ++k) {
        _y[SlotAt(k)] = static_cast<float>(k - _rules.centre + _adjust) * _rules.item_height;
    }
}

SpinEvent SpinMotion::Step(float dt) {
    const int n = static_cast<int>(_y.size());
    if (n == 0) return SpinEvent::None;
    const float h = _rules.item_height;
    if (_is_spinning) {
        const int d = Distance();
        if (d == 0) {
            _adjust = 0;
            Snap();
            _is_spinning = false;
            _stop = -1;
            return SpinEvent::Stopped;
        }
        const bool is_crawl = d <= _rules.slow_distance;
        const float target = is_crawl ? _rules.slow_speed : _rules.full_speed;
        const float accel = is_crawl ? _rules.slow_accel : _rules.full_accel;
        _speed = MoveTowards(_speed, target, accel * dt);
        // Every cell heads for one row below its resting place; wraps keep that goal ahead.
        const float delta = _speed * dt;
        for (int k = 0; k < n; ++k) {
            float& y = _y[SlotAt(k)];
            y = MoveTowards(y, static_cast<float>(k - _rules.centre - 1) * h, delta);
        }
        // At most one cell wraps per step, so a step has to move less than a row; 2667 units per
        // second at 200 Hz is about 13 of 80.
        if (_y[_first] <= _rules.wrap_at) {
            // Read before `_first` moves, because list positions are counted from it.
            const float top = YAt(n - 1);
            _first = (_first + 1) % static_cast<std::size_t>(n);
            _y[SlotAt(n - 1)] = top + h;
            return SpinEvent::Wrapped;
        }
        return SpinEvent::None;
    }
    if (_is_adjusting) {
        const float delta = _rules.slide_speed * dt;
        for (int k = 0; k < n; ++k) {
            float& y = _y[SlotAt(k)];
            y = MoveTowards(y, static_cast<float>(k + _adjust - _rules.centre) * h, delta);
        }
        // Exact comparison works because MoveTowards returns the target itself on arrival, and
        // both places compute it alike.
        if (_y[_first] == static_cast<float>(_adjust - _rules.centre) * h) {
            // The lowest cell has arrived; rounding may leave the far cells a hair short.
            Snap();
            _is_adjusting = false;
            return SpinEvent::Adjusted;
        }
    }
    return SpinEvent::None;
}

}  // namespace kestrune
