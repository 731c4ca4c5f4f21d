#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace kestrune {

// A player's running figures as the game reports them after a paid spin: the credits won in all
// (the stored "WinAll") and the spins played in all.
struct ScoreReport {
    int64_t spins = 0;
    int64_t total = 0;

    friend bool operator==(const ScoreReport&, const ScoreReport&) = default;
};

// What the server does with a report, given the last one it kept for the account.
enum class ScoreVerdict {
    Accepted,    // newer and possible: kept
    Repeated,    // the very report kept last (an answer the game never saw): nothing changes
    Stale,       // fewer spins than the last one kept, or as many with another total
    Impossible,  // a total that went down, or rose by more than the spins since could pay
};

// The most one spin can pay: the largest win of any machine at the top bet, from the machines'
// own tables. Worked out once (it follows every outcome of every machine).
int64_t MaxWinPerSpin();

// `last`: the account's last kept report, none before the first (a new player starts at 0, 0).
ScoreVerdict JudgeScore(std::optional<ScoreReport> last, ScoreReport report,
                        int64_t max_win_per_spin);

// The weekly board counts from Monday 00:00 UTC.
std::chrono::sys_seconds WeekStart(std::chrono::sys_seconds now);

}  // namespace kestrune
