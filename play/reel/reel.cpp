#include "play/reel/reel.hpp"

#include <string>
#include <utility>

#include "engine/theme_sprites.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/reel/cell_image.hpp"

namespace kestrune {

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
    Element& element = GetElement();
    for (const Ref<Item>& cell : _cells) {
        if (Item* item = cell.Get()) item->GetElement().Destroy();
    }
    _cells.clear();
    const int n = static_cast<int>(reel.size());
    std::vector<int> order;
    order.reserve(reel.size());
    _cells.reserve(reel.size());
    for (int count = 0; count < n; ++count) {
        const int p = ((shift - 3 + count) % n + n) % n;
        const std::int32_t code = reel[static_cast<std::size_t>(p)];
        Element& cell =
            element.AddChild({.name = element.name + "_" + std::to_string(p),
                              .position = {0, static_cast<float>(count - 3) * ITEM_HEIGHT},
                              .scale = {1.05f, 1.05f}});
        auto& item = cell.AddComponent<Item>();
        item.SetItem(std::string(theme), p, code, false);
        AttachCellImage(cell, SymbolSprite(theme, code));
        _cells.emplace_back(&item);
        order.push_back(p);
    }
    _motion = SpinMotion(Rules(), std::move(order));
}

void Reel::SpinReel(float delay) {
    _motion.OrderStop(-1);
    GetElement().StartSequence(StartAfter(delay));
}

Sequence Reel::StartAfter(float delay) {
    co_await WaitSeconds(delay);
    StopEffect(0);
    _motion.Kick();
}

void Reel::StopReel(float delay, std::int32_t index) {
    GetElement().StartSequence(StopAfter(delay, index));
}

Sequence Reel::StopAfter(float delay, std::int32_t index) {
    co_await WaitSeconds(delay);
    _motion.OrderStop(index);
    if (_game != nullptr) {
        _game->OnReelBroke({.machine = _machine, .reel = _index, .steps = _motion.Distance()});
    }
}

void Reel::HaltReel() {
    _motion.Halt();
    for (std::size_t slot = 0; slot < _cells.size(); ++slot) {
        if (Item* item = _cells[slot].Get()) item->GetElement().position.y = _motion.YOfSlot(slot);
    }
}

void Reel::StartAdjust(std::int32_t adjust) {
    _motion.StartAdjust(adjust);
}

Item* Reel::ItemAt(int k) const {
    if (k < 0 || k >= static_cast<int>(_cells.size())) return nullptr;
    return _cells[_motion.SlotAt(k)].Get();
}

std::int32_t Reel::ShownIndex(std::int32_t row) const {
    if (_cells.empty()) return -1;
    return _motion.StripIndexAt(row - _motion.Adjust() + _motion.Rules().centre);
}

Item* Reel::ItemAtRow(std::int32_t adjust) const {
    return ItemAt(adjust - _motion.Adjust() + _motion.Rules().centre);
}

void Reel::RunEffect(std::int32_t adjust) {
    if (_motion.IsSpinning() || _motion.IsAdjusting()) return;
    if (Item* item = ItemAtRow(adjust)) item->RunEffect(1);
}

void Reel::StopEffect(std::int32_t adjust) {
    if (Item* item = ItemAtRow(adjust)) item->StopEffect();
}

void Reel::FixedUpdate(float dt) {
    if (!_motion.IsSpinning() && !_motion.IsAdjusting()) return;
    const SpinEvent event = _motion.Step(dt);
    for (std::size_t slot = 0; slot < _cells.size(); ++slot) {
        if (Item* item = _cells[slot].Get()) item->GetElement().position.y = _motion.YOfSlot(slot);
    }
    if (_game == nullptr) return;
    if (event == SpinEvent::Stopped) {
        _game->OnReelStopped(Code());
    } else if (event == SpinEvent::Adjusted) {
        _game->OnReelAdjusted(Code());
    }
}

}  // namespace kestrune
