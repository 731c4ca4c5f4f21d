#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/result.hpp"
#include "server/report_rules.hpp"

namespace kestrune {

// The bodies the game-services server reads, each a small JSON object. Anything else (not
// JSON, another shape, a field of the wrong type, a number out of range, a body over
// MAX_REQUEST_BYTES) is refused with a failure saying why, before anything is looked up.
inline constexpr std::size_t MAX_REQUEST_BYTES = 1024;
// The largest spin count and total taken: far past any real play, and small enough that sums
// of them never overflow.
inline constexpr int64_t MAX_REPORTED_NUMBER = int64_t{1} << 53;

// {"name": "..."}: the name as typed, trimmed; a valid player name.
struct SignInRequest {
    std::string name;
};
Result<SignInRequest> ParseSignIn(std::string_view body);

// {"spins": N, "total": N}
Result<ScoreReport> ParseScoreReport(std::string_view body);

// {"id": "...", "at": "YYYY-MM-DD HH:MM:SS"}: one of the game's achievements and the UTC
// moment it was unlocked.
struct AchievementReport {
    std::string id;
    std::chrono::sys_seconds at{};
};
Result<AchievementReport> ParseAchievementReport(std::string_view body);

// "Bearer <secret>": the secret, when the header has that form and the secret looks like one
// the server hands out (SECRET_TEXT_LENGTH lower-case hexadecimal digits).
inline constexpr std::size_t SECRET_TEXT_LENGTH = 64;
std::optional<std::string> ParseBearer(std::string_view header);

// The board's span: "all" (or none given) or "week".
enum class BoardSpan { AllTime, Week };
std::optional<BoardSpan> ParseBoardSpan(std::string_view text);

}  // namespace kestrune
