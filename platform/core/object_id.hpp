#pragma once

#include <cstdint>
#include <vector>

namespace kestrune {

// A generational handle: {slot, generation}; generation 0 is the null id. A slot's generation
// moves on when its object goes, so old ids read as absent and never alias a newer object.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

// The stage's table of live elements and components.
class ObjectTable {
  public:
    ObjectId Acquire();
    // Releasing an id that is not live does nothing.
    void Release(ObjectId id);
    bool IsLive(ObjectId id) const {
        return id.generation != 0 && id.index < _generations.size() &&
               _generations[id.index] == id.generation;
    }
    std::size_t LiveCount() const { return _live; }

  private:
    std::vector<std::uint32_t> _generations;  // per slot; even = free, odd = live
    std::vector<std::uint32_t> _free;
    std::size_t _live = 0;
};

}  // namespace kestrune
