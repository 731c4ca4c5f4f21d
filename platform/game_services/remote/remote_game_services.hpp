#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/game_services/game_services.hpp"
#include "platform/game_services/remote/remote_record.hpp"
#include "platform/game_services/service_screen_host.hpp"
#include "platform/http/http_client.hpp"
#include "platform/input/key_focus.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {

class Element;
class SecurePrefs;
class Stage;
class WallClock;
struct ScreenGeometry;

struct RemoteGameServicesSettings {
    std::string server;            // ServicesServerAddress of the --services-server given
    std::filesystem::path folder;  // the player's folder, where REMOTE_SERVICES_FILE_NAME is kept
    GameServicesCatalogue catalogue;
    std::string default_name = "Player";  // offered by the sign-in dialog the first time
    std::string text_font;                // the screens' fonts, by resource path
    std::string title_font;
    // The spins the player has played in all, as stored after the spin being reported; the
    // server checks each total against the spins since the last one.
    std::function<int64_t()> spin_count;
    std::chrono::seconds first_retry{5};  // the wait after a failed send, doubled up to 2 min
};

// The game services of the game's own server, which every copy of the game shares. The player
// signs in once with a name of their choice in the service's dialog; the server makes the
// account and hands back a secret, which the game keeps enciphered in the player's store (with
// the server it belongs to: another server never sees it) and sends with every report. A name
// someone else has is answered in the dialog.
//
// Reports never wait: each is queued in the player's folder and sent in order, one at a time,
// by the web client's worker; one the server did not acknowledge is sent again, after a wait
// that grows while the server does not answer. The leaderboard and achievements screens open at
// once with the last copy and show the server's answer when it comes; offline, the copy stays,
// marked as one. The screens, their look and their keys are the desktop service's own
// (service_screens), on a layer of their own, "GameServicesView". Main thread only.
class RemoteGameServices final : public Component, public GameServices {
  public:
    RemoteGameServices(Element& layer, KeyFocus& focus, const ScreenGeometry& geometry,
                       const WallClock& clock, HttpClient& http, SecurePrefs& prefs,
                       RemoteGameServicesSettings settings, LogSink log = DebugLogSink());
    ~RemoteGameServices() override;
    std::string_view Kind() const override { return "RemoteGameServices"; }

    bool IsAuthenticated() const override { return _is_authenticated; }
    void Authenticate(SignInPrompt prompt, std::function<void(SignInStatus)> on_status) override;
    void ShowLeaderboard(std::string_view leaderboard_id) override;
    void ShowAchievements() override;
    void LoadScores(const ScoreQuery& query,
                    std::function<void(const LoadedScores&)> on_loaded) override;
    // Queued for the server: true once queued, not once the server has it.
    void ReportScore(int64_t value, std::string_view leaderboard_id,
                     std::function<void(bool)> on_done) override;
    void ReportProgress(std::string_view achievement_id, double progress,
                        std::function<void(bool)> on_done) override;

    // The sign-out button of the screens: the secret is forgotten on this device, with the
    // reports still waiting (nobody could send them).
    void SignOut();

    const std::string& Player() const { return _player; }
    const RemoteRecord& Record() const { return _record; }
    Element* OpenScreen() const { return _screens.Screen(); }
    // Nothing waits to be sent and nothing is on its way.
    bool IsIdle() const;
    void Save();

    void Update(float dt) override;

  private:
    enum class Fetch { None, Loading, Failed };

    void Log(const std::string& line) const;
    void Changed() { _is_changed = true; }
    std::chrono::sys_seconds Now() const;

    void AcceptName();
    void OnSignInAnswer(const HttpResult& result);
    // A sign-in still on its way is cancelled; the dialog goes and everyone who waited hears
    // `status`.
    void FinishSignIn(SignInStatus status);

    void OpenLeaderboard();
    void OpenAchievements();

    void Pump(float dt);
    void OnReportAnswer(const HttpResult& result);
    void OnBoardAnswer(const HttpResult& result);
    void OnUnlocksAnswer(const HttpResult& result);

    const WallClock& _clock;
    HttpClient& _http;
    SecurePrefs& _prefs;
    RemoteGameServicesSettings _settings;
    LogSink _log;
    std::filesystem::path _file;
    RemoteRecord _record;
    bool _can_save = true;
    bool _is_changed = false;

    bool _is_authenticated = false;
    std::string _player;
    std::string _secret;

    HttpRequest _sign_in;
    bool _is_signing_in = false;
    HttpRequest _report;
    bool _is_report_sent = false;
    float _retry_in = 0;  // seconds until the queue may be sent again
    std::chrono::seconds _backoff{};
    HttpRequest _board;
    bool _is_board_sent = false;
    HttpRequest _unlocks;
    Fetch _board_fetch = Fetch::None;
    Fetch _unlocks_fetch = Fetch::None;

    // The sign-in dialog, the boards and the notices on the service's layer, as the desktop's
    // own service has them.
    ServiceScreenHost _screens;
};

// Makes the service's layer under the stage's root and the service on it.
RemoteGameServices& AddRemoteGameServices(Stage& stage, KeyFocus& focus,
                                          const ScreenGeometry& geometry, const WallClock& clock,
                                          HttpClient& http, SecurePrefs& prefs,
                                          RemoteGameServicesSettings settings,
                                          LogSink log = DebugLogSink());

// The texts the sign-in dialog shows when the server does not take the name.
inline constexpr std::string_view NAME_TAKEN_TEXT = "That name is taken: choose another";
inline constexpr std::string_view NAME_REFUSED_TEXT = "The service did not take that name";
inline constexpr std::string_view SERVER_UNREACHABLE_TEXT =
    "The service cannot be reached: try again later";

}  // namespace kestrune
