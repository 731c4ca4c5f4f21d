/*
 * Provides sign-in, leaderboards and achievements from a record kept in a local file. The
 * constructor reads the file into _record, sign-in picks the current player in it, and the report
 * methods alter that player's entry. The screens are filled from the same record and call back
 * into this class through the lambdas given to them. Changes are not written where they happen:
 * Update and the destructor call Save, which writes the whole record if something changed.
 */
#include "platform/game_services/desktop_game_services.hpp"

#include <chrono>
#include <cmath>
#include <span>
#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/player_name.hpp"
#include "platform/storage/durable_file.hpp"
#include "platform/system/wall_clock.hpp"

namespace kestrune {
namespace {

constexpr std::string_view NAME_PROBLEM = "Type a name of 1 to 20 characters";
constexpr std::string_view FULL_PROBLEM = "No room for another name here: use one signed in before";

// A view, not a copy: the string must outlive its use. In Save the formatted text is a temporary
// that lives until the whole write expression is done.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

DesktopGameServices& AddDesktopGameServices(Stage& stage, KeyFocus& focus,
                                            const ScreenGeometry& geometry, const WallClock& clock,
                                            DesktopGameServicesSettings settings, LogSink log) {
    Element& layer = stage.Root().AddChild({.name = "GameServicesView", .size = geometry.WIN_SIZE});
    return layer.AddComponent<DesktopGameServices>(focus, geometry, clock, std::move(settings),
                                                   std::move(log));
}

// The members after _settings read _settings and not the parameter, which has been moved from by
// then; _settings must therefore stay declared before _file and _screens. The lambdas capture
// this, so the object must stay at its address while the screens can call them.
DesktopGameServices::DesktopGameServices(Element& layer, KeyFocus& focus,
                                         const ScreenGeometry& geometry, const WallClock& clock,
                                         DesktopGameServicesSettings settings, LogSink log)
    : Component(layer),
      _clock(clock),
      _settings(std::move(settings)),
      _log(std::move(log)),
      _file(_settings.folder / GAME_SERVICES_FILE_NAME),
      _screens(layer, focus, geometry, _settings.text_font, _settings.title_font,
               {.accept_name = [this] { AcceptName(); },
                .cancel_sign_in = [this] { _screens.FinishSignIn(SignInStatus::Canceled); },
                .sign_out = [this] { SignOut(); },
                .reopen_leaderboard = [this] { OpenLeaderboard(_leaderboard_id); },
                .reopen_achievements = [this] { OpenAchievements(); }}) {
    RemoveUnfinishedWrites(_file);
    GameServicesFileRead read = ReadGameServicesFile(_file);
    switch (read.status) {
        case GameServicesFileRead::Status::Good:
            _record = std::move(read.record);
            break;
        case GameServicesFileRead::Status::Missing:
            // Nothing to load: the record stays as constructed, and saving is not turned off, so
            // the first change can create the file.
            break;
        case GameServicesFileRead::Status::Damaged:
            if (const auto moved = SetAside(_file, "damaged")) {
                Log("game services file damaged (" + read.error + "); set aside as " +
                    moved->string() + " and started afresh");
            } else {
                Log("game services file damaged (" + read.error +
                    ") and cannot be set aside; nothing is kept this run");
                // The damaged file is still in place, and a save would overwrite it. Once it has
                // been set aside, saving can go on under the usual name.
                _can_save = false;
            }
            break;
        case GameServicesFileRead::Status::Unreadable:
            Log("game services file unreadable (" + read.error +
                "); left as it is, nothing is "
                "kept this run");
            _can_save = false;
            break;
    }
}

DesktopGameServices::~DesktopGameServices() {
    Save();
}

void DesktopGameServices::Log(const std::string& line) const {
    if (_log) _log(line);
}

// ---- signing in

void DesktopGameServices::Authenticate(SignInPrompt prompt,
                                       std::function<void(SignInStatus)> on_status) {
    // A sign-in kept in the file is taken up again without asking, even with SignInPrompt::None,
    // provided its player is still in the record. Setting the flag first means the greeting is not
    // repeated on the next call.
    if (!_is_authenticated && _record.is_signed_in && _record.Find(_record.player) != nullptr) {
        _is_authenticated = true;
        _screens.Notify("Welcome back", _record.player);
    }
    if (_is_authenticated) {
        if (on_status) on_status(SignInStatus::Success);
        return;
    }
    if (prompt == SignInPrompt::None) {
        if (on_status) on_status(SignInStatus::NeedsSignIn);
        return;
    }
    // The callback is handed over instead of called here: the answer comes later through
    // FinishSignIn, from AcceptName or from cancel_sign_in. The two earlier exits answer before
    // returning.
    _screens.AskForName(_record.player.empty() ? _settings.default_name : _record.player,
                        std::move(on_status));
}

void DesktopGameServices::AcceptName() {
    const std::string name = TrimPlayerName(_screens.Name().Text());
    // Both refusals return without FinishSignIn, so the sign-in stays open and the player can try
    // another name or cancel.
    if (name.empty()) {
        _screens.ShowProblem(NAME_PROBLEM);
        return;
    }
    if (!kestrune::SignIn(_record, name)) {
        _screens.ShowProblem(FULL_PROBLEM);
        return;
    }
    // Set before FinishSignIn, so that whatever it sets off, such as a score report, already finds
    // the player signed in.
    _is_authenticated = true;
    Changed();
    _screens.FinishSignIn(SignInStatus::Success);
}

void DesktopGameServices::SignOut() {
    // The namespace is needed: inside the class, plain SignOut names the member, which takes no
    // argument and hides the free function.
    kestrune::SignOut(_record);
    _is_authenticated = false;
    Changed();
    _screens.CloseScreen();
}

// ---- the screens

void DesktopGameServices::ShowLeaderboard(std::string_view leaderboard_id) {
    if (!_is_authenticated) {
        Log("leaderboard asked for while nobody is signed in");
        return;
    }
    if (_settings.catalogue.FindLeaderboard(leaderboard_id) == nullptr) {
        Log("no leaderboard " + std::string(leaderboard_id));
        return;
    }
    OpenLeaderboard(std::string(leaderboard_id));
}

// Has no checks of its own, as ShowLeaderboard makes them first and reopen_leaderboard passes the
// id stored by an earlier call. The id is taken by value because that caller passes
// _leaderboard_id itself, which is assigned below.
void DesktopGameServices::OpenLeaderboard(std::string leaderboard_id) {
    const LeaderboardInfo* info = _settings.catalogue.FindLeaderboard(leaderboard_id);
    const LeaderboardView view{.title = info != nullptr ? info->title : leaderboard_id,
                               .rows = Standings(_record, leaderboard_id, _record.player),
                               .player = _record.player};
    _leaderboard_id = std::move(leaderboard_id);
    _screens.ShowLeaderboard(view);
}

void DesktopGameServices::ShowAchievements() {
    if (!_is_authenticated) {
        Log("achievements asked for while nobody is signed in");
        return;
    }
    OpenAchievements();
}

// Makes one row per catalogue achievement, in catalogue order, whether won or not. A row without
// an unlock keeps an empty unlocked_at, and if the player is not in the record all rows stay that
// way.
void DesktopGameServices::OpenAchievements() {
    const ServicePlayer* player = _record.Find(_record.player);
    std::vector<AchievementRowView> rows;
    rows.reserve(_settings.catalogue.achievements.size());
    for (const AchievementInfo& info : _settings.catalogue.achievements) {
        AchievementRowView row{
            .title = info.title, .description = info.description, .unlocked_at = {}};
        if (const UnlockedAchievement* unlocked =
                player != nullptr ? player->Unlocked(info.id) : nullptr) {
            // The stored time is turned into local time for display, then cut down to whole
            // seconds.
            row.unlocked_at = std::chrono::floor<std::chrono::seconds>(
                _clock.ToLocal(WallClock::TimePoint{unlocked->at}));
        }
        rows.push_back(std::move(row));
    }
    _screens.ShowAchievements(rows, _record.player);
}

// ---- scores and achievements

void DesktopGameServices::LoadScores(const ScoreQuery& query,
                                     std::function<void(const LoadedScores&)> on_loaded) {
    LoadedScores loaded;
    // A known leaderboard counts as loaded even if no rows are selected; is_ok tells that apart
    // from an unknown id or nobody signed in. The callback runs before this method returns.
    if (_is_authenticated && _settings.catalogue.FindLeaderboard(query.leaderboard_id) != nullptr) {
        loaded.is_ok = true;
        loaded.rows = SelectRows(Standings(_record, query.leaderboard_id, _record.player),
                                 query.start, query.rows);
    }
    if (on_loaded) on_loaded(loaded);
}

void DesktopGameServices::ReportScore(int64_t value, std::string_view leaderboard_id,
                                      std::function<void(bool)> on_done) {
    ServicePlayer* player = _is_authenticated ? _record.Find(_record.player) : nullptr;
    // Tells whether the report was valid, not whether it altered anything: a score for which
    // RecordScore returns false is still reported as done, but causes no file write. A value of 0
    // is accepted, -1 is not.
    const bool is_taken = player != nullptr && value >= 0 &&
                          _settings.catalogue.FindLeaderboard(leaderboard_id) != nullptr;
    if (is_taken) {
        const auto now = std::chrono::floor<std::chrono::seconds>(_clock.UtcNow());
        if (RecordScore(*player, leaderboard_id, value, now)) Changed();
    }
    if (on_done) on_done(is_taken);
}

void DesktopGameServices::ReportProgress(std::string_view achievement_id, double progress,
                                         std::function<void(bool)> on_done) {
    ServicePlayer* player = _is_authenticated ? _record.Find(_record.player) : nullptr;
    const AchievementInfo* info = _settings.catalogue.FindAchievement(achievement_id);
    // These achievements are won whole: progress short of 100 is taken and changes nothing.
    const bool is_taken = player != nullptr && info != nullptr && std::isfinite(progress) &&
                          progress >= 0 && progress <= 100;
    if (is_taken && progress >= 100) {
        const auto now = std::chrono::floor<std::chrono::seconds>(_clock.UtcNow());
        if (RecordUnlock(*player, achievement_id, now)) {
            Changed();
            _screens.Notify("Achievement unlocked", info->title);
        }
    }
    if (on_done) on_done(is_taken);
}

// ---- every frame

void DesktopGameServices::Update(float /*dt*/) {
    _screens.FitLayer();
    _screens.RebuildIfResized();
    // Saving once per update gathers the changes made since the last one: three scores reported in
    // between cost a single write.
    Save();
}

void DesktopGameServices::Save() {
    if (!_is_changed) return;
    // Cleared before the write, so a failing disk is logged once per change and not in each frame.
    // The record in memory keeps the data, and the next change writes all of it again.
    _is_changed = false;
    if (!_can_save) return;
    const Result<> written = WriteFileAtomically(_file, Bytes(FormatGameServicesFile(_record)));
    if (!written) Log("game services file not written: " + written.error());
}

}  // namespace kestrune
