/*
 * Runs a player's sign-in, scores and achievements against a server over HTTP, around a record
 * that holds the reports still to be sent and the last copies of the board and the unlocks.
 * Requests are polled: Update asks whether each one under way is done, passes its result on, lets
 * Pump send the next report, and saves the record if it changed. The screens are drawn from the
 * record, so they open before the server answers and are rebuilt when it does. Signing in through
 * the dialog and signing out both start the record afresh.
 */
#include "platform/game_services/remote/remote_game_services.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/player_name.hpp"
#include "platform/storage/durable_file.hpp"
#include "platform/storage/file_read.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/utc_text.hpp"
#include "platform/system/wall_clock.hpp"

namespace kestrune {
namespace {

// The ceiling of the doubling wait between attempts. With a first retry of 5 seconds the waits run
// 5, 10, 20, 40, 80, 120, 120.
constexpr std::chrono::seconds LONGEST_RETRY{120};
constexpr std::string_view NAME_PROBLEM = "Type a name of 1 to 20 characters";
constexpr std::string_view SIGNING_IN = "Signing in...";

// The stored keys of the account: enciphered like every stored value.
constexpr std::string_view SECRET_KEY = "GameServicesSecret";
constexpr std::string_view PLAYER_KEY = "GameServicesPlayer";
constexpr std::string_view SERVER_KEY = "GameServicesServer";

RemoteRecord FreshRecord(const std::string& server) {
    RemoteRecord record;
    record.server = server;
    return record;
}

// A view of the text's own memory, not a copy, so the string must outlive it. In Save the
// formatted temporary lives until the write call has returned.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

RemoteGameServices& AddRemoteGameServices(Stage& stage, KeyFocus& focus,
                                          const ScreenGeometry& geometry, const WallClock& clock,
                                          HttpClient& http, SecurePrefs& prefs,
                                          RemoteGameServicesSettings settings, LogSink log) {
    Element& layer = stage.Root().AddChild({.name = "GameServicesView", .size = geometry.WIN_SIZE});
    return layer.AddComponent<RemoteGameServices>(focus, geometry, clock, http, prefs,
                                                  std::move(settings), std::move(log));
}

// Loads the stored record but signs nobody in: the stored account is first looked at when
// Authenticate is called.
RemoteGameServices::RemoteGameServices(Element& layer, KeyFocus& focus,
                                       const ScreenGeometry& geometry, const WallClock& clock,
                                       HttpClient& http, SecurePrefs& prefs,
                                       RemoteGameServicesSettings settings, LogSink log)
    : Component(layer),
      _clock(clock),
      _http(http),
      _prefs(prefs),
      _settings(std::move(settings)),
      _log(std::move(log)),
      _file(_settings.folder / REMOTE_SERVICES_FILE_NAME),
      _backoff(_settings.first_retry),
      _screens(layer, focus, geometry, _settings.text_font, _settings.title_font,
               {.accept_name = [this] { AcceptName(); },
                .cancel_sign_in = [this] { FinishSignIn(SignInStatus::Canceled); },
                .sign_out = [this] { SignOut(); },
                .reopen_leaderboard = [this] { OpenLeaderboard(); },
                .reopen_achievements = [this] { OpenAchievements(); },
                .is_name_locked = [this] { return _is_signing_in; },
                .locked_note = SIGNING_IN}) {
    RemoveUnfinishedWrites(_file);
    const FileRead read = ReadSmallFile(_file, 256 * 1024);
    // A file over the size limit goes the same way as one that does not parse: it is set aside. If
    // that fails as well, saving is turned off, so the file on disk stays as it was.
    if (read.status == FileRead::Status::Good || read.status == FileRead::Status::TooLarge) {
        Result<RemoteRecord> record = read.status == FileRead::Status::Good
                                          ? ParseRemoteRecord(read.bytes)
                                          : Result<RemoteRecord>(Failure("too large"));
        if (record) {
            _record = std::move(*record);
        } else if (const auto moved = SetAside(_file, "damaged")) {
            Log("game services queue damaged (" + record.error() + "); set aside as " +
                moved->string());
        } else {
            Log("game services queue damaged (" + record.error() +
                ") and kept; nothing is written");
            _can_save = false;
        }
    } else if (read.status != FileRead::Status::Missing) {
        Log("game services queue unreadable (" + read.reason + "); nothing is written");
        _can_save = false;
    }
    // However the reading went, the record belongs to the configured server after this. Changed
    // only sets a flag, so with saving turned off above nothing reaches the file.
    if (_record.server != _settings.server) {
        // Another server's queue and copies mean nothing to this one.
        _record = FreshRecord(_settings.server);
        Changed();
    }
}

RemoteGameServices::~RemoteGameServices() {
    // Catches what changed after the last Update, such as a score reported in the closing frame.
    Save();
}

void RemoteGameServices::Log(const std::string& line) const {
    if (_log) _log(line);
}

std::chrono::sys_seconds RemoteGameServices::Now() const {
    return std::chrono::floor<std::chrono::seconds>(_clock.UtcNow());
}

bool RemoteGameServices::IsIdle() const {
    // A report stays in the queue until its answer is handled, so an empty queue alone means that
    // nothing is left to deliver.
    return _record.pending.empty() && !_is_report_sent;
}

// ---- signing in

void RemoteGameServices::Authenticate(SignInPrompt prompt,
                                      std::function<void(SignInStatus)> on_status) {
    // The silent sign-in sends no request. It takes the stored account if that was made at this
    // server; whether the server still accepts the secret shows with a later report, whose
    // SignedOut answer ends in SignOut.
    if (!_is_authenticated && _prefs.GetString(SERVER_KEY, "") == _settings.server) {
        _secret = _prefs.GetString(SECRET_KEY, "");
        _player = _prefs.GetString(PLAYER_KEY, "");
        _is_authenticated = !_secret.empty() && IsValidPlayerName(_player);
        if (_is_authenticated) _screens.Notify("Welcome back", _player);
    }
    if (_is_authenticated) {
        if (on_status) on_status(SignInStatus::Success);
        return;
    }
    if (prompt == SignInPrompt::None) {
        if (on_status) on_status(SignInStatus::NeedsSignIn);
        return;
    }
    // SignOut leaves the stored name in place, so the dialog offers the name used last, and the
    // default only when none was kept.
    const std::string last = _prefs.GetString(PLAYER_KEY, "");
    _screens.AskForName(last.empty() ? _settings.default_name : last, std::move(on_status));
}

void RemoteGameServices::AcceptName() {
    if (_is_signing_in) return;  // one request at a time
    // Trimming also returns an empty string for a name that is too long or not printable, so the
    // one check below covers every unusable name before a request is made.
    const std::string name = TrimPlayerName(_screens.Name().Text());
    if (name.empty()) {
        _screens.ShowProblem(NAME_PROBLEM);
        return;
    }
    _sign_in = _http.Send(SignInCall(_settings.server, name));
    // Update polls _sign_in only while this is set, and the screens read it through
    // is_name_locked.
    _is_signing_in = true;
    _screens.ShowProblem(SIGNING_IN);
}

// Only SignedIn finishes the sign-in. After the other answers the caller's on_status is still
// waiting and the player can try again, because Update has already cleared _is_signing_in and
// AcceptName would otherwise turn the next attempt away.
void RemoteGameServices::OnSignInAnswer(const HttpResult& result) {
    const SignInAnswer answer = ReadSignIn(result);
    switch (answer.kind) {
        case SignInAnswer::Kind::SignedIn:
            _player = answer.player;
            _secret = answer.secret;
            _is_authenticated = true;
            {
                // The inner block ends the batch as soon as the three values are set. They belong
                // together: Authenticate needs the server to match, a secret and a valid name.
                SecurePrefs::Batch batch(_prefs);
                _prefs.SetString(SERVER_KEY, _settings.server);
                _prefs.SetString(PLAYER_KEY, _player);
                _prefs.SetString(SECRET_KEY, _secret);
            }
            _record = FreshRecord(_settings.server);  // a new player's own copies
            Changed();
            // Comes last, so that whatever reacts to the success finds the name, the secret and
            // the fresh record in place.
            FinishSignIn(SignInStatus::Success);
            return;
        case SignInAnswer::Kind::Taken:
            _screens.ShowProblem(NAME_TAKEN_TEXT);
            return;
        case SignInAnswer::Kind::Refused:
            _screens.ShowProblem(NAME_REFUSED_TEXT);
            return;
        case SignInAnswer::Kind::Unreachable:
            Log("sign-in not answered: " + result.error);
            _screens.ShowProblem(SERVER_UNREACHABLE_TEXT);
            return;
    }
}

// Serves both a success and the dialog's cancel. The flag must fall together with the request, or
// Update would go on polling an empty one.
void RemoteGameServices::FinishSignIn(SignInStatus status) {
    _sign_in = HttpRequest();  // one still on its way is cancelled
    _is_signing_in = false;
    _screens.FinishSignIn(status);
}

// Reached from the screens' button and from a report answered with SignedOut. Reports still in the
// queue are lost with the record, so they cannot be sent under the next player's secret.
void RemoteGameServices::SignOut() {
    {
        SecurePrefs::Batch batch(_prefs);
        _prefs.SetString(SECRET_KEY, "");
        _prefs.SetString(SERVER_KEY, "");
    }
    _secret.clear();
    _is_authenticated = false;
    // What is on its way for this player is dropped with them.
    _report = HttpRequest();
    // Without this Pump would ask the emptied request for an answer, and no further report would
    // be sent while it waited.
    _is_report_sent = false;
    _board = HttpRequest();
    _board_fetch = Fetch::None;
    _unlocks = HttpRequest();
    _unlocks_fetch = Fetch::None;
    _record = FreshRecord(_settings.server);
    Changed();
    _screens.CloseScreen();
}

// ---- the screens

void RemoteGameServices::ShowLeaderboard(std::string_view leaderboard_id) {
    // The record holds a single board, so the id only decides whether the call is accepted; it is
    // not passed on to the request.
    if (!_is_authenticated || _settings.catalogue.FindLeaderboard(leaderboard_id) == nullptr) {
        Log("leaderboard " + std::string(leaderboard_id) + " asked for signed out, or unknown");
        return;
    }
    // Sent once the reports waiting are in (Pump), so the board shows the player's newest total.
    _board = HttpRequest();
    _is_board_sent = false;
    _board_fetch = Fetch::Loading;
    OpenLeaderboard();
}

// Draws from the record and the fetch state and sends nothing, so it can be called again for a
// resize or an answer. While loading, the old rows stay up under a note; after a failure they are
// marked as an old copy with the local time they were fetched.
void RemoteGameServices::OpenLeaderboard() {
    const LeaderboardInfo* info = _settings.catalogue.leaderboards.empty()
                                      ? nullptr
                                      : &_settings.catalogue.leaderboards.front();
    LeaderboardView view{
        .title = info != nullptr ? info->title : "Leaderboard", .rows = {}, .player = _player};
    if (_record.board) view.rows = BoardRows(*_record.board, _player);
    if (_board_fetch == Fetch::Loading) {
        view.note = "Updating...";
        view.rows_are = LeaderboardView::Rows::Updating;
    } else if (_board_fetch == Fetch::Failed) {
        view.rows_are = LeaderboardView::Rows::OldCopy;
        view.note = _record.board ? "Offline: copy of " +
                                        ServiceDateText(std::chrono::floor<std::chrono::seconds>(
                                            _clock.ToLocal(WallClock::TimePoint{_record.board_at})))
                                  : "Offline: no copy yet";
    }
    _screens.ShowLeaderboard(view);
}

void RemoteGameServices::ShowAchievements() {
    if (!_is_authenticated) {
        Log("achievements asked for while nobody is signed in");
        return;
    }
    // Unlike the board, this does not wait for queued reports, because OpenAchievements adds the
    // unlocks still in the queue itself.
    _unlocks = _http.Send(UnlocksCall(_settings.server, _secret));
    _unlocks_fetch = Fetch::Loading;
    OpenAchievements();
}

void RemoteGameServices::OpenAchievements() {
    std::vector<AchievementRowView> rows;
    rows.reserve(_settings.catalogue.achievements.size());
    for (const AchievementInfo& info : _settings.catalogue.achievements) {
        AchievementRowView row{
            .title = info.title, .description = info.description, .unlocked_at = {}};
        std::optional<std::chrono::sys_seconds> at;
        for (const RemoteUnlock& unlock : _record.unlocked) {
            if (unlock.achievement_id == info.id) at = unlock.at;
        }
        // The queue is consulted only when the server's list has no entry. An achievement listed
        // there at 10:00 and queued at 12:00 shows 10:00.
        for (const PendingReport& report : _record.pending) {
            if (!at && report.kind == PendingReport::Kind::Unlock &&
                report.achievement_id == info.id)
                at = report.at;
        }
        if (at) {
            row.unlocked_at =
                std::chrono::floor<std::chrono::seconds>(_clock.ToLocal(WallClock::TimePoint{*at}));
        }
        rows.push_back(std::move(row));
    }
    _screens.ShowAchievements(rows, _player);
}

// ---- scores and achievements

void RemoteGameServices::LoadScores(const ScoreQuery& query,
                                    std::function<void(const LoadedScores&)> on_loaded) {
    // Answers from the stored copy during the call itself, without a request. Before a board has
    // ever been loaded the result is ok with no rows.
    LoadedScores loaded;
    if (_is_authenticated && _settings.catalogue.FindLeaderboard(query.leaderboard_id) != nullptr) {
        loaded.is_ok = true;
        if (_record.board) loaded.rows = BoardRows(*_record.board, _player);
        // With 25 rows stored, a query for 10 keeps the first 10 and a query for 0 keeps none; a
        // negative count means no limit.
        if (query.rows >= 0 && loaded.rows.size() > static_cast<std::size_t>(query.rows))
            loaded.rows.resize(static_cast<std::size_t>(query.rows));
    }
    if (on_loaded) on_loaded(loaded);
}

void RemoteGameServices::ReportScore(int64_t value, std::string_view leaderboard_id,
                                     std::function<void(bool)> on_done) {
    // True means that the report was accepted into the queue, not that the server has it; a later
    // refusal is only logged.
    const bool is_taken = _is_authenticated && value >= 0 &&
                          _settings.catalogue.FindLeaderboard(leaderboard_id) != nullptr;
    if (is_taken) {
        const int64_t spins = _settings.spin_count ? _settings.spin_count() : 0;
        // While a report is on its way, the front entry is the one sent, and OnReportAnswer will
        // take the front out when the answer comes. The last argument tells QueueScore about it.
        QueueScore(_record, spins, value, _is_report_sent);
        Changed();
    }
    if (on_done) on_done(is_taken);
}

void RemoteGameServices::ReportProgress(std::string_view achievement_id, double progress,
                                        std::function<void(bool)> on_done) {
    const AchievementInfo* info = _settings.catalogue.FindAchievement(achievement_id);
    // Won whole: progress short of 100 is taken and changes nothing.
    const bool is_taken = _is_authenticated && info != nullptr && std::isfinite(progress) &&
                          progress >= 0 && progress <= 100;
    if (is_taken && progress >= 100) {
        // The queue's length shows whether QueueUnlock added anything. If it did not grow, there
        // is neither a save nor a second notice, though on_done still gets true.
        const std::size_t before = _record.pending.size();
        QueueUnlock(_record, achievement_id, Now());
        if (_record.pending.size() != before) {
            Changed();
            _screens.Notify("Achievement unlocked", info->title);
        }
    }
    if (on_done) on_done(is_taken);
}

// Sends one report at a time, in queue order. The answer is handled first, so after a kept report
// the next one can leave in the same frame.
void RemoteGameServices::Pump(float dt) {
    if (_is_report_sent && _report.IsDone()) {
        _is_report_sent = false;
        OnReportAnswer(_report.TakeResult());
        _report = HttpRequest();
    }
    _retry_in = std::max(0.0f, _retry_in - dt);
    // During a back-off this is false even with reports queued. The board request below may then
    // go out instead of being held up for as long as the wait lasts.
    const bool is_waiting = !_record.pending.empty() && _retry_in <= 0;
    if (_board_fetch == Fetch::Loading && !_is_board_sent && _is_authenticated &&
        !_is_report_sent && !is_waiting) {
        _board = _http.Send(BoardCall(_settings.server, _secret));
        _is_board_sent = true;
    }
    if (!_is_authenticated || _is_report_sent || !is_waiting) return;
    // The entry stays at the front until it is answered. If the game closes before that, the saved
    // queue still has it and it is sent again after the next sign-in from the stored account.
    _report = _http.Send(ReportCall(_settings.server, _secret, _record.pending.front()));
    _is_report_sent = true;
}

void RemoteGameServices::OnReportAnswer(const HttpResult& result) {
    if (_record.pending.empty()) return;
    switch (ReadReport(result)) {
        case ReportAnswer::Kept: {
            // A reference into the queue, so the entry has to be copied to the unlocked list
            // before the erase. That copy keeps the achievement shown as unlocked once it has left
            // the queue.
            const PendingReport& sent = _record.pending.front();
            if (sent.kind == PendingReport::Kind::Unlock) {
                _record.unlocked.push_back({.achievement_id = sent.achievement_id, .at = sent.at});
            }
            _record.pending.erase(_record.pending.begin());
            _backoff = _settings.first_retry;
            Changed();
            return;
        }
        case ReportAnswer::Refused:
            Log("report refused by the game services (HTTP " + std::to_string(result.status) +
                "); dropped");
            // Dropping it lets the reports behind it move up; a refused one kept at the front
            // would block them.
            _record.pending.erase(_record.pending.begin());
            Changed();
            return;
        case ReportAnswer::SignedOut:
            Log("the game services know no such player; signed out");
            SignOut();
            return;
        case ReportAnswer::Later:
            // The current wait is used before it is doubled, so the first failure waits exactly
            // the configured first retry. The report keeps its place at the front.
            _retry_in = static_cast<float>(_backoff.count());
            _backoff = std::min(_backoff * 2, LONGEST_RETRY);
            return;
    }
}

void RemoteGameServices::OnBoardAnswer(const HttpResult& result) {
    auto board = result.is_ok ? ParseBoard(result.Text()) : std::nullopt;
    if (board) {
        _record.board = std::move(*board);
        _record.board_at = Now();
        _board_fetch = Fetch::None;
        Changed();
    } else {
        Log("leaderboard not loaded: " +
            (result.error.empty() ? "a board that does not read" : result.error));
        _board_fetch = Fetch::Failed;
    }
    // An answer may come after the player has closed the board or moved on; it then updates the
    // record without bringing the screen back.
    if (_screens.Showing() == ServiceScreen::Leaderboard) OpenLeaderboard();
}

void RemoteGameServices::OnUnlocksAnswer(const HttpResult& result) {
    auto unlocks = result.is_ok ? ParseUnlocks(result.Text()) : std::nullopt;
    _unlocks_fetch = unlocks ? Fetch::None : Fetch::Failed;
    if (unlocks) {
        // The server's list replaces the stored one whole. After a failure the stored list stays
        // and is shown again.
        _record.unlocked = std::move(*unlocks);
        Changed();
    }
    if (_screens.Showing() == ServiceScreen::Achievements) OpenAchievements();
}

// ---- every frame

void RemoteGameServices::Update(float dt) {
    _screens.FitLayer();
    if (_is_signing_in && _sign_in.IsDone()) {
        // Cleared before the answer is handled, so that a name that was taken or refused can be
        // followed by another.
        _is_signing_in = false;
        OnSignInAnswer(_sign_in.TakeResult());
    }
    // _board_fetch is already Loading while the request is held back for the reports;
    // _is_board_sent keeps the empty request from being polled until then.
    if (_board_fetch == Fetch::Loading && _is_board_sent && _board.IsDone()) {
        OnBoardAnswer(_board.TakeResult());
    }
    if (_unlocks_fetch == Fetch::Loading && _unlocks.IsDone())
        OnUnlocksAnswer(_unlocks.TakeResult());
    Pump(dt);
    _screens.RebuildIfResized();
    // Stays last, so that the changes made by the answers and by Pump in this frame go out in one
    // write.
    Save();
}

void RemoteGameServices::Save() {
    if (!_is_changed) return;
    // Cleared before the write and not set again on failure, so a failing disk is logged once per
    // change rather than every frame. The record remains in memory and is written whole with the
    // next change.
    _is_changed = false;
    if (!_can_save) return;
    const Result<> written = WriteFileAtomically(_file, Bytes(FormatRemoteRecord(_record)));
    if (!written) Log("game services queue not written: " + written.error());
}

}  // namespace kestrune
