#include "play/game_view/layout_elements.hpp"

#include <algorithm>

#include "platform/core/element.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

namespace {

// One factor goes to both axes, so an element keeps its proportions. Its size is left alone.
void Place(Element& element, LayoutVec position, float scale) {
    element.position = ToVec2(position);
    element.scale = {scale, scale};
}

std::string_view FontPath(LayoutFont font) {
    switch (font) {
        case LayoutFont::Number:
            return NUMBER_FONT;
        case LayoutFont::Bold:
            return BOLD_FONT;
        case LayoutFont::Common:
            break;
    }
    // Common breaks out to this line, so a value outside the enum would also get a font.
    return COMMON_FONT;
}

// Of the dark box's height, what its digits may fill.
constexpr float DIGITS_HEIGHT_SHARE = 0.7f;

TextAnchor AnchorOf(LayoutAlign align) {
    switch (align) {
        case LayoutAlign::Left:
            return TextAnchor::MiddleLeft;
        case LayoutAlign::Right:
            return TextAnchor::MiddleRight;
        case LayoutAlign::Centre:
            break;
    }
    return TextAnchor::MiddleCenter;
}

}  // namespace

Element& AddLayoutImage(Element& parent, const ElementFactory& factory, const LayoutImage& image) {
    Element& element = parent.AddChild(
        factory.CreateImage(image.name, image.sprite, ToVec2(image.size), ToColor(image.color),
                            image.is_gauge ? ImageType::Filled : ImageType::Sliced));
    Place(element, image.position, image.scale);
    if (image.is_masked) element.AddComponent<RectMask>();
    return element;
}

Element& AddLayoutButton(Element& parent, const ElementFactory& factory, const LayoutImage& image,
                         std::function<void()> on_click) {
    // A button takes only the record's name, sprites, size, position and scale; its colour, mask
    // and gauge flags have no effect here.
    Element& element = parent.AddChild(factory.CreateButton(
        image.name, image.sprite, ToVec2(image.size), std::move(on_click), image.pressed));
    Place(element, image.position, image.scale);
    return element;
}

Label& AddLayoutLabel(Element& parent, const ElementFactory& factory, const LayoutLabel& label) {
    Element& element = parent.AddChild(
        factory.CreateLabel(label.name, FontPath(label.font), label.text, label.font_size,
                            ToColor(label.color), ToVec2(label.size), AnchorOf(label.align)));
    // A label record has no scale, so only the position is set.
    element.position = ToVec2(label.position);
    Label& text = *element.GetComponent<Label>();
    if (label.outline) text.outline = LabelOutline{.color = ToColor(*label.outline)};
    return text;
}

Label& AddLayoutDigitLabels(Element& box, const ElementFactory& factory,
                            const LayoutDigits& digits) {
    // The live figure lies on the unlit 8s segment for segment, so both take the size at which
    // the row of 8s fits its box (never above the layout's size), and the seven-segment digits,
    // as tall as their size, stay inside the dark box on a wide screen too.
    Label& unlit = AddLayoutLabel(box, factory, digits.unlit);
    int size = unlit.LayOut().font_size;
    if (digits.box.size.y > 0) {
        size = std::min(size, static_cast<int>(digits.box.size.y * DIGITS_HEIGHT_SHARE));
    }
    Label& live = AddLayoutLabel(box, factory, digits.live);
    if (size > 0) {
        for (Label* label : {&unlit, &live}) {
            label->font_size = std::min(label->font_size, size);
            // Pinned: set again at the screen's pixel size, the 8s would shrink a size where
            // the live figure does not, and the figure would stand out of its row.
            label->best_fit_max = label->font_size;
            label->best_fit_min = label->font_size;
        }
    }
    return live;
}

Element& AddLayoutBox(Element& parent, const LayoutBox& box) {
    ElementDef def{
        .name = box.name, .position = ToVec2(box.position), .scale = {box.scale, box.scale}};
    if (box.size) def.size = ToVec2(*box.size);
    return parent.AddChild(std::move(def));
}

Element& AddLayoutBackground(Element& root, const ElementFactory& factory,
                             const GameLayout& layout) {
    // The first call supplies only the name, sprite and colour. The element is then created at (0,
    // 0) to take its sprite's native size, and the second call works out the real size and
    // position from that.
    LayoutImage background = layout.Background({0, 0});
    Element& element = root.AddChild(
        factory.CreateImage(background.name, background.sprite, {0, 0}, ToColor(background.color)));
    background = layout.Background(ToLayoutVec(element.size));
    element.size = ToVec2(background.size);
    Place(element, background.position, background.scale);
    return element;
}

}  // namespace kestrune
