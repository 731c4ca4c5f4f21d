#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "server/postgres_database.hpp"
#include "server/services_store.hpp"
#include "server/sqlite_database.hpp"
#include "tests/server/postgres_cluster.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune::testing {

// The two databases the server keeps its store in; the tests of the store and of the routes
// run on each.
enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// A fresh, migrated store on one backend: a SQLite file in a temporary folder, or a new
// database of a PostgreSQL cluster of the test's own. Reopen() opens the same data again, as a
// restarted server does.
class StoreBackend {
  public:
    explicit StoreBackend(Backend backend) : _backend(backend) {
        if (backend == Backend::Postgres) {
            _cluster = std::make_unique<PostgresCluster>();
            if (!_cluster->SkipReason().empty()) return;
            _address = _cluster->NewDatabase();
        } else {
            _address = (_folder / "services.db").string();
        }
        Reopen();
    }

    // Why this backend cannot run here; "" when it runs.
    std::string SkipReason() const {
        if (_cluster && !_cluster->SkipReason().empty()) return _cluster->SkipReason();
        if (_address.empty()) return "no database could be made in the test's cluster";
        return "";
    }

    void Reopen() {
        if (!SkipReason().empty()) return;
        _store.reset();
        std::unique_ptr<SqlDatabase> database;
        if (_backend == Backend::Postgres) {
            database = std::make_unique<PostgresDatabase>(_address, 4);
        } else {
            database = std::make_unique<SqliteDatabase>(_address);
        }
        _store = std::make_unique<ServicesStore>(std::move(database));
        _store->Migrate();
    }

    ServicesStore& Store() { return *_store; }
    // What kestrune-services takes as --database.
    const std::string& Address() const { return _address; }

  private:
    Backend _backend;
    TempFolder _folder;
    std::unique_ptr<PostgresCluster> _cluster;
    std::string _address;
    std::unique_ptr<ServicesStore> _store;
};

}  // namespace kestrune::testing
