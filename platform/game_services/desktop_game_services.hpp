#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/game_services/game_services.hpp"
#include "platform/game_services/service_screen_host.hpp"
#include "platform/game_services/services_record.hpp"
#include "platform/input/key_focus.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {

class Element;
class Stage;
class WallClock;
struct ScreenGeometry;

struct DesktopGameServicesSettings {
    std::filesystem::path folder;  // the player's folder, where GAME_SERVICES_FILE_NAME is kept
    GameServicesCatalogue catalogue;
    std::string default_name = "Player";  // offered by the sign-in dialog the first time
    std::string text_font;                // the screens' fonts, by resource path
    std::string title_font;
};

// The game services of the desktop, kept in the player's folder. A player signs in once with a
// name of their choice, in the service's own dialog; from then on every start signs them in
// without asking, until they sign out on one of the service's screens. Each leaderboard keeps
// every name's best value, so players who share the computer's folder see each other; the
// achievements are each player's own, with the moment they were unlocked.
//
// The service draws on a layer of its own, "GameServicesView", made as the last child of the
// stage's root: its screens and notices lie over every view of the game, the cross-promotion
// layer included, and while a screen is open it takes every touch and, through the keyboard
// focus, every key (Enter and Esc answer it; the dialog takes typed text).
//
// What changes is written to the file at the end of the frame it changed in (once, however
// many reports came), atomically. A damaged file is set aside and the service starts afresh; a
// file it cannot read is left as it is and nothing is written over it. Main thread only.
class DesktopGameServices final : public Component, public GameServices {
  public:
    DesktopGameServices(Element& layer, KeyFocus& focus, const ScreenGeometry& geometry,
                        const WallClock& clock, DesktopGameServicesSettings settings,
                        LogSink log = DebugLogSink());
    ~DesktopGameServices() override;
    std::string_view Kind() const override { return "DesktopGameServices"; }

    bool IsAuthenticated() const override { return _is_authenticated; }
    void Authenticate(SignInPrompt prompt, std::function<void(SignInStatus)> on_status) override;
    void ShowLeaderboard(std::string_view leaderboard_id) override;
    void ShowAchievements() override;
    void LoadScores(const ScoreQuery& query,
                    std::function<void(const LoadedScores&)> on_loaded) override;
    void ReportScore(int64_t value, std::string_view leaderboard_id,
                     std::function<void(bool)> on_done) override;
    void ReportProgress(std::string_view achievement_id, double progress,
                        std::function<void(bool)> on_done) override;

    // The sign-out button of the service's screens.
    void SignOut();

    // What the service keeps, as it stands (the file may be a frame behind).
    const GameServicesRecord& Record() const { return _record; }
    // The open screen's cover: the sign-in dialog, the leaderboard or the achievements; none.
    Element* OpenScreen() const { return _screens.Screen(); }
    // Writes what changed now rather than at the end of the frame.
    void Save();

    void Update(float dt) override;

  private:
    void Changed() { _is_changed = true; }
    void Log(const std::string& line) const;

    void AcceptName();
    void OpenLeaderboard(std::string leaderboard_id);
    void OpenAchievements();

    const WallClock& _clock;
    DesktopGameServicesSettings _settings;
    LogSink _log;
    std::filesystem::path _file;
    GameServicesRecord _record;
    bool _is_authenticated = false;
    bool _is_changed = false;
    bool _can_save = true;
    std::string _leaderboard_id;  // of the leaderboard shown
    // The sign-in dialog, the boards and the notices on the service's layer.
    ServiceScreenHost _screens;
};

// Makes the service's layer under the stage's root and the service on it.
DesktopGameServices& AddDesktopGameServices(Stage& stage, KeyFocus& focus,
                                            const ScreenGeometry& geometry, const WallClock& clock,
                                            DesktopGameServicesSettings settings,
                                            LogSink log = DebugLogSink());

}  // namespace kestrune
