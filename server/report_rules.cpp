#include "server/report_rules.hpp"

#include <algorithm>
#include <limits>

#include "engine/bet_ladder.hpp"
#include "engine/exact_sheet.hpp"
#include "engine/simulation.hpp"
#include "engine/theme.hpp"

namespace kestrune {

int64_t MaxWinPerSpin() {
    int64_t most = 0;
    // Every machine at both of its fixed lucks: luck moves the chances, and a win that one luck
    // never steers to is still a win the other may pay.
    for (int32_t number = 1; number <= THEME_COUNT; ++number) {
        const auto theme = static_cast<Theme>(number);
        for (const LuckMode mode : {LuckMode::base, LuckMode::streak}) {
            const int32_t luck = FixedLuck(theme, mode).value_or(0);
            most = std::max(most, ComputeExactSheet(theme, luck, BET.back()).max_win);
        }
    }
    return most;
}

ScoreVerdict JudgeScore(std::optional<ScoreReport> last, ScoreReport report,
                        int64_t max_win_per_spin) {
    const ScoreReport before = last.value_or(ScoreReport{});
    if (report.spins < 0 || report.total < 0) return ScoreVerdict::Impossible;
    if (last && report == *last) return ScoreVerdict::Repeated;
    if (report.spins <= before.spins) return ScoreVerdict::Stale;
    if (report.total < before.total) return ScoreVerdict::Impossible;
    const int64_t spins = report.spins - before.spins;
    const int64_t rise = report.total - before.total;
    // rise > spins x most, without the product overflowing
    if (max_win_per_spin <= 0) return rise == 0 ? ScoreVerdict::Accepted : ScoreVerdict::Impossible;
    if (spins > std::numeric_limits<int64_t>::max() / max_win_per_spin)
        return ScoreVerdict::Accepted;
    return rise > spins * max_win_per_spin ? ScoreVerdict::Impossible : ScoreVerdict::Accepted;
}

std::chrono::sys_seconds WeekStart(std::chrono::sys_seconds now) {
    using namespace std::chrono;
    const sys_days day = floor<days>(now);
    const weekday wd{day};
    // Monday is the first day: Sunday (0) is six days after it.
    const auto since_monday = days{(wd.c_encoding() + 6) % 7};
    return sys_seconds{day - since_monday};
}

}  // namespace kestrune
