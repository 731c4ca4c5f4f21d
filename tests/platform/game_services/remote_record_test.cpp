// What the game keeps for the game-services server: the queue of reports (which ones wait, in
// which order), its file read back defensively, and the server's answers read the same way.
#include "platform/game_services/remote/remote_record.hpp"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/game_services/remote/remote_protocol.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;

// Plain functions are called directly here, with no app and no network. The queue functions change
// a record in place, the file functions turn it into text and back, and the readers turn an HTTP
// result into one of a few answers that decide whether a report is dropped, kept for later or ends
// the sign-in. Expected values are built with two small helpers and compared whole, so a field
// that changes by mistake fails a test too.
const sys_seconds AT = sys_days{2027y / January / 6} + 10h;

// The kind is left at its default, which has to be Score for these comparisons to hold.
PendingReport Score(int64_t spins, int64_t total) {
    PendingReport report;
    report.spins = spins;
    report.total = total;
    return report;
}

// The moment is always AT, so an unlock that wrongly took a later time would not be equal to this
// one.
PendingReport Unlock(std::string id) {
    PendingReport report;
    report.kind = PendingReport::Kind::Unlock;
    report.achievement_id = std::move(id);
    report.at = AT;
    return report;
}

TEST(RemoteQueue, ScoresInARowWaitAsTheNewestButNeverReplaceTheOneOnItsWay) {
    RemoteRecord record;
    // The last argument tells whether the report at the front is being sent. While it is false the
    // front may be replaced, so 100 gives way to 300; while it is true, 350 has to wait behind,
    // where 900 can still replace it.
    QueueScore(record, 1, 100, false);
    QueueScore(record, 2, 300, false);  // replaces the one before: only the newest need go
    EXPECT_EQ(record.pending, (std::vector{Score(2, 300)}));

    QueueScore(record, 3, 350, true);  // the one waiting is being sent: this one waits behind it
    QueueScore(record, 4, 900, true);
    EXPECT_EQ(record.pending, (std::vector{Score(2, 300), Score(4, 900)}));

    QueueUnlock(record, "cherry", AT);
    QueueScore(record, 5, 1000, true);  // behind the unlock, so the unlock goes before it
    QueueUnlock(record, "cherry", AT + hours(1));  // waiting already: its first moment stays
    EXPECT_EQ(record.pending,
              (std::vector{Score(2, 300), Score(4, 900), Unlock("cherry"), Score(5, 1000)}));

    record.unlocked.push_back({.achievement_id = "wild", .at = AT});
    QueueUnlock(record, "wild", AT);  // the server has it
    EXPECT_EQ(record.pending.size(), 4u);
}

TEST(RemoteQueue, AFullQueueLetsTheOldestWaitingScoreGo) {
    RemoteRecord record;
    // Scores and unlocks alternate because neighbouring scores would merge and the queue would
    // never fill. It begins with Score(0, 0), a1, Score(2, 20), a3.
    for (std::size_t i = 0; i < MAX_PENDING_REPORTS; ++i) {
        if (i % 2 == 0) {
            QueueScore(record, static_cast<int64_t>(i), static_cast<int64_t>(i) * 10, true);
        } else {
            QueueUnlock(record, "a" + std::to_string(i), AT);
        }
    }
    ASSERT_EQ(record.pending.size(), MAX_PENDING_REPORTS);
    // Each report beyond the limit pushes out the oldest score that is not being sent: Score(2,
    // 20) for "b", then Score(4, 40) for "z". Unlocks stay, since no later report makes up for a
    // lost one, whereas a newer total covers an older.
    QueueUnlock(record, "b", AT);
    EXPECT_EQ(record.pending.size(), MAX_PENDING_REPORTS);
    QueueUnlock(record, "z", AT);
    QueueScore(record, 1'000, 99'000, true);
    ASSERT_EQ(record.pending.size(), MAX_PENDING_REPORTS);
    EXPECT_EQ(record.pending.front(), Score(0, 0)) << "the one on its way stays";
    EXPECT_EQ(record.pending[1], Unlock("a1"));
    EXPECT_EQ(record.pending.back(), Score(1'000, 99'000));
}

TEST(RemoteRecordFile, IsReadBackAsWrittenAndRefusedWhenItIsNotOne) {
    RemoteRecord record;
    record.server = "https://services.kestrune.example";
    record.pending = {Score(3, 900), Unlock("kestrune-ach-00017")};
    // The local player's mark is false in both rows: BoardRows sets it for whoever is signed in
    // when the rows are shown.
    record.board = RemoteBoard{
        .rows = {{.rank = 1, .player = "Nell", .value = 5000, .is_local_player = false}},
        .own = LeaderboardRow{.rank = 2, .player = "Ana", .value = 900, .is_local_player = false}};
    record.board_at = AT;
    record.unlocked = {{.achievement_id = "kestrune-ach-00016", .at = AT}};
    const auto read = ParseRemoteRecord(FormatRemoteRecord(record));
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, record);

    // Most entries break a single rule, such as negative or fractional spins, an empty achievement
    // id, a rank of 0, or a board or an unlock without its time. The last is well-formed JSON with
    // 300 * 1024 = 307,200 characters of padding, which is why the messages below print only the
    // first 80.
    const std::string damaged[] = {
        "",
        "[]",
        R"({"server": 1})",
        R"({"server": "s", "pending": [{"spins": -1, "total": 0}]})",
        R"({"server": "s", "pending": [{"spins": 1.5, "total": 0}]})",
        R"({"server": "s", "pending": [{"achievement": "", "at": "2027-01-06 10:00:00"}]})",
        R"({"server": "s", "pending": [{"achievement": "x", "at": "yesterday"}]})",
        R"({"server": "s", "board": {"rows": [{"rank": 0, "player": "A", "value": 1}]},
            "board_at": "2027-01-06 10:00:00"})",
        R"({"server": "s", "board": {"rows": []}})",
        R"({"server": "s", "unlocked": [{"id": "x"}]})",
        "{\"server\": \"s\", \"pad\": \"" + std::string(300 * 1024, 'x') + "\"}",
    };
    for (const std::string& text : damaged) {
        const auto refused = ParseRemoteRecord(text);
        EXPECT_FALSE(refused.has_value()) << text.substr(0, 80);
        // The left side is tested first, so error() is not called on a result that holds a value.
        // A refusal must also say why.
        EXPECT_FALSE(refused.has_value() || refused.error().empty()) << text.substr(0, 80);
    }
}

TEST(RemoteAnswers, OnlyWhatTheServerSendsIsTaken) {
    // Two players may share rank 1, and "own": null is a valid way to say that the player has no
    // row.
    const auto board = ParseBoard(
        R"({"span": "all", "rows": [{"rank": 1, "player": "Nell", "value": 5000},
            {"rank": 1, "player": "Bo", "value": 5000}], "own": null})");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->rows.size(), 2u);
    EXPECT_FALSE(board->own.has_value());
    const std::string refused[] = {
        R"({"rows": [{"rank": 1, "player": "", "value": 5}]})",
        R"({"rows": [{"rank": 1, "player": "a\u0007", "value": 5}]})",
        R"({"rows": [{"rank": 1, "player": "A", "value": -5}]})",
        R"({"rows": [{"rank": 1, "player": "A"}]})",
        R"({"rows": {}})",
        "not json",
    };
    for (const std::string& text : refused)
        EXPECT_FALSE(ParseBoard(text).has_value()) << text;

    HttpResult taken;
    taken.status = 409;
    EXPECT_EQ(ReadSignIn(taken).kind, SignInAnswer::Kind::Taken);
    HttpResult odd_secret;
    odd_secret.is_ok = true;
    odd_secret.status = 201;
    // A success status is not enough: a secret in the wrong form is treated like no answer at all,
    // so it cannot be taken for a usable one.
    const std::string body = R"({"player": "Ana", "secret": "not hex"})";
    odd_secret.body.assign(body.begin(), body.end());
    EXPECT_EQ(ReadSignIn(odd_secret).kind, SignInAnswer::Kind::Unreachable);

    struct Case {
        long status;
        bool is_ok;
        ReportAnswer answer;
    };
    // 409 and 422 are final for a report, so sending it again would not help. 429, 503 and 0,
    // which is no HTTP status, say nothing against the report itself, so it waits for another try.
    // 401 concerns the player and not the report.
    for (const Case c :
         {Case{200, true, ReportAnswer::Kept}, Case{409, false, ReportAnswer::Refused},
          Case{422, false, ReportAnswer::Refused}, Case{401, false, ReportAnswer::SignedOut},
          Case{429, false, ReportAnswer::Later}, Case{503, false, ReportAnswer::Later},
          Case{0, false, ReportAnswer::Later}}) {
        HttpResult result;
        result.status = c.status;
        result.is_ok = c.is_ok;
        EXPECT_EQ(ReadReport(result), c.answer) << c.status;
    }
}

TEST(RemoteAnswers, ThePlayersOwnRowIsMarkedOrAddedBelowTheTop) {
    const RemoteBoard board{.rows = {{1, "Nell", 5000, false}, {2, "Bo", 4000, false}},
                            .own = LeaderboardRow{140, "Ana", 20, false}};
    // Ana's rank of 140 lies outside the two rows, so her own row is added as a third and marked.
    const auto rows = BoardRows(board, "Ana");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (LeaderboardRow{140, "Ana", 20, true}));
    // Bo is already among the rows, so his is marked in place, and the board's own row, which is
    // Ana's, is not added.
    const auto bos = BoardRows(board, "Bo");
    ASSERT_EQ(bos.size(), 2u);
    EXPECT_TRUE(bos[1].is_local_player);
    EXPECT_FALSE(bos[0].is_local_player);
}

TEST(ServicesServerAddress, HttpsOrThisComputerOnly) {
    // The slash at the end is dropped, so paths can be appended to the address without doubling
    // it.
    EXPECT_EQ(ServicesServerAddress("https://services.kestrune.example/"),
              "https://services.kestrune.example");
    EXPECT_EQ(ServicesServerAddress("http://127.0.0.1:8750"), "http://127.0.0.1:8750");
    // Plain http is refused except for this computer, since a secret sent over it could be read on
    // the way. Other schemes, a user and password, a query, an empty text and one without a scheme
    // are refused as well.
    for (const char* refused : {"http://services.kestrune.example", "ftp://x.example",
                                "https://user:pw@x.example", "https://x.example/?a=1", "", "x"}) {
        EXPECT_FALSE(ServicesServerAddress(refused).has_value()) << refused;
    }
}

}  // namespace
}  // namespace kestrune
