// Any bytes as the queue file the game keeps for its game-services server, and as the server's
// answers: nothing crashes, what is taken keeps its bounds, and a queue file read is written
// back as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/game_services/player_name.hpp"
#include "platform/game_services/remote/remote_protocol.hpp"
#include "platform/game_services/remote/remote_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrune;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = ParseRemoteRecord(text);
    if (record) {
        if (record->pending.size() > MAX_PENDING_REPORTS) std::abort();
        for (const PendingReport& report : record->pending) {
            if (report.spins < 0 || report.total < 0) std::abort();
        }
        const auto reread = ParseRemoteRecord(FormatRemoteRecord(*record));
        if (!reread || !(*reread == *record)) std::abort();
    } else if (record.error().empty()) {
        std::abort();
    }
    if (const auto board = ParseBoard(text)) {
        if (board->rows.size() > MAX_BOARD_ROWS) std::abort();
        for (const LeaderboardRow& row : board->rows) {
            if (row.rank < 1 || row.value < 0 || !IsValidPlayerName(row.player)) std::abort();
        }
        if (ParseBoard(FormatBoard(*board)) != board) std::abort();
    }
    (void)ParseUnlocks(text);
    HttpResult answer;
    answer.is_ok = true;
    answer.status = 201;
    answer.body.assign(text.begin(), text.end());
    const SignInAnswer signed_in = ReadSignIn(answer);
    if (signed_in.kind == SignInAnswer::Kind::SignedIn &&
        (!IsValidPlayerName(signed_in.player) || signed_in.secret.size() != 64))
        std::abort();
    return 0;
}
