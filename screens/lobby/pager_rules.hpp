#pragma once

#include <cstdint>

namespace kestrune {

// Where a pager of `pages` pages, `width` being half the distance between two pages, puts its
// content: page k sits in the middle of the view with the content at x = width × (pages − 2k − 1).
struct PagerRules {
    int32_t pages = 1;
    float width = 0;

    float ContentX(int32_t page) const;
    // The page whose place is nearest `x`, halves going to the even page; may lie outside the
    // pages when the content was dragged past an end.
    int32_t RoundedPage(float x) const;
    // The page among 0 .. pages − 1 whose place is nearest `x`, the lowest winning a tie.
    int32_t NearestPage(float x) const;
    int32_t Clamped(int32_t page) const;
};

// How far a drag must move the content before letting go turns the page.
float DragThreshold(float width);

}  // namespace kestrune
