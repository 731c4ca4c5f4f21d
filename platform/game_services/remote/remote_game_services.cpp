#include "platform/game_services/remote/remote_game_services.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/player_name.hpp"
#include "platform/resources/resources.hpp"
#include "platform/storage/durable_file.hpp"
#include "platform/storage/file_read.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/utc_text.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {
namespace {

constexpr float CARET_BLINK_SECONDS = 0.5f;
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

RemoteGameServices::RemoteGameServices(Element& layer, KeyFocus& focus,
                                       const ScreenGeometry& geometry, const WallClock& clock,
                                       HttpClient& http, SecurePrefs& prefs,
                                       RemoteGameServicesSettings settings, LogSink log)
    : Component(layer),
      _focus(focus),
      _geometry(geometry),
      _clock(clock),
      _http(http),
      _prefs(prefs),
      _settings(std::move(settings)),
      _log(std::move(log)),
      _file(_settings.folder / REMOTE_SERVICES_FILE_NAME),
      _backoff(_settings.first_retry) {
    RemoveUnfinishedWrites(_file);
    const FileRead read = ReadSmallFile(_file, 256 * 1024);
    if (read.status == FileRead::Status::Good || read.status == FileRead::Status::TooLarge) {
        std::string error = "too large";
        auto record = read.status == FileRead::Status::Good ? ParseRemoteRecord(read.bytes, error)
                                                            : std::nullopt;
        if (record) {
            _record = std::move(*record);
        } else if (const auto moved = SetAside(_file, "damaged")) {
            Log("game services queue damaged (" + error + "); set aside as " + moved->string());
        } else {
            Log("game services queue damaged (" + error + ") and kept; nothing is written");
            _can_save = false;
        }
    } else if (read.status != FileRead::Status::Missing) {
        Log("game services queue unreadable (" + read.reason + "); nothing is written");
        _can_save = false;
    }
    if (_record.server != _settings.server) {
        // Another server's queue and copies mean nothing to this one.
        _record = FreshRecord(_settings.server);
        Changed();
    }
}

RemoteGameServices::~RemoteGameServices() {
    if (_focus_token != 0) _focus.Release(_focus_token);
    Save();
}

void RemoteGameServices::Log(const std::string& line) const {
    if (_log) _log(line);
}

std::chrono::sys_seconds RemoteGameServices::Now() const {
    return std::chrono::floor<std::chrono::seconds>(_clock.UtcNow());
}

ServiceScreenFrame RemoteGameServices::Frame() const {
    // The cover spans the whole window, a landscape one's sides too.
    return {_geometry.window_size, _geometry.SAFE_SIZE, _geometry.SAFE_POSITION};
}

ServiceFonts RemoteGameServices::Fonts() const {
    Resources* resources = GetStage().resources;
    if (resources == nullptr) return {};
    return {resources->GetFont(_settings.text_font), resources->GetFont(_settings.title_font)};
}

bool RemoteGameServices::IsIdle() const {
    return _record.pending.empty() && !_is_report_sent;
}

// ---- signing in

void RemoteGameServices::Authenticate(SignInPrompt prompt,
                                      std::function<void(SignInStatus)> on_status) {
    if (!_is_authenticated && _prefs.GetString(SERVER_KEY, "") == _settings.server) {
        _secret = _prefs.GetString(SECRET_KEY, "");
        _player = _prefs.GetString(PLAYER_KEY, "");
        _is_authenticated = !_secret.empty() && IsValidPlayerName(_player);
        if (_is_authenticated) Notify("Welcome back", _player);
    }
    if (_is_authenticated) {
        if (on_status) on_status(SignInStatus::Success);
        return;
    }
    if (prompt == SignInPrompt::None) {
        if (on_status) on_status(SignInStatus::NeedsSignIn);
        return;
    }
    _waiting.push_back(std::move(on_status));
    if (_shown != Shown::SignIn) {
        const std::string last = _prefs.GetString(PLAYER_KEY, "");
        // The name offered stands selected: what the player types replaces it.
        _name = TextField::Suggesting(last.empty() ? _settings.default_name : last,
                                      MAX_PLAYER_NAME_CHARACTERS);
        OpenSignIn();
    }
}

void RemoteGameServices::OpenSignIn() {
    Element& cover =
        BuildSignInDialog(GetElement(), Frame(), Fonts(), _name.Text(),
                          {.accept = [this] { AcceptName(); },
                           .cancel = [this] { FinishSignIn(SignInStatus::Canceled); }});
    OpenScreen(cover, Shown::SignIn,
               {.on_key = [this](FocusKey key) { OnNameKey(key); },
                .on_text =
                    [this](std::string_view text) {
                        if (_is_signing_in) return;  // the name on its way stays as sent
                        _name.Type(text);
                        RefreshNameField();
                    }});
    Element* field = cover.Find("PlayerName");
    _name_field = field != nullptr ? field->GetComponent<Label>() : nullptr;
    _is_caret_on = true;
    RefreshNameField();
    if (_is_signing_in) ShowSignInProblem(cover, SIGNING_IN);
    cover.StartSequence(BlinkCaret());
}

void RemoteGameServices::OnNameKey(FocusKey key) {
    switch (key) {
        case FocusKey::Backspace:
            if (_is_signing_in) return;
            _name.Backspace();
            RefreshNameField();
            break;
        case FocusKey::Accept:
            AcceptName();
            break;
        case FocusKey::Cancel:
            FinishSignIn(SignInStatus::Canceled);
            break;
        case FocusKey::Other:
            break;
    }
}

void RemoteGameServices::RefreshNameField() {
    if (Label* field = _name_field.Get()) ShowNameField(*field, _name, _is_caret_on);
    if (Element* dialog = _screen.Get(); dialog != nullptr && _shown == Shown::SignIn) {
        ShowSignInProblem(*dialog, "");
    }
}

Sequence RemoteGameServices::BlinkCaret() {
    while (true) {
        co_await WaitSeconds(CARET_BLINK_SECONDS);
        _is_caret_on = !_is_caret_on;
        if (Label* field = _name_field.Get()) ShowNameField(*field, _name, _is_caret_on);
    }
}

void RemoteGameServices::AcceptName() {
    if (_is_signing_in) return;  // one request at a time
    Element* dialog = _screen.Get();
    const std::string name = TrimPlayerName(_name.Text());
    if (name.empty()) {
        if (dialog != nullptr) ShowSignInProblem(*dialog, NAME_PROBLEM);
        return;
    }
    _sign_in = _http.Send(SignInCall(_settings.server, name));
    _is_signing_in = true;
    if (dialog != nullptr) ShowSignInProblem(*dialog, SIGNING_IN);
}

void RemoteGameServices::OnSignInAnswer(const HttpResult& result) {
    const SignInAnswer answer = ReadSignIn(result);
    Element* dialog = _shown == Shown::SignIn ? _screen.Get() : nullptr;
    switch (answer.kind) {
        case SignInAnswer::Kind::SignedIn:
            _player = answer.player;
            _secret = answer.secret;
            _is_authenticated = true;
            {
                SecurePrefs::Batch batch(_prefs);
                _prefs.SetString(SERVER_KEY, _settings.server);
                _prefs.SetString(PLAYER_KEY, _player);
                _prefs.SetString(SECRET_KEY, _secret);
            }
            _record = FreshRecord(_settings.server);  // a new player's own copies
            Changed();
            FinishSignIn(SignInStatus::Success);
            return;
        case SignInAnswer::Kind::Taken:
            if (dialog != nullptr) ShowSignInProblem(*dialog, NAME_TAKEN_TEXT);
            return;
        case SignInAnswer::Kind::Refused:
            if (dialog != nullptr) ShowSignInProblem(*dialog, NAME_REFUSED_TEXT);
            return;
        case SignInAnswer::Kind::Unreachable:
            Log("sign-in not answered: " + result.error);
            if (dialog != nullptr) ShowSignInProblem(*dialog, SERVER_UNREACHABLE_TEXT);
            return;
    }
}

void RemoteGameServices::FinishSignIn(SignInStatus status) {
    _sign_in = HttpRequest();  // one still on its way is cancelled
    _is_signing_in = false;
    auto waiting = std::move(_waiting);
    _waiting.clear();
    CloseScreen();
    for (auto& on_status : waiting) {
        if (on_status) on_status(status);
    }
}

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
    _is_report_sent = false;
    _board = HttpRequest();
    _board_fetch = Fetch::None;
    _unlocks = HttpRequest();
    _unlocks_fetch = Fetch::None;
    _record = FreshRecord(_settings.server);
    Changed();
    CloseScreen();
}

// ---- the screens

void RemoteGameServices::ShowLeaderboard(std::string_view leaderboard_id) {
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
    Element& cover =
        BuildLeaderboard(GetElement(), Frame(), Fonts(), view,
                         {.close = [this] { CloseScreen(); }, .sign_out = [this] { SignOut(); }});
    OpenScreen(cover, Shown::Leaderboard, ClosingKeys());
}

void RemoteGameServices::ShowAchievements() {
    if (!_is_authenticated) {
        Log("achievements asked for while nobody is signed in");
        return;
    }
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
    Element& cover =
        BuildAchievements(GetElement(), Frame(), Fonts(), rows, _player,
                          {.close = [this] { CloseScreen(); }, .sign_out = [this] { SignOut(); }});
    OpenScreen(cover, Shown::Achievements, ClosingKeys());
}

KeyFocus::Holder RemoteGameServices::ClosingKeys() {
    return {.on_key =
                [this](FocusKey key) {
                    if (key == FocusKey::Accept || key == FocusKey::Cancel) CloseScreen();
                },
            .on_text = nullptr};
}

void RemoteGameServices::OpenScreen(Element& cover, Shown shown, KeyFocus::Holder holder) {
    // A sign-in dialog that another screen replaces was not answered: it counts as cancelled.
    std::vector<std::function<void(SignInStatus)>> cancelled;
    if (_shown == Shown::SignIn && shown != Shown::SignIn) cancelled.swap(_waiting);
    CloseScreen();
    _screen = &cover;
    _shown = shown;
    _built_for = _geometry.window_size;
    _focus_token = _focus.Take(std::move(holder));
    for (auto& on_status : cancelled) {
        if (on_status) on_status(SignInStatus::Canceled);
    }
}

void RemoteGameServices::CloseScreen() {
    if (_focus_token != 0) {
        _focus.Release(_focus_token);
        _focus_token = 0;
    }
    if (Element* screen = _screen.Get()) screen->Destroy();
    _screen.Reset();
    _name_field.Reset();
    _shown = Shown::None;
}

void RemoteGameServices::Rebuild() {
    switch (_shown) {
        case Shown::SignIn:
            OpenSignIn();
            break;
        case Shown::Leaderboard:
            OpenLeaderboard();
            break;
        case Shown::Achievements:
            OpenAchievements();
            break;
        case Shown::None:
            break;
    }
}

void RemoteGameServices::Notify(std::string_view caption, std::string_view text) {
    if (Element* shown = _notice.Get()) shown->Destroy();
    Element& notice = BuildNotice(GetElement(), Frame(), Fonts(), caption, text);
    _notice = &notice;
    notice.StartSequence(RemoveAfter(&notice, NOTICE_SECONDS));
}

Sequence RemoteGameServices::RemoveAfter(Ref<Element> element, float seconds) {
    co_await WaitSeconds(seconds);
    if (Element* shown = element.Get()) shown->Destroy();
}

// ---- scores and achievements

void RemoteGameServices::LoadScores(const ScoreQuery& query,
                                    std::function<void(const LoadedScores&)> on_loaded) {
    LoadedScores loaded;
    if (_is_authenticated && _settings.catalogue.FindLeaderboard(query.leaderboard_id) != nullptr) {
        loaded.is_ok = true;
        if (_record.board) loaded.rows = BoardRows(*_record.board, _player);
        if (query.rows >= 0 && loaded.rows.size() > static_cast<std::size_t>(query.rows))
            loaded.rows.resize(static_cast<std::size_t>(query.rows));
    }
    if (on_loaded) on_loaded(loaded);
}

void RemoteGameServices::ReportScore(int64_t value, std::string_view leaderboard_id,
                                     std::function<void(bool)> on_done) {
    const bool is_taken = _is_authenticated && value >= 0 &&
                          _settings.catalogue.FindLeaderboard(leaderboard_id) != nullptr;
    if (is_taken) {
        const int64_t spins = _settings.spin_count ? _settings.spin_count() : 0;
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
        const std::size_t before = _record.pending.size();
        QueueUnlock(_record, achievement_id, Now());
        if (_record.pending.size() != before) {
            Changed();
            Notify("Achievement unlocked", info->title);
        }
    }
    if (on_done) on_done(is_taken);
}

void RemoteGameServices::Pump(float dt) {
    if (_is_report_sent && _report.IsDone()) {
        _is_report_sent = false;
        OnReportAnswer(_report.TakeResult());
        _report = HttpRequest();
    }
    _retry_in = std::max(0.0f, _retry_in - dt);
    const bool is_waiting = !_record.pending.empty() && _retry_in <= 0;
    if (_board_fetch == Fetch::Loading && !_is_board_sent && _is_authenticated &&
        !_is_report_sent && !is_waiting) {
        _board = _http.Send(BoardCall(_settings.server, _secret));
        _is_board_sent = true;
    }
    if (!_is_authenticated || _is_report_sent || !is_waiting) return;
    _report = _http.Send(ReportCall(_settings.server, _secret, _record.pending.front()));
    _is_report_sent = true;
}

void RemoteGameServices::OnReportAnswer(const HttpResult& result) {
    if (_record.pending.empty()) return;
    switch (ReadReport(result)) {
        case ReportAnswer::Kept: {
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
            _record.pending.erase(_record.pending.begin());
            Changed();
            return;
        case ReportAnswer::SignedOut:
            Log("the game services know no such player; signed out");
            SignOut();
            return;
        case ReportAnswer::Later:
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
    if (_shown == Shown::Leaderboard) OpenLeaderboard();
}

void RemoteGameServices::OnUnlocksAnswer(const HttpResult& result) {
    auto unlocks = result.is_ok ? ParseUnlocks(result.Text()) : std::nullopt;
    _unlocks_fetch = unlocks ? Fetch::None : Fetch::Failed;
    if (unlocks) {
        _record.unlocked = std::move(*unlocks);
        Changed();
    }
    if (_shown == Shown::Achievements) OpenAchievements();
}

// ---- every frame

void RemoteGameServices::Update(float dt) {
    GetElement().size = _geometry.WIN_SIZE;
    if (_is_signing_in && _sign_in.IsDone()) {
        _is_signing_in = false;
        OnSignInAnswer(_sign_in.TakeResult());
    }
    if (_board_fetch == Fetch::Loading && _is_board_sent && _board.IsDone()) {
        OnBoardAnswer(_board.TakeResult());
    }
    if (_unlocks_fetch == Fetch::Loading && _unlocks.IsDone())
        OnUnlocksAnswer(_unlocks.TakeResult());
    Pump(dt);
    if (_shown != Shown::None && !(_built_for == _geometry.window_size)) Rebuild();
    Save();
}

void RemoteGameServices::Save() {
    if (!_is_changed) return;
    _is_changed = false;
    if (!_can_save) return;
    const std::string error = WriteFileAtomically(_file, Bytes(FormatRemoteRecord(_record)));
    if (!error.empty()) Log("game services queue not written: " + error);
}

}  // namespace kestrune
