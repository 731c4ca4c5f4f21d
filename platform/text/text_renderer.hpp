#pragma once

#include <memory>

#include "platform/resources/font.hpp"
#include "platform/resources/sprite.hpp"
#include "platform/text/text_layout.hpp"

namespace kestrune {

// Measures with a label's font, taking the fallback font for the characters it lacks.
class FontMeasurer final : public TextMeasurer {
  public:
    FontMeasurer(const Font& main, const Font* fallback) : _main(main), _fallback(fallback) {}
    float Width(std::u32string_view text, int pixel_size) const override;
    float LineHeight(int pixel_size) const override;
    float Ascent(int pixel_size) const override;

  private:
    const Font& _main;
    const Font* _fallback;
};

struct TextOutline {
    bool is_enabled = false;
    TextColor color{0, 0, 0, 128};
    int distance = 1;  // pixels
};

// The set text as a picture: the layout's bounds, grown by the outline and a
// small margin (TextPictureOrigin gives where its (0, 0) pixel lies in the box).
// Gives nullptr for a layout with nothing to draw. A `reuse` picture at least that large (the
// label's previous one, which nobody else shows) is drawn over from its corner and marked
// changed instead of making a new one, so a counter's new figure costs no picture; its room
// beyond the text stays clear.
std::shared_ptr<Sprite> RenderText(const TextLayout& layout, const Font& main, const Font* fallback,
                                   const TextOutline& outline,
                                   std::shared_ptr<Sprite> reuse = nullptr);

// Where RenderText's picture starts, in pixels from the box's upper left corner.
struct TextPictureOrigin {
    int x;
    int y;
};
TextPictureOrigin PictureOrigin(const TextLayout& layout, const TextOutline& outline);

}  // namespace kestrune
