#pragma once

#include <array>
#include <filesystem>
#include <mutex>
#include <string>

#include "server/sql_database.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace kestrune {

// The server's database in one SQLite file (made when missing): one connection, one
// transaction at a time, the journal written ahead and synced at each commit, so a report that
// was answered survives the server being killed or the machine losing power.
class SqliteDatabase final : public SqlDatabase {
  public:
    explicit SqliteDatabase(const std::filesystem::path& file);  // throws StoreError
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Transact(const std::function<void(SqlTransaction&)>& work) override;
    std::string_view Kind() const override { return "sqlite"; }

  private:
    class Transaction;
    sqlite3_stmt* Prepared(Statement statement);
    void Exec(const char* sql);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Statement::Health) + 1> _statements{};
};

}  // namespace kestrune
