#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/theme.hpp"
#include "engine/xoshiro256.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "session/game_random.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
class DesktopGameServices;
class Game;
class GameServices;
class HouseAds;
}  // namespace kestrune

namespace kestrune::testing {

// Every draw of the game in order: each Range(a, b) takes the next scripted value, and once the
// script is used up the draws come from a seeded generator, so a test scripts only the draws it
// cares about. A scripted draw asked with other bounds, or a value outside them, is written to
// `mismatches` (the test checks it is empty). Real() does the same from its own list.
class ScriptedGameRandom final : public GameRandom {
  public:
    explicit ScriptedGameRandom(std::uint64_t seed = 1) : _fallback(seed) {}

    struct Draw {
        int32_t a = 0;
        int32_t b = 0;
        int32_t value = 0;
    };
    void Script(std::vector<Draw> draws);
    void ScriptReal(float value) { _reals.push_back(value); }

    int32_t Range(int32_t a, int32_t b) override;
    float Real(float a, float b) override;

    std::size_t Pending() const { return _draws.size(); }
    std::vector<std::string> mismatches;
    int64_t range_calls = 0;

  private:
    std::deque<Draw> _draws;
    std::deque<float> _reals;
    Xoshiro256 _fallback;
};

// A wall clock that stands still (or moves when a test moves it), in UTC.
class FixedWallClock final : public WallClock {
  public:
    TimePoint UtcNow() const override { return now; }
    std::chrono::seconds LocalOffset(TimePoint) const override { return std::chrono::seconds{0}; }
    TimePoint now =
        TimePoint{std::chrono::sys_days{std::chrono::year{2024} / 6 / 1}} + std::chrono::hours{12};
};

struct HeadlessGameOptions {
    std::optional<Vec2> screen{};  // pixels; none: the design window
    std::optional<Rect> safe{};    // pixels, origin lower left
    std::optional<float> dpi{};
    std::uint64_t seed = 1;  // of the draws after the scripted ones
    // The game services the controller gets; none: the desktop's, on the game's folder.
    GameServices* game_services = nullptr;
    // The house ad networks and the consent service, answering as these say; none: no ads.
    std::optional<AdSettings> ads{};
};

// A player's folder where `name` signed in to the desktop's game services before, so the next
// start signs them in without asking.
void SignInBefore(const std::filesystem::path& folder, std::string_view name);

// The whole game headless with the baked assets, a fresh player folder, a scripted generator
// and a fixed date, and the desktop's game services of that folder. Stored values can be set
// before Start(), which adds the game services and the controller and runs its first frame;
// Open(theme) opens a machine as the lobby does.
class HeadlessGame {
  public:
    explicit HeadlessGame(HeadlessGameOptions options = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Game& Start();
    Game& Open(Theme theme);

    HeadlessApp& App() { return *_app; }
    Game& GetGame() { return *_game; }
    // The desktop's game services (none when the options named others).
    DesktopGameServices* GameServices() { return _game_services; }
    SecurePrefs& Prefs() { return *_prefs; }
    HouseAds* Ads() { return _ads.get(); }
    const TempFolder& Folder() const { return _folder; }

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
    FixedWallClock clock;

  private:
    TempFolder _folder;
    std::unique_ptr<SecurePrefs> _prefs;
    std::unique_ptr<HeadlessApp> _app;
    kestrune::GameServices* _other_services = nullptr;
    DesktopGameServices* _game_services = nullptr;
    std::unique_ptr<HouseAds> _ads;
    Game* _game = nullptr;
};

}  // namespace kestrune::testing
