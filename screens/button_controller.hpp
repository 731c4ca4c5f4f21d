#pragma once

#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

class Button;
class Image;
class Label;

// Kept on a button's element: references to the button, its own image and the icon, caption
// and gauge the caller built as children (none owned), and the swap of the button's sprites
// (the spin button between normal and auto mode, a VIP card's new rank). Does nothing per frame.
class ButtonController : public Component {
  public:
    explicit ButtonController(Element& element);
    std::string_view Kind() const override { return "ButtonController"; }

    // Returns the controller, so a caller can attach, initialise and keep it in one expression.
    ButtonController& Init(Image* icon, Label* label, Image* guage);

    Image* GetImage() const { return _image.Get(); }
    Image* GetIcon() const { return _icon.Get(); }
    Label* GetLabel() const { return _label.Get(); }
    Image* GetGuage() const { return _guage.Get(); }
    Button* GetButton() const { return _button.Get(); }

    // New face sprite; a pressed or disabled sprite also rebuilds the sprite swap, with
    // neither the earlier states stay. An empty face, or an element without a button or an
    // image, changes nothing.
    void SetButtonImage(std::string_view file, std::string_view pressed = "",
                        std::string_view disabled = "");

  private:
    Ref<Button> _button;
    Ref<Image> _image;
    Ref<Image> _icon;
    Ref<Label> _label;
    Ref<Image> _guage;  // spelled so in the game
};

}  // namespace kestrune
