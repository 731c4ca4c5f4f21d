#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrune {

// What the store asks of a database: a few statements, each prepared once and run with bound
// values (never text made from a request), inside transactions. SQLite and PostgreSQL read
// the same texts: "$1", "$2" ... are parameters to both.
enum class Statement {
    CreateAccount,  // id, name, name key, secret hash, created at: 1 row, or 0 when the name is
                    // taken
    FindAccount,    // secret hash -> id, name
    LockAccount,    // id: holds the account's reports until the transaction ends
    LastScore,      // id -> spins, total
    SaveScore,      // id, spins, total, at
    WeekScore,      // week, id -> base, total
    SaveWeekScore,  // week, id, base, total, won, at
    TopScores,      // limit -> name, total
    OwnScore,       // id -> total
    ScoresAbove,    // total -> count
    TopWeek,        // week, limit -> name, won
    OwnWeek,        // week, id -> won
    WeekAbove,      // week, won -> count
    SaveUnlock,     // id, achievement, at: 1 row, or 0 when it was unlocked before
    Unlocks,        // id -> achievement, at
    NoteMigration,  // version: the schema step done
    Health,         // -> 1
};

// The text of a statement in the SQL both databases speak.
std::string_view StatementText(Statement statement);

// The schema, one step a migration, in order; both databases run the same steps, each once,
// and note it in schema_migrations.
const std::vector<std::string_view>& SchemaMigrations();

// A bound value: a whole number or a text.
using SqlValue = std::variant<int64_t, std::string>;
// One row of an answer, each column as text (whole numbers in decimal).
using SqlRow = std::vector<std::string>;

// Any failure of the database itself (gone, full, refused): the request fails as a whole and
// nothing of its transaction stays.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One transaction's statements.
class SqlTransaction {
  public:
    virtual ~SqlTransaction() = default;
    virtual std::vector<SqlRow> Query(Statement statement,
                                      std::initializer_list<SqlValue> values) = 0;
    // The rows the statement changed.
    virtual int64_t Execute(Statement statement, std::initializer_list<SqlValue> values) = 0;
    // A fixed text of this program's own with no values (the schema's steps and their notes).
    virtual std::vector<SqlRow> Run(std::string_view fixed_sql) = 0;
};

class SqlDatabase {
  public:
    virtual ~SqlDatabase() = default;
    // Runs `work` in one transaction, committed when it returns and rolled back when it throws;
    // throws StoreError when the database fails. Any thread.
    virtual void Transact(const std::function<void(SqlTransaction&)>& work) = 0;
    virtual std::string_view Kind() const = 0;  // "sqlite", "postgresql"
};

}  // namespace kestrune
