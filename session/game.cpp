#include "session/game.hpp"

#include <string>

#include "platform/app/app.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/win_presentation/win_presentation.hpp"
#include "screens/game/game_screen.hpp"
#include "services/ads/game_ads.hpp"
#include "services/cross_promotion/cross_promotion.hpp"
#include "services/game_services/player_services.hpp"
#include "services/purchases/game_purchases.hpp"
#include "session/economy/prices.hpp"

namespace kestrune {
namespace {

GameSounds LoadSounds(Audio* audio) {
    GameSounds s;
    if (audio == nullptr) return s;
    auto clip = [audio](std::string_view name) {
        return audio->Clip("Sounds/" + std::string(name));
    };
    s.backgroundSound = clip("backgroundSound");
    s.buttonSound = clip("buttonSound");
    s.stopSound = clip("stopSound");
    s.winSound = clip("winSound");
    s.loseSound = clip("loseSound");
    s.adjustSound = clip("adjustSound");
    s.creditSound = clip("creditSound");
    s.themeSound = clip("themeSound");
    s.slideSound = clip("slideSound");
    s.bonusWinSound = clip("bonusWinSound");
    s.bonusSound = clip("bonusSound");
    s.bonusStopSound = clip("bonusStopSound");
    s.bonusReelSound = clip("bonusReelSound");
    s.bonusResultSound = clip("bonusResultSound");
    for (const char* name : {"reelSound/00", "reelSound/01", "reelSound/02"}) {
        s.reelSound.push_back(clip(name));
    }
    return s;
}

}  // namespace

Game::Game(Element& root, GameContext context)
    : Component(root),
      wallet(context.prefs, context.data_folder, WarningLogSink()),
      _app(context.app),
      _prefs(context.prefs),
      _random(context.random),
      _clock(context.clock),
      _factory(root.GetStage()),
      _popups(_factory, _ads) {
    // Creation steps: the screen geometry against the 640 x 1136 design window, the drag
    // threshold, the banner's default height and the four audio sources.
    const ScreenGeometry& geometry = _app.Geometry();
    SAFE_SIZE = geometry.SAFE_SIZE;
    WIN_SIZE = geometry.WIN_SIZE;
    _popups.window_size = geometry.window_size;
    SAFE_POSITION = geometry.SAFE_POSITION;
    SetDragThreshold();
    BANNER_HEIGHT = geometry.BANNER_HEIGHT;

    // The parts, each made once what it reads exists.
    _spin_cycle = std::make_unique<SpinCycle>(*this);
    _game_screen = std::make_unique<GameScreen>(*this);
    _win_presentation = std::make_unique<WinPresentation>(*this);
    _game_ads = std::make_unique<GameAds>(*this, context.ads);
    _game_purchases = std::make_unique<GamePurchases>(*this);
    _player_services = std::make_unique<PlayerServices>(*this, context.game_services);
    _cross_promotion = std::make_unique<CrossPromotion>(*this, std::move(context.cross_promotion));

    Audio* audio = _app.GetAudio();
    sounds = LoadSounds(audio);
    if (audio != nullptr) {
        audioSource = &audio->CreateSource();
        reelSource = &audio->CreateSource();
        reelSource->loop = true;
        if (!sounds.reelSound.empty()) reelSource->clip = sounds.reelSound.front();
        bonusSource = &audio->CreateSource();
        bonusSource->loop = true;
        bonusSource->clip = sounds.bonusSound;
        backgroundSource = &audio->CreateSource();
        backgroundSource->volume = 0.25f;
        backgroundSource->loop = true;
        backgroundSource->clip = sounds.backgroundSound;
    }
    PRICES = DefaultPrices();
    _popups.button_sound = [this] { PlaySound(sounds.buttonSound, 1); };
    _popups.show_interstitial = [this](std::function<void()> on_done) {
        ShowInterstitial(std::move(on_done));
    };
    wallet.SetCounterHook(
        [this](const CounterRefresh& refresh) { RefreshCreditCounters(refresh); });
    _notifications = context.notifications;
    RegisterNotificationChannel();
    // The game services' sign-in without a prompt; its result is not waited for.
    SignInSilently();
    _game_purchases->AddPurchasingServices(std::move(context.purchasing), context.data_folder);
}

Game::~Game() = default;

}  // namespace kestrune
