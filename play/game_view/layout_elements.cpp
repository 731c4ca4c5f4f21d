#include "play/game_view/layout_elements.hpp"

#include "platform/core/element.hpp"
#include "platform/input/rect_mask.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

namespace {

void Place(Element& element, LayoutVec position, float scale) {
    element.position = ToVec2(position);
    element.scale = {scale, scale};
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

Element& AddLayoutBox(Element& parent, const LayoutBox& box) {
    ElementDef def{
        .name = box.name, .position = ToVec2(box.position), .scale = {box.scale, box.scale}};
    if (box.size) def.size = ToVec2(*box.size);
    return parent.AddChild(std::move(def));
}

Element& AddLayoutBackground(Element& root, const ElementFactory& factory,
                             const GameLayout& layout) {
    LayoutImage background = layout.Background({0, 0});
    Element& element = root.AddChild(
        factory.CreateImage(background.name, background.sprite, {0, 0}, ToColor(background.color)));
    background = layout.Background(ToLayoutVec(element.size));
    element.size = ToVec2(background.size);
    Place(element, background.position, background.scale);
    return element;
}

}  // namespace kestrune
