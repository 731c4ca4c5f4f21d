#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrune {

// A rectangle of whole pixels: (x, y) its upper-left corner, y down, as the screen counts them.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool IsEmpty() const { return w <= 0 || h <= 0; }
    std::int64_t Area() const { return IsEmpty() ? 0 : std::int64_t{w} * h; }
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The common part; empty (w = h = 0) when there is none.
PixelRect Intersection(const PixelRect& a, const PixelRect& b);
// The smallest rectangle holding both; an empty one counts as nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);
bool Overlap(const PixelRect& a, const PixelRect& b);

// The parts of the screen to paint again, gathered over one frame. Rectangles that touch or lie
// close are merged into one (one region per reel window rather than one per symbol), and when
// more than MAX_REGIONS remain the two whose union wastes the least are merged. A fixed array:
// gathering damage allocates nothing.
class DamageRegions {
  public:
    static constexpr std::size_t MAX_REGIONS = 16;
    // Rectangles this close (pixels) are painted as one: two passes over the same commands
    // cost more than the few pixels between them.
    static constexpr int MERGE_GAP = 8;

    // Everything outside `screen` is dropped.
    explicit DamageRegions(PixelRect screen = {}) : _screen(screen) {}
    void Reset(PixelRect screen) {
        _screen = screen;
        _count = 0;
    }

    void Add(PixelRect rect);

    std::size_t Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }
    const PixelRect* begin() const { return _regions.data(); }
    const PixelRect* end() const { return _regions.data() + _count; }
    // The pixels the regions cover (they never overlap once merged).
    std::int64_t Area() const;
    const PixelRect& Screen() const { return _screen; }

  private:
    void Remove(std::size_t i);

    PixelRect _screen;
    std::array<PixelRect, MAX_REGIONS + 1> _regions{};
    std::size_t _count = 0;
};

}  // namespace kestrune
