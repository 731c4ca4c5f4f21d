/*
 * Gathers damaged screen rectangles into a small set that never overlaps. Add clips a rectangle to
 * the screen, absorbs the regions near it, stores the result, and merges the cheapest pair when
 * the set grows too large.
 */
#include "platform/render/damage_regions.hpp"

#include <algorithm>
#include <limits>

namespace kestrune {

namespace {

PixelRect Grown(const PixelRect& rect, int by) {
    return {rect.x - by, rect.y - by, rect.w + 2 * by, rect.h + 2 * by};
}

}  // namespace

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    // Rectangles that only share an edge have no common pixel: one ending at x = 10 and one
    // starting there give an empty result.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.IsEmpty()) return b.IsEmpty() ? PixelRect{} : b;
    if (b.IsEmpty()) return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.Right(), b.Right()) - left,
            std::max(a.Bottom(), b.Bottom()) - top};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return !Intersection(a, b).IsEmpty();
}

void DamageRegions::Add(PixelRect rect) {
    rect = Intersection(rect, _screen);
    if (rect.IsEmpty()) return;
    // Swallow every region the new one touches; the union may then touch others.
    for (bool is_merged = true; is_merged;) {
        is_merged = false;
        for (std::size_t i = 0; i < _count; ++i) {
            // A region from x = 0 to 10 reaches 18 once grown, so a rectangle starting at 17 is
            // merged and one starting at 18 stays apart.
            if (Overlap(Grown(_regions[i], MERGE_GAP), rect)) {
                rect = Union(rect, _regions[i]);
                Remove(i);
                is_merged = true;
                // Remove has reordered the array and `rect` has grown, so the scan starts over. It
                // ends because each merge lowers `_count`.
                break;
            }
        }
    }
    // The array has one slot beyond MAX_REGIONS for this moment.
    _regions[_count++] = rect;
    if (_count <= MAX_REGIONS) return;
    // Too many: merge the pair whose union adds the fewest pixels.
    std::size_t best_i = 0;
    std::size_t best_j = 1;
    std::int64_t best_waste = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < _count; ++i) {
        for (std::size_t j = i + 1; j < _count; ++j) {
            const std::int64_t waste =
                Union(_regions[i], _regions[j]).Area() - _regions[i].Area() - _regions[j].Area();
            if (waste < best_waste) {
                best_waste = waste;
                best_i = i;
                best_j = j;
            }
        }
    }
    const PixelRect merged = Union(_regions[best_i], _regions[best_j]);
    // The higher index goes first: removing `best_i` first could move the region at `best_j` into
    // its slot. This leaves 15 regions, so the Add below cannot exceed the limit again.
    Remove(best_j);
    Remove(best_i);
    Add(merged);  // may swallow more; the count is below the limit again
}

void DamageRegions::Remove(std::size_t i) {
    _regions[i] = _regions[_count - 1];
    --_count;
}

std::int64_t DamageRegions::Area() const {
    std::int64_t area = 0;
    for (const PixelRect& region : *this)
        area += region.Area();
    return area;
}

}  // namespace kestrune
