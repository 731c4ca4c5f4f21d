/*
 * Runs the store's prepared statements on PostgreSQL through a bounded pool of connections.
 * Transact borrows a session with Take, runs the caller's work in one transaction, commits, and
 * hands the session back with Give. The mutex guards the idle list and the count of open sessions,
 * and failures reach the caller as StoreError.
 */
#include "server/postgres_database.hpp"

#include <type_traits>
#include <utility>

#include <pqxx/pqxx>

namespace kestrune {
namespace {

// Counts on Health being the last enumerator and on values running from 0 without gaps; a
// statement added after it would not be prepared.
constexpr std::size_t STATEMENTS = static_cast<std::size_t>(Statement::Health) + 1;

std::string NameOf(Statement statement) {
    return "k" + std::to_string(static_cast<int>(statement));
}

// A NULL field becomes an empty string, so callers cannot tell the two apart.
std::vector<SqlRow> Rows(const pqxx::result& result) {
    std::vector<SqlRow> rows;
    rows.reserve(result.size());
    for (const auto& row : result) {
        SqlRow& out = rows.emplace_back();
        for (const auto& field : row)
            out.emplace_back(field.is_null() ? "" : field.c_str());
    }
    return rows;
}

// Parameters travel as text: the integer 42 is sent as "42", and strings go unchanged.
std::vector<std::string> Texts(std::initializer_list<SqlValue> values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const SqlValue& value : values) {
        texts.push_back(std::visit(
            [](const auto& v) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int64_t>) {
                    return std::to_string(v);
                } else {
                    return v;
                }
            },
            value));
    }
    return texts;
}

}  // namespace

struct PostgresDatabase::Session {
    explicit Session(const std::string& address) : connection(address) {}
    pqxx::connection connection;
};

// Refers to the transaction that Transact holds, so it must not be kept after the work returns.
class PostgresDatabase::Transaction final : public SqlTransaction {
  public:
    explicit Transaction(pqxx::work& work) : _work(work) {}

    std::vector<SqlRow> Query(Statement statement,
                              std::initializer_list<SqlValue> values) override {
        return Rows(Exec(statement, values));
    }
    int64_t Execute(Statement statement, std::initializer_list<SqlValue> values) override {
        return static_cast<int64_t>(Exec(statement, values).affected_rows());
    }
    std::vector<SqlRow> Run(std::string_view fixed_sql) override {
        return Rows(_work.exec(std::string(fixed_sql)));
    }

  private:
    pqxx::result Exec(Statement statement, std::initializer_list<SqlValue> values) {
        const std::vector<std::string> texts = Texts(values);
        return _work.exec_prepared(NameOf(statement), pqxx::prepare::make_dynamic_params(texts));
    }

    pqxx::work& _work;
};

// A limit of 0 is raised to 1, since otherwise Take would wait forever.
PostgresDatabase::PostgresDatabase(std::string address, std::size_t connections)
    : _address(std::move(address)), _connections(connections == 0 ? 1 : connections) {
    Give(Take());  // the address is tried now, so a wrong one stops the server at start
}

PostgresDatabase::~PostgresDatabase() = default;

// Prepared statements belong to one connection, so every new session prepares the full set before
// it is used.
std::unique_ptr<PostgresDatabase::Session> PostgresDatabase::Open() {
    try {
        auto session = std::make_unique<Session>(_address);
        for (std::size_t i = 0; i < STATEMENTS; ++i) {
            const auto statement = static_cast<Statement>(i);
            session->connection.prepare(NameOf(statement), std::string(StatementText(statement)));
        }
        return session;
    } catch (const std::exception& e) {
        throw StoreError(std::string("cannot reach PostgreSQL: ") + e.what());
    }
}

// Prefers an idle session, opens a new one while under the limit, and otherwise waits for Give.
// _open counts idle, lent and still connecting sessions.
std::unique_ptr<PostgresDatabase::Session> PostgresDatabase::Take() {
    std::unique_lock lock(_mutex);
    _freed.wait(lock, [&] { return !_idle.empty() || _open < _connections; });
    if (!_idle.empty()) {
        auto connection = std::move(_idle.back());
        _idle.pop_back();
        return connection;
    }
    // The place is claimed before unlocking, so threads connecting at the same time cannot pass
    // the limit, and a slow connect holds up nobody else. A failed one gives its place back.
    ++_open;
    lock.unlock();
    try {
        return Open();
    } catch (...) {
        lock.lock();
        --_open;
        _freed.notify_one();
        throw;
    }
}

// A null or closed session frees its place instead of joining the idle list; either way one waiter
// can go on.
void PostgresDatabase::Give(std::unique_ptr<Session> session) {
    std::lock_guard lock(_mutex);
    if (session != nullptr && session->connection.is_open()) {
        _idle.push_back(std::move(session));
    } else {
        --_open;
    }
    _freed.notify_one();
}

void PostgresDatabase::Transact(const std::function<void(SqlTransaction&)>& work) {
    std::unique_ptr<Session> connection = Take();
    try {
        {
            // The inner block ends the transaction, rolling it back if the work threw, before the
            // session goes back to the pool.
            pqxx::work transaction(connection->connection);
            Transaction statements(transaction);
            work(statements);
            transaction.commit();
        }
        Give(std::move(connection));
    } catch (const pqxx::broken_connection& e) {
        Give(nullptr);
        throw StoreError(std::string("PostgreSQL went away: ") + e.what());
    } catch (const pqxx::in_doubt_error& e) {
        // The commit may or may not have taken effect, so the caller cannot assume either.
        Give(nullptr);
        throw StoreError(std::string("PostgreSQL commit in doubt: ") + e.what());
    } catch (const StoreError&) {
        // The work's own StoreError passes on with its message unchanged.
        Give(std::move(connection));
        throw;
    } catch (const std::exception& e) {
        Give(std::move(connection));
        throw StoreError(std::string("PostgreSQL: ") + e.what());
    }
}

}  // namespace kestrune
