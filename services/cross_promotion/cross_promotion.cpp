// The cross-promotion banner and the store links: the controller's part and the operations the
// controller forwards to it.
#include "services/cross_promotion/cross_promotion.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/browser/url_opener.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/http/http_client.hpp"
#include "platform/system/logger.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/label.hpp"
#include "services/cross_promotion/banner_answer.hpp"
#include "services/cross_promotion/banner_cache.hpp"
#include "services/cross_promotion/banner_layout.hpp"
#include "session/game.hpp"
#include "session/state/stored_value.hpp"

namespace kestrune {
namespace {

// A picture worked on away from the frame loop, and what went wrong with it.
struct LoadedPicture {
    SpritePtr picture;
    std::string error;
};

// Decoding, encoding and writing a picture take longer than a frame, so they run on a thread
// of their own; the sequence looks at the result once a frame. If the sequence ends first (the
// game closes), the future's destructor waits for the work, which touches neither the network
// nor the element tree and takes a fraction of a second.
template <class Work>
std::future<LoadedPicture> InBackground(Work work) {
    auto shared = std::make_shared<Work>(std::move(work));
#ifndef __EMSCRIPTEN__  // a web page has no threads: there the work runs in the frame
    try {
        return std::async(std::launch::async, [shared] { return (*shared)(); });
    } catch (const std::system_error&) {
        // no thread to be had: the work runs here
    }
#endif
    std::promise<LoadedPicture> done;
    done.set_value((*shared)());
    return done.get_future();
}

bool IsReady(const std::future<LoadedPicture>& result) {
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

Moment UtcSeconds(const WallClock& clock) {
    return std::chrono::floor<std::chrono::seconds>(clock.UtcNow());
}

}  // namespace

Sequence Game::WWWBannerInfo() {
    return _cross_promotion->WWWBannerInfo();
}
Sequence Game::WWWBannerImage(std::string imageUrl) {
    return _cross_promotion->WWWBannerImage(std::move(imageUrl));
}
void Game::ShowBanner(SpritePtr texture) {
    _cross_promotion->ShowBanner(std::move(texture));
}
void Game::OnReview() {
    _cross_promotion->OnReview();
}
void Game::OnCompany() {
    _cross_promotion->OnCompany();
}

CrossPromotion::CrossPromotion(Game& game, CrossPromotionContext context)
    : _game(game), _context(std::move(context)) {}

Sequence CrossPromotion::WWWBannerInfo() {
    const CrossPromotionContext& web = _context;
    if (web.http == nullptr || web.cross_url.empty() || web.cache_folder.empty()) co_return;
    const std::string request_url =
        BannerRequestUrl(web.cross_url, PROMO_PLATFORM, _game.Language());
    HttpRequest request = web.http->Get(request_url, MAX_ANSWER_BYTES);
    co_await WaitUntil([&request] { return request.IsDone(); });
    if (!request.Result().is_ok) {
        Logger::Log("cross-promotion: " + request.Result().error, request_url);
        co_return;
    }
    const std::optional<BannerAnswer> answer =
        ParseBannerAnswer(request.Result().Text(), request_url);
    if (!answer) co_return;
    bannerLink = answer->link;
    const std::optional<CacheEntry> entry = CacheEntryFor(answer->image_url);
    if (!entry) co_return;  // a name that cannot be kept in the folder is not shown either

    std::future<LoadedPicture> cached = InBackground([folder = web.cache_folder, kept = *entry] {
        return LoadedPicture{ReadCachedPicture(folder, kept), {}};
    });
    co_await WaitUntil([&cached] { return IsReady(cached); });
    // A kept file that no longer decodes is downloaded again rather than never shown.
    if (SpritePtr picture = cached.get().picture) {
        if (!isBanner) ShowBanner(std::move(picture));
        co_return;
    }
    _game.GetElement().GetStage().StartSequence(WWWBannerImage(answer->image_url));
}

Sequence CrossPromotion::WWWBannerImage(std::string imageUrl) {
    const CrossPromotionContext& web = _context;
    const std::optional<CacheEntry> entry = CacheEntryFor(imageUrl);
    if (web.http == nullptr || web.cache_folder.empty() || !entry) co_return;
    HttpRequest request = web.http->Get(imageUrl, MAX_PICTURE_BYTES);
    co_await WaitUntil([&request] { return request.IsDone(); });
    HttpResult result = request.TakeResult();
    if (!result.is_ok) {
        Logger::Log("cross-promotion picture: " + result.error, imageUrl);
        co_return;
    }

    std::future<LoadedPicture> kept =
        InBackground([bytes = std::move(result.body), folder = web.cache_folder, name = *entry] {
            // Only a PNG or JPEG of sane dimensions is taken; it is kept re-encoded from its
            // pixels, never as the bytes that came.
            LoadedPicture loaded{Sprite::Decode(bytes.data(), bytes.size()), {}};
            if (loaded.picture == nullptr) {
                loaded.error = "not a PNG or JPEG picture of a sane size";
            } else {
                Result<> kept_as = WriteCachedPicture(folder, name, *loaded.picture);
                if (!kept_as) loaded.error = std::move(kept_as.error());
            }
            return loaded;
        });
    co_await WaitUntil([&kept] { return IsReady(kept); });
    LoadedPicture loaded = kept.get();
    if (!loaded.error.empty()) Logger::Log("cross-promotion picture: " + loaded.error, imageUrl);
    if (loaded.picture != nullptr && !isBanner) ShowBanner(std::move(loaded.picture));
}

void CrossPromotion::ShowBanner(SpritePtr texture) {
    Element* bannerView = _game.bannerView;
    if (texture == nullptr || bannerView == nullptr) return;
    isBanner = true;
    Element& dimmer = _game.GetPopups().AddDimmer(*bannerView, "BlackScreen", _game.WIN_SIZE,
                                                  CROSS_PROMOTION_DIMMER);
    const int w = texture->Width();
    const int h = texture->Height();
    Element& picture = dimmer.AddChild(_game.Factory().CreateImage(
        "Banner", std::move(texture), {static_cast<float>(w), static_cast<float>(h)}));
    const float scale = BannerScale(_game.WIN_SIZE, w, h);
    picture.scale = {scale, scale};
    picture.position = PopupCentre(_game.SAFE_POSITION, _game.BANNER_HEIGHT);

    auto close = [this, shown = Ref<Element>(dimmer)] {
        if (Element* whole = shown.Get()) whole->Destroy();
        isBanner = false;
    };
    _game.GetPopups().AddCloseButton(picture, BannerClosePosition(w, h), close);
    // The link of the picture on screen: a later answer that is only kept does not change it.
    auto download = [this, close, link = bannerLink] {
        OpenWebPage(link);
        _game.PlaySound(_game.sounds.buttonSound, 1);
        close();
    };
    Element& button = picture.AddChild(
        _game.Factory().CreateButton("Download", "Images/bt_blue", {240, 80}, std::move(download)));
    button.position = BannerDownloadPosition(h);
    Element& caption = button.AddChild(_game.Factory().CreateLabel(
        "Download label", BOLD_FONT, "DOWNLOAD", 35, WHITE, {240, 80}, TextAnchor::MiddleCenter));
    if (auto* label = caption.GetComponent<Label>()) label->outline = LabelOutline{{0, 0, 0, 1}, 1};

    Write(_game.Prefs(), BannerKey(), UtcSeconds(_game.Clock()));
}

void CrossPromotion::OnReview() {
    _game.PlaySound(_game.sounds.buttonSound, 1);
    OpenWebPage(_context.review_url);
}

void CrossPromotion::OnCompany() {
    _game.PlaySound(_game.sounds.buttonSound, 1);
    OpenWebPage(_context.company_url);
}

void CrossPromotion::OpenWebPage(std::string_view url) {
    if (_context.browser != nullptr) _context.browser->Open(url);
}

}  // namespace kestrune
