#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_settings.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/http/http_client.hpp"
#include "platform/notifications/desktop_notifications.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "services/ads/house_ads.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"

namespace kestrune::testing {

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

// 2026-12-23 10:00:00 UTC plus `days` days.
WallClock::TimePoint Day(int days, std::chrono::seconds time_of_day = std::chrono::hours{10});

// A web client that keeps the addresses asked for and answers each at once with a failure, as a
// machine without a network would.
class OfflineHttpClient final : public HttpClient {
  public:
    HttpRequest Get(std::string_view url, std::size_t max_body_bytes) override;
    std::vector<std::string> asked;
};

// One run of the game on a player's folder: the headless app with the baked assets, the
// store, a seeded generator, the test's clock, the reminders' service of a headless run (kept in
// the folder, shown nowhere), the desktop's game services of the folder and a cross-promotion
// server that never answers; the controller is made and its first frame runs. With `ads` the
// house ad networks and the consent service answer as those settings say; without, there are no
// ads. A second run on the same folder is the game started again.
class GameRun {
  public:
    GameRun(const std::filesystem::path& folder, WallClock& clock, AppOptions options = {},
            std::optional<AdSettings> ads = std::nullopt);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    Game& game() { return *_game; }
    HeadlessApp& app() { return *_app; }
    Stage& stage() { return _app->GetStage(); }
    SecurePrefs& prefs() { return *_prefs; }
    DesktopNotifications& notifications() { return *_notifications; }
    DesktopGameServices& game_services() { return *_game_services; }
    HouseAds* ads() { return _ads.get(); }

    // The element of that name under a layer ("MainView", ...), or null.
    Element* Find(std::string_view layer, std::string_view name);
    // Lets the daily dialog's reveal finish and taps its COLLECT button.
    bool CollectDaily();
    // The calls that reached parts not built yet, by name.
    std::vector<std::string> Unbuilt() const;
    // Cross-promotion requests sent (none answers) and web pages opened, in order.
    const std::vector<std::string>& BannerRequests() const { return _http.asked; }
    const std::vector<std::string>& OpenedPages() const { return _browser.Opened(); }

  private:
    std::unique_ptr<SecurePrefs> _prefs;  // outlives the controller, which writes to it
    SeededRandom _random;
    std::unique_ptr<DesktopNotifications> _notifications;  // outlives the controller too
    OfflineHttpClient _http;
    RecordingUrlOpener _browser;
    std::unique_ptr<HeadlessApp> _app;
    DesktopGameServices* _game_services = nullptr;
    std::unique_ptr<HouseAds> _ads;
    Game* _game = nullptr;
};

// The tree of an element as its dump gives it, without what moves on its own (places, colours,
// the lobby's fading sparks), so two dumps show whether elements were left behind.
nlohmann::json StructureOf(const nlohmann::json& dump);

}  // namespace kestrune::testing
