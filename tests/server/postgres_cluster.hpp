#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "tests/support/temp_folder.hpp"
#include "tests/support/unprivileged.hpp"

namespace kestrune::testing {

// A PostgreSQL server of the test's own: a fresh cluster in a temporary folder, started with
// Debian's initdb and pg_ctl, listening on a socket in that folder only (no network port). The
// server will not run as root, so under root the cluster belongs to "nobody". When the
// programs are missing or the cluster does not start, SkipReason() says why and nothing runs.
class PostgresCluster {
  public:
    PostgresCluster() {
        const std::filesystem::path bin = FindBin();
        if (bin.empty()) {
            _skip_reason = "no PostgreSQL server programs under /usr/lib/postgresql";
            return;
        }
        _bin = bin;
        _data = _folder.Path() / "data";
        Unprivileged::Give(_folder.Path());
        const std::string as_user = ::geteuid() == 0 ? "runuser -u nobody -- " : "";
        const std::string log = (_folder.Path() / "server.log").string();
        if (!Run(as_user + (bin / "initdb").string() + " -D " + _data.string() +
                 " -U kestrune --auth=trust -E UTF8 --locale=C.UTF-8 >" +
                 (_folder.Path() / "initdb.log").string() + " 2>&1")) {
            _skip_reason = "initdb failed (see " + (_folder.Path() / "initdb.log").string() + ")";
            return;
        }
        _port = 20000 + static_cast<int>(::getpid() % 20000);
        const std::string options = "-c listen_addresses='' -k " + _folder.Path().string() +
                                    " -p " + std::to_string(_port) + " -c fsync=on";
        if (!Run(as_user + (bin / "pg_ctl").string() + " -D " + _data.string() + " -o \"" +
                 options + "\" -l " + log + " -w -t 60 start >/dev/null 2>&1")) {
            _skip_reason = "the PostgreSQL server did not start (see " + log + ")";
            return;
        }
        _pg_ctl = as_user + (bin / "pg_ctl").string() + " -D " + _data.string();
        _is_running = true;
    }
    ~PostgresCluster() {
        if (_is_running) Run(_pg_ctl + " -m immediate -w stop >/dev/null 2>&1");
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    const std::string& SkipReason() const { return _skip_reason; }

    // The connection address of a database of the cluster ("postgres" is always there).
    std::string Address(const std::string& database = "postgres") const {
        return "host=" + _folder.Path().string() + " port=" + std::to_string(_port) +
               " user=kestrune dbname=" + database;
    }

    // A new empty database, for one test's store; its connection address.
    std::string NewDatabase() {
        const std::string name = "kestrune_" + std::to_string(++_databases);
        const std::filesystem::path own = _bin / "psql";
        const std::string program = std::filesystem::exists(own) ? own.string() : "psql";
        const std::string psql = program + " -q -h " + _folder.Path().string() + " -p " +
                                 std::to_string(_port) +
                                 " -U kestrune -d postgres -c 'CREATE "
                                 "DATABASE " +
                                 name + "' >/dev/null 2>&1";
        return Run(psql) ? Address(name) : std::string();
    }

  private:
    static std::filesystem::path FindBin() {
        std::error_code error;
        std::vector<std::filesystem::path> found;
        for (const auto& entry :
             std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
            if (std::filesystem::exists(entry.path() / "bin" / "initdb", error))
                found.push_back(entry.path() / "bin");
        }
        std::sort(found.begin(), found.end());
        return found.empty() ? std::filesystem::path() : found.back();
    }
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

    TempFolder _folder;
    std::filesystem::path _bin;
    std::filesystem::path _data;
    std::string _pg_ctl;
    std::string _skip_reason;
    int _port = 0;
    int _databases = 0;
    bool _is_running = false;
};

}  // namespace kestrune::testing
