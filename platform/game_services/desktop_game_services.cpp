#include "platform/game_services/desktop_game_services.hpp"

#include <chrono>
#include <cmath>
#include <span>
#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/player_name.hpp"
#include "platform/resources/resources.hpp"
#include "platform/storage/durable_file.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {
namespace {

constexpr float CARET_BLINK_SECONDS = 0.5f;
constexpr std::string_view NAME_PROBLEM = "Type a name of 1 to 20 characters";
constexpr std::string_view FULL_PROBLEM = "No room for another name here: use one signed in before";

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

DesktopGameServices::DesktopGameServices(Element& layer, KeyFocus& focus,
                                         const ScreenGeometry& geometry, const WallClock& clock,
                                         DesktopGameServicesSettings settings, LogSink log)
    : Component(layer),
      _focus(focus),
      _geometry(geometry),
      _clock(clock),
      _settings(std::move(settings)),
      _log(std::move(log)),
      _file(_settings.folder / GAME_SERVICES_FILE_NAME) {
    RemoveUnfinishedWrites(_file);
    GameServicesFileRead read = ReadGameServicesFile(_file);
    switch (read.status) {
        case GameServicesFileRead::Status::Good:
            _record = std::move(read.record);
            break;
        case GameServicesFileRead::Status::Missing:
            break;
        case GameServicesFileRead::Status::Damaged:
            if (const auto moved = SetAside(_file, "damaged")) {
                Log("game services file damaged (" + read.error + "); set aside as " +
                    moved->string() + " and started afresh");
            } else {
                Log("game services file damaged (" + read.error +
                    ") and cannot be set aside; nothing is kept this run");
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
    if (_focus_token != 0) _focus.Release(_focus_token);
    Save();
}

void DesktopGameServices::Log(const std::string& line) const {
    if (_log) _log(line);
}

ServiceScreenFrame DesktopGameServices::Frame() const {
    // The cover spans the whole window, a landscape one's sides too.
    return {_geometry.window_size, _geometry.SAFE_SIZE, _geometry.SAFE_POSITION};
}

ServiceFonts DesktopGameServices::Fonts() const {
    Resources* resources = GetStage().resources;
    if (resources == nullptr) return {};
    return {resources->GetFont(_settings.text_font), resources->GetFont(_settings.title_font)};
}

// ---- signing in

void DesktopGameServices::Authenticate(SignInPrompt prompt,
                                       std::function<void(SignInStatus)> on_status) {
    if (!_is_authenticated && _record.is_signed_in && _record.Find(_record.player) != nullptr) {
        _is_authenticated = true;
        Notify("Welcome back", _record.player);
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
        // The name offered stands selected: what the player types replaces it.
        _name =
            TextField::Suggesting(_record.player.empty() ? _settings.default_name : _record.player,
                                  MAX_PLAYER_NAME_CHARACTERS);
        OpenSignIn();
    }
}

void DesktopGameServices::OpenSignIn() {
    Element& cover =
        BuildSignInDialog(GetElement(), Frame(), Fonts(), _name.Text(),
                          {.accept = [this] { AcceptName(); },
                           .cancel = [this] { FinishSignIn(SignInStatus::Canceled); }});
    OpenScreen(cover, Shown::SignIn,
               {.on_key = [this](FocusKey key) { OnNameKey(key); },
                .on_text = [this](std::string_view text) { OnNameText(text); }});
    Element* field = cover.Find("PlayerName");
    _name_field = field != nullptr ? field->GetComponent<Label>() : nullptr;
    _is_caret_on = true;
    RefreshNameField();
    cover.StartSequence(BlinkCaret());
}

void DesktopGameServices::OnNameKey(FocusKey key) {
    switch (key) {
        case FocusKey::Backspace:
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

void DesktopGameServices::OnNameText(std::string_view text) {
    _name.Type(text);
    RefreshNameField();
}

void DesktopGameServices::RefreshNameField() {
    if (Label* field = _name_field.Get()) ShowNameField(*field, _name, _is_caret_on);
    if (Element* dialog = _screen.Get(); dialog != nullptr && _shown == Shown::SignIn) {
        ShowSignInProblem(*dialog, "");
    }
}

Sequence DesktopGameServices::BlinkCaret() {
    while (true) {
        co_await WaitSeconds(CARET_BLINK_SECONDS);
        _is_caret_on = !_is_caret_on;
        if (Label* field = _name_field.Get()) ShowNameField(*field, _name, _is_caret_on);
    }
}

void DesktopGameServices::AcceptName() {
    Element* dialog = _screen.Get();
    const std::string name = TrimPlayerName(_name.Text());
    if (name.empty()) {
        if (dialog != nullptr) ShowSignInProblem(*dialog, NAME_PROBLEM);
        return;
    }
    if (!kestrune::SignIn(_record, name)) {
        if (dialog != nullptr) ShowSignInProblem(*dialog, FULL_PROBLEM);
        return;
    }
    _is_authenticated = true;
    Changed();
    FinishSignIn(SignInStatus::Success);
}

void DesktopGameServices::FinishSignIn(SignInStatus status) {
    auto waiting = std::move(_waiting);
    _waiting.clear();
    CloseScreen();
    for (auto& on_status : waiting) {
        if (on_status) on_status(status);
    }
}

void DesktopGameServices::SignOut() {
    kestrune::SignOut(_record);
    _is_authenticated = false;
    Changed();
    CloseScreen();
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

void DesktopGameServices::OpenLeaderboard(std::string leaderboard_id) {
    const LeaderboardInfo* info = _settings.catalogue.FindLeaderboard(leaderboard_id);
    const LeaderboardView view{.title = info != nullptr ? info->title : leaderboard_id,
                               .rows = Standings(_record, leaderboard_id, _record.player),
                               .player = _record.player};
    Element& cover =
        BuildLeaderboard(GetElement(), Frame(), Fonts(), view,
                         {.close = [this] { CloseScreen(); }, .sign_out = [this] { SignOut(); }});
    _leaderboard_id = std::move(leaderboard_id);
    OpenScreen(cover, Shown::Leaderboard, ClosingKeys());
}

void DesktopGameServices::ShowAchievements() {
    if (!_is_authenticated) {
        Log("achievements asked for while nobody is signed in");
        return;
    }
    OpenAchievements();
}

void DesktopGameServices::OpenAchievements() {
    const ServicePlayer* player = _record.Find(_record.player);
    std::vector<AchievementRowView> rows;
    rows.reserve(_settings.catalogue.achievements.size());
    for (const AchievementInfo& info : _settings.catalogue.achievements) {
        AchievementRowView row{
            .title = info.title, .description = info.description, .unlocked_at = {}};
        if (const UnlockedAchievement* unlocked =
                player != nullptr ? player->Unlocked(info.id) : nullptr) {
            row.unlocked_at = std::chrono::floor<std::chrono::seconds>(
                _clock.ToLocal(WallClock::TimePoint{unlocked->at}));
        }
        rows.push_back(std::move(row));
    }
    Element& cover =
        BuildAchievements(GetElement(), Frame(), Fonts(), rows, _record.player,
                          {.close = [this] { CloseScreen(); }, .sign_out = [this] { SignOut(); }});
    OpenScreen(cover, Shown::Achievements, ClosingKeys());
}

KeyFocus::Holder DesktopGameServices::ClosingKeys() {
    return {.on_key =
                [this](FocusKey key) {
                    if (key == FocusKey::Accept || key == FocusKey::Cancel) CloseScreen();
                },
            .on_text = nullptr};
}

void DesktopGameServices::OpenScreen(Element& cover, Shown shown, KeyFocus::Holder holder) {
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

void DesktopGameServices::CloseScreen() {
    if (_focus_token != 0) {
        _focus.Release(_focus_token);
        _focus_token = 0;
    }
    if (Element* screen = _screen.Get()) screen->Destroy();
    _screen.Reset();
    _name_field.Reset();
    _shown = Shown::None;
}

void DesktopGameServices::Rebuild() {
    switch (_shown) {
        case Shown::SignIn:  // the name typed so far and whoever waits for the answer stay
            OpenSignIn();
            break;
        case Shown::Leaderboard:
            OpenLeaderboard(_leaderboard_id);
            break;
        case Shown::Achievements:
            OpenAchievements();
            break;
        case Shown::None:
            break;
    }
}

void DesktopGameServices::Notify(std::string_view caption, std::string_view text) {
    if (Element* shown = _notice.Get()) shown->Destroy();
    Element& notice = BuildNotice(GetElement(), Frame(), Fonts(), caption, text);
    _notice = &notice;
    notice.StartSequence(RemoveAfter(&notice, NOTICE_SECONDS));
}

Sequence DesktopGameServices::RemoveAfter(Ref<Element> element, float seconds) {
    co_await WaitSeconds(seconds);
    if (Element* shown = element.Get()) shown->Destroy();
}

// ---- scores and achievements

void DesktopGameServices::LoadScores(const ScoreQuery& query,
                                     std::function<void(const LoadedScores&)> on_loaded) {
    LoadedScores loaded;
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
            Notify("Achievement unlocked", info->title);
        }
    }
    if (on_done) on_done(is_taken);
}

// ---- every frame

void DesktopGameServices::Update(float /*dt*/) {
    GetElement().size = _geometry.WIN_SIZE;
    if (_shown != Shown::None && !(_built_for == _geometry.window_size)) Rebuild();
    Save();
}

void DesktopGameServices::Save() {
    if (!_is_changed) return;
    _is_changed = false;
    if (!_can_save) return;
    const std::string error = WriteFileAtomically(_file, Bytes(FormatGameServicesFile(_record)));
    if (!error.empty()) Log("game services file not written: " + error);
}

}  // namespace kestrune
