/*
 * Finds the button and image on its own element, takes the other parts through Init, and lets
 * callers exchange the button's sprites later.
 */
#include "screens/button_controller.hpp"

#include <string>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {

// The button and image must already be on the element when this component is added, because they
// are looked up only here.
ButtonController::ButtonController(Element& element) : Component(element) {
    _button = element.GetComponent<Button>();
    _image = element.GetComponent<Image>();
}

ButtonController& ButtonController::Init(Image* icon, Label* label, Image* guage) {
    _icon = icon;
    _label = label;
    _guage = guage;
    return *this;
}

void ButtonController::SetButtonImage(std::string_view file, std::string_view pressed,
                                      std::string_view disabled) {
    Image* image = _image.Get();
    Button* button = _button.Get();
    if (file.empty() || image == nullptr || button == nullptr) return;
    Resources* resources = GetStage().resources;
    // Without resources the sprite is set to null, so the earlier face does not stay.
    image->SetSprite(resources != nullptr ? resources->GetSprite(file) : nullptr);
    button->SetTargetGraphic(image);
    if (!pressed.empty() || !disabled.empty()) {
        // Both names are handed over together: giving only a pressed sprite passes an empty name
        // for the disabled one.
        button->SetSpriteState(std::string(pressed), std::string(disabled));
        button->SetTransition(Button::Transition::SPRITE_SWAP);
    }
}

}  // namespace kestrune
