// The store of the game-services server on SQLite and on a PostgreSQL of the test's own: the
// same schema and the same answers on both.
#include "server/services_store.hpp"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/accounts.hpp"
#include "services/game_services/game_service_ids.hpp"
#include "tests/server/store_backend.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using testing::Backend;
using testing::StoreBackend;

// Calls ServicesStore directly, with no server between, and passes the time into each call that
// depends on it, so the tests cross weeks without waiting. The fixture makes a new StoreBackend
// for each test, and Player() returns the account ids that reports and boards are then asked with.
// A score report carries a player's running spins and total, not the gain of one spin, so its
// verdict depends on the reports before it and the order of calls matters.
constexpr int64_t MOST = 1000;  // the most one spin pays, in these tests
// Wednesday 6 January 2027, 12:00 UTC, and the same hour a week later.
const sys_seconds WEDNESDAY = sys_days{2027y / January / 6} + 12h;
// Seven days on lies past Monday 11 January, so reports at the two times count for different
// weeks.
const sys_seconds NEXT_WEDNESDAY = WEDNESDAY + days{7};

class ServicesStoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    // Store() dereferences a pointer that stays null when the backend could not start, so the skip
    // has to come before the test body.
    void SetUp() override {
        if (const std::string why = backend.SkipReason(); !why.empty()) GTEST_SKIP() << why;
    }

    // A new player; their account's id.
    int64_t Player(const std::string& name) {
        // The name also serves as the secret, so a test needs different names for different
        // players. EXPECT is used because an ASSERT cannot return from a function that has a
        // result; a failed creation shows up here, and an account that is not found gives id 0.
        EXPECT_TRUE(Store().CreateAccount(name, SecretHash(name), WEDNESDAY)) << name;
        const auto account = Store().FindAccount(SecretHash(name));
        return account ? account->id : 0;
    }
    // Asked of the backend each time, since Reopen() destroys the old store and a kept reference
    // would dangle.
    ServicesStore& Store() { return backend.Store(); }

    StoreBackend backend{GetParam()};
};

TEST_P(ServicesStoreTest, NamesAreTakenOnceWhateverTheirCase) {
    ASSERT_TRUE(Store().CreateAccount("Émile", SecretHash("one"), WEDNESDAY));
    for (const std::string other : {"Émile", "émile", "ÉMILE"}) {
        // Each attempt has a secret of its own, so a refusal comes from the name and not from a
        // secret already in use.
        EXPECT_FALSE(Store().CreateAccount(other, SecretHash(other + "2"), WEDNESDAY)) << other;
    }
    // Only case is folded, not accents: an E without the accent is another name.
    EXPECT_TRUE(Store().CreateAccount("Emile", SecretHash("two"), WEDNESDAY));

    const auto found = Store().FindAccount(SecretHash("one"));
    ASSERT_TRUE(found.has_value());
    // The name keeps the spelling it was created with, whatever form the comparison uses.
    EXPECT_EQ(found->name, "Émile");
    EXPECT_FALSE(Store().FindAccount(SecretHash("nobody")).has_value());
}

TEST_P(ServicesStoreTest, BoardRanksEachPlayersBestWithSharedPlaces) {
    const int64_t ana = Player("Ana"), bo = Player("Bo"), cy = Player("Cy");
    Player("Dee");  // signed in, never won: not on the board
    EXPECT_EQ(Store().ReportScore(ana, {.spins = 10, .total = 4000}, MOST, WEDNESDAY),
              ScoreVerdict::Accepted);
    EXPECT_EQ(Store().ReportScore(bo, {.spins = 10, .total = 9000}, MOST, WEDNESDAY),
              ScoreVerdict::Accepted);
    // Cy reaches Ana's total one second later. Both get place 2, so being first does not win a
    // tie.
    EXPECT_EQ(Store().ReportScore(cy, {.spins = 10, .total = 4000}, MOST, WEDNESDAY + 1s),
              ScoreVerdict::Accepted);

    const Board board = Store().ReadBoard(BoardSpan::AllTime, cy, WEDNESDAY);
    const std::vector<BoardRow> expected = {{1, "Bo", 9000}, {2, "Ana", 4000}, {2, "Cy", 4000}};
    EXPECT_EQ(board.rows, expected);
    ASSERT_TRUE(board.own.has_value());
    EXPECT_EQ(board.own->rank, 2);
    EXPECT_EQ(board.own->value, 4000);

    // The last argument bounds the rows: three players have scores, and one row comes back.
    EXPECT_EQ(Store().ReadBoard(BoardSpan::AllTime, std::nullopt, WEDNESDAY, 1).rows.size(), 1u);
}

TEST_P(ServicesStoreTest, OnlyReportsThatRealPlayCanMakeAreKept) {
    const int64_t ana = Player("Ana");
    struct Case {
        ScoreReport report;
        ScoreVerdict verdict;
    };
    // The cases run in order against one account, and a refused report leaves the kept one
    // unchanged. After the first, 3 spins and 3,000 are kept, so 4 spins with 4,001 would mean
    // 1,001 from a single spin, one over the bound. The last case gains nothing over six spins,
    // which is possible.
    const Case cases[] = {
        {{.spins = 3, .total = 3 * MOST}, ScoreVerdict::Accepted},  // the most 3 spins pay
        {{.spins = 3, .total = 3 * MOST}, ScoreVerdict::Repeated},  // sent again
        {{.spins = 2, .total = 100}, ScoreVerdict::Stale},          // an older one
        {{.spins = 3, .total = 100}, ScoreVerdict::Stale},          // the same spins, another total
        {{.spins = 4, .total = 2000}, ScoreVerdict::Impossible},    // the total went down
        {{.spins = 4, .total = 4 * MOST + 1}, ScoreVerdict::Impossible},  // more than one spin pays
        {{.spins = 9, .total = 3 * MOST}, ScoreVerdict::Accepted},        // six spins that lost
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store().ReportScore(ana, c.report, MOST, WEDNESDAY), c.verdict)
            << c.report.spins << " spins, " << c.report.total;
    }
    const Board board = Store().ReadBoard(BoardSpan::AllTime, ana, WEDNESDAY);
    ASSERT_EQ(board.rows.size(), 1u);
    // The refused totals left no trace: the board still shows 3,000.
    EXPECT_EQ(board.rows[0].value, 3 * MOST);
}

TEST_P(ServicesStoreTest, TheWeeksBoardCountsWhatWasWonSinceMonday) {
    const int64_t ana = Player("Ana"), bo = Player("Bo");
    Store().ReportScore(ana, {.spins = 100, .total = 50'000}, MOST, WEDNESDAY);
    Store().ReportScore(bo, {.spins = 10, .total = 2000}, MOST, WEDNESDAY);
    Store().ReportScore(ana, {.spins = 101, .total = 50'500}, MOST, NEXT_WEDNESDAY);
    Store().ReportScore(bo, {.spins = 12, .total = 3000}, MOST, NEXT_WEDNESDAY);
    Store().ReportScore(bo, {.spins = 13, .total = 3100}, MOST, NEXT_WEDNESDAY + 1h);

    // The week counts gains over the total held before it: Bo has 3,100 - 2,000 = 1,100 from two
    // reports, Ana 50,500 - 50,000 = 500. So Bo leads the week while Ana leads the board of all
    // time.
    const std::vector<BoardRow> week = {{1, "Bo", 1100}, {2, "Ana", 500}};
    EXPECT_EQ(Store().ReadBoard(BoardSpan::Week, std::nullopt, NEXT_WEDNESDAY).rows, week);
    const std::vector<BoardRow> all = {{1, "Ana", 50'500}, {2, "Bo", 3100}};
    EXPECT_EQ(Store().ReadBoard(BoardSpan::AllTime, std::nullopt, NEXT_WEDNESDAY).rows, all);
    // Sunday night is still that week; Monday starts the next, empty until someone reports.
    const sys_seconds monday = sys_days{2027y / January / 18};
    // One second before Monday 18 January, 00:00 UTC, is the last moment of the week that began on
    // the 11th.
    EXPECT_EQ(Store().ReadBoard(BoardSpan::Week, std::nullopt, monday - 1s).rows, week);
    const Board fresh = Store().ReadBoard(BoardSpan::Week, ana, monday);
    EXPECT_TRUE(fresh.rows.empty());
    // A player who is not among the rows still gets a standing of their own, here with a value of
    // 0.
    ASSERT_TRUE(fresh.own.has_value());
    EXPECT_EQ(fresh.own->value, 0);
}

TEST_P(ServicesStoreTest, AnAchievementKeepsItsFirstUnlock) {
    const int64_t ana = Player("Ana"), bo = Player("Bo");
    const std::string cherry(GameServiceIds::achievement_triple_cherry);
    EXPECT_TRUE(Store().ReportUnlock(ana, cherry, WEDNESDAY));
    // The second report returns false and must not move the date, which the unlocks read below
    // confirm.
    EXPECT_FALSE(Store().ReportUnlock(ana, cherry, NEXT_WEDNESDAY));
    // Unlocks are kept per account, so Ana's does not stand in the way of Bo's.
    EXPECT_TRUE(Store().ReportUnlock(bo, cherry, NEXT_WEDNESDAY));

    const std::vector<Unlock> anas = {{cherry, WEDNESDAY}};
    EXPECT_EQ(Store().ReadUnlocks(ana), anas);
    const std::vector<Unlock> bos = {{cherry, NEXT_WEDNESDAY}};
    EXPECT_EQ(Store().ReadUnlocks(bo), bos);
}

TEST_P(ServicesStoreTest, ARestartedServerFindsEverythingAndMigratesNothingTwice) {
    const int64_t ana = Player("Ana");
    Store().ReportScore(ana, {.spins = 5, .total = 700}, MOST, WEDNESDAY);
    // Each Reopen() closes the store and migrates the same data again, so the schema steps meet
    // tables that already exist.
    backend.Reopen();
    backend.Reopen();
    EXPECT_FALSE(Store().CreateAccount("ana", SecretHash("again"), WEDNESDAY));
    // Repeated shows that the earlier report survived. Had it been lost, 700 from 5 spins would be
    // possible play and come back as Accepted.
    EXPECT_EQ(Store().ReportScore(ana, {.spins = 5, .total = 700}, MOST, WEDNESDAY),
              ScoreVerdict::Repeated);
    EXPECT_TRUE(Store().IsHealthy());
}

INSTANTIATE_TEST_SUITE_P(Databases, ServicesStoreTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace kestrune
