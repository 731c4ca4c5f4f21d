/*
 * Builds the controller: the constructor takes the services from the context, copies the window's
 * geometry, makes the parts on the heap and then wires them together. Each part gets a reference
 * to the controller while that is still being built, so a part's constructor may rely only on what
 * stands before it in this order. The wiring follows the parts because its calls and callbacks
 * lead back into the controller and its parts.
 */
#include "session/game.hpp"

#include <string>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/win_presentation/win_presentation.hpp"
#include "screens/game/game_screen.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/options/options_screens.hpp"
#include "screens/shop/shop_screens.hpp"
#include "screens/vip/vip_screens.hpp"
#include "services/ads/game_ads.hpp"
#include "services/cross_promotion/cross_promotion.hpp"
#include "services/game_services/player_services.hpp"
#include "services/purchases/game_purchases.hpp"
#include "session/audio/game_audio.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/economy/prices.hpp"
#include "session/notifications/reminders.hpp"
#include "session/views/game_views.hpp"

namespace kestrune {
// The initialisers run in the order the header declares the members, whatever order is written
// here: ad_cadence and _factory are both declared before _popups, which is built from them.
Game::Game(Element& root, GameContext context)
    : Component(root),
      wallet(context.prefs, context.data_folder, WarningLogSink()),
      _app(context.app),
      _prefs(context.prefs),
      _random(context.random),
      _clock(context.clock),
      _factory(root.GetStage()),
      _popups(_factory, ad_cadence) {
    // Creation steps: the screen geometry against the 640 x 1136 design window, the drag
    // threshold, the banner's default height and the four audio sources.
    const ScreenGeometry& geometry = _app.Geometry();
    SAFE_SIZE = geometry.SAFE_SIZE;
    WIN_SIZE = geometry.WIN_SIZE;
    _popups.window_size = geometry.window_size;
    SAFE_POSITION = geometry.SAFE_POSITION;
    BANNER_HEIGHT = geometry.BANNER_HEIGHT;

    // The parts, each made once what it reads exists.
    _spin_cycle = std::make_unique<SpinCycle>(*this);
    _game_screen = std::make_unique<GameScreen>(*this);
    _win_presentation = std::make_unique<WinPresentation>(*this);
    _views = std::make_unique<GameViews>(*this);
    _audio = std::make_unique<GameAudio>(*this);
    SetDragThreshold();
    _lobby = std::make_unique<Lobby>(*this);
    _bonuses = std::make_unique<Bonuses>(*this);
    _reminders = std::make_unique<Reminders>(*this, context.notifications);
    _shop = std::make_unique<ShopScreens>(*this);
    _vip_screens = std::make_unique<VIPScreens>(*this);
    _options_screens = std::make_unique<OptionsScreens>(*this);
    _game_ads = std::make_unique<GameAds>(*this, context.ads);
    _game_purchases = std::make_unique<GamePurchases>(*this);
    _player_services = std::make_unique<PlayerServices>(*this, context.game_services);
    // The context came by value, so its cross_promotion can be moved out; nothing below may read
    // it again.
    _cross_promotion = std::make_unique<CrossPromotion>(*this, std::move(context.cross_promotion));

    _audio->CreateSources(_app.GetAudio());
    PRICES = DefaultPrices();
    _popups.button_sound = [this] { PlaySound(sounds.buttonSound, 1); };
    _popups.show_interstitial = [this](std::function<void()> on_done) {
        ShowInterstitial(std::move(on_done));
    };
    wallet.SetCounterHook(
        [this](const CounterRefresh& refresh) { RefreshCreditCounters(refresh); });
    RegisterNotificationChannel();
    // The game services' sign-in without a prompt; its result is not waited for.
    SignInSilently();
    _game_purchases->AddPurchasingServices(std::move(context.purchasing), context.data_folder);
}

// Defined here and not in the header, because destroying the unique_ptr members needs the complete
// types of the parts, which the header only declares forward.
Game::~Game() = default;

}  // namespace kestrune
