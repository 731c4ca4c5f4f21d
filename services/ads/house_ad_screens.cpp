#include "services/ads/house_ad_screens.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {
namespace {

constexpr Color BANNER_BACKGROUND = Color::Bytes(28, 12, 56);
constexpr Color GOLD = Color::Bytes(255, 235, 4);
constexpr Color FORM_DIMMER{0, 0, 0, 0.6f};
constexpr Color TRACK = Color::Bytes(255, 255, 255, 0.2f);
constexpr LabelOutline DARK_OUTLINE{{0, 0, 0, 0.5f}, 1};

// The banner's content is laid out for a strip 640 x 100 and scaled to the strip.
constexpr Vec2 BANNER_DESIGN{640, 100};
constexpr float BANNER_ROTATION_SECONDS = 30;

Element& Add(Element& parent, std::unique_ptr<Element> child, Vec2 position, float scale = 1) {
    Element& added = parent.AddChild(std::move(child));
    added.position = position;
    added.scale = {scale, scale};
    return added;
}

Label& AddText(Element& parent, const ElementFactory& f, std::string_view name,
               std::string_view font, std::string_view text, int size, Color color, Vec2 box,
               Vec2 position, TextAnchor anchor = TextAnchor::MiddleCenter) {
    Element& element =
        Add(parent, f.CreateLabel(name, font, text, size, color, box, anchor), position);
    Label& label = *element.GetComponent<Label>();
    label.outline = DARK_OUTLINE;
    return label;
}

// A machine's lobby picture cut down to its name plate, which is legible at a banner's height.
void AddNamePlate(Element& parent, const ElementFactory& f, const HousePromotion& promotion,
                  Vec2 position) {
    Element& window =
        parent.AddChild({.name = "AdPicture", .position = position, .size = {230, 92}});
    window.AddComponent<RectMask>();
    // The plate's centre lies 153 pixels above the picture's centre.
    Add(window, f.CreateImage("", promotion.MachinePicture(), {0, 0}), {0, -153 * 0.8f}, 0.8f);
}

void BuildBannerContent(Element& content, const ElementFactory& f,
                        const HousePromotion& promotion) {
    Add(content, f.CreateImage("", "", {BANNER_DESIGN.x, 3}, GOLD), {0, 48.5f});
    std::string_view title = "SPIN IT IN THE LOBBY";
    std::string_view line = "Fourteen classic machines, one lobby";
    if (promotion.IsShop()) {
        title = "BIGGER PACKS, BIGGER BONUS";
        line = "Find them in the shop";
        for (int i = 0; i < 3; ++i) {
            Add(content, f.CreateImage("", "Images/coin_" + std::to_string(4 + i), {0, 0}),
                {-250.0f + 50 * static_cast<float>(i), i == 1 ? 8.0f : 0.0f}, 1.1f);
        }
    } else {
        AddNamePlate(content, f, promotion, {-195, 0});
    }
    AddText(content, f, "AdTitle", BOLD_FONT, title, 30, GOLD, {370, 44}, {95, 16});
    AddText(content, f, "AdLine", COMMON_FONT, line, 20, WHITE, {370, 30}, {95, -22});
    Element& tag = Add(content, f.CreateImage("", "", {34, 20}, GOLD), {296, 34});
    tag.AddChild(f.CreateLabel("", COMMON_FONT, "AD", 14, BLACK, {34, 20}));
}

// Builds the promotion's picture with its title and line; returns the picture, which a video
// plays by zooming slowly.
Element& BuildCreative(Element& creative, const ElementFactory& f,
                       const HousePromotion& promotion) {
    if (promotion.IsShop()) {
        AddText(creative, f, "AdTitle", BOLD_FONT, "BIGGER PACKS, BIGGER BONUS", 44, GOLD,
                {600, 70}, {0, 400});
        Element& panel = Add(creative, f.CreateImage("", "Images/popup", {580, 520}), {0, 30});
        Element& plate = Add(panel, f.CreateImage("", "Images/shop_title", {500, 74}), {0, 250});
        AddText(plate, f, "", BOLD_FONT, "BUY CREDITS", 50, WHITE, {400, 74}, {0, 0});
        // The six packs, the largest at the top right, as tiles of the shop's own pictures.
        for (int pack = 1; pack <= 6; ++pack) {
            const int column = (pack - 1) % 3;
            const float y = pack > 3 ? 70.0f : -120.0f;
            Element& tile = Add(panel, f.CreateImage("", "Images/bt_rect", {160, 160}),
                                {-170.0f + 170 * static_cast<float>(column), y});
            Add(tile, f.CreateImage("", "Images/coin_" + std::to_string(pack), {0, 0}), {0, -4},
                1.5f);
            if (pack == 4 || pack == 6) {
                Add(tile,
                    f.CreateImage("", pack == 4 ? "Images/shop_hot" : "Images/shop_best", {0, 0}),
                    {-40, 55});
            }
        }
        AddText(creative, f, "AdLine", COMMON_FONT, "Open the shop from the lobby or any machine",
                30, WHITE, {600, 50}, {0, -300});
        return panel;
    }
    AddText(creative, f, "AdTitle", BOLD_FONT, "NOW IN THE LOBBY", 48, GOLD, {600, 70}, {0, 400});
    Element& picture = Add(creative, f.CreateImage("AdPicture", promotion.MachinePicture(), {0, 0}),
                           {0, 10}, 1.25f);
    AddText(creative, f, "AdLine", COMMON_FONT, "Tap its picture in the lobby to play", 30, WHITE,
            {600, 50}, {0, -360});
    return picture;
}

int WholeSecondsLeft(float seconds) {
    return std::max(0, static_cast<int>(std::ceil(seconds - 1e-4f)));
}

// Keeps a banner across the bottom of the safe area at its height in pixels, its promotion
// changing every half minute. Below it, a home bar's inset is filled with the banner's
// background, so nothing of the game shows between the banner and the window's edge.
class HouseBannerView final : public Component {
  public:
    HouseBannerView(Element& element, const App& app, const ElementFactory& factory,
                    HousePromotions& promotions, float height_px)
        : Component(element),
          _app(app),
          _factory(factory),
          _promotions(promotions),
          _height_px(height_px) {
        _inset_fill = &element.AddChild(
            factory.CreateImage("AdInsetFill", "", {element.size.x, 0}, BANNER_BACKGROUND));
        Place();
        ShowNext();
    }
    std::string_view Kind() const override { return "HouseBannerView"; }

    void Update(float dt) override {
        Place();
        _shown_seconds += dt;
        if (_shown_seconds >= BANNER_ROTATION_SECONDS) ShowNext();
    }

  private:
    void Place() {
        Element& banner = GetElement();
        const Vec2 window = banner.Parent() != nullptr ? banner.Parent()->size : banner.size;
        const ScreenGeometry& geometry = _app.Geometry();
        const float height = _height_px * geometry.scale;
        const float inset = std::clamp(geometry.safe_px.y * geometry.scale, 0.0f,
                                       std::max(0.0f, window.y - height));
        banner.size = {window.x, height};
        banner.position = {0, (height - window.y) * 0.5f + inset};
        if (Element* fill = _inset_fill.Get()) {
            if (fill->IsActiveSelf() != (inset > 0)) fill->SetActive(inset > 0);
            fill->size = {window.x, inset};
            fill->position = {0, -(height + inset) * 0.5f};
        }
        if (Element* content = _content.Get()) {
            const float scale = std::min(height / BANNER_DESIGN.y, window.x / BANNER_DESIGN.x);
            content->scale = {scale, scale};
        }
    }

    void ShowNext() {
        _shown_seconds = 0;
        if (Element* old = _content.Get()) old->Destroy();
        Element& content = GetElement().AddChild({.name = "AdContent", .size = BANNER_DESIGN});
        BuildBannerContent(content, _factory, _promotions.Next());
        _content = &content;
        Place();
    }

    const App& _app;
    const ElementFactory& _factory;
    HousePromotions& _promotions;
    float _height_px;
    float _shown_seconds = 0;
    Ref<Element> _inset_fill;
    Ref<Element> _content;
};

// A full-screen ad's seconds: the countdown, the close button once it may be used, a video's
// progress and its end, and the close.
class HouseAdClock final : public Component {
  public:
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
        Refresh();
    }
    std::string_view Kind() const override { return "HouseAdClock"; }

    void Update(float dt) override {
        // A window that changes size stays covered.
        Element& ad = GetElement();
        if (_parts.geometry != nullptr) {
            ad.size = _parts.geometry->window_size;
        } else if (ad.Parent() != nullptr) {
            ad.size = ad.Parent()->size;
        }
        if (Element* backdrop = _parts.backdrop.Get()) backdrop->size = ad.size;
        _elapsed += dt;
        if (_plan.kind == FullScreenAdKind::Video && !_is_watched &&
            _elapsed >= _plan.video_seconds) {
            _is_watched = true;
            if (_handlers.on_watched) _handlers.on_watched();
        }
        Refresh();
    }

    // The close button's click: the ad goes, then its network hears how it ended.
    void Close() {
        const bool is_watched = _plan.kind == FullScreenAdKind::Picture || _is_watched;
        auto on_closed = std::move(_handlers.on_closed);
        _handlers = {};
        GetElement().Destroy();
        if (on_closed) on_closed(is_watched);
    }

  private:
    void Refresh() {
        const bool can_close = _elapsed >= _plan.close_after_seconds;
        if (Element* close = _parts.close.Get()) {
            if (close->IsActiveSelf() != can_close) close->SetActive(can_close);
        }
        if (_plan.kind == FullScreenAdKind::Video) {
            const float done =
                _plan.video_seconds > 0 ? std::min(1.0f, _elapsed / _plan.video_seconds) : 1;
            if (Element* bar = _parts.progress.Get()) {
                bar->size.x = std::max(1.0f, _parts.track_width * done);
                bar->position.x = (bar->size.x - _parts.track_width) * 0.5f;
            }
            if (Element* picture = _parts.picture.Get()) {
                const float zoom = _parts.picture_scale * (1 + 0.04f * std::sin(_elapsed * 0.9f));
                picture->scale = {zoom, zoom};
            }
        }
        Label* countdown = _parts.countdown.Get();
        if (countdown == nullptr) return;
        // The text is set again only when what it says changes, once a second.
        const bool is_picture = _plan.kind == FullScreenAdKind::Picture;
        const int left = WholeSecondsLeft(
            (is_picture ? _plan.close_after_seconds : _plan.video_seconds) - _elapsed);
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
    FullScreenAdHandlers _handlers;
    Parts _parts;
    float _elapsed = 0;
    bool _is_watched = false;
    int _shown_left = -1;
    bool _was_watched_shown = false;
};

constexpr std::string_view CONSENT_TEXT =
    "Kestrune's ads are its own promotions: its other machines and its shop. You see them as a "
    "banner at the bottom, now and then as a full-screen picture between screens, and as a "
    "video when you ask for free credits.\n\n"
    "They are chosen on this computer. Nothing about you or how you play is collected, kept or "
    "sent anywhere for them.\n\n"
    "The one thing kept is your answer below, in the game's store in your player folder. The "
    "ads are the same either way, and you can change your answer at any time under Options, "
    "Privacy Options.";

std::string AnswerLine(std::optional<ConsentChoice> current) {
    if (!current) return "You have not answered yet.";
    return *current == ConsentChoice::Consented ? "Your answer now: CONSENT"
                                                : "Your answer now: DO NOT CONSENT";
}

}  // namespace

HouseAdScreensOnStage::HouseAdScreensOnStage(App& app) : _app(app), _factory(app.GetStage()) {}

Element* HouseAdScreensOnStage::Layer() const {
    return _app.GetStage().FindLayer("BannerView");
}

AdScreenPixels HouseAdScreensOnStage::Screen() const {
    const ScreenGeometry& geometry = _app.Geometry();
    return {.width = geometry.screen_px.x, .height = geometry.screen_px.y, .dpi = geometry.dpi};
}

int HouseAdScreensOnStage::ShowBanner(float height_px) {
    Element* layer = Layer();
    if (layer == nullptr) return 0;
    Element& banner =
        layer->AddChild(_factory.CreateImage(AD_BANNER, "", {layer->size.x, 1}, BANNER_BACKGROUND));
    banner.AddComponent<HouseBannerView>(_app, _factory, _banner_promotions, height_px);
    // Full-screen ads and forms stay over the banner.
    if (Element* shown = _full_screen.Get()) shown->MoveToFront();
    if (Element* shown = _consent_form.Get()) shown->MoveToFront();
    const int number = _next_banner++;
    _banners.emplace_back(number, Ref<Element>(banner));
    return number;
}

void HouseAdScreensOnStage::RemoveBanner(int banner) {
    std::erase_if(_banners, [banner](const auto& shown) {
        if (shown.first != banner) return false;
        if (Element* element = shown.second.Get()) element->Destroy();
        return true;
    });
}

bool HouseAdScreensOnStage::IsFullScreenAdShown() const {
    return _full_screen.IsAlive();
}

bool HouseAdScreensOnStage::ShowFullScreenAd(const FullScreenAdPlan& plan,
                                             FullScreenAdHandlers handlers) {
    Element* layer = Layer();
    if (layer == nullptr || _full_screen.IsAlive()) return false;
    const ScreenGeometry& geometry = _app.Geometry();
    const Vec2 safe = geometry.SAFE_SIZE;
    const Vec2 centre = geometry.SAFE_POSITION;
    const float top = centre.y + safe.y * 0.5f;
    const float bottom = centre.y - safe.y * 0.5f;
    const float left = centre.x - safe.x * 0.5f;
    const float right = centre.x + safe.x * 0.5f;
    const ElementFactory& f = _factory;

    // A see-through touch target over the whole window, like a pop-up's dimmer, so the game
    // behind takes no touch and its Escape key finds the ad's close button; the ad's own
    // backdrop covers the game.
    Element& root = layer->AddChild(f.CreateImage(HOUSE_AD, "", geometry.window_size, CLEAR));
    Element& backdrop = root.AddChild(
        f.CreateImage("AdBackdrop", "Images/pattern", geometry.window_size, ImageType::Simple));
    Element& badge = Add(root, f.CreateImage("AdBadge", "Images/bt_gray_small", {150, 40}),
                         {left + 95, top - 46});
    badge.AddChild(f.CreateLabel("", BOLD_FONT, "HOUSE AD", 20, WHITE, {150, 40}));

    Element& creative =
        root.AddChild({.name = "AdCreative", .position = {centre.x, centre.y + 20}});
    Element& picture = BuildCreative(creative, f, _full_screen_promotions.Next());

    HouseAdClock::Parts parts;
    parts.backdrop = &backdrop;
    parts.geometry = &geometry;
    if (plan.kind == FullScreenAdKind::Video) {
        parts.picture = &picture;
        parts.picture_scale = picture.scale.x;
    }
    const Vec2 close_at{right - 52, top - 52};
    if (plan.kind == FullScreenAdKind::Picture) {
        parts.countdown =
            &AddText(root, f, AD_COUNTDOWN, BOLD_FONT, "", 34, WHITE, {120, 64}, close_at);
    } else {
        constexpr float TRACK_WIDTH = 520;
        Element& track = Add(root, f.CreateImage("AdTrack", "", {TRACK_WIDTH, 14}, TRACK),
                             {centre.x, bottom + 110});
        parts.progress = &track.AddChild(f.CreateImage("AdProgress", "", {1, 14}, GOLD));
        parts.track_width = TRACK_WIDTH;
        parts.countdown = &AddText(root, f, AD_COUNTDOWN, BOLD_FONT, "", 28, WHITE, {600, 50},
                                   {centre.x, bottom + 160});
    }
    Element& close =
        Add(root, f.CreateButton(AD_CLOSE, "Images/bt_close", {0, 0}, nullptr), close_at);
    parts.close = &close;

    auto& clock = root.AddComponent<HouseAdClock>(plan, std::move(handlers), parts);
    close.GetComponent<Button>()->AddClick([clock = Ref<HouseAdClock>(clock)] {
        if (HouseAdClock* shown = clock.Get()) shown->Close();
    });
    _full_screen = &root;
    if (Element* form = _consent_form.Get()) form->MoveToFront();
    return true;
}

bool HouseAdScreensOnStage::IsConsentFormShown() const {
    return _consent_form.IsAlive();
}

bool HouseAdScreensOnStage::ShowConsentForm(
    ConsentFormKind kind, std::optional<ConsentChoice> current,
    std::function<void(std::optional<ConsentChoice>)> on_done) {
    Element* layer = Layer();
    if (layer == nullptr || _consent_form.IsAlive()) return false;
    const ScreenGeometry& geometry = _app.Geometry();
    const ElementFactory& f = _factory;
    const bool is_options = kind == ConsentFormKind::PrivacyOptions;

    Element& dimmer =
        layer->AddChild(f.CreateImage(CONSENT_FORM, "", geometry.window_size, FORM_DIMMER));
    Element& panel =
        Add(dimmer, f.CreateImage("", "Images/popup", {600, 860}), geometry.SAFE_POSITION);
    Element& plate = Add(panel, f.CreateImage("", "Images/shop_title", {500, 74}), {0, 390});
    AddText(plate, f, "", BOLD_FONT, is_options ? "PRIVACY OPTIONS" : "YOUR PRIVACY", 44, WHITE,
            {440, 74}, {0, 0});
    AddText(panel, f, "ConsentText", COMMON_FONT, CONSENT_TEXT, 25, WHITE, {520, 560}, {0, 50},
            TextAnchor::UpperLeft);
    AddText(panel, f, "ConsentAnswer", COMMON_FONT, AnswerLine(current), 24, GOLD, {520, 40},
            {0, -270});

    // Each answer takes the form away first, then hands the answer on.
    auto answer = [form = Ref<Element>(dimmer), on_done](std::optional<ConsentChoice> choice) {
        if (Element* shown = form.Get()) shown->Destroy();
        if (on_done) on_done(choice);
    };
    struct Choice {
        std::string_view name, sprite, caption;
        ConsentChoice choice;
        float x;
        int size;
    };
    for (const Choice& c :
         {Choice{CONSENT_BUTTON, "Images/bt_green", "CONSENT", ConsentChoice::Consented, -135, 32},
          Choice{DO_NOT_CONSENT_BUTTON, "Images/bt_gray", "DO NOT CONSENT", ConsentChoice::Declined,
                 135, 26}}) {
        Element& button = Add(panel,
                              f.CreateButton(c.name, c.sprite, {250, 80},
                                             [answer, choice = c.choice] { answer(choice); }),
                              {c.x, -350});
        AddText(button, f, "", BOLD_FONT, c.caption, c.size, WHITE, {230, 80}, {0, 0});
    }
    if (is_options) {
        Add(panel,
            f.CreateButton(CONSENT_CLOSE, "Images/bt_close", {0, 0},
                           [answer] { answer(std::nullopt); }),
            {285, 415});
    }
    _consent_form = &dimmer;
    return true;
}

}  // namespace kestrune
