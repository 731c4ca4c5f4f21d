/*
 * Runs one turn of the bonus wheel over a strip of cells. A turn starts as a timed sequence that
 * sets the strip moving and later orders the stop; the fixed step then advances the strip and
 * turns its events into ticks and the final callback. InitBonus must come first, since it builds
 * the strip.
 */
#include "play/bonus_wheel/bonus.hpp"

#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/widgets/game_time.hpp"

namespace kestrune {

SpinRules Bonus::Rules() {
    return {.item_height = ITEM_HEIGHT,
            .full_speed = ITEM_HEIGHT / WHEEL_ITEM_TIME,
            .full_accel = 2 * ITEM_HEIGHT / WHEEL_ITEM_TIME,
            .slow_speed = 100.0f,
            .slow_accel = ITEM_HEIGHT / WHEEL_ITEM_TIME,
            .slow_distance = 4,
            .kick_speed = -600.0f,
            .centre = 2,
            .wrap_at = -3 * ITEM_HEIGHT,
            .slide_speed = 0.0f};
}

void Bonus::InitBonus(std::string_view theme, std::span<const std::int32_t> bonus,
                      std::int32_t shift, std::function<void()> tick) {
    _strip.Build(GetElement(), theme, bonus, shift, WHEEL_STRIP, Rules(), true);
    _tick = std::move(tick);
}

void Bonus::SpinBonus(float delay, std::int32_t index, std::function<void()> callback) {
    _callback = std::move(callback);
    // Until the sequence orders the real index, the stop order stands at -1.
    _strip.Motion().OrderStop(-1);
    GetElement().StartSequence(SpinAfter(delay, index));
}

void Bonus::StopBonus(float delay, std::int32_t index) {
    // Leaves the turn's callback in place, so it still runs when the wheel rests.
    GetElement().StartSequence(_strip.StopAfter(delay, index));
}

void Bonus::HaltBonus() {
    _strip.Halt();
    _callback = nullptr;
}

Sequence Bonus::SpinAfter(float delay, std::int32_t index) {
    co_await WaitGameSeconds(0.2f);
    _strip.Start();
    // Counted from the start of movement: with a delay of 1.5 the stop is ordered 1.7 s after
    // SpinBonus.
    co_await WaitGameSeconds(delay);
    _strip.Motion().OrderStop(index);
}

void Bonus::RunEffect(std::int32_t adjust) {
    if (_strip.IsMoving()) return;
    if (Item* item = _strip.ItemAtRow(adjust)) item->RunEffect(0);
}

void Bonus::StopEffect(std::int32_t adjust) {
    // Unlike RunEffect this works while the strip moves; a row without a cell is ignored.
    if (Item* item = _strip.ItemAtRow(adjust)) item->StopEffect();
}

void Bonus::FixedUpdate(float dt) {
    if (!_strip.IsMoving()) return;
    const SpinEvent event = _strip.Step(dt);
    if (event == SpinEvent::Wrapped && _tick) {
        _tick();
    } else if (event == SpinEvent::Stopped) {
        // Cleared before the call, so the callback may start the next turn.
        if (auto callback = std::exchange(_callback, nullptr)) callback();
    }
}

}  // namespace kestrune
