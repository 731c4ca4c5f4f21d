/*
 * Lays a built game screen out again from a GameLayout. Elements are found by child order and by
 * name, from the root down to the credit box, and Take copies one layout image onto one of them.
 * Where the top bar or the credit box is absent, the work ends there.
 */
#include "screens/game/game_screen_placing.hpp"

#include "platform/core/element.hpp"
#include "platform/resources/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/game_view/layout_elements.hpp"

namespace kestrune {
namespace {

void Take(Element* element, const LayoutImage& image) {
    if (element == nullptr) return;
    element->position = ToVec2(image.position);
    // A size with no side above zero leaves the element's own size as it is and only moves it.
    if (image.size.x > 0 || image.size.y > 0) element->size = ToVec2(image.size);
}

}  // namespace

void PlaceGameScreen(Element& root, const GameLayout& layout) {
    root.size = ToVec2(layout.Root().size);
    if (root.ChildCount() > 0) {
        // The background's height grows with the window from its sprite's own.
        Element& background = root.Child(0);
        const Image* image = background.GetComponent<Image>();
        if (image != nullptr && image->GetSprite() != nullptr) {
            const LayoutVec native{static_cast<float>(image->GetSprite()->Width()),
                                   static_cast<float>(image->GetSprite()->Height())};
            Take(&background, layout.Background(native));
        }
    }
    Element* top = root.Find("Top");
    if (top == nullptr) return;
    Take(top, layout.TopBar());
    Take(top->Find("VideoButton"), layout.VideoButton());
    Take(top->Find("LobbyButton"), layout.LobbyButton());
    const LayoutDigits credit = layout.CreditBox();
    Element* box = top->Find("CreditBox");
    Take(box, credit.box);
    if (box == nullptr) return;
    // The children are matched by having a Label, not by name; the others keep their size.
    for (const auto& child : box->Children()) {
        if (child->GetComponent<Label>() != nullptr) child->size = ToVec2(credit.unlit.size);
    }
    Take(box->Find("BuyButton"), layout.BuyButton());
}

}  // namespace kestrune
