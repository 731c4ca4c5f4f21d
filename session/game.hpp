#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/load_theme.hpp"
#include "engine/machine_tables.hpp"
#include "engine/spin_state.hpp"
#include "engine/theme.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/vec2.hpp"
#include "platform/resources/sprite.hpp"
#include "play/reel/reel_code.hpp"
#include "screens/ad_cadence.hpp"
#include "screens/element_factory.hpp"
#include "screens/popups.hpp"
#include "services/cross_promotion/cross_promotion_context.hpp"
#include "services/purchases/purchasing_context.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game_random.hpp"
#include "session/state/player_wallet.hpp"
#include "session/state/stored_keys.hpp"
#include "session/state/stored_value.hpp"

namespace kestrune {

class App;
class AudioSource;
class Bonuses;
class ButtonController;
class Element;
class Float;
class GameAudio;
class GameScreen;
struct GameScreenElements;
class GameServices;
class GameViews;
class Label;
class Lobby;
class NotificationService;
class Number;
class Reminders;
struct ScreenGeometry;
class SecurePrefs;
class SpinCycle;
class WallClock;
class WinPresentation;
// The parts of the services layer.
class CrossPromotion;
class GameAds;
class GamePurchases;
class PlayerServices;

// The parts of the shop, VIP and options screens (screens/shop/, screens/vip/, screens/options/).
class OptionsScreens;
class ShopScreens;
class VIPScreens;

// What the program that creates the controller hands it: the runtime, the player's store and
// folder, and the sources of chance and of the date (tests give a scripted generator and a
// fixed clock). The phone services' back ends are added beside these by their own issues.
struct GameContext {
    App& app;                           // stage, geometry, resources, audio, the window
    SecurePrefs& prefs;                 // the enciphered store of every stored key
    std::filesystem::path data_folder;  // where "playerinfo.dat" lives
    GameRandom& random;                 // every draw of the game, in the order the rules make them
    WallClock& clock;                   // UTC and local now
    // Where reminders are scheduled; none (tools, tests of other parts) schedules nothing.
    NotificationService* notifications = nullptr;
    CrossPromotionContext cross_promotion{};  // web requests, the picture cache, the browser
    // Sign-in, the leaderboard and the achievements; none (tools, tests of other parts) signs
    // nobody in and reports nothing.
    GameServices* game_services = nullptr;
    // The ad networks and their consent service; none: no ads are shown.
    AdNetworks ads{};
    PurchasingContext purchasing{};  // the store and its key; none: no purchases
};

// The sound clips of the scene, loaded by name when the controller is made; a clip that is
// missing from the asset set stays empty and plays nothing.
struct GameSounds {
    AudioClipPtr backgroundSound, buttonSound, stopSound, winSound, loseSound, adjustSound,
        creditSound, themeSound, slideSound, bonusWinSound, bonusSound, bonusStopSound,
        bonusReelSound, bonusResultSound;
    std::vector<AudioClipPtr> reelSound;  // the first one loops on reelSource
};

// The one controller. It owns the game's state, its screens and its tables from the app's
// start to its end, as a component of the stage's root: the runtime calls Start on the first
// frame and Update on every frame. Fields and methods keep the game's own names. Each method is
// defined in the folder of its subsystem (the spin cycle in play/spin/, the lobby in
// screens/lobby/, the shop in screens/shop/, ...), where small pure types do the computing.
// Main thread only.
class Game final : public Component {
  public:
    Game(Element& root, GameContext context);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    std::string_view Kind() const override { return "Game"; }

    // ---- start-up, frame loop and pause ................................ session/startup/
    void Start() override;           // the first-frame sequence
    void Update(float dt) override;  // the hourly countdown, once per whole second
    void OnBackground();
    void OnForeground();
    // Every sound effect goes through here; nothing plays while sound is off. With a delay the
    // effects source takes the clip as its own and the volume is not applied.
    void PlaySound(const AudioClipPtr& clip, float volumn, float delay = 0);
    std::string Language() const;
    void SetDragThreshold();
    void ResizeViews(float banner_height, bool pixel);
    // After the window changed size: the geometry taken again, the banner height reported
    // earlier kept, the lobby laid out anew.
    void OnGeometryChanged(const ScreenGeometry& geometry);

    // The geometry, the sound and the four views: plain data that the spin cycle, every screen
    // and the services read, kept here; the views' part (GameViews, session/views/) and the
    // sound's (GameAudio, session/audio/) do the work on them.
    Vec2 SAFE_SIZE;
    Vec2 WIN_SIZE;
    Vec2 SAFE_POSITION;
    float BANNER_HEIGHT = 100;
    AudioSource* audioSource = nullptr;       // one-shots and delayed clips
    AudioSource* reelSource = nullptr;        // the looping reel sound
    AudioSource* bonusSource = nullptr;       // the looping bonus sound
    AudioSource* backgroundSource = nullptr;  // the ambient music
    GameSounds sounds;
    bool isSound = true;
    bool isBGM = true;
    bool is_reminders = true;  // the player lets the game remind them while it is closed
    float soundVolume = 1;     // the effects' volume, 0 ... 1 (stored "SoundVolume", percent)
    float musicVolume = 1;     // the music's volume, 0 ... 1 (stored "MusicVolume", percent)
    // The two volumes on the four sources: the effects' three and the music's.
    void ApplyVolumes();
    bool isReview = false;
    bool isNoAD = false;
    Element* mainView = nullptr;
    Element* gameView = nullptr;
    Element* shopView = nullptr;
    Element* bannerView = nullptr;

    // ---- the player's credits and VIP points ............................. session/state/
    // Every change of the credits goes through wallet.ChangeCredit; its hook refreshes the
    // credit counters that exist (RefreshCreditCounters).
    PlayerWallet wallet;
    int64_t Credit() const { return wallet.GetCredit(); }  // _credit
    int64_t VIP() const { return wallet.GetVIP(); }        // _vip
    int32_t Rank() const { return wallet.GetRank(); }      // _rank
    void LoadCash() { wallet.LoadCash(); }
    void SaveCash() { wallet.SaveCash(); }
    void RefreshCreditCounters(const CounterRefresh& refresh);
    // The game screen's VIP card and the lobby's VIP badge, after the VIP points changed.
    void RefreshVIPDisplays();
    std::array<std::string, IAP_COUNT> PRICES;  // the packs' price texts, the store's once known
    // While progress cannot be saved: the notice over every screen, and the saves tried again
    // every few seconds under it (session/state/save_notice.cpp); run every frame.
    static constexpr std::string_view SAVE_NOTICE_TEXT = "Your progress can't be saved right now";
    void KeepSaving();
    Ref<Element> saveNotice;

    // ---- the machine and the spin cycle ........................ engine/, play/spin/
    MachineTables tables;  // REEL, PAYOUT, BONUS, paylines, PAYLINES, MULTIPLE, MACHINE, _theme
    SpinState spin;        // reel_index, reel_adjust, reel_item, win_*, identicals, _win, ...
    void SetTheme(Theme theme);

    // A machine's screen is shown (the lobby's is not); the lobby, its keys, the dialogs and the
    // spin cycle read it.
    bool isPlaying = false;
    // The spin cycle (play/spin/spin_cycle.hpp) holds the spin's state: isSpinning, isAuto,
    // isRunLineEffect, isBonusReadyToSpin, spin_count, the bet index, status_reel,
    // status_machine and the spin number. These forward to it.
    int32_t SpinCount() const;  // its spin_count, the spins ever played
    void OnSpin();
    void OnHoldButton(bool held);
    void StartSpin();
    void SpinReels();
    void OnReelBroke(ReelCode code);
    void OnReelStopped(ReelCode code);
    void OnReelAdjusted(ReelCode code);
    Sequence AdjustReel(int32_t machine, int32_t reel);
    void StopSpin();
    void UpdateResult();
    void OnBetPlus();
    void OnBetMinus();
    Sequence StartBonusSpin();
    void OnBonusStopped();

    // -- the spin cycle internals
    // Sequences of the controller's own: they run on while the game screen is hidden.
    void StartControllerSequence(Sequence sequence);
    // The spin's stored counters (session/state/spin_counters.cpp).
    int32_t StoredSpinCount();
    int32_t StoredThemeSpinCount(Theme theme);
    void StoreBetIndex();
    StoredTextReader StoredStopsReader();
    // Pays the win with the saving of the credits and writes the spin's counters in their
    // order, all in one batch of the store; returns the credits ever won, as stored.
    int64_t PaySpinResult();
    // The stake saved when it is taken, with what the spin will pay; a spin a kill left unpaid
    // is paid at the next start; a spin left for the lobby unpaid is no longer pending.
    void SaveSpinStake();
    void SettlePendingSpin();
    void DropPendingSpin();

    // ---- the game screen and the win presentation ...... screens/game/, play/win_presentation/
    // The game screen (screens/game/game_screen.hpp) holds its elements: creditNumber_game,
    // reelObject, reelEffect, paylineImages, bonusObject, bonusFade, bonusEffect, betNumber,
    // winNumber, spinButton, vipObject_game and the bet buttons; the play layer reaches them as
    // GetGameScreenElements(). These forward to it and to the win presentation.
    void InitGameView(Theme theme);
    Sequence RunLineEffect(int32_t machine, int32_t payline);
    // Leaving the machine: its banners go and its screen looks as when it was built.
    void EndWinPresentation();

    // ---- the lobby (Lobby) ......................... screens/lobby/, session/lobby/
    void InitMainView();
    void StartGame(Theme theme);
    void OnBack();
    void GoLobby();

    // ---- hourly and daily bonus (Bonuses) .............................. session/bonuses/
    void UpdateTimer();
    void GetHourly();
    void ShowDaily();
    void GetDaily();
    // Pays the daily bonus of streak day `streak` (the dialog's collect pays the figures it
    // shows), when it is due.
    void PayDaily(int32_t streak, int32_t credits, int32_t points);
    // The daily dialog's reveal: today's token, the three values, the total panel, then the
    // total counting up to `value`, and `callback` when it is there.
    Sequence RunDailyEffect(Ref<ButtonController> day, Ref<Label> bonus, Ref<Label> multiplier,
                            Ref<Label> vip_bonus, Ref<ButtonController> total, int32_t value,
                            std::function<void()> callback);

    // The hourly-bonus button of a screen (the lobby, the free-credits screen, the shop),
    // clickable once the bonus is ready, with its caption and, on the lobby, its coin; it
    // stays registered with the bonuses as long as it lives.
    void KeepHourlyButton(Element& button, Label* caption, Float* coin = nullptr);
    // The hourly bonus is ready to collect (the screens show "COLLECT").
    bool isHourly = false;

    // ---- local notifications (Reminders) ......................... session/notifications/
    void RegisterNotificationChannel();  // once, when the controller is made
    // The whole set of reminders, again: at the first frame and at every going to background.
    void SendNotifications();
    // One reminder `delaySecond` seconds from now, or on a date "YYYY-MM-DD" (the year may be
    // "xxxx": every year) at an hour drawn from 12 to 20.
    void SendNotification(int32_t id, int64_t delaySecond, std::string_view title,
                          std::string_view message);
    void SendNotification(int32_t id, std::string_view fireDate, std::string_view title,
                          std::string_view message);
    Sequence RequestNotificationPermission();

    // ---- alerts and confirmations ...................................... screens/dialogs/
    void ShowAlert(Element& parent, std::string_view title, std::string_view body,
                   std::string_view ok, std::function<void()> callback);
    void ShowConfirm(Element& parent, std::string_view title, std::string_view body,
                     std::string_view ok, std::string_view cancel,
                     std::function<void(bool)> callback);
    void ShowReviewAlert(Element& parent, bool review);
    // When a closing screen draws the rating question's chance: the screen goes and the question
    // shows over the screen the player sees (the machine or the lobby), instead of an
    // interstitial; whether it did.
    bool AskForReviewOnClose(Ref<Element> screen);

    // ---- shop, free credits and VIP ........................... screens/shop/, screens/vip/
    void ShowShop();
    void ShowFree();
    void ShowVIP();
    void ShowVIPPromotion();

    // The store's products of the six packs: PREFIX followed by the pack number, 1 to 6.
    static constexpr std::string_view PREFIX = "com.brindlecap.kestrune.iap.coins";

    // -- shop, free credits and VIP internals (the screens' own are ShopScreens' and VIPScreens')
    // A credit counter on a display's lit digits, showing the credits and ticking with the
    // credit sound, registered with the wallet as `screen`'s display until the digits go
    // (defined beside the crediting rule, which owns the counters' widget).
    Ref<Number> AddCreditCounter(Element& digits, CreditScreen screen);
    // The end of a free-coins video (also the game screen's): watched, the "FREE CREDITS
    // EARNED" message.
    void OnFreeCoinsVideoDone(bool is_watched);

    // ---- purchases and ads ........................... services/purchases/, services/ads/
    // The banner and interstitial service (its banner height goes to ResizeViews) and the
    // video service with loading on; once, on the first frame.
    void StartAds();
    Sequence InitializePurchasing();
    void ResultBuyItem(int32_t resultCode, std::string_view resultMessage);
    void ShowInterstitial(std::function<void()> callback);
    // A free-coins video button gets its own rewarded video source when it is built (it starts
    // loading at once); its click handler shows that video, and `on_done` learns whether it was
    // watched to the end (no video ready: false at once).
    void AttachRewardedVideo(Element& button);
    void ShowRewardedVideo(Element& button, std::function<void(bool)> on_done);
    // Buying a pack through the store (the answer comes back through ResultBuyItem), and the
    // store's localised price text of a product, when the store offers it.
    void PurchaseProduct(std::string_view product_id);
    std::optional<std::string> ProductPrice(std::string_view product_id);
    void GetAdReward();
    // The options screen's privacy button: shown only when the consent service has a form for
    // this player; it opens the privacy-options form.
    bool IsConsentFormAvailable() const;
    void ShowPrivacyOptionsForm();

    // The parts of the services layer: the ads, the purchases, the game services and the
    // cross-promotion (services/ads/, services/purchases/, services/game_services/,
    // services/cross_promotion/).
    GameAds& GetGameAds() const { return *_game_ads; }
    GamePurchases& GetGamePurchases() const { return *_game_purchases; }
    PlayerServices& GetPlayerServices() const { return *_player_services; }
    CrossPromotion& GetCrossPromotion() const { return *_cross_promotion; }

    // ---- paytable, options, game services, cross-promotion ..... screens/options/, services/
    // The game services' sign-in without a prompt, when the controller is made.
    void SignInSilently();
    void ShowPaytable(Theme theme);
    void ShowInfo(Element& view);
    void OnLeaderBoard();
    void OnAchievement();
    // After a paid spin: the total won to the leaderboard and each special win kind of every
    // reel set to its achievement (once per reel set that shows it), when the player is signed
    // in.
    void ReportSpinResult(int64_t win_all);
    // The cross-promotion banner (services/cross_promotion/): ask the server, then show its
    // picture from the cache or download it first. A picture that arrives while one is on
    // screen is only kept. Nothing happens without a server.
    Sequence WWWBannerInfo();
    Sequence WWWBannerImage(std::string imageUrl);
    void ShowBanner(SpritePtr texture);
    // The store links: the game's rating page and the maker's page, in the browser.
    void OnReview();
    void OnCompany();

    // ---- what every part of the controller builds with ---------------------------------
    App& GetApp() const { return _app; }
    SecurePrefs& Prefs() const { return _prefs; }
    GameRandom& Random() const { return _random; }
    WallClock& Clock() const { return _clock; }
    const ElementFactory& Factory() const { return _factory; }
    const Popups& GetPopups() const { return _popups; }
    SpinCycle& GetSpinCycle() const { return *_spin_cycle; }
    GameScreen& GetGameScreen() const { return *_game_screen; }
    // The game screen's elements, for the play layer, which knows no screen of its own.
    GameScreenElements& GetGameScreenElements() const;
    WinPresentation& GetWinPresentation() const { return *_win_presentation; }
    // The shop and free-credits screens, the VIP screens, the options screen and the paytable.
    ShopScreens& GetShop() const { return *_shop; }
    VIPScreens& GetVIPScreens() const { return *_vip_screens; }
    OptionsScreens& GetOptionsScreens() const { return *_options_screens; }
    AdCadence ad_cadence;  // the count of ad-cadence closes, shared by the pop-ups

    // The parts of the session's own concerns.
    Lobby& GetLobby() const { return *_lobby; }
    Bonuses& GetBonuses() const { return *_bonuses; }
    Reminders& GetReminders() const { return *_reminders; }
    GameViews& GetViews() const { return *_views; }
    GameAudio& GetAudio() const { return *_audio; }

  private:
    App& _app;
    SecurePrefs& _prefs;
    GameRandom& _random;
    WallClock& _clock;
    ElementFactory _factory;
    Popups _popups;
    int64_t _next_save_try_ns = 0;  // when the save notice tries the saves again

    // ---- the parts it owns, each declared in its own folder and made in game.cpp; held last so
    // that they go before everything they use.
    std::unique_ptr<SpinCycle> _spin_cycle;
    std::unique_ptr<GameScreen> _game_screen;
    std::unique_ptr<WinPresentation> _win_presentation;
    std::unique_ptr<Lobby> _lobby;
    std::unique_ptr<Bonuses> _bonuses;
    std::unique_ptr<Reminders> _reminders;
    std::unique_ptr<GameViews> _views;
    std::unique_ptr<GameAudio> _audio;
    std::unique_ptr<ShopScreens> _shop;
    std::unique_ptr<VIPScreens> _vip_screens;
    std::unique_ptr<OptionsScreens> _options_screens;
    std::unique_ptr<GameAds> _game_ads;
    std::unique_ptr<GamePurchases> _game_purchases;
    std::unique_ptr<PlayerServices> _player_services;
    std::unique_ptr<CrossPromotion> _cross_promotion;
    friend class GameViews;  // keeps the pop-ups' window size with the geometry
};

}  // namespace kestrune
