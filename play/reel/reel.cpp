/*
 * Wires one reel together: the cells and their motion belong to a CellStrip, while start and stop
 * orders run as sequences on the reel's element. Each fixed step advances a moving strip and turns
 * its event into a report to the listener. InitReel comes first, as it builds the strip and stores
 * the numbers the reports carry.
 */
#include "play/reel/reel.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"

namespace kestrune {

// Full speed is 80 / 0.03, about 2667 units per second, and the acceleration is twice that figure,
// so climbing from the -600 kick takes about 0.61 s.
SpinRules Reel::Rules() {
    return {.item_height = ITEM_HEIGHT,
            .full_speed = ITEM_HEIGHT / ITEM_TIME,
            .full_accel = 2 * ITEM_HEIGHT / ITEM_TIME,
            .slow_speed = 160.0f,
            .slow_accel = 2 * ITEM_HEIGHT / ITEM_TIME,
            .slow_distance = 2,
            .kick_speed = -600.0f,
            .centre = 3,
            .wrap_at = -3 * ITEM_HEIGHT,
            .slide_speed = ITEM_HEIGHT / 0.3f};
}

void Reel::InitReel(ReelListener* game, std::string_view theme, std::int32_t j, std::int32_t i,
                    std::span<const std::int32_t> reel, std::int32_t shift) {
    _machine = j;
    _index = i;
    _game = game;
    _strip.Build(GetElement(), theme, reel, shift, REEL_STRIP, Rules(), false);
}

void Reel::SpinReel(float delay) {
    // An earlier order still pending would bring the reel to rest on the old index; -1 keeps it
    // turning until StopReel.
    _strip.Motion().OrderStop(-1);
    GetElement().StartSequence(_strip.StartAfter(delay));
}

void Reel::StopReel(float delay, std::int32_t index) {
    GetElement().StartSequence(_strip.StopAfter(delay, index, [this](std::int32_t steps) {
        if (_game != nullptr) {
            _game->OnReelBroke({.machine = _machine, .reel = _index, .steps = steps});
        }
    }));
}

void Reel::HaltReel() {
    _strip.Halt();
}

void Reel::StartAdjust(std::int32_t adjust) {
    _strip.Motion().StartAdjust(adjust);
}

void Reel::RunEffect(std::int32_t adjust) {
    if (_strip.IsMoving()) return;
    if (Item* item = _strip.ItemAtRow(adjust)) item->RunEffect(1);
}

void Reel::StopEffect(std::int32_t adjust) {
    if (Item* item = _strip.ItemAtRow(adjust)) item->StopEffect();
}

void Reel::FixedUpdate(float dt) {
    if (!_strip.IsMoving()) return;
    const SpinEvent event = _strip.Step(dt);
    if (_game == nullptr) return;
    if (event == SpinEvent::Stopped) {
        _game->OnReelStopped(Code());
    } else if (event == SpinEvent::Adjusted) {
        _game->OnReelAdjusted(Code());
    }
}

}  // namespace kestrune
