#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_services/game_services.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

// What the desktop's game services keep in the player's folder: who signed in, each player's
// best value on each leaderboard and the achievements each player unlocked, with their times.
inline constexpr std::string_view GAME_SERVICES_FILE_NAME = "game_services.json";

using ServiceMoment = std::chrono::sys_seconds;

struct PlayerScore {
    std::string leaderboard_id;
    int64_t value = 0;
    ServiceMoment at{};  // when the player first reached it

    friend bool operator==(const PlayerScore&, const PlayerScore&) = default;
};

struct UnlockedAchievement {
    std::string achievement_id;
    ServiceMoment at{};

    friend bool operator==(const UnlockedAchievement&, const UnlockedAchievement&) = default;
};

struct ServicePlayer {
    std::string name;
    std::vector<PlayerScore> scores;
    std::vector<UnlockedAchievement> achievements;

    const PlayerScore* Score(std::string_view leaderboard_id) const;
    const UnlockedAchievement* Unlocked(std::string_view achievement_id) const;

    friend bool operator==(const ServicePlayer&, const ServicePlayer&) = default;
};

struct GameServicesRecord {
    std::string player;         // the name last signed in; "" before anyone did
    bool is_signed_in = false;  // still signed in: the next start signs them in silently
    std::vector<ServicePlayer> players;

    ServicePlayer* Find(std::string_view name);
    const ServicePlayer* Find(std::string_view name) const;

    friend bool operator==(const GameServicesRecord&, const GameServicesRecord&) = default;
};

// Bounds of what is kept and of what is read back.
inline constexpr std::size_t MAX_SERVICE_PLAYERS = 64;
inline constexpr std::size_t MAX_SCORES_PER_PLAYER = 16;
inline constexpr std::size_t MAX_ACHIEVEMENTS_PER_PLAYER = 256;
inline constexpr std::size_t MAX_SERVICE_ID_BYTES = 64;
inline constexpr std::size_t MAX_GAME_SERVICES_FILE = 256 * 1024;

// The changes the service makes; each returns whether the record changed.
// Signing in makes the player known (a new name starts with nothing). False for a name that is
// not valid or when the record holds as many players as it keeps.
bool SignIn(GameServicesRecord& record, std::string_view name);
void SignOut(GameServicesRecord& record);
// A value below the player's best leaves it; a better one (or the first) is kept with `at`.
bool RecordScore(ServicePlayer& player, std::string_view leaderboard_id, int64_t value,
                 ServiceMoment at);
// The first unlock is kept; later ones change nothing.
bool RecordUnlock(ServicePlayer& player, std::string_view achievement_id, ServiceMoment at);

// Every player's best on a leaderboard, best first; equal values share a place, the one who
// reached it first listed first.
std::vector<LeaderboardRow> Standings(const GameServicesRecord& record,
                                      std::string_view leaderboard_id,
                                      std::string_view local_player);
// The rows a query asks for: from the top, or a window of `rows` around the local player
// (from the top when the player has no row).
std::vector<LeaderboardRow> SelectRows(const std::vector<LeaderboardRow>& standings,
                                       ScoreQuery::Start start, int32_t rows);

// The file: JSON, moments as UTC "YYYY-MM-DD HH:MM:SS".
std::string FormatGameServicesFile(const GameServicesRecord& record);
// Why not, when the text is not such a file or breaks a bound.
Result<GameServicesRecord> ParseGameServicesFile(std::string_view text);

struct GameServicesFileRead {
    // Unreadable: something is there that cannot be read (its permissions, a folder, a
    // device); it is left as it is and nothing is written over it.
    enum class Status { Good, Missing, Damaged, Unreadable };
    Status status = Status::Missing;
    GameServicesRecord record;  // empty unless Good
    std::string error;
};
GameServicesFileRead ReadGameServicesFile(const std::filesystem::path& path);

}  // namespace kestrune
