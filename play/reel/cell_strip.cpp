/*
 * Builds the column of cells and keeps it in step with a SpinMotion: the motion works out the
 * offsets, and this code copies them to the elements. Build comes first, since it fills the cells
 * and the motion's order in one loop, so a slot number means the same cell in both. Start and an
 * ordered stop only change the motion; the cells move at the next Step or Halt.
 */
#include "play/reel/cell_strip.hpp"

#include <string>
#include <utility>

#include "engine/theme_sprites.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/reel/cell_image.hpp"
#include "play/widgets/game_time.hpp"

namespace kestrune {

void CellStrip::Build(Element& host, std::string_view theme, std::span<const std::int32_t> codes,
                      std::int32_t shift, const StripLayout& layout, const SpinRules& rules,
                      bool is_bonus) {
    for (const Ref<Item>& cell : _cells) {
        if (Item* item = cell.Get()) item->GetElement().Destroy();
    }
    _cells.clear();
    const int n = static_cast<int>(codes.size());
    std::vector<int> order;
    order.reserve(codes.size());
    _cells.reserve(codes.size());
    for (int count = 0; count < n; ++count) {
        // Slots follow the build order `count`, while the name, index and code follow the strip
        // entry `p`.
        const int p = layout.BuiltIndex(shift, count, n);
        const std::int32_t code = codes[static_cast<std::size_t>(p)];
        Element& cell = host.AddChild({.name = host.name + "_" + std::to_string(p),
                                       .position = {0, layout.BuiltOffset(count)},
                                       .scale = {layout.cell_scale, layout.cell_scale}});
        auto& item = cell.AddComponent<Item>();
        item.SetItem(std::string(theme), p, code, is_bonus);
        AttachCellImage(cell, is_bonus ? WheelValueSprite(theme, code) : SymbolSprite(theme, code));
        _cells.emplace_back(&item);
        order.push_back(p);
    }
    _motion = SpinMotion(rules, std::move(order));
    _motion.LayOut(layout.BuiltOffset(0));
}

void CellStrip::Follow() {
    for (std::size_t slot = 0; slot < _cells.size(); ++slot) {
        if (Item* item = _cells[slot].Get()) item->GetElement().position.y = _motion.YOfSlot(slot);
    }
}

SpinEvent CellStrip::Step(float dt) {
    const SpinEvent event = _motion.Step(dt);
    Follow();
    return event;
}

void CellStrip::Halt() {
    _motion.Halt();
    Follow();
}

void CellStrip::Start() {
    // The row lookup depends on the motion's adjustment, so it is done before the kick.
    if (Item* centre = ItemAtRow(0)) centre->StopEffect();
    _motion.Kick();
}

Sequence CellStrip::StartAfter(float delay) {
    co_await WaitGameSeconds(delay);
    Start();
}

Sequence CellStrip::StopAfter(float delay, std::int32_t index,
                              std::function<void(std::int32_t steps)> on_ordered) {
    co_await WaitGameSeconds(delay);
    _motion.OrderStop(index);
    // Read after the order, so that it counts the way to the entry just ordered.
    if (on_ordered) on_ordered(_motion.Distance());
}

Item* CellStrip::ItemAt(int k) const {
    if (k < 0 || k >= static_cast<int>(_cells.size())) return nullptr;
    return _cells[_motion.SlotAt(k)].Get();
}

int CellStrip::ListPositionOfRow(std::int32_t row) const {
    // With the centre at position 2 and no adjustment, row 0 is position 2 and row -1 is position
    // 1; an adjustment of 1 moves row 0 to position 1.
    return row - _motion.Adjust() + _motion.Rules().centre;
}

Item* CellStrip::ItemAtRow(std::int32_t row) const {
    return ItemAt(ListPositionOfRow(row));
}

std::int32_t CellStrip::ShownIndex(std::int32_t row) const {
    if (_cells.empty()) return -1;
    return _motion.StripIndexAt(ListPositionOfRow(row));
}

}  // namespace kestrune
