#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/graphic.hpp"
#include "platform/resources/font.hpp"
#include "platform/resources/sprite.hpp"
#include "platform/text/rich_text.hpp"
#include "platform/text/text_layout.hpp"

namespace kestrune {

// An outline drawn around every glyph, below the text.
struct LabelOutline {
    Color color{0, 0, 0, 0.5f};
    float distance = 1;  // design units
};

// Text in its element's rectangle: rich-text tags, word wrap, the nine alignments,
// line spacing, best fit and an outline. Characters its font lacks come from the
// fallback font. The set text is kept as a picture and set again only when the
// text, a font, a size, the colour, the box or the scale on screen change; the
// opacity (colour alpha) is applied when drawing, so fading text costs nothing.
// A label never catches touches unless its caller switches that on.
class Label : public Graphic {
  public:
    static constexpr std::string_view FALLBACK_FONT = "Fonts/Fallback";
    static constexpr int BEST_FIT_MIN = 10;

    explicit Label(Element& element);
    std::string_view Kind() const override { return "Label"; }

    std::string text;
    FontPtr font;           // none: nothing is drawn
    FontPtr fallback_font;  // none: FALLBACK_FONT of the stage's resources, when it has one
    int font_size = 14;
    TextAnchor anchor = TextAnchor::UpperLeft;
    float line_spacing = 1;
    bool is_best_fit = false;
    int best_fit_min = BEST_FIT_MIN;
    int best_fit_max = 40;
    std::optional<LabelOutline> outline;

    std::string Text() const override { return text; }

    // The text set for a screen of `pixels_per_unit` (1: design units), at the element's
    // own size; what Draw shows.
    TextLayout LayOut(float pixels_per_unit = 1) const;
    // The font size the last drawing chose (best fit), 0 before the first drawing.
    int ShownFontSize() const { return _shown_size; }
    // How many times the text picture was made; for tests of the cache.
    int RenderCount() const { return _render_count; }

    void Draw(Painter& painter, const WorldTransform& world) const override;

  private:
    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        const Font* fallback = nullptr;
        int font_size = 0;
        TextAnchor anchor = TextAnchor::UpperLeft;
        float line_spacing = 0;
        bool is_best_fit = false;
        int best_fit_min = 0;
        int best_fit_max = 0;
        float box_width = 0;
        float box_height = 0;
        float pixels_per_unit = 0;
        TextColor color{};
        bool is_outlined = false;
        TextColor outline_color{};
        float outline_distance = 0;
    };
    const Font* Fallback() const;
    // The label's font, or the whole font that has come in place of the stand-in it was given.
    const Font* MainFont() const;
    TextLayout LayOutIn(float width, float height, float pixels_per_unit) const;
    TextSettings SettingsFor(float width, float height, float pixels_per_unit) const;

    mutable bool is_fallback_looked = false;
    mutable FontPtr _found_fallback;
    mutable std::uint32_t _fallback_arrivals = 0;
    mutable const Font* _whole_for = nullptr;  // the stand-in `_whole_font` came for
    mutable FontPtr _whole_font;
    mutable std::uint32_t _whole_arrivals = 0;
    mutable CacheKey _key;
    mutable std::vector<RichSpan> _spans;  // of the text last set, kept with their room
    mutable TextLayout _layout;
    mutable std::shared_ptr<Sprite> _picture;  // drawn over when the next text has its size
    mutable float _picture_x = 0;              // where the picture's corner lies, in box pixels
    mutable float _picture_y = 0;
    mutable int _shown_size = 0;
    mutable int _render_count = 0;
};

// 0 ... 1 colour components to the 8-bit ones text is set in.
TextColor TextColorOf(Color color);

}  // namespace kestrune
