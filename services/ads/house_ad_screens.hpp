#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ads/house/house_ad_drawing.hpp"
#include "platform/core/ref.hpp"
#include "screens/element_factory.hpp"
#include "services/ads/house_promotions.hpp"

namespace kestrune {

class App;
class Element;

// Names of the house ads' and forms' elements, for scripts and tests.
inline constexpr std::string_view AD_BANNER = "AdBanner";
inline constexpr std::string_view HOUSE_AD = "HouseAd";
inline constexpr std::string_view AD_CLOSE = "AdClose";
inline constexpr std::string_view AD_COUNTDOWN = "AdCountdown";
inline constexpr std::string_view CONSENT_FORM = "ConsentForm";
inline constexpr std::string_view CONSENT_BUTTON = "ConsentButton";
inline constexpr std::string_view DO_NOT_CONSENT_BUTTON = "DoNotConsentButton";
inline constexpr std::string_view CONSENT_CLOSE = "ConsentClose";

// The desktop ad services drawn over the game, on the "BannerView" layer with the element
// factory: the banner across the bottom, the full-screen ads (a close button like the
// pop-ups', so Escape closes an ad once that button shows) and the consent forms. The
// promotions are the baked art of the machines' lobby pictures and of the shop. Made before the
// stage's first frame; lives as long as the stage (its elements belong to the stage).
class HouseAdScreensOnStage final : public HouseAdScreens, public ConsentScreens {
  public:
    explicit HouseAdScreensOnStage(App& app);

    AdScreenPixels Screen() const override;
    int ShowBanner(float height_px) override;
    void RemoveBanner(int banner) override;
    bool IsFullScreenAdShown() const override;
    bool ShowFullScreenAd(const FullScreenAdPlan& plan, FullScreenAdHandlers handlers) override;

    bool IsConsentFormShown() const override;
    bool ShowConsentForm(ConsentFormKind kind, std::optional<ConsentChoice> current,
                         std::function<void(std::optional<ConsentChoice>)> on_done) override;

  private:
    Element* Layer() const;

    App& _app;
    ElementFactory _factory;
    HousePromotions _banner_promotions{0};
    HousePromotions _full_screen_promotions{3};
    std::vector<std::pair<int, Ref<Element>>> _banners;
    int _next_banner = 1;
    Ref<Element> _full_screen;
    Ref<Element> _consent_form;
};

}  // namespace kestrune
