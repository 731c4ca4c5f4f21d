#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/theme.hpp"
#include "engine/xoshiro256.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/http/http_client.hpp"
#include "platform/notifications/desktop_notifications.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/store/sandbox/sandbox_store.hpp"
#include "platform/store/store_options.hpp"
#include "platform/system/wall_clock.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"
#include "tests/support/scripted_game_random.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
class DesktopGameServices;
class DesktopPurchasing;
class Element;
class GameServices;
class HouseAds;
}  // namespace kestrune

namespace kestrune::testing {

// 2026-12-23 10:00:00 UTC plus `days` days.
WallClock::TimePoint Day(int days, std::chrono::seconds time_of_day = std::chrono::hours{10});

// A wall clock the test sets: UTC now and the local offset stay where they are put.
class SetClock final : public WallClock {
  public:
    explicit SetClock(TimePoint now) : _now(now) {}
    TimePoint UtcNow() const override { return _now; }
    std::chrono::seconds LocalOffset(TimePoint) const override { return offset; }

    void Set(TimePoint now) { _now = now; }
    void Advance(std::chrono::system_clock::duration by) { _now += by; }
    std::chrono::seconds offset{0};

  private:
    TimePoint _now;
};

// A web client that keeps the addresses asked for and answers each at once with a failure, as a
// machine without a network would.
class OfflineHttpClient final : public HttpClient {
  public:
    HttpRequest Get(std::string_view url, std::size_t max_body_bytes) override;
    std::vector<std::string> asked;
};

struct TestGameOptions {
    std::optional<Vec2> screen{};  // pixels; none: the design window
    std::optional<Rect> safe{};    // pixels, origin lower left
    std::optional<float> dpi{};
    std::uint64_t seed = 1;  // of the draws after the scripted ones
    WallClock::TimePoint now = Day(0);
    // The game services the controller gets; none: the desktop's, on the player's folder.
    GameServices* game_services = nullptr;
    // The house ad networks and the consent service, answering as these say; none: no ads.
    std::optional<AdSettings> ads{};
    // The desktop's purchases, the sandbox store in the player's folder answering as these say;
    // none: no purchases.
    std::optional<StoreSettings> store{};
    std::optional<std::vector<SandboxProduct>> store_catalogue{};  // none: the game's own
    // The web client of the cross-promotion, the address it asks and the folder of its
    // pictures; none: a client that never answers (BannerRequests()), the folder's "cache".
    HttpClient* http = nullptr;
    std::string cross_url = "https://promo.kestrune.example.org/cross/?title=kestrune";
    std::optional<std::filesystem::path> cache_folder{};
    // Where reminders are scheduled; none: the headless run's service on the player's folder
    // (notifications()).
    NotificationService* notification_service = nullptr;
};

// A player's folder where `name` signed in to the desktop's game services before, so the next
// start signs them in without asking.
void SignInBefore(const std::filesystem::path& folder, std::string_view name);

// The whole game headless on a player's folder: the baked assets, the store, a scripted
// generator, a wall clock the test sets, the reminders' service of a headless run (kept in the
// folder, shown nowhere), the desktop's game services of the folder, a cross-promotion server
// that never answers, and the house ads and the sandbox store when the options ask for them; the
// controller is wired to the app (background, foreground, window changes, the desktop's keys)
// as in the program.
//
// Stored values can be written through prefs() before Start(), which adds the controller and
// runs its first frame; Open(theme) then opens a machine as the lobby does. A game made on a
// folder the test keeps can be started again on it: a second TestGame on the same folder is the
// game started again (the first must be gone, as the store is the folder's).
class TestGame {
  public:
    // A fresh player's folder of its own, in memory where the system has a memory file system
    // (a spin's save then costs no disk flush), removed with the game.
    explicit TestGame(TestGameOptions options = {});
    // The player's folder `folder`, which the test keeps.
    explicit TestGame(const std::filesystem::path& folder, TestGameOptions options = {});
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // A game on the folder the test keeps, started: the game started (again) on it.
    static std::unique_ptr<TestGame> StartedOn(const std::filesystem::path& folder,
                                               TestGameOptions options = {});

    // The game services and the controller, and its first frame (once; later calls give the
    // same controller).
    Game& Start();
    // The game services and the controller without its first frame, for what a test does
    // before it (once; Start then runs that frame).
    Game& Make();
    // Starts the game when it has not started yet and opens `theme`, with a frame after it.
    Game& Open(Theme theme);

    Game& game() { return *_game; }
    HeadlessApp& app() { return *_app; }
    Stage& stage() { return _app->GetStage(); }
    SecurePrefs& prefs() { return *_prefs; }
    const std::filesystem::path& folder() const { return _folder; }
    DesktopNotifications& notifications() { return *_notifications; }
    // The desktop's game services, once started (none when the options named others).
    DesktopGameServices* game_services() { return _game_services; }
    // Before Start: the controller gets these game services instead of the desktop's (made on
    // this game's stage, which the options cannot name yet).
    void UseGameServices(GameServices& services) { _other_services = &services; }
    // Before Make or Start: reminders go to this service instead (one the test makes on this
    // game's clock).
    void UseNotificationService(NotificationService& service) { _notification_service = &service; }
    HouseAds* ads() { return _ads.get(); }
    DesktopPurchasing* purchasing() { return _purchasing.get(); }

    // The element of that name under a layer ("MainView", ...), or null.
    Element* Find(std::string_view layer, std::string_view name);
    // Lets the daily dialog's reveal finish and taps its COLLECT button.
    bool CollectDaily();
    // Cross-promotion requests sent (none answers) and web pages opened, in order.
    const std::vector<std::string>& BannerRequests() const { return _http.asked; }
    const std::vector<std::string>& OpenedPages() const { return _browser.Opened(); }

    // Frames until `done` holds or `seconds` of game time have passed; whether it held.
    template <class Predicate>
    bool WaitUntil(Predicate done, double seconds) {
        const int frames = static_cast<int>(seconds * 60) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            _app->Frames(1);
        }
        return done();
    }
    // The number of frames run so far.
    int64_t FrameCount() { return _app->GetStage().FrameCount(); }

    ScriptedGameRandom random;
    SetClock clock;

  private:
    TestGame(std::unique_ptr<TempFolder> own_folder, const std::filesystem::path& folder,
             const TestGameOptions& options);

    GameServices* _other_services = nullptr;
    HttpClient* _web = nullptr;
    std::string _cross_url;
    std::optional<std::filesystem::path> _cache_folder;
    NotificationService* _notification_service = nullptr;
    bool _is_first_frame_run = false;
    std::unique_ptr<TempFolder> _own_folder;  // none when the test keeps the folder
    std::filesystem::path _folder;
    std::unique_ptr<SecurePrefs> _prefs;                   // outlives the controller, which
    std::unique_ptr<DesktopNotifications> _notifications;  // writes to both
    OfflineHttpClient _http;
    RecordingUrlOpener _browser;
    std::unique_ptr<DesktopPurchasing> _purchasing;  // outlives the stage, which it posts to
    std::unique_ptr<HeadlessApp> _app;
    std::unique_ptr<HouseAds> _ads;
    DesktopGameServices* _game_services = nullptr;
    Game* _game = nullptr;
};

// The tree of an element as its dump gives it, without what moves on its own (places, colours,
// the lobby's fading sparks), so two dumps show whether elements were left behind.
nlohmann::json StructureOf(const nlohmann::json& dump);

// The sprites of the banners over the game screen now (everything on its layer after the
// screen itself), first to last.
std::vector<std::string> Banners(const Game& game);
// The texts of every label under an element, depth first in building order.
std::vector<std::string> TextsUnder(const Element* element);
// The sprites of every picture under an element, depth first in building order.
std::vector<std::string> SpritesUnder(const Element* element);
// The text of the first label of that name under an element, "(none)" without one.
std::string TextOf(const Element* element, std::string_view name);

}  // namespace kestrune::testing
