#pragma once

#include <functional>
#include <optional>

namespace kestrune {

// Where the desktop's ad services show themselves: the game draws their ads and forms over
// everything it shows, from its own art. The services decide what is loaded, when, and what
// a close means; these only show, count the seconds and report the player's answer.

// The screen in pixels, as the networks size their banners.
struct AdScreenPixels {
    float width = 0;
    float height = 0;
    float dpi = 160;
};

enum class FullScreenAdKind {
    Picture,  // a still promotion with a close button
    Video,    // a promotion that plays for a while, its countdown and progress shown
};

// What a full-screen ad shows and when the player may close it.
struct FullScreenAdPlan {
    FullScreenAdKind kind = FullScreenAdKind::Picture;
    float close_after_seconds = 0;  // the close button shows from then on
    float video_seconds = 0;        // a video's length: closed after it, it was watched
    bool is_rewarded = false;       // the countdown tells what watching to the end earns
};

struct FullScreenAdHandlers {
    std::function<void()> on_watched;                // a video reached its end, still on screen
    std::function<void(bool is_watched)> on_closed;  // the player closed it
};

class HouseAdScreens {
  public:
    virtual ~HouseAdScreens() = default;

    virtual AdScreenPixels Screen() const = 0;
    // A banner `height_px` high across the bottom of the window, over the game; its number.
    virtual int ShowBanner(float height_px) = 0;
    virtual void RemoveBanner(int banner) = 0;
    virtual bool IsFullScreenAdShown() const = 0;
    // False (and nothing shown) while another full-screen ad is up.
    virtual bool ShowFullScreenAd(const FullScreenAdPlan& plan, FullScreenAdHandlers handlers) = 0;
};

enum class ConsentChoice { Consented, Declined };

enum class ConsentFormKind {
    Consent,         // asks before the first ads: an answer is needed
    PrivacyOptions,  // shows the answer given and lets the player change it or close
};

class ConsentScreens {
  public:
    virtual ~ConsentScreens() = default;

    virtual bool IsConsentFormShown() const = 0;
    // `on_done` gets the player's answer, or nothing when the privacy options were closed
    // without one. False (and nothing shown) while a form is up.
    virtual bool ShowConsentForm(ConsentFormKind kind, std::optional<ConsentChoice> current,
                                 std::function<void(std::optional<ConsentChoice>)> on_done) = 0;
};

}  // namespace kestrune
