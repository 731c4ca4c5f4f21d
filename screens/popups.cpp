/*
 * Builds the shared pieces of a pop-up and takes them down again. Each Add method describes one
 * piece as a spec, lets a ScreenBuilder attach it under the given parent and returns the new
 * element, so a screen calls AddDimmer first and hangs the loading text and the panel on the
 * result. CloseWithAdCadence relies on that nesting: it can remove the panel alone or, through the
 * dimmer, everything.
 */
#include "screens/popups.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/label.hpp"
#include "screens/screen_builder.hpp"

namespace kestrune {

// With a safe position of (0, 10) and a banner 100 high the result is (0, 60); without a banner it
// is the safe position itself.
Vec2 PopupCentre(Vec2 safe_position, float banner_height) {
    return {safe_position.x, safe_position.y + 0.5f * banner_height};
}

Element& Popups::AddDimmer(Element& host, std::string_view name, Vec2 win_size, Color color) const {
    // Width and height are compared separately, and an unset window_size is zero, so win_size then
    // wins on both sides.
    const Vec2 size{std::max(win_size.x, window_size.x), std::max(win_size.y, window_size.y)};
    return ScreenBuilder(_factory).Add(
        host, ImageSpec{.name = std::string(name), .size = size, .color = color});
}

Element& Popups::AddLoadingText(Element& dimmer) const {
    return ScreenBuilder(_factory).Add(
        dimmer,
        LabelSpec{.font = BOLD_FONT, .text = "LOADING...", .font_size = 35, .size = {300, 100}});
}

Element& Popups::AddPanel(Element& dimmer, Vec2 size, Vec2 safe_position,
                          float banner_height) const {
    return ScreenBuilder(_factory).Add(
        dimmer, ImageSpec{.sprite = "Images/popup",
                          .position = PopupCentre(safe_position, banner_height),
                          .size = size});
}

Element& Popups::AddCloseButton(Element& panel, Vec2 position,
                                std::function<void()> on_close) const {
    // The sound is copied when the button is built, so a button_sound set later reaches only
    // buttons built after it.
    auto handler = [sound = button_sound, close = std::move(on_close)] {
        if (sound) sound();
        if (close) close();
    };
    return ScreenBuilder(_factory).Add(
        panel, ButtonSpec{.sprite = "Images/bt_close", .position = position}, handler);
}

Element& Popups::AddTitlePlate(Element& panel, std::string_view caption, Vec2 position,
                               Vec2 plate_size) const {
    const ScreenBuilder build(_factory);
    Element& plate = build.Add(
        panel, ImageSpec{.sprite = "Images/shop_title", .position = position, .size = plate_size});
    build.Add(plate, LabelSpec{.font = BOLD_FONT,
                               .text = std::string(caption),
                               .font_size = 50,
                               .size = {400, 100},
                               .outline = LabelOutline{{0, 0, 0, 0.5f}, 1}});
    return plate;
}

void Popups::CloseWithAdCadence(Ref<Element> dimmer, Ref<Element> panel) const {
    // Call this once per close, as every call counts towards the ad.
    if (!_cadence.CountClose()) {
        if (Element* whole = dimmer.Get()) whole->Destroy();
        return;
    }
    if (Element* shown = panel.Get()) shown->Destroy();
    // Holds a Ref by value because the ad may end long after this call returned, when the dimmer
    // may be gone.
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
