/*
 * Joins the factory's output to the element tree: AddAt passes ownership to the parent and returns
 * a plain reference, so calls can be nested while a screen is built.
 */
#include "screens/element_placing.hpp"

#include <utility>

#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"

namespace kestrune {

Element& AddAt(Element& parent, std::unique_ptr<Element> child, Vec2 position) {
    Element& added = parent.AddChild(std::move(child));
    added.position = position;
    return added;
}

Label* LabelOf(Element& element) {
    return element.GetComponent<Label>();
}

Image* ImageOf(Element& element) {
    return element.GetComponent<Image>();
}

// Returns the element it was given, so it can wrap AddAt and still yield the caption for later
// use.
Element& Outlined(Element& label, LabelOutline outline) {
    if (Label* text = LabelOf(label)) text->outline = outline;
    return label;
}

}  // namespace kestrune
