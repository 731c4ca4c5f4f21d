#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Whether signing in may ask the player anything.
enum class SignInPrompt {
    None,     // only what the service can do by itself: a player who signed in before
    Allowed,  // the service may show its own sign-in dialog
};

enum class SignInStatus {
    Success,
    Canceled,     // the player closed the service's dialog
    NeedsSignIn,  // without a prompt: nobody to sign in silently
    Failed,       // the service could not sign anyone in
};

// One row of a leaderboard: its place (from 1), the player's name and the value.
struct LeaderboardRow {
    int64_t rank = 0;
    std::string player;
    int64_t value = 0;
    bool is_local_player = false;

    friend bool operator==(const LeaderboardRow&, const LeaderboardRow&) = default;
};

// Which rows of a leaderboard to load: from the top, or centred on the player signed in.
struct ScoreQuery {
    enum class Start { Top, PlayerCentered };
    std::string leaderboard_id;
    Start start = Start::Top;
    int32_t rows = 10;
};

struct LoadedScores {
    bool is_ok = false;  // false: not signed in, or no such leaderboard
    std::vector<LeaderboardRow> rows;
};

// The game services of a platform: the player's sign-in, leaderboards and achievements, with
// screens of the service's own, drawn over the game. Every callback runs on the main thread,
// and none runs once the service is gone; a callback may be empty.
class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(SignInPrompt prompt, std::function<void(SignInStatus)> on_status) = 0;

    virtual void ShowLeaderboard(std::string_view leaderboard_id) = 0;
    virtual void ShowAchievements() = 0;
    virtual void LoadScores(const ScoreQuery& query,
                            std::function<void(const LoadedScores&)> on_loaded) = 0;

    // A leaderboard keeps each player's best value; false when nobody is signed in, the
    // leaderboard is unknown or the value is negative.
    virtual void ReportScore(int64_t value, std::string_view leaderboard_id,
                             std::function<void(bool)> on_done) = 0;
    // Progress from 0 to 100; at 100 the achievement is unlocked (once: the first time stays).
    virtual void ReportProgress(std::string_view achievement_id, double progress,
                                std::function<void(bool)> on_done) = 0;
};

// What a game registers at its game services: its leaderboards and achievements with the
// names the service's screens show.
struct LeaderboardInfo {
    std::string id;
    std::string title;
};

struct AchievementInfo {
    std::string id;
    std::string title;
    std::string description;
};

struct GameServicesCatalogue {
    std::vector<LeaderboardInfo> leaderboards;
    std::vector<AchievementInfo> achievements;

    const LeaderboardInfo* FindLeaderboard(std::string_view id) const;
    const AchievementInfo* FindAchievement(std::string_view id) const;
};

}  // namespace kestrune
