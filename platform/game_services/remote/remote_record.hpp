#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_services/remote/remote_protocol.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

// What the game keeps in the player's folder for the game-services server: the reports not yet
// acknowledged, in the order they were made, and the last copies of the board and of the
// player's achievements, shown while the server cannot be reached. The player's secret is not
// here: it is kept enciphered with the other stored values.
inline constexpr std::string_view REMOTE_SERVICES_FILE_NAME = "game_services_remote.json";
inline constexpr std::size_t MAX_PENDING_REPORTS = 256;

struct RemoteRecord {
    std::string server;  // the server these belong to; another server's are dropped
    std::vector<PendingReport> pending;
    std::optional<RemoteBoard> board;
    std::chrono::sys_seconds board_at{};  // when the board was copied
    std::vector<RemoteUnlock> unlocked;

    friend bool operator==(const RemoteRecord&, const RemoteRecord&) = default;
};

// A score after a paid spin. Scores waiting one after another need only the newest sent (its
// rise is checked against all the spins since the last kept), so it takes the place of the last
// one waiting, unless that one is being sent (`first_in_flight` and it is the only one).
void QueueScore(RemoteRecord& record, int64_t spins, int64_t total, bool first_in_flight);
// An unlock: the first moment is the one kept, so one already known or waiting is not queued.
void QueueUnlock(RemoteRecord& record, std::string_view achievement_id,
                 std::chrono::sys_seconds at);

std::string FormatRemoteRecord(const RemoteRecord& record);
// Why not, when the text is not such a record or breaks a bound.
Result<RemoteRecord> ParseRemoteRecord(std::string_view text);

}  // namespace kestrune
