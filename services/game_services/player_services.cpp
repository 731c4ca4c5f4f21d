// The game services of the controller: the silent sign-in, the leaderboard and achievements
// buttons, and the reports after each winning spin.
#include "services/game_services/player_services.hpp"

#include <string>

#include "platform/game_services/game_services.hpp"
#include "services/game_services/game_service_ids.hpp"
#include "services/game_services/spin_report.hpp"
#include "session/game.hpp"

namespace kestrune {

void Game::SignInSilently() {
    _player_services->SignInSilently();
}
void Game::OnLeaderBoard() {
    _player_services->OnLeaderBoard();
}
void Game::OnAchievement() {
    _player_services->OnAchievement();
}
void Game::ReportSpinResult(int64_t win_all) {
    _player_services->ReportSpinResult(win_all);
}

PlayerServices::PlayerServices(Game& game, GameServices* services)
    : _game(game), _game_services(services) {}

void PlayerServices::SignInSilently() {
    if (_game_services != nullptr) _game_services->Authenticate(SignInPrompt::None, nullptr);
}

void PlayerServices::OnLeaderBoard() {
    _game.PlaySound(_game.sounds.buttonSound, 1);
    GameServices* services = _game_services;
    if (services == nullptr) return;
    static constexpr std::string_view board = GameServiceIds::leaderboard_total_wins;
    if (services->IsAuthenticated()) {
        services->ShowLeaderboard(board);
        // The player's own row, as the services like to be asked; nothing here uses it.
        services->LoadScores({.leaderboard_id = std::string(board),
                              .start = ScoreQuery::Start::PlayerCentered,
                              .rows = 1},
                             nullptr);
        return;
    }
    // Signed in through the service's dialog, the board opens without a second press.
    services->Authenticate(SignInPrompt::Allowed, [services](SignInStatus status) {
        if (status == SignInStatus::Success) services->ShowLeaderboard(board);
    });
}

void PlayerServices::OnAchievement() {
    _game.PlaySound(_game.sounds.buttonSound, 1);
    GameServices* services = _game_services;
    if (services == nullptr) return;
    if (services->IsAuthenticated()) {
        services->ShowAchievements();
        return;
    }
    services->Authenticate(SignInPrompt::Allowed, [services](SignInStatus status) {
        if (status == SignInStatus::Success) services->ShowAchievements();
    });
}

void PlayerServices::ReportSpinResult(int64_t win_all) {
    GameServices* services = _game_services;
    const SpinState& spin = _game.spin;
    if (spin._win <= 0 || services == nullptr || !services->IsAuthenticated()) return;
    // The answers are not waited for: a report that fails is caught up by the next win's total.
    services->ReportScore(win_all, GameServiceIds::leaderboard_total_wins, nullptr);
    for (const std::string_view id :
         SpinAchievements(spin, _game.tables.MACHINE, _game.tables._payline, achievementID)) {
        services->ReportProgress(id, 100, nullptr);
    }
}

}  // namespace kestrune
