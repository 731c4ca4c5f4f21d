#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/sql_database.hpp"

namespace kestrune {

// The server's database on PostgreSQL, given a connection address ("postgresql://..." or
// "host=... dbname=..."): a pool of up to `connections` sessions, each with every statement
// prepared once; a request waits for a free one. A session that breaks is dropped and a new
// one opened for the next request. Any thread.
class PostgresDatabase final : public SqlDatabase {
  public:
    PostgresDatabase(std::string address, std::size_t connections);  // throws StoreError
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void Transact(const std::function<void(SqlTransaction&)>& work) override;
    std::string_view Kind() const override { return "postgresql"; }

  private:
    class Transaction;
    struct Session;  // one connection with its statements prepared
    std::unique_ptr<Session> Open();
    std::unique_ptr<Session> Take();
    void Give(std::unique_ptr<Session> session);

    std::string _address;
    std::size_t _connections;
    std::mutex _mutex;
    std::condition_variable _freed;
    std::vector<std::unique_ptr<Session>> _idle;
    std::size_t _open = 0;
};

}  // namespace kestrune
