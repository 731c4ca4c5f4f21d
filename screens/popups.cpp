#include "screens/popups.hpp"

#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {

Vec2 PopupCentre(Vec2 safe_position, float banner_height) {
    return {safe_position.x, safe_position.y + 0.5f * banner_height};
}

Element& Popups::AddDimmer(Element& host, std::string_view name, Vec2 win_size, Color color) const {
    const Vec2 size{std::max(win_size.x, window_size.x), std::max(win_size.y, window_size.y)};
    Element& dimmer = host.AddChild(_factory.CreateImage(name, "", size, color, ImageType::Sliced));
    dimmer.position = {0, 0};
    return dimmer;
}

Element& Popups::AddLoadingText(Element& dimmer) const {
    return dimmer.AddChild(_factory.CreateLabel("", BOLD_FONT, "LOADING...", 35, WHITE, {300, 100},
                                                TextAnchor::MiddleCenter));
}

Element& Popups::AddPanel(Element& dimmer, Vec2 size, Vec2 safe_position,
                          float banner_height) const {
    Element& panel =
        dimmer.AddChild(_factory.CreateImage("", "Images/popup", size, ImageType::Sliced));
    panel.position = PopupCentre(safe_position, banner_height);
    return panel;
}

Element& Popups::AddCloseButton(Element& panel, Vec2 position,
                                std::function<void()> on_close) const {
    auto handler = [sound = button_sound, close = std::move(on_close)] {
        if (sound) sound();
        if (close) close();
    };
    Element& button = panel.AddChild(_factory.CreateButton("", "Images/bt_close", {0, 0}, handler));
    button.position = position;
    return button;
}

Element& Popups::AddTitlePlate(Element& panel, std::string_view caption, Vec2 position,
                               Vec2 plate_size) const {
    Element& plate = panel.AddChild(_factory.CreateImage("", "Images/shop_title", plate_size));
    plate.position = position;
    Element& text = plate.AddChild(_factory.CreateLabel("", BOLD_FONT, caption, 50, WHITE,
                                                        {400, 100}, TextAnchor::MiddleCenter));
    if (auto* label = text.GetComponent<Label>()) label->outline = LabelOutline{{0, 0, 0, 0.5f}, 1};
    return plate;
}

void Popups::CloseWithAdCadence(Ref<Element> dimmer, Ref<Element> panel) const {
    if (!_cadence.CountClose()) {
        if (Element* whole = dimmer.Get()) whole->Destroy();
        return;
    }
    if (Element* shown = panel.Get()) shown->Destroy();
    auto remove_dimmer = [dimmer] {
        if (Element* whole = dimmer.Get()) whole->Destroy();
    };
    if (show_interstitial) {
        show_interstitial(remove_dimmer);
    } else {
        remove_dimmer();
    }
}

}  // namespace kestrune
