/*
 * Draws the house ads over the game: the bottom banner, the full-screen picture and video ads, and
 * the consent forms. Plain functions turn a promotion or the window's geometry into layout
 * structs, and the Show methods build elements from those on the layer that Layer() finds. From
 * then on two components work frame by frame: one keeps a banner placed and changes its promotion,
 * the other counts a full-screen ad's seconds and reports to its handlers. The screens object
 * keeps Refs to what it has shown, and a Ref that is still alive refuses a second full-screen ad
 * or form. Forms are kept in front of full-screen ads, and those in front of banners.
 */
#include "services/ads/house_ad_screens.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"

namespace kestrune {
namespace {

constexpr Color BANNER_BACKGROUND = Color::Bytes(28, 12, 56);
constexpr Color GOLD = Color::Bytes(255, 235, 4);
constexpr Color FORM_DIMMER{0, 0, 0, 0.6f};
// The alpha is a fraction even though the colour channels are given as bytes.
constexpr Color TRACK = Color::Bytes(255, 255, 255, 0.2f);
constexpr LabelOutline DARK_OUTLINE{{0, 0, 0, 0.5f}, 1};

// The banner's content is laid out for a strip 640 x 100 and scaled to the strip.
constexpr Vec2 BANNER_DESIGN{640, 100};
// Counted from the frame times that Update receives, and started afresh with each promotion.
constexpr float BANNER_ROTATION_SECONDS = 30;

// ---- the banner's layout, on its 640 x 100 design -----------------------------------------
// A gold rule along the top, the promotion's picture at the left (three coins for the shop, a
// machine's name plate otherwise), its title and line, and the AD tag at the top right.
constexpr Vec2 PLATE_AT{-195, 0};
// Being 92 high and centred, the window spans -46 to 46 and so stays clear of the gold rule, which
// covers 47 to 50.
constexpr Vec2 PLATE_WINDOW{230, 92};

// Holds either the coins or the plate picture, never both. BuildBannerContent picks by the same
// IsShop() test as BannerLook, so the unfilled one is not drawn.
struct BannerLayout {
    ImageSpec rule;
    std::vector<ImageSpec> coins{};  // the shop's
    ImageSpec plate_picture{};       // a machine's lobby picture, in a window on its name plate
    LabelSpec title;
    LabelSpec line;
    ImageSpec tag;
    LabelSpec tag_text;
};

// Fills in the words for a machine first and replaces them for the shop. The number of machines in
// the line is fixed text, not counted from the promotions, so it has to be kept in step by hand.
BannerLayout BannerLook(const HousePromotion& promotion) {
    BannerLayout look{
        .rule = {.position = {0, 48.5f}, .size = {BANNER_DESIGN.x, 3}, .color = GOLD},
        .title = {.name = "AdTitle",
                  .font = BOLD_FONT,
                  .text = "SPIN IT IN THE LOBBY",
                  .font_size = 30,
                  .color = GOLD,
                  .size = {370, 44},
                  .position = {95, 16},
                  .outline = DARK_OUTLINE},
        .line = {.name = "AdLine",
                 .text = "Fourteen classic machines, one lobby",
                 .font_size = 20,
                 .size = {370, 30},
                 .position = {95, -22},
                 .outline = DARK_OUTLINE},
        .tag = {.position = {296, 34}, .size = {34, 20}, .color = GOLD},
        .tag_text = {.text = "AD", .font_size = 14, .color = BLACK, .size = {34, 20}},
    };
    if (promotion.IsShop()) {
        look.title.text = "BIGGER PACKS, BIGGER BONUS";
        look.line.text = "Find them in the shop";
        // Gives coin pictures 4, 5 and 6 at x = -250, -200 and -150, with the middle one raised by
        // 8.
        for (int i = 0; i < 3; ++i) {
            look.coins.push_back(
                {.sprite = "Images/coin_" + std::to_string(4 + i),
                 .position = {-250.0f + 50 * static_cast<float>(i), i == 1 ? 8.0f : 0.0f},
                 .scale = {1.1f, 1.1f}});
        }
    } else {
        // The plate's centre lies 153 pixels above the picture's centre.
        look.plate_picture = {.sprite = promotion.MachinePicture(),
                              .position = {0, -153 * 0.8f},
                              .scale = {0.8f, 0.8f}};
    }
    return look;
}

// Expects content to be an element of the design size, since positions here are design units;
// HouseBannerView::Place scales it to the real strip.
void BuildBannerContent(Element& content, const ScreenBuilder& build,
                        const HousePromotion& promotion) {
    const BannerLayout look = BannerLook(promotion);
    build.Add(content, look.rule);
    if (promotion.IsShop()) {
        for (const ImageSpec& coin : look.coins)
            build.Add(content, coin);
    } else {
        // A machine's lobby picture cut down to its name plate, legible at a banner's height.
        Element& window =
            content.AddChild({.name = "AdPicture", .position = PLATE_AT, .size = PLATE_WINDOW});
        // The mask cuts off what its children draw outside the window, so the picture has to be
        // added to the window and not to the content.
        window.AddComponent<RectMask>();
        build.Add(window, look.plate_picture);
    }
    build.Add(content, look.title);
    build.Add(content, look.line);
    Element& tag = build.Add(content, look.tag);
    build.Add(tag, look.tag_text);
}

// ---- the full-screen ads' promotions, on the creative's centre ----------------------------
// The shop: its title, a pop-up with the shop's plate and the six packs, the largest at the
// top right, as tiles of the shop's own pictures, and its line.
struct PackTileLayout {
    // The coin and the badge are placed from the tile's centre, as both are added as the tile's
    // children.
    ImageSpec tile;
    ImageSpec coin;
    std::optional<ImageSpec> badge;  // the hot and the best packs'
};

// Positions are relative to the parent each piece gets in BuildCreative: title, panel and line to
// the creative's centre, the plate and the tiles to the panel, the plate's text to the plate.
struct ShopCreativeLayout {
    LabelSpec title;
    ImageSpec panel;
    ImageSpec plate;
    LabelSpec plate_text;
    std::array<PackTileLayout, 6> packs{};
    LabelSpec line;
};

ShopCreativeLayout ShopCreative() {
    ShopCreativeLayout look{
        .title = {.name = "AdTitle",
                  .font = BOLD_FONT,
                  .text = "BIGGER PACKS, BIGGER BONUS",
                  .font_size = 44,
                  .color = GOLD,
                  .size = {600, 70},
                  .position = {0, 400},
                  .outline = DARK_OUTLINE},
        .panel = {.sprite = "Images/popup", .position = {0, 30}, .size = {580, 520}},
        .plate = {.sprite = "Images/shop_title", .position = {0, 250}, .size = {500, 74}},
        .plate_text = {.font = BOLD_FONT,
                       .text = "BUY CREDITS",
                       .font_size = 50,
                       .size = {400, 74},
                       .position = {0, 0},
                       .outline = DARK_OUTLINE},
        .line = {.name = "AdLine",
                 .text = "Open the shop from the lobby or any machine",
                 .font_size = 30,
                 .size = {600, 50},
                 .position = {0, -300},
                 .outline = DARK_OUTLINE},
    };
    // Packs 1 to 3 fill the lower row and 4 to 6 the upper one, left to right. Pack 5, for
    // example, has column (5 - 1) % 3 = 1, so it stands at x = -170 + 170 = 0 and y = 70; pack 6
    // has column 2 and lands at x = 170, the top right.
    for (int pack = 1; pack <= 6; ++pack) {
        const int column = (pack - 1) % 3;
        const float y = pack > 3 ? 70.0f : -120.0f;
        PackTileLayout& tile = look.packs[static_cast<std::size_t>(pack - 1)];
        tile.tile = {.sprite = "Images/bt_rect",
                     .position = {-170.0f + 170 * static_cast<float>(column), y},
                     .size = {160, 160}};
        tile.coin = {.sprite = "Images/coin_" + std::to_string(pack),
                     .position = {0, -4},
                     .scale = {1.5f, 1.5f}};
        // The other packs leave the optional empty, and BuildCreative then adds no badge.
        if (pack == 4 || pack == 6) {
            tile.badge = ImageSpec{.sprite = pack == 4 ? "Images/shop_hot" : "Images/shop_best",
                                   .position = {-40, 55}};
        }
    }
    return look;
}

// A machine: its title, its lobby picture larger than in the lobby, and its line.
struct MachineCreativeLayout {
    LabelSpec title;
    ImageSpec picture;
    LabelSpec line;
};

// The picture's scale of 1.25 is also the base of a video's zoom: ShowFullScreenAd reads it back
// from the built element.
MachineCreativeLayout MachineCreative(const HousePromotion& promotion) {
    return {
        .title = {.name = "AdTitle",
                  .font = BOLD_FONT,
                  .text = "NOW IN THE LOBBY",
                  .font_size = 48,
                  .color = GOLD,
                  .size = {600, 70},
                  .position = {0, 400},
                  .outline = DARK_OUTLINE},
        .picture = {.name = "AdPicture",
                    .sprite = promotion.MachinePicture(),
                    .position = {0, 10},
                    .scale = {1.25f, 1.25f}},
        .line = {.name = "AdLine",
                 .text = "Tap its picture in the lobby to play",
                 .font_size = 30,
                 .size = {600, 50},
                 .position = {0, -360},
                 .outline = DARK_OUTLINE},
    };
}

// Builds the promotion's picture with its title and line; returns the picture, which a video
// plays by zooming slowly.
Element& BuildCreative(Element& creative, const ScreenBuilder& build,
                       const HousePromotion& promotion) {
    if (promotion.IsShop()) {
        const ShopCreativeLayout look = ShopCreative();
        build.Add(creative, look.title);
        Element& panel = build.Add(creative, look.panel);
        Element& plate = build.Add(panel, look.plate);
        build.Add(plate, look.plate_text);
        for (const PackTileLayout& pack : look.packs) {
            Element& tile = build.Add(panel, pack.tile);
            build.Add(tile, pack.coin);
            if (pack.badge) build.Add(tile, *pack.badge);
        }
        build.Add(creative, look.line);
        // The plate and the tiles are the panel's children, so zooming the panel moves the whole
        // pop-up while the title and the line stay still.
        return panel;
    }
    const MachineCreativeLayout look = MachineCreative(promotion);
    build.Add(creative, look.title);
    Element& picture = build.Add(creative, look.picture);
    build.Add(creative, look.line);
    return picture;
}

// ---- a full-screen ad's frame, on the window: the promotion in the middle of the safe area,
// the HOUSE AD badge at its top left, the close button at its top right (a picture's countdown
// there until it shows), a video's progress track and countdown near its bottom --------------
constexpr float TRACK_WIDTH = 520;

// The root spans the window and the rest is built inside it. Both countdowns and the track are
// filled in for either kind of ad, and ShowFullScreenAd builds just those its plan needs.
struct FullScreenAdLayout {
    ImageSpec root;
    ImageSpec backdrop;
    ImageSpec badge;
    LabelSpec badge_text;
    Vec2 creative_at;
    LabelSpec picture_countdown;
    ImageSpec track;
    ImageSpec progress;  // in the track, its width set as the video plays
    LabelSpec video_countdown;
    ButtonSpec close;
};

// Worked out once, when an ad opens. The root and the backdrop take the window's size, while the
// badge, the promotion, the countdowns and the close button keep to the safe area.
FullScreenAdLayout FullScreenAdLook(const ScreenGeometry& geometry) {
    const Vec2 safe = geometry.SAFE_SIZE;
    const Vec2 centre = geometry.SAFE_POSITION;
    // Positions count from the centre with y upwards, so the safe area's edges are its centre plus
    // or minus half its size. With a centre of (0, 0) and a size of 640 x 1136, top is 568, right
    // is 320 and the close button stands at (268, 516).
    const float top = centre.y + safe.y * 0.5f;
    const float bottom = centre.y - safe.y * 0.5f;
    const float left = centre.x - safe.x * 0.5f;
    const float right = centre.x + safe.x * 0.5f;
    const Vec2 close_at{right - 52, top - 52};
    return {
        // A see-through touch target over the whole window, like a pop-up's dimmer, so the
        // game behind takes no touch and its Escape key finds the ad's close button; the ad's
        // own backdrop covers the game.
        .root = {.name = std::string(HOUSE_AD), .size = geometry.window_size, .color = CLEAR},
        .backdrop = {.name = "AdBackdrop",
                     .sprite = "Images/pattern",
                     .size = geometry.window_size,
                     .type = ImageType::Simple},
        .badge = {.name = "AdBadge",
                  .sprite = "Images/bt_gray_small",
                  .position = {left + 95, top - 46},
                  .size = {150, 40}},
        .badge_text = {.font = BOLD_FONT, .text = "HOUSE AD", .font_size = 20, .size = {150, 40}},
        .creative_at = {centre.x, centre.y + 20},
        .picture_countdown = {.name = std::string(AD_COUNTDOWN),
                              .font = BOLD_FONT,
                              .font_size = 34,
                              .size = {120, 64},
                              .position = close_at,
                              .outline = DARK_OUTLINE},
        .track = {.name = "AdTrack",
                  .position = {centre.x, bottom + 110},
                  .size = {TRACK_WIDTH, 14},
                  .color = TRACK},
        .progress = {.name = "AdProgress", .size = {1, 14}, .color = GOLD},
        .video_countdown = {.name = std::string(AD_COUNTDOWN),
                            .font = BOLD_FONT,
                            .font_size = 28,
                            .size = {600, 50},
                            .position = {centre.x, bottom + 160},
                            .outline = DARK_OUTLINE},
        .close = {.name = std::string(AD_CLOSE), .sprite = "Images/bt_close", .position = close_at},
    };
}

int WholeSecondsLeft(float seconds) {
    // Rounds up, so 4.2 seconds left read as 5 and the number 1 stays up during the last second.
    // The small amount taken off keeps a rounding error such as 5.00005 from showing as 6, and a
    // time already past gives 0.
    return std::max(0, static_cast<int>(std::ceil(seconds - 1e-4f)));
}

// Keeps a banner across the bottom of the safe area at its height in pixels, its promotion
// changing every half minute. Below it, a home bar's inset is filled with the banner's
// background, so nothing of the game shows between the banner and the window's edge.
class HouseBannerView final : public Component {
  public:
    HouseBannerView(Element& element, const App& app, const ScreenBuilder& build,
                    HousePromotions& promotions, float height_px)
        : Component(element),
          _app(app),
          _build(build),
          _promotions(promotions),
          _height_px(height_px) {
        // Made before the first Place(), which sizes it and hides it when there is no inset.
        _inset_fill = &_build.Add(element, ImageSpec{.name = "AdInsetFill",
                                                     .size = {element.size.x, 0},
                                                     .color = BANNER_BACKGROUND});
        // Gives the strip its size before any content exists; ShowNext() then places again so that
        // the new content gets its scale.
        Place();
        ShowNext();
    }
    std::string_view Kind() const override { return "HouseBannerView"; }

    void Update(float dt) override {
        // Placed anew in each frame, so the banner follows a change of the window's size, scale or
        // safe area without being told.
        Place();
        _shown_seconds += dt;
        // Moves on by one promotion at most, however long the frame was, and ShowNext() drops the
        // time beyond the half minute.
        if (_shown_seconds >= BANNER_ROTATION_SECONDS) ShowNext();
    }

  private:
    void Place() {
        Element& banner = GetElement();
        // Without a parent the banner's own size stands in for the window's.
        const Vec2 window = banner.Parent() != nullptr ? banner.Parent()->size : banner.size;
        const ScreenGeometry& geometry = _app.Geometry();
        const float height = _height_px * geometry.scale;
        // Limits the inset so that banner and inset together fit the window. The inner max keeps
        // the upper limit from falling below zero when the banner is taller than the window, as
        // std::clamp needs its limits in order.
        const float inset = std::clamp(geometry.safe_px.y * geometry.scale, 0.0f,
                                       std::max(0.0f, window.y - height));
        banner.size = {window.x, height};
        // Puts the banner's lower edge one inset above the window's. For a window 1136 high, a
        // height of 100 and an inset of 34, y is -518 + 34 = -484, so the strip's lower edge is at
        // -534, which is 34 above -568.
        banner.position = {0, (height - window.y) * 0.5f + inset};
        if (Element* fill = _inset_fill.Get()) {
            if (fill->IsActiveSelf() != (inset > 0)) fill->SetActive(inset > 0);
            fill->size = {window.x, inset};
            // Relative to the banner's centre, this hangs the fill directly under the strip: with
            // a height of 100 and an inset of 34 its centre is at -67, and it covers -50 down to
            // -84.
            fill->position = {0, -(height + inset) * 0.5f};
        }
        if (Element* content = _content.Get()) {
            // Takes the smaller ratio so that the design fits both ways without distortion. A
            // strip 1280 x 100 gives min(1, 2) = 1, and the content stays centred with background
            // at its sides.
            const float scale = std::min(height / BANNER_DESIGN.y, window.x / BANNER_DESIGN.x);
            content->scale = {scale, scale};
        }
    }

    void ShowNext() {
        _shown_seconds = 0;
        // The old content goes with all its children, so a promotion is replaced whole and nothing
        // is left over from a shop's or a machine's layout.
        if (Element* old = _content.Get()) old->Destroy();
        Element& content = GetElement().AddChild({.name = "AdContent", .size = BANNER_DESIGN});
        BuildBannerContent(content, _build, _promotions.Next());
        _content = &content;
        // The new content starts unscaled; without this it would keep its design size until the
        // next Update().
        Place();
    }

    const App& _app;
    // Held by value because the builder that ShowBanner passes in is a local that ends with that
    // call.
    const ScreenBuilder _build;
    // Owned by HouseAdScreensOnStage and shared by its banners, so a new banner carries on in the
    // sequence instead of starting it again.
    HousePromotions& _promotions;
    // In screen pixels; Place() turns it into stage units with the current scale in each frame.
    float _height_px;
    float _shown_seconds = 0;
    Ref<Element> _inset_fill;
    Ref<Element> _content;
};

// A full-screen ad's seconds: the countdown, the close button once it may be used, a video's
// progress and its end, and the close.
class HouseAdClock final : public Component {
  public:
    // What the clock moves or changes, held as Refs that are checked before use, so a piece that
    // is gone or was never given is passed over. A picture ad leaves progress and picture empty.
    struct Parts {
        Ref<Element> close;
        Ref<Label> countdown;
        Ref<Element> progress;  // the filled part of the track, its left edge fixed
        float track_width = 0;
        Ref<Element> picture;  // slowly zoomed while a video plays
        float picture_scale = 1;
        Ref<Element> backdrop;  // the window's size, as the ad itself
        // The whole window, a landscape one's sides too; none: the layer's size.
        const ScreenGeometry* geometry = nullptr;
    };

    HouseAdClock(Element& element, const FullScreenAdPlan& plan, FullScreenAdHandlers handlers,
                 Parts parts)
        : Component(element), _plan(plan), _handlers(std::move(handlers)), _parts(parts) {
        // Sets the first state at once: the close button is hidden if the plan makes the player
        // wait, and the countdown has its text before the first Update().
        Refresh();
    }
    std::string_view Kind() const override { return "HouseAdClock"; }

    void Update(float dt) override {
        // A window that changes size stays covered.
        Element& ad = GetElement();
        // The size is read again in each frame, and the backdrop below takes the same one.
        if (_parts.geometry != nullptr) {
            ad.size = _parts.geometry->window_size;
        } else if (ad.Parent() != nullptr) {
            ad.size = ad.Parent()->size;
        }
        if (Element* backdrop = _parts.backdrop.Get()) backdrop->size = ad.size;
        _elapsed += dt;
        // The flag makes this happen once. It is set before the handler runs and before Refresh(),
        // so the same frame already shows the closing text. The handler is called for any video,
        // whether rewarded or not.
        if (_plan.kind == FullScreenAdKind::Video && !_is_watched &&
            _elapsed >= _plan.video_seconds) {
            _is_watched = true;
            if (_handlers.on_watched) _handlers.on_watched();
        }
        Refresh();
    }

    // The close button's click: the ad goes, then its network hears how it ended.
    void Close() {
        // A picture counts as watched whenever it is closed, a video only once it has run to its
        // end. If a 30-second video may be closed after 5 seconds, closing it at 10 reports false
        // and at 31 reports true.
        const bool is_watched = _plan.kind == FullScreenAdKind::Picture || _is_watched;
        // Taken into a local because the clock belongs to the element destroyed below and must not
        // be read after that. Clearing the handlers also means that a second Close() reports
        // nothing.
        auto on_closed = std::move(_handlers.on_closed);
        _handlers = {};
        GetElement().Destroy();
        if (on_closed) on_closed(is_watched);
    }

  private:
    // Brings the elements in line with the elapsed time. It runs from the constructor and at the
    // end of each Update(), and changes no time or watched state itself.
    void Refresh() {
        const bool can_close = _elapsed >= _plan.close_after_seconds;
        if (Element* close = _parts.close.Get()) {
            if (close->IsActiveSelf() != can_close) close->SetActive(can_close);
        }
        if (_plan.kind == FullScreenAdKind::Video) {
            // A video without a length counts as complete, which also avoids dividing by zero.
            const float done =
                _plan.video_seconds > 0 ? std::min(1.0f, _elapsed / _plan.video_seconds) : 1;
            if (Element* bar = _parts.progress.Get()) {
                // The bar is placed by its centre, so it has to shift as it grows to keep its left
                // edge still. At a quarter of a 520 track it is 130 wide with its centre at -195,
                // and its left edge is at -260, the track's own. It is kept at least 1 wide.
                bar->size.x = std::max(1.0f, _parts.track_width * done);
                bar->position.x = (bar->size.x - _parts.track_width) * 0.5f;
            }
            if (Element* picture = _parts.picture.Get()) {
                // Swings 4 percent to either side of the picture's own scale, about once in seven
                // seconds: a picture at 1.25 moves between 1.2 and 1.3. Working from the stored
                // scale keeps the zoom from building up.
                const float zoom = _parts.picture_scale * (1 + 0.04f * std::sin(_elapsed * 0.9f));
                picture->scale = {zoom, zoom};
            }
        }
        Label* countdown = _parts.countdown.Get();
        if (countdown == nullptr) return;
        // The text is set again only when what it says changes, once a second.
        const bool is_picture = _plan.kind == FullScreenAdKind::Picture;
        // A picture counts down to its close button, a video to its end, even if its close button
        // shows earlier.
        const int left = WholeSecondsLeft(
            (is_picture ? _plan.close_after_seconds : _plan.video_seconds) - _elapsed);
        // The watched flag is compared too because the number can reach 0 just before a video's
        // end; without it the closing text would then not replace the countdown.
        if (left == _shown_left && _is_watched == _was_watched_shown) return;
        _shown_left = left;
        _was_watched_shown = _is_watched;
        if (is_picture) {
            countdown->GetElement().SetActive(!can_close);
            countdown->text = std::to_string(left);
        } else if (_plan.is_rewarded) {
            countdown->text = _is_watched
                                  ? "REWARD EARNED: CLOSE THE AD"
                                  : "WATCH TO THE END: FREE CREDITS IN " + std::to_string(left);
        } else {
            countdown->text =
                _is_watched ? "THE END: CLOSE THE AD" : "VIDEO ENDS IN " + std::to_string(left);
        }
    }

    FullScreenAdPlan _plan;
    // Emptied by Close(), so each call is preceded by a check.
    FullScreenAdHandlers _handlers;
    Parts _parts;
    float _elapsed = 0;
    bool _is_watched = false;
    // No countdown gives -1, so the first Refresh() always writes the text.
    int _shown_left = -1;
    bool _was_watched_shown = false;
};

// Players read this as a statement of fact, so a change to how promotions are chosen, where the
// answer is kept or what the options are called has to be carried over here. The text must also
// fit the 520 x 560 box that ConsentFormLook gives it.
constexpr std::string_view CONSENT_TEXT =
    "Kestrune's ads are its own promotions: its other machines and its shop. You see them as a "
    "banner at the bottom, now and then as a full-screen picture between screens, and as a "
    "video when you ask for free credits.\n\n"
    "They are chosen on this computer. Nothing about you or how you play is collected, kept or "
    "sent anywhere for them.\n\n"
    "The one thing kept is your answer below, in the game's store in your player folder. The "
    "ads are the same either way, and you can change your answer at any time under Options, "
    "Privacy Options.";

// An empty value means that no answer has been given yet, which is different from having declined.
std::string AnswerLine(std::optional<ConsentChoice> current) {
    if (!current) return "You have not answered yet.";
    return *current == ConsentChoice::Consented ? "Your answer now: CONSENT"
                                                : "Your answer now: DO NOT CONSENT";
}

// ---- a consent form's layout, on a pop-up in the middle of the safe area: its plate, the
// text, the answer given so far, the two answers and, in the options, the close button -------
struct ConsentAnswerLayout {
    ButtonSpec button;
    LabelSpec caption;
    ConsentChoice choice;
};

// Everything below the panel is placed from the panel's centre, apart from the plate's text and
// the answers' captions, which sit on their own parents.
struct ConsentFormLayout {
    ImageSpec dimmer;
    ImageSpec panel;
    ImageSpec plate;
    LabelSpec plate_text;
    LabelSpec text;
    LabelSpec answer_line;
    std::array<ConsentAnswerLayout, 2> answers;
    ButtonSpec close;  // the options' only
};

// Both answers share one size and height and differ in sprite, caption, font size and x. The
// caption's box is 20 narrower than the button, so a longer caption needs a smaller font, as the
// second answer has.
ConsentAnswerLayout ConsentAnswer(std::string_view name, std::string_view sprite,
                                  std::string_view caption, int font_size, float x,
                                  ConsentChoice choice) {
    return {.button = {.name = std::string(name),
                       .sprite = std::string(sprite),
                       .position = {x, -350},
                       .size = {250, 80}},
            .caption = {.font = BOLD_FONT,
                        .text = std::string(caption),
                        .font_size = font_size,
                        .size = {230, 80},
                        .position = {0, 0},
                        .outline = DARK_OUTLINE},
            .choice = choice};
}

// The pieces are stacked on a panel that reaches from 430 to -430: the plate down to 353, the text
// from 330 to -230, the answer line from -250 to -290 and the buttons from -310 to -390. At x =
// -135 and 135 the buttons, each 250 wide, leave a gap of 20 between them. Enlarging one piece
// means moving its neighbours.
ConsentFormLayout ConsentFormLook(const ScreenGeometry& geometry, bool is_options,
                                  std::optional<ConsentChoice> current) {
    return {
        .dimmer = {.name = std::string(CONSENT_FORM),
                   .size = geometry.window_size,
                   .color = FORM_DIMMER},
        .panel = {.sprite = "Images/popup", .position = geometry.SAFE_POSITION, .size = {600, 860}},
        .plate = {.sprite = "Images/shop_title", .position = {0, 390}, .size = {500, 74}},
        .plate_text = {.font = BOLD_FONT,
                       .text = is_options ? "PRIVACY OPTIONS" : "YOUR PRIVACY",
                       .font_size = 44,
                       .size = {440, 74},
                       .position = {0, 0},
                       .outline = DARK_OUTLINE},
        .text = {.name = "ConsentText",
                 .text = std::string(CONSENT_TEXT),
                 .font_size = 25,
                 .size = {520, 560},
                 .anchor = TextAnchor::UpperLeft,
                 .position = {0, 50},
                 .outline = DARK_OUTLINE},
        .answer_line = {.name = "ConsentAnswer",
                        .text = AnswerLine(current),
                        .font_size = 24,
                        .color = GOLD,
                        .size = {520, 40},
                        .position = {0, -270},
                        .outline = DARK_OUTLINE},
        .answers = {ConsentAnswer(CONSENT_BUTTON, "Images/bt_green", "CONSENT", 32, -135,
                                  ConsentChoice::Consented),
                    ConsentAnswer(DO_NOT_CONSENT_BUTTON, "Images/bt_gray", "DO NOT CONSENT", 26,
                                  135, ConsentChoice::Declined)},
        .close = {.name = std::string(CONSENT_CLOSE),
                  .sprite = "Images/bt_close",
                  .position = {285, 415}},
    };
}

}  // namespace

HouseAdScreensOnStage::HouseAdScreensOnStage(App& app) : _app(app), _factory(app.GetStage()) {}

// Looked up on each call and not stored. It can be null, and the Show methods then draw nothing
// and say so by returning 0 or false.
Element* HouseAdScreensOnStage::Layer() const {
    return _app.GetStage().FindLayer("BannerView");
}

// Real screen pixels and not stage units, matching the pixels in which ShowBanner takes its
// height.
AdScreenPixels HouseAdScreensOnStage::Screen() const {
    const ScreenGeometry& geometry = _app.Geometry();
    return {.width = geometry.screen_px.x, .height = geometry.screen_px.y, .dpi = geometry.dpi};
}

// Returns the number that RemoveBanner takes, or 0 when there is no layer. Banners already shown
// stay as they are.
int HouseAdScreensOnStage::ShowBanner(float height_px) {
    Element* layer = Layer();
    if (layer == nullptr) return 0;
    const ScreenBuilder build(_factory);
    // The height of 1 is just a start; the view's constructor sets the real size and position
    // straight away.
    Element& banner = build.Add(*layer, ImageSpec{.name = std::string(AD_BANNER),
                                                  .size = {layer->size.x, 1},
                                                  .color = BANNER_BACKGROUND});
    banner.AddComponent<HouseBannerView>(_app, build, _banner_promotions, height_px);
    // Full-screen ads and forms stay over the banner.
    if (Element* shown = _full_screen.Get()) shown->MoveToFront();
    // Moved after the full-screen ad so that the form ends up in front when both are open.
    if (Element* shown = _consent_form.Get()) shown->MoveToFront();
    // Numbers start at 1 and count up, so 0 stays free to mean that no banner was shown.
    const int number = _next_banner++;
    _banners.emplace_back(number, Ref<Element>(banner));
    return number;
}

void HouseAdScreensOnStage::RemoveBanner(int banner) {
    // The condition also does the work: the matching entry has its element destroyed, if that
    // still exists, and is then dropped from the list. An unknown number, 0 included, changes
    // nothing.
    std::erase_if(_banners, [banner](const auto& shown) {
        if (shown.first != banner) return false;
        if (Element* element = shown.second.Get()) element->Destroy();
        return true;
    });
}

bool HouseAdScreensOnStage::IsFullScreenAdShown() const {
    // No separate flag is kept: destroying the ad's element is what ends this state.
    return _full_screen.IsAlive();
}

bool HouseAdScreensOnStage::ShowFullScreenAd(const FullScreenAdPlan& plan,
                                             FullScreenAdHandlers handlers) {
    Element* layer = Layer();
    // One full-screen ad at a time. A refusal comes before anything is built or a promotion is
    // taken, and none of the handlers is called, so the caller has to act on the false.
    if (layer == nullptr || _full_screen.IsAlive()) return false;
    const ScreenGeometry& geometry = _app.Geometry();
    const ScreenBuilder build(_factory);
    const FullScreenAdLayout look = FullScreenAdLook(geometry);

    Element& root = build.Add(*layer, look.root);
    Element& backdrop = build.Add(root, look.backdrop);
    Element& badge = build.Add(root, look.badge);
    build.Add(badge, look.badge_text);

    // An element used as an origin: the promotion's pieces are placed around it, and a video zooms
    // one of them, not this element.
    Element& creative = root.AddChild({.name = "AdCreative", .position = look.creative_at});
    Element& picture = BuildCreative(creative, build, _full_screen_promotions.Next());

    HouseAdClock::Parts parts;
    parts.backdrop = &backdrop;
    parts.geometry = &geometry;
    // Only a video gets the picture, so a picture ad stands still. The scale is noted now because
    // the clock overwrites it in each frame.
    if (plan.kind == FullScreenAdKind::Video) {
        parts.picture = &picture;
        parts.picture_scale = picture.scale.x;
    }
    if (plan.kind == FullScreenAdKind::Picture) {
        parts.countdown = LabelOf(build.Add(root, look.picture_countdown));
    } else {
        Element& track = build.Add(root, look.track);
        // Built as the track's child, so the clock can place the bar from the track's centre.
        parts.progress = &build.Add(track, look.progress);
        parts.track_width = TRACK_WIDTH;
        parts.countdown = LabelOf(build.Add(root, look.video_countdown));
    }
    Element& close = build.Add(root, look.close);
    parts.close = &close;

    // Added once all the parts exist, because its constructor already hides or shows the close
    // button and writes the countdown.
    auto& clock = root.AddComponent<HouseAdClock>(plan, std::move(handlers), parts);
    // The click holds a Ref and not a plain reference, so it does nothing if the clock has gone
    // before it.
    close.GetComponent<Button>()->AddClick([clock = Ref<HouseAdClock>(clock)] {
        if (HouseAdClock* shown = clock.Get()) shown->Close();
    });
    _full_screen = &root;
    // The new ad was added last and would otherwise cover an open consent form.
    if (Element* form = _consent_form.Get()) form->MoveToFront();
    return true;
}

bool HouseAdScreensOnStage::IsConsentFormShown() const {
    return _consent_form.IsAlive();
}

// Returns false, without calling on_done, when there is no layer or a form is already open.
// Otherwise the result comes later, through on_done, when a button is clicked.
bool HouseAdScreensOnStage::ShowConsentForm(
    ConsentFormKind kind, std::optional<ConsentChoice> current,
    std::function<void(std::optional<ConsentChoice>)> on_done) {
    Element* layer = Layer();
    if (layer == nullptr || _consent_form.IsAlive()) return false;
    const bool is_options = kind == ConsentFormKind::PrivacyOptions;
    const ScreenBuilder build(_factory);
    const ConsentFormLayout look = ConsentFormLook(_app.Geometry(), is_options, current);

    // The dimmer is the form's root: the panel and its contents are built inside it, so destroying
    // it removes the whole form.
    Element& dimmer = build.Add(*layer, look.dimmer);
    Element& panel = build.Add(dimmer, look.panel);
    Element& plate = build.Add(panel, look.plate);
    build.Add(plate, look.plate_text);
    build.Add(panel, look.text);
    build.Add(panel, look.answer_line);

    // Each answer takes the form away first, then hands the answer on.
    auto answer = [form = Ref<Element>(dimmer), on_done](std::optional<ConsentChoice> choice) {
        if (Element* shown = form.Get()) shown->Destroy();
        if (on_done) on_done(choice);
    };
    // Each button gets its own copy of the answer function together with its choice, so nothing
    // here refers to the local layout after this method returns.
    for (const ConsentAnswerLayout& each : look.answers) {
        Element& button =
            build.Add(panel, each.button, [answer, choice = each.choice] { answer(choice); });
        build.Add(button, each.caption);
    }
    // Closing hands on an empty value, which the caller can tell apart from both answers. The
    // first form has no such button, so there the player leaves by one of the two answers.
    if (is_options) build.Add(panel, look.close, [answer] { answer(std::nullopt); });
    // While this element lives, IsConsentFormShown() is true, and new banners and full-screen ads
    // put the form back in front.
    _consent_form = &dimmer;
    return true;
}

}  // namespace kestrune
