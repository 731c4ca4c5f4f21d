/*
 * Passes each spec to the factory and the result to the parent's AddChild, so the element returned
 * is already attached and can serve as the parent of the next Add.
 */
#include "screens/screen_builder.hpp"

#include <utility>

#include "platform/core/element.hpp"

namespace kestrune {

Element& ScreenBuilder::Add(Element& parent, const ImageSpec& image) const {
    return parent.AddChild(_factory.Create(image));
}

Element& ScreenBuilder::Add(Element& parent, const ButtonSpec& button,
                            std::function<void()> on_click) const {
    return parent.AddChild(_factory.Create(button, std::move(on_click)));
}

Element& ScreenBuilder::Add(Element& parent, const LabelSpec& label) const {
    return parent.AddChild(_factory.Create(label));
}

}  // namespace kestrune
