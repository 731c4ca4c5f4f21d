#pragma once

#include <string>
#include <string_view>

#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "services/ads/house_ad_screens.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune::testing {

// The 1080 x 1920 phone at 420 dpi (a 640 x 1137.8 window) with the house ads answering as
// `ads` says.
inline TestGameOptions PhoneWithAds(AdSettings ads) {
    return {.screen = Vec2{1080, 1920}, .dpi = 420, .ads = ads};
}

// The text of the top-most active label of that name; empty when there is none.
inline std::string TextOf(HeadlessApp& app, std::string_view name) {
    Element* element = app.FindTopMost(name);
    const Label* label = element != nullptr ? element->GetComponent<Label>() : nullptr;
    return label != nullptr ? label->text : std::string();
}

// What full-screen ad is up: "picture", "video" or "" for none.
inline std::string AdOnScreen(HeadlessApp& app) {
    Element* ad = app.FindTopMost(HOUSE_AD);
    if (ad == nullptr) return "";
    return ad->Find("AdTrack") != nullptr ? "video" : "picture";
}

// The children of a layer with that name.
inline int CountIn(Stage& stage, std::string_view layer, std::string_view name) {
    int count = 0;
    for (const auto& child : stage.FindLayer(layer)->Children()) {
        if (child->name == name && !child->IsDestroyed()) ++count;
    }
    return count;
}

}  // namespace kestrune::testing
