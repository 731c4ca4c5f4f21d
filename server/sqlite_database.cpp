/*
 * Runs the store's statements on one SQLite connection. Transact takes the mutex, begins a write
 * transaction, lends the work a Transaction and then commits, or rolls back when something was
 * thrown. Query and Execute use statements prepared at first need and kept until the destructor,
 * while fixed texts are prepared, run and finalized on the spot. Both ways end in Step, which
 * gathers the rows as text. The mutex guards the connection and the kept statements while
 * transactions run.
 */
#include "server/sqlite_database.hpp"

#include <string_view>
#include <type_traits>

#include <sqlite3.h>

namespace kestrune {
namespace {

std::string ErrorOf(sqlite3* db, std::string_view what) {
    return std::string(what) + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no database");
}

// The text of a statement as SQLite runs it: PostgreSQL's row lock has no SQLite form, and
// needs none (a write transaction holds the file).
std::string SqliteText(Statement statement) {
    std::string text(StatementText(statement));
    constexpr std::string_view LOCK = " FOR UPDATE";
    if (text.ends_with(LOCK)) text.resize(text.size() - LOCK.size());
    return text;
}

// Runs a statement to its end. It is reset on success and on a failed step alike, because a kept
// statement cannot take new values until it has been reset.
std::vector<SqlRow> Step(sqlite3* db, sqlite3_stmt* statement, int64_t* changed) {
    std::vector<SqlRow> rows;
    for (;;) {
        const int status = sqlite3_step(statement);
        if (status == SQLITE_DONE) break;
        if (status != SQLITE_ROW) {
            sqlite3_reset(statement);
            throw StoreError(ErrorOf(db, "statement failed"));
        }
        SqlRow& row = rows.emplace_back();
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            // An SQL NULL comes back as a null pointer, which a std::string cannot be made from,
            // so it becomes an empty text.
            row.emplace_back(text != nullptr ? text : "");
        }
    }
    // SQLite counts for the latest INSERT, UPDATE or DELETE, so the number means something only
    // after one of those. An insert stopped by DO NOTHING gives 0.
    if (changed != nullptr) *changed = sqlite3_changes(db);
    sqlite3_reset(statement);
    return rows;
}

}  // namespace

class SqliteDatabase::Transaction final : public SqlTransaction {
  public:
    explicit Transaction(SqliteDatabase& database) : _database(database) {}

    std::vector<SqlRow> Query(Statement statement,
                              std::initializer_list<SqlValue> values) override {
        return Run(statement, values, nullptr);
    }
    int64_t Execute(Statement statement, std::initializer_list<SqlValue> values) override {
        int64_t changed = 0;
        Run(statement, values, &changed);
        return changed;
    }
    // Only the first SQL statement in the text is run, as the tail pointer is not asked for.
    std::vector<SqlRow> Run(std::string_view fixed_sql) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_database._db, fixed_sql.data(), static_cast<int>(fixed_sql.size()),
                               &statement, nullptr) != SQLITE_OK) {
            throw StoreError(ErrorOf(_database._db, "statement not prepared"));
        }
        try {
            auto rows = Step(_database._db, statement, nullptr);
            sqlite3_finalize(statement);
            return rows;
        } catch (...) {
            sqlite3_finalize(statement);
            throw;
        }
    }

  private:
    std::vector<SqlRow> Run(Statement which, std::initializer_list<SqlValue> values,
                            int64_t* changed) {
        sqlite3_stmt* statement = _database.Prepared(which);
        // Values stay bound after a reset, so those of the previous use are dropped first.
        sqlite3_clear_bindings(statement);
        // SQLite counts parameters from 1, not 0.
        int index = 1;
        for (const SqlValue& value : values) {
            const int status = std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int64_t>) {
                        return sqlite3_bind_int64(statement, index, v);
                    } else {
                        // SQLite copies the text, since the binding outlasts this call while the
                        // caller's string may not.
                        return sqlite3_bind_text(statement, index, v.data(),
                                                 static_cast<int>(v.size()), SQLITE_TRANSIENT);
                    }
                },
                value);
            if (status != SQLITE_OK) throw StoreError(ErrorOf(_database._db, "value not bound"));
            ++index;
        }
        return Step(_database._db, statement, changed);
    }

    SqliteDatabase& _database;
};

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the message and has to be
        // closed; the text is copied before that.
        const std::string error = ErrorOf(_db, "cannot open " + file.string());
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError(error);
    }
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(_db, 5000);
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = FULL");
    // SQLite applies this to one connection and ignores it inside a transaction, so it is set here
    // at the start.
    Exec("PRAGMA foreign_keys = ON");
}

SqliteDatabase::~SqliteDatabase() {
    // Statements go before the connection, because sqlite3_close refuses while one is left. Slots
    // never used are null, which finalize accepts.
    for (sqlite3_stmt* statement : _statements)
        sqlite3_finalize(statement);
    sqlite3_close(_db);
}

void SqliteDatabase::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = std::string(sql) + ": " + (error != nullptr ? error : "failed");
        sqlite3_free(error);
        throw StoreError(why);
    }
}

sqlite3_stmt* SqliteDatabase::Prepared(Statement statement) {
    // A reference to the slot, so that preparing fills the array itself. The enum's value is the
    // index and the array is sized from Health, which must therefore stay last.
    sqlite3_stmt*& prepared = _statements.at(static_cast<std::size_t>(statement));
    if (prepared == nullptr) {
        const std::string text = SqliteText(statement);
        if (sqlite3_prepare_v3(_db, text.c_str(), static_cast<int>(text.size()),
                               SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
            prepared = nullptr;
            throw StoreError(ErrorOf(_db, "statement not prepared"));
        }
    }
    return prepared;
}

void SqliteDatabase::Transact(const std::function<void(SqlTransaction&)>& work) {
    // The mutex is not recursive, so the work must not call Transact again.
    std::lock_guard lock(_mutex);
    // Takes the write lock at once, so nothing read in the work can be changed by another
    // connection before the commit. It stands outside the try because a failed begin leaves
    // nothing to roll back.
    Exec("BEGIN IMMEDIATE");
    try {
        Transaction transaction(*this);
        work(transaction);
        Exec("COMMIT");
    } catch (...) {
        // The result is ignored: SQLite may already have rolled back by itself, and the first
        // error is the one to pass on.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace kestrune
