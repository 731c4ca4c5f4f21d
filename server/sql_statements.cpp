/*
 * Holds the SQL that both databases share: a text for each Statement, and the ordered steps that
 * build the tables those texts use. ServicesStore binds values and reads columns by position, so
 * the order of both must change here and there together. SQLite numbers a parameter such as $1 by
 * where it first appears in the text, so each text has to introduce $1, $2 and so on in rising
 * order to mean the same to both databases.
 */
#include "server/sql_database.hpp"

namespace kestrune {

std::string_view StatementText(Statement statement) {
    switch (statement) {
        // Only a clash on name_key is passed over, changing 0 rows; a clash on another unique
        // column is still an error.
        case Statement::CreateAccount:
            return "INSERT INTO accounts (id, name, name_key, secret_hash, created_at) "
                   "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (name_key) DO NOTHING";
        case Statement::FindAccount:
            return "SELECT id, name FROM accounts WHERE secret_hash = $1";
        case Statement::LockAccount:
            // PostgreSQL locks the row; SQLite's write transactions hold the whole file anyway.
            return "SELECT id FROM accounts WHERE id = $1 FOR UPDATE";
        case Statement::LastScore:
            return "SELECT spins, total FROM scores WHERE account_id = $1";
        // One row an account: the first report inserts it and later ones overwrite it. The moment
        // moves only when the total rises, so 500 reached at 10 and reported again at 20 keeps 10,
        // and the player keeps their order among equals.
        case Statement::SaveScore:
            return "INSERT INTO scores (account_id, spins, total, reached_at) VALUES ($1, $2, $3, "
                   "$4) "
                   "ON CONFLICT (account_id) DO UPDATE SET spins = excluded.spins, "
                   "total = excluded.total, reached_at = CASE WHEN excluded.total > scores.total "
                   "THEN excluded.reached_at ELSE scores.reached_at END";
        case Statement::WeekScore:
            return "SELECT base, total FROM weekly_scores WHERE week = $1 AND account_id = $2";
        // The update leaves base out, so the figure the week began with stays as first inserted.
        // The moment moves only when won rises, as in SaveScore.
        case Statement::SaveWeekScore:
            return "INSERT INTO weekly_scores (week, account_id, base, total, won, reached_at) "
                   "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (week, account_id) DO UPDATE SET "
                   "total = excluded.total, won = excluded.won, reached_at = CASE WHEN "
                   "excluded.won > weekly_scores.won THEN excluded.reached_at ELSE "
                   "weekly_scores.reached_at END";
        // Equal totals are listed by who reached them first, then by id, so the order is the same
        // at each reading. Players with a total of 0 are not listed.
        case Statement::TopScores:
            return "SELECT a.name, s.total FROM scores s JOIN accounts a ON a.id = s.account_id "
                   "WHERE s.total > 0 ORDER BY s.total DESC, s.reached_at, s.account_id LIMIT $1";
        case Statement::OwnScore:
            return "SELECT total FROM scores WHERE account_id = $1";
        case Statement::ScoresAbove:
            return "SELECT COUNT(*) FROM scores WHERE total > $1";
        case Statement::TopWeek:
            return "SELECT a.name, w.won FROM weekly_scores w JOIN accounts a ON a.id = "
                   "w.account_id "
                   "WHERE w.week = $1 AND w.won > 0 ORDER BY w.won DESC, w.reached_at, "
                   "w.account_id "
                   "LIMIT $2";
        case Statement::OwnWeek:
            return "SELECT won FROM weekly_scores WHERE week = $1 AND account_id = $2";
        // The comparison is strict, so players with equal figures do not push each other down.
        case Statement::WeekAbove:
            return "SELECT COUNT(*) FROM weekly_scores WHERE week = $1 AND won > $2";
        // A repeated unlock changes 0 rows and leaves the first moment as it was, which is how
        // ReportUnlock tells the two apart.
        case Statement::SaveUnlock:
            return "INSERT INTO achievements (account_id, achievement_id, unlocked_at) "
                   "VALUES ($1, $2, $3) ON CONFLICT (account_id, achievement_id) DO NOTHING";
        case Statement::Unlocks:
            return "SELECT achievement_id, unlocked_at FROM achievements WHERE account_id = $1 "
                   "ORDER BY unlocked_at, achievement_id";
        case Statement::NoteMigration:
            return "INSERT INTO schema_migrations (version) VALUES ($1)";
        case Statement::Health:
            return "SELECT 1";
    }
    // Reached only by a value outside the enum, since every named statement returns above.
    return "SELECT 1";
}

// Tables come before the indexes on them and the tables that refer to them, so the order matters.
// Each entry is a single SQL statement, because SQLite's preparing takes only the first one in a
// text. The two rank indexes have the same columns and directions as the ORDER BY of TopScores and
// TopWeek, so the best rows can be read without sorting. The list is built once and lives as long
// as the program, so the reference stays valid.
const std::vector<std::string_view>& SchemaMigrations() {
    // Moments are whole seconds since 1970 UTC; ids are random, so no dialect's counter is needed.
    static const std::vector<std::string_view> STEPS = {
        "CREATE TABLE accounts (id BIGINT PRIMARY KEY, name TEXT NOT NULL, "
        "name_key TEXT NOT NULL UNIQUE, secret_hash TEXT NOT NULL UNIQUE, created_at BIGINT NOT "
        "NULL)",
        "CREATE TABLE scores (account_id BIGINT PRIMARY KEY REFERENCES accounts (id), "
        "spins BIGINT NOT NULL, total BIGINT NOT NULL, reached_at BIGINT NOT NULL)",
        "CREATE INDEX scores_by_rank ON scores (total DESC, reached_at, account_id)",
        "CREATE TABLE weekly_scores (week BIGINT NOT NULL, account_id BIGINT NOT NULL "
        "REFERENCES accounts (id), base BIGINT NOT NULL, total BIGINT NOT NULL, won BIGINT NOT "
        "NULL, "
        "reached_at BIGINT NOT NULL, PRIMARY KEY (week, account_id))",
        "CREATE INDEX weekly_by_rank ON weekly_scores (week, won DESC, reached_at, account_id)",
        "CREATE TABLE achievements (account_id BIGINT NOT NULL REFERENCES accounts (id), "
        "achievement_id TEXT NOT NULL, unlocked_at BIGINT NOT NULL, "
        "PRIMARY KEY (account_id, achievement_id))",
    };
    return STEPS;
}

}  // namespace kestrune
