/*
 * Keeps accounts, scores, weekly scores and achievements by running named statements in
 * transactions and turning the text rows they answer into typed values. On a fresh database
 * Migrate has to run first, because it makes the tables the account and score operations use. Each
 * operation hands Transact a lambda that writes into a local captured by reference, and the local
 * is returned once Transact has returned. A StoreError thrown in the lambda rolls the transaction
 * back and reaches the caller, except in IsHealthy, which turns it into false.
 */
#include "server/services_store.hpp"

#include <array>
#include <charconv>
#include <utility>

#include <sodium.h>

#include "server/accounts.hpp"

namespace kestrune {
namespace {

// The whole text has to be one decimal integer that fits 64 bits: "42" gives 42, while "", "42x"
// and "9223372036854775808" throw.
int64_t Number(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw StoreError("the database answered \"" + text.substr(0, 32) + "\" for a number");
    }
    return value;
}

int64_t Seconds(std::chrono::sys_seconds moment) {
    return moment.time_since_epoch().count();
}

// A new account's id: random, positive, 62 bits (no counter, so both databases make ids alike).
int64_t NewAccountId() {
    uint64_t bits = 0;
    randombytes_buf(&bits, sizeof bits);
    // The shift leaves 0 to 2^62 - 1 and the added 1 makes that 1 to 2^62, so an id is never zero
    // or negative.
    return static_cast<int64_t>(bits >> 2) + 1;
}

// Rows must come sorted by value, best first, since a tie is only noticed between neighbours.
std::vector<BoardRow> Ranked(const std::vector<SqlRow>& rows) {
    std::vector<BoardRow> ranked;
    ranked.reserve(rows.size());
    for (const SqlRow& row : rows) {
        if (row.size() < 2) throw StoreError("a board row without its columns");
        const int64_t value = Number(row[1]);
        // A tie takes the place of the row before it, any other row its position in the list:
        // values 50, 50, 30 get places 1, 1, 3.
        const int64_t place = !ranked.empty() && ranked.back().value == value
                                  ? ranked.back().rank
                                  : static_cast<int64_t>(ranked.size()) + 1;
        ranked.push_back({.rank = place, .player = row[0], .value = value});
    }
    return ranked;
}

}  // namespace

ServicesStore::ServicesStore(std::unique_ptr<SqlDatabase> database)
    : _database(std::move(database)) {
    // A second start answers 1, which is no failure. This has to come before NewAccountId draws
    // random bytes.
    if (sodium_init() < 0) throw StoreError("libsodium could not start");
}

void ServicesStore::Migrate() {
    std::vector<SqlRow> applied;
    // The table of notes is made before it is read, so a new database answers with no rows and
    // every step runs.
    _database->Transact([&](SqlTransaction& t) {
        t.Run("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY)");
        applied = t.Run("SELECT version FROM schema_migrations");
    });
    const auto is_applied = [&](std::size_t version) {
        for (const SqlRow& row : applied) {
            if (!row.empty() && row[0] == std::to_string(version)) return true;
        }
        return false;
    };
    const auto& steps = SchemaMigrations();
    // A step's version is its position in the list, counted from 1. New steps therefore go at the
    // end: one put in earlier would shift the numbers that existing databases have noted.
    for (std::size_t version = 1; version <= steps.size(); ++version) {
        if (is_applied(version)) continue;
        // The step and its note commit together: a step is never half done, nor done twice.
        _database->Transact([&](SqlTransaction& t) {
            t.Run(steps[version - 1]);
            t.Execute(Statement::NoteMigration, {static_cast<int64_t>(version)});
        });
    }
}

// The query goes through Transact, so beginning and committing are tried as well.
bool ServicesStore::IsHealthy() {
    try {
        bool is_ok = false;
        _database->Transact([&](SqlTransaction& t) {
            const auto rows = t.Query(Statement::Health, {});
            is_ok = rows.size() == 1 && !rows[0].empty() && rows[0][0] == "1";
        });
        return is_ok;
    } catch (const StoreError&) {
        return false;
    }
}

// The insert's row count is the answer: 1 when made, 0 when the name key exists. A clash of the id
// or the secret hash is outside the statement's conflict rule and fails as a StoreError.
bool ServicesStore::CreateAccount(std::string_view name, std::string_view secret_hash,
                                  std::chrono::sys_seconds now) {
    int64_t created = 0;
    _database->Transact([&](SqlTransaction& t) {
        created =
            t.Execute(Statement::CreateAccount, {NewAccountId(), std::string(name), NameKey(name),
                                                 std::string(secret_hash), Seconds(now)});
    });
    return created == 1;
}

std::optional<Account> ServicesStore::FindAccount(std::string_view secret_hash) {
    std::optional<Account> found;
    _database->Transact([&](SqlTransaction& t) {
        const auto rows = t.Query(Statement::FindAccount, {std::string(secret_hash)});
        // The hash column is unique, so there is one row or none, and none leaves the result
        // empty.
        if (rows.size() == 1 && rows[0].size() == 2) {
            found = Account{.id = Number(rows[0][0]), .name = rows[0][1]};
        }
    });
    return found;
}

ScoreVerdict ServicesStore::ReportScore(int64_t account_id, ScoreReport report,
                                        int64_t max_win_per_spin, std::chrono::sys_seconds now) {
    ScoreVerdict verdict = ScoreVerdict::Stale;
    _database->Transact([&](SqlTransaction& t) {
        // Taken before the last score is read, so two reports of one account cannot both be judged
        // against the same old score. The account's row is the one locked because a first report
        // has no score row yet.
        t.Query(Statement::LockAccount, {account_id});
        std::optional<ScoreReport> last;
        if (const auto rows = t.Query(Statement::LastScore, {account_id}); !rows.empty()) {
            if (rows[0].size() != 2) throw StoreError("a score row without its columns");
            last = ScoreReport{.spins = Number(rows[0][0]), .total = Number(rows[0][1])};
        }
        verdict = JudgeScore(last, report, max_win_per_spin);
        // This leaves only the lambda: the transaction commits with nothing saved and the verdict
        // still reaches the caller.
        if (verdict != ScoreVerdict::Accepted) return;

        const int64_t week = Seconds(WeekStart(now));
        // The week's figure counts from the total the player had when it began.
        int64_t base = last ? last->total : 0;
        // A week already begun keeps its base. With a last total of 1000, a first report of 1300
        // stores base 1000 and won 300; a later one of 1450 reads 1000 back and stores won 450.
        if (const auto rows = t.Query(Statement::WeekScore, {week, account_id}); !rows.empty()) {
            if (rows[0].size() != 2) throw StoreError("a week row without its columns");
            base = Number(rows[0][0]);
        }
        t.Execute(Statement::SaveScore, {account_id, report.spins, report.total, Seconds(now)});
        t.Execute(Statement::SaveWeekScore,
                  {week, account_id, base, report.total, report.total - base, Seconds(now)});
    });
    return verdict;
}

bool ServicesStore::ReportUnlock(int64_t account_id, std::string_view achievement_id,
                                 std::chrono::sys_seconds at) {
    int64_t saved = 0;
    _database->Transact([&](SqlTransaction& t) {
        saved = t.Execute(Statement::SaveUnlock,
                          {account_id, std::string(achievement_id), Seconds(at)});
    });
    return saved == 1;
}

Board ServicesStore::ReadBoard(BoardSpan span, std::optional<int64_t> account_id,
                               std::chrono::sys_seconds now, int64_t rows) {
    Board board;
    const int64_t week = Seconds(WeekStart(now));
    const bool is_week = span == BoardSpan::Week;
    _database->Transact([&](SqlTransaction& t) {
        board.rows = Ranked(is_week ? t.Query(Statement::TopWeek, {week, rows})
                                    : t.Query(Statement::TopScores, {rows}));
        if (!account_id) return;
        const auto own = is_week ? t.Query(Statement::OwnWeek, {week, *account_id})
                                 : t.Query(Statement::OwnScore, {*account_id});
        // A player without a row counts as 0 and so stands one place below everyone who has more
        // than 0.
        const int64_t value = own.empty() || own[0].empty() ? 0 : Number(own[0][0]);
        // Counting only higher values gives the same places as Ranked: among 50, 50, 30, a player
        // at 50 has 0 above and is 1st, one at 30 has 2 above and is 3rd. The count ignores the
        // limit on listed rows, so the place can lie beyond the list.
        const auto above = is_week ? t.Query(Statement::WeekAbove, {week, value})
                                   : t.Query(Statement::ScoresAbove, {value});
        if (above.empty() || above[0].empty()) throw StoreError("no count of the places above");
        board.own = BoardRow{.rank = Number(above[0][0]) + 1, .player = {}, .value = value};
    });
    return board;
}

std::vector<Unlock> ServicesStore::ReadUnlocks(int64_t account_id) {
    std::vector<Unlock> unlocks;
    _database->Transact([&](SqlTransaction& t) {
        for (const SqlRow& row : t.Query(Statement::Unlocks, {account_id})) {
            if (row.size() != 2) throw StoreError("an achievement row without its columns");
            unlocks.push_back(
                {.achievement_id = row[0],
                 .at = std::chrono::sys_seconds{std::chrono::seconds{Number(row[1])}}});
        }
    });
    return unlocks;
}

}  // namespace kestrune
