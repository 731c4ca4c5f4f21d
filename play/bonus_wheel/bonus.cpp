#include "play/bonus_wheel/bonus.hpp"

#include <string>
#include <utility>

#include "engine/theme_sprites.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/reel/cell_image.hpp"

namespace kestrune {

SpinRules Bonus::Rules() {
    return {.item_height = ITEM_HEIGHT,
            .full_speed = ITEM_HEIGHT / ITEM_TIME,
            .full_accel = 2 * ITEM_HEIGHT / ITEM_TIME,
            .slow_speed = 100.0f,
            .slow_accel = ITEM_HEIGHT / ITEM_TIME,
            .slow_distance = 4,
            .kick_speed = -600.0f,
            .centre = 2,
            .wrap_at = -3 * ITEM_HEIGHT,
            .slide_speed = 0.0f};
}

void Bonus::InitBonus(std::string_view theme, std::span<const std::int32_t> bonus,
                      std::int32_t shift, AudioSource* audio, AudioClipPtr clip) {
    Element& wheel = GetElement();
    for (const Ref<Item>& cell : _cells) {
        if (Item* item = cell.Get()) item->GetElement().Destroy();
    }
    _cells.clear();
    const int n = static_cast<int>(bonus.size());
    std::vector<int> order;
    order.reserve(bonus.size());
    for (int count = 0; count < n; ++count) {
        const int p = ((shift - 1 + count) % n + n) % n;
        Element& cell =
            wheel.AddChild({.name = wheel.name + "_" + std::to_string(p),
                            .position = {0, static_cast<float>(count - 1) * ITEM_HEIGHT},
                            .scale = {0.95f, 0.95f}});
        auto& item = cell.AddComponent<Item>();
        item.SetItem(std::string(theme), p, bonus[static_cast<std::size_t>(p)], true);
        AttachCellImage(cell, WheelValueSprite(theme, bonus[static_cast<std::size_t>(p)]));
        _cells.emplace_back(&item);
        order.push_back(p);
    }
    _motion = SpinMotion(Rules(), std::move(order));
    // Built one row above the resting grid: the centre shows `shift` until the first turn.
    _motion.LayOut(-ITEM_HEIGHT);
    audioSource = audio;
    audioClip = std::move(clip);
}

void Bonus::SpinBonus(float delay, std::int32_t index, std::function<void()> callback) {
    _callback = std::move(callback);
    _motion.OrderStop(-1);
    GetElement().StartSequence(SpinAfter(delay, index));
}

void Bonus::StopBonus(float delay, std::int32_t index) {
    GetElement().StartSequence(StopAfter(delay, index));
}

Sequence Bonus::SpinAfter(float delay, std::int32_t index) {
    co_await WaitSeconds(0.2f);
    StopEffect(0);
    _motion.Kick();
    co_await WaitSeconds(delay);
    _motion.OrderStop(index);
}

Sequence Bonus::StopAfter(float delay, std::int32_t index) {
    co_await WaitSeconds(delay);
    _motion.OrderStop(index);
}

Item* Bonus::ItemAt(int k) const {
    if (k < 0 || k >= static_cast<int>(_cells.size())) return nullptr;
    return _cells[_motion.SlotAt(k)].Get();
}

Item* Bonus::ItemAtRow(std::int32_t adjust) const {
    return ItemAt(adjust - _motion.Adjust() + _motion.Rules().centre);
}

void Bonus::RunEffect(std::int32_t adjust) {
    if (_motion.IsSpinning() || _motion.IsAdjusting()) return;
    if (Item* item = ItemAtRow(adjust)) item->RunEffect(0);
}

void Bonus::StopEffect(std::int32_t adjust) {
    if (Item* item = ItemAtRow(adjust)) item->StopEffect();
}

void Bonus::FixedUpdate(float dt) {
    if (!_motion.IsSpinning()) return;
    const SpinEvent event = _motion.Step(dt);
    for (std::size_t slot = 0; slot < _cells.size(); ++slot) {
        if (Item* item = _cells[slot].Get()) item->GetElement().position.y = _motion.YOfSlot(slot);
    }
    if (event == SpinEvent::Wrapped && audioSource != nullptr && audioClip) {
        audioSource->PlayOneShot(audioClip);
    } else if (event == SpinEvent::Stopped) {
        // Cleared before the call, so the callback may start the next turn.
        if (auto callback = std::exchange(_callback, nullptr)) callback();
    }
}

}  // namespace kestrune
