#pragma once

#include <string_view>

#include "platform/browser/url_opener.hpp"

namespace kestrune {

// The page's links: an https page opens in a new tab of the browser, cut off from the game's
// page (no opener, no referrer). False when the address is not one to open or the browser
// refused the tab (a blocked pop-up).
class NewTabUrlOpener final : public UrlOpener {
  public:
    bool Open(std::string_view url) override;
};

}  // namespace kestrune
