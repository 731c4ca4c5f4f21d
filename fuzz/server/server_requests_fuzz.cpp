// Any bytes as each body and header the game-services server reads: the parsers never crash,
// and what they accept keeps the bounds the store and the rules rely on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/game_services/player_name.hpp"
#include "server/accounts.hpp"
#include "server/report_rules.hpp"
#include "server/requests.hpp"
#include "services/game_services/game_service_ids.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrune;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto sign_in = ParseSignIn(text);
    if (!sign_in && sign_in.error().empty()) std::abort();
    if (sign_in) {
        if (!IsValidPlayerName(sign_in->name)) std::abort();
        if (NameKey(sign_in->name).empty()) std::abort();
    }

    const auto score = ParseScoreReport(text);
    if (score) {
        const ScoreReport report = *score;
        if (report.spins < 0 || report.total < 0 || report.spins > MAX_REPORTED_NUMBER ||
            report.total > MAX_REPORTED_NUMBER)
            std::abort();
        // Judged against a last report and against itself, with the real bound: never an
        // overflow (the sanitizer stops the run at one).
        const ScoreReport last{.spins = report.total % 7, .total = report.spins % 1000};
        (void)JudgeScore(last, report, int64_t{1'600'000'000});
        if (JudgeScore(report, report, 1000) != ScoreVerdict::Repeated) std::abort();
    }

    const auto unlock = ParseAchievementReport(text);
    if (unlock && std::find(ACHIEVEMENT_IDS.begin(), ACHIEVEMENT_IDS.end(), unlock->id) ==
                      ACHIEVEMENT_IDS.end())
        std::abort();

    if (const auto secret = ParseBearer(text)) {
        if (secret->size() != SECRET_TEXT_LENGTH || SecretHash(*secret).size() != 64) std::abort();
    }
    (void)ParseBoardSpan(text);
    (void)NameKey(text);
    return 0;
}
