#pragma once

#include <string>
#include <string_view>

#include "platform/core/sequence.hpp"
#include "platform/resources/sprite.hpp"
#include "services/cross_promotion/cross_promotion_context.hpp"

namespace kestrune {

class Game;

// The controller's cross-promotion: the banner (ask the server, then show its picture from the
// cache or download it first) and the store links. The controller keeps the operations other
// parts call and forwards them here. Nothing is fetched without a server, and no page is opened
// without a browser. Main thread only.
class CrossPromotion {
  public:
    CrossPromotion(Game& game, CrossPromotionContext context);

    // A picture that arrives while one is on screen is only kept.
    Sequence WWWBannerInfo();
    Sequence WWWBannerImage(std::string imageUrl);
    void ShowBanner(SpritePtr texture);
    // The store links: the game's rating page and the maker's page, in the browser.
    void OnReview();
    void OnCompany();

    std::string bannerLink;  // the link of the last answer's picture
    bool isBanner = false;   // a banner is on screen

  private:
    void OpenWebPage(std::string_view url);  // https pages only; none without a browser

    Game& _game;
    CrossPromotionContext _context;
};

}  // namespace kestrune
