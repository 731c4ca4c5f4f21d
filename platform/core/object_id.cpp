/*
 * Hands out and retires slots of the object table. Acquire raises a slot's generation to odd and
 * Release to even, so an id kept from earlier stops matching once its slot is freed.
 */
#include "platform/core/object_id.hpp"

namespace kestrune {

ObjectId ObjectTable::Acquire() {
    std::uint32_t index;
    if (_free.empty()) {
        index = static_cast<std::uint32_t>(_generations.size());
        _generations.push_back(0);
    } else {
        index = _free.back();
        _free.pop_back();
    }
    // Odd generations are live; on wrap-around skip 0, the null generation.
    std::uint32_t& generation = _generations[index];
    generation += 1;
    if (generation == 0) generation = 1;
    ++_live;
    return {index, generation};
}

void ObjectTable::Release(ObjectId id) {
    if (!IsLive(id)) return;
    std::uint32_t& generation = _generations[id.index];
    generation += 1;
    // A live generation of 4294967295 wraps to 0 here, the null value, so the free slot takes 2,
    // the next even one.
    if (generation == 0) generation = 2;
    _free.push_back(id.index);
    --_live;
}

}  // namespace kestrune
