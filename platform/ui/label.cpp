#include "platform/ui/label.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/render/painter.hpp"
#include "platform/resources/resources.hpp"
#include "platform/text/rich_text.hpp"
#include "platform/text/text_renderer.hpp"

namespace kestrune {
namespace {

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128. Clamping first
// keeps values above 1 from overflowing the byte.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

TextColor TextColorOf(Color color) {
    return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
}

Label::Label(Element& element) : Graphic(element) {
    is_raycast_target = false;
}

const Font* Label::Fallback() const {
    if (fallback_font) return fallback_font.get();
    Resources* resources = GetStage().resources;
    // Looked up again when files have come since (the web page's second part brings the
    // whole font in place of its stand-in, or at all).
    if (!is_fallback_looked ||
        (resources != nullptr && resources->Arrivals() != _fallback_arrivals)) {
        is_fallback_looked = true;
        if (resources != nullptr) {
            _fallback_arrivals = resources->Arrivals();
            _found_fallback = resources->GetFont(FALLBACK_FONT);
        }
    }
    return _found_fallback.get();
}

const Font* Label::MainFont() const {
    if (!font || !font->IsStandIn()) return font.get();
    Resources* resources = GetStage().resources;
    if (resources == nullptr) return font.get();
    if (_whole_for != font.get() || _whole_arrivals != resources->Arrivals()) {
        _whole_for = font.get();
        _whole_arrivals = resources->Arrivals();
        _whole_font = resources->GetFont(font->Path());
    }
    return _whole_font ? _whole_font.get() : font.get();
}

TextLayout Label::LayOut(float pixels_per_unit) const {
    const Vec2 size = GetElement().size;
    return LayOutIn(size.x, size.y, pixels_per_unit);
}

TextLayout Label::LayOutIn(float width, float height, float pixels_per_unit) const {
    const Font* main = MainFont();
    if (main == nullptr) return {};
    return LayOutText(ParseRichText(text), SettingsFor(width, height, pixels_per_unit),
                      FontMeasurer(*main, Fallback()));
}

TextSettings Label::SettingsFor(float width, float height, float pixels_per_unit) const {
    TextSettings settings;
    settings.font_size = font_size;
    settings.box_width = width;
    settings.box_height = height;
    settings.anchor = anchor;
    settings.line_spacing = line_spacing;
    settings.is_best_fit = is_best_fit;
    settings.best_fit_min = best_fit_min;
    settings.best_fit_max = best_fit_max;
    settings.scale = pixels_per_unit;
    // The opacity is left to drawing; tagged colours keep their own.
    settings.color = TextColorOf(color);
    settings.color.a = 255;
    return settings;
}

void Label::Draw(Painter& painter, const WorldTransform& world) const {
    const Font* main = MainFont();
    if (main == nullptr || text.empty()) return;
    const Color tint{state_tint.r, state_tint.g, state_tint.b, color.a * state_tint.a};
    if (tint.a <= 0) return;
    // Text is set at the size it has on screen, so it stays sharp under any scale.
    const float pixels_per_unit =
        painter.PixelsPerUnit() * (std::abs(world.scale.x) + std::abs(world.scale.y)) * 0.5f;
    if (!(pixels_per_unit > 1e-3f)) return;

    const TextColor rgb = TextColorOf({color.r, color.g, color.b, 1});
    const TextColor outline_rgba = outline ? TextColorOf(outline->color) : TextColor{};
    const float outline_distance = outline ? outline->distance : 0;
    const Font* fallback = Fallback();
    // Compared in place: a label drawn unchanged costs no copy of its text.
    const bool is_fresh =
        _key.text == text && _key.font == main && _key.fallback == fallback &&
        _key.font_size == font_size && _key.anchor == anchor && _key.line_spacing == line_spacing &&
        _key.is_best_fit == is_best_fit && _key.best_fit_min == best_fit_min &&
        _key.best_fit_max == best_fit_max && _key.box_width == world.size.x &&
        _key.box_height == world.size.y && _key.pixels_per_unit == pixels_per_unit &&
        _key.color == rgb && _key.is_outlined == outline.has_value() &&
        _key.outline_color == outline_rgba && _key.outline_distance == outline_distance;
    if (!is_fresh) {
        // Set into the label's own spans and layout, and drawn over its own picture when the
        // size is the same: a counter's next figure allocates nothing once warmed up.
        ParseRichTextInto(text, _spans);
        LayOutTextInto(_spans, SettingsFor(world.size.x, world.size.y, pixels_per_unit),
                       FontMeasurer(*main, fallback), _layout);
        const TextLayout& layout = _layout;
        TextOutline style;
        if (outline) {
            style.is_enabled = true;
            style.color = TextColorOf(outline->color);
            style.distance =
                std::max(1, static_cast<int>(std::lround(outline->distance * pixels_per_unit)));
        }
        _picture = RenderText(layout, *main, fallback, style, std::move(_picture));
        const TextPictureOrigin origin = PictureOrigin(layout, style);
        _picture_x = static_cast<float>(origin.x);
        _picture_y = static_cast<float>(origin.y);
        _shown_size = layout.font_size;
        ++_render_count;
        _key.text = text;  // into the room the key's text already has
        _key.font = main;
        _key.fallback = fallback;
        _key.font_size = font_size;
        _key.anchor = anchor;
        _key.line_spacing = line_spacing;
        _key.is_best_fit = is_best_fit;
        _key.best_fit_min = best_fit_min;
        _key.best_fit_max = best_fit_max;
        _key.box_width = world.size.x;
        _key.box_height = world.size.y;
        _key.pixels_per_unit = pixels_per_unit;
        _key.color = rgb;
        _key.is_outlined = outline.has_value();
        _key.outline_color = outline_rgba;
        _key.outline_distance = outline_distance;
    }
    if (!_picture) return;
    // Picture pixels to the element's own units: the box's upper-left corner is (−w/2, h/2).
    const float k = pixels_per_unit;
    const float picture_width = static_cast<float>(_picture->Width());
    const float picture_height = static_cast<float>(_picture->Height());
    const float left = -world.size.x * 0.5f + _picture_x / k;
    const float top = world.size.y * 0.5f - _picture_y / k;
    const Patch patch{{0, 0, picture_width, picture_height},
                      {left, top - picture_height / k, picture_width / k, picture_height / k}};
    painter.DrawPatch(_picture, patch, world, tint);
}

}  // namespace kestrune
