#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_services/game_services.hpp"
#include "platform/http/http_client.hpp"

namespace kestrune {

// The requests the game sends to the game-services server and what it reads from the answers.
// Every answer is read defensively: a body that is not what the server sends reads as nothing.

// The server's address as the player gave it, without a trailing "/"; nothing when the game
// may not fetch it (https, or plain http on this computer only).
std::optional<std::string> ServicesServerAddress(std::string_view text);

// One report waiting for the server: a score (the total won and the spins played in all) or an
// achievement unlocked at a moment.
struct PendingReport {
    enum class Kind { Score, Unlock };
    Kind kind = Kind::Score;
    int64_t spins = 0;
    int64_t total = 0;
    std::string achievement_id;
    std::chrono::sys_seconds at{};

    friend bool operator==(const PendingReport&, const PendingReport&) = default;
};

HttpCall SignInCall(std::string_view server, std::string_view name);
HttpCall ReportCall(std::string_view server, std::string_view secret, const PendingReport& report);
HttpCall BoardCall(std::string_view server, std::string_view secret);
HttpCall UnlocksCall(std::string_view server, std::string_view secret);

struct SignInAnswer {
    enum class Kind {
        SignedIn,     // the name is the player's, with its secret
        Taken,        // someone else has it
        Refused,      // the server will not take it (not a name, or too many sign-ins)
        Unreachable,  // no answer, or not one the server gives
    };
    Kind kind = Kind::Unreachable;
    std::string player;
    std::string secret;
};
SignInAnswer ReadSignIn(const HttpResult& result);

// What a report's answer means for the report.
enum class ReportAnswer {
    Kept,       // the server has it: it leaves the queue
    Refused,    // the server will never take it (impossible, older than its last): it leaves too
    SignedOut,  // the server knows no such player
    Later,      // no answer, too many at once, or the server failed: sent again later
};
ReportAnswer ReadReport(const HttpResult& result);

// The board as the server ranks it: its rows and the player's own, when the server gave one.
struct RemoteBoard {
    std::vector<LeaderboardRow> rows;
    std::optional<LeaderboardRow> own;

    friend bool operator==(const RemoteBoard&, const RemoteBoard&) = default;
};
std::optional<RemoteBoard> ParseBoard(std::string_view body);
std::string FormatBoard(const RemoteBoard& board);

struct RemoteUnlock {
    std::string achievement_id;
    std::chrono::sys_seconds at{};

    friend bool operator==(const RemoteUnlock&, const RemoteUnlock&) = default;
};
std::optional<std::vector<RemoteUnlock>> ParseUnlocks(std::string_view body);

// The rows the leaderboard screen shows: the server's, the player's own row marked, and added
// at the end when it lies below them.
std::vector<LeaderboardRow> BoardRows(const RemoteBoard& board, std::string_view player);

// Bounds of what is read from the server and kept.
inline constexpr std::size_t MAX_BOARD_ROWS = 100;
inline constexpr std::size_t MAX_ANSWER_BYTES = 64 * 1024;

}  // namespace kestrune
