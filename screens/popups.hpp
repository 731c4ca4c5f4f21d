#pragma once

#include <functional>
#include <string_view>

#include "platform/core/color.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"
#include "screens/ad_cadence.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

class Element;

inline constexpr Color POPUP_DIMMER{0, 0, 0, 0.5f};
inline constexpr Color CROSS_PROMOTION_DIMMER{0, 0, 0, 0.3f};
inline constexpr Vec2 TITLE_PLATE_SIZE{500, 74};

// Where pop-up panels sit: the safe area's centre, raised by half the banner height so the
// panel stays clear of the ad banner at the bottom.
Vec2 PopupCentre(Vec2 safe_position, float banner_height);

// What every pop-up screen shares: the dimmer that makes it modal, the "LOADING..." text under
// the panel, the panel itself, the close button, the title plate and the close that shows an
// interstitial ad every fifth time. A pop-up is rebuilt each time it opens; destroying its
// dimmer removes all of it.
class Popups {
  public:
    Popups(const ElementFactory& factory, AdCadence& cadence)
        : _factory(factory), _cadence(cadence) {}

    // Plays the button sound (volume 1, no delay); run first by every close button.
    std::function<void()> button_sound;
    // Shows an interstitial ad and calls back when it is over. Unset: the callback runs at once.
    std::function<void(std::function<void()> on_done)> show_interstitial;

    // The whole window, when it is wider than the frame the screens lay out in (win_size):
    // dimmers cover it all, so the sides dim too.
    Vec2 window_size{};

    // A window-sized touch target of `color` under `host` at (0, 0).
    Element& AddDimmer(Element& host, std::string_view name, Vec2 win_size,
                       Color color = POPUP_DIMMER) const;
    // Seen only while the panel is gone and the ad shows.
    Element& AddLoadingText(Element& dimmer) const;
    // "Images/popup" of `size` at the pop-up centre.
    Element& AddPanel(Element& dimmer, Vec2 size, Vec2 safe_position, float banner_height) const;
    // "Images/bt_close" at its native size; the button sound plays before `on_close`.
    Element& AddCloseButton(Element& panel, Vec2 position, std::function<void()> on_close) const;
    // "Images/shop_title" with an outlined caption.
    Element& AddTitlePlate(Element& panel, std::string_view caption, Vec2 position,
                           Vec2 plate_size = TITLE_PLATE_SIZE) const;

    // The close of the shop, free-credits, paytable and options screens: every fifth close (a
    // count shared by them) removes only the panel, leaving the dimmer with "LOADING..." to
    // block touches while the ad shows, and removes the dimmer when the ad is over.
    void CloseWithAdCadence(Ref<Element> dimmer, Ref<Element> panel) const;

    const ElementFactory& Factory() const { return _factory; }

  private:
    const ElementFactory& _factory;
    AdCadence& _cadence;
};

}  // namespace kestrune
