// kestrune-services: the game-services server every copy of the game shares: players' accounts,
// the total-wins leaderboard and the achievements, over HTTPS with JSON.

#include <chrono>
#include <csignal>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include <CLI/CLI.hpp>
#include <pthread.h>

#include "platform/system/command_line.hpp"
#include "server/http_server.hpp"
#include "server/postgres_database.hpp"
#include "server/report_rules.hpp"
#include "server/server_options.hpp"
#include "server/services_api.hpp"
#include "server/sqlite_database.hpp"

namespace kestrune {
namespace {

// Lines come from the server's request threads and the stopping thread as well as the main one;
// the lock keeps each line whole.
std::mutex log_mutex;

void Log(std::string_view line) {
    std::lock_guard lock(log_mutex);
    std::cerr << "kestrune-services: " << line << '\n';
}

// The form of the address alone picks the database; db_connections matters only to PostgreSQL.
std::unique_ptr<SqlDatabase> OpenDatabase(const ServerOptions& options) {
    if (IsPostgresAddress(options.database)) {
        return std::make_unique<PostgresDatabase>(options.database, options.db_connections);
    }
    return std::make_unique<SqliteDatabase>(options.database);
}

// SIGTERM and SIGINT are taken by one thread that waits for them, so the server stops between
// requests rather than inside a signal handler.
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

// Returns 0 after a stop and 1 when the address cannot be bound; exceptions, such as a database
// that cannot be reached, go up to main. The store, the API and the server are declared in that
// order because each uses the one before it and must be destroyed first.
int Serve(const ServerOptions& options) {
    // Dereferenced without a check, so the options must have passed CheckServerOptions and hold an
    // address that parses.
    const ListenAddress listen = *ParseListenAddress(options.listen);
    ServicesStore store(OpenDatabase(options));
    store.Migrate();

    const auto start = std::chrono::steady_clock::now();
    ApiSettings settings;
    settings.max_win_per_spin = MaxWinPerSpin();
    // The burst scales with the rate: 5 requests a second allow 15 at once from one address, and
    // 20 at once for one account below.
    settings.per_address = {.per_second = options.rate_per_address,
                            .burst = options.rate_per_address * 3};
    settings.per_account = {.per_second = options.rate_per_account,
                            .burst = options.rate_per_account * 4};
    Log("the most one spin pays is " + std::to_string(settings.max_win_per_spin) +
        " (worked out in " +
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count()) +
        " ms)");
    ServicesApi api(store, settings);
    ServicesHttpServer server(api, {.listen = listen,
                                    .tls_cert = options.tls_cert,
                                    .tls_key = options.tls_key,
                                    .allowed_origins = options.allowed_origins,
                                    .threads = options.threads,
                                    .log = Log});
    const Result<int> bound = server.Bind();
    if (!bound) {
        Log(bound.error());
        return 1;
    }
    const int port = *bound;
    // An IPv6 host needs brackets to keep its colons apart from the port: "::1" with port 8443
    // becomes "[::1]:8443".
    const std::string host =
        listen.host.find(':') != std::string::npos ? "[" + listen.host + "]" : listen.host;
    const std::string served =
        (options.tls_cert.empty() ? "http://" : "https://") + host + ":" + std::to_string(port);
    Log("listening on " + served + " with " + std::string(store.Kind()));
    // Written only after Bind, so whoever waits for the file finds a listening socket and the real
    // port, even when port 0 was asked for.
    if (!options.ready_file.empty()) {
        std::ofstream(options.ready_file) << served << '\n';
    }

    const sigset_t signals = StopSignals();
    // sigwait needs the signals blocked in every thread, which main has seen to. The thread uses
    // this function's locals by reference, so it must be joined before they go.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        if (signal == SIGTERM || signal == SIGINT) Log("stopping");
        server.Stop();
    });
    server.Run();
    // Run() also ends when the listening socket fails: wake the waiting thread then.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    Log("stopped");
    return 0;
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
    using namespace kestrune;
    // Blocked before any thread starts, so only the waiting thread ever takes them.
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    ServerOptions options;
    CLI::App cli{"kestrune-services: the game services every copy of Kestrune shares"};
    AddServerOptions(cli, options);
    // A status here means the run ends at once, before any option is checked or database opened.
    if (const auto status = ParseCommandLine(cli, argc, argv, "kestrune-services")) return *status;
    if (const Result<> checked = CheckServerOptions(options); !checked) {
        std::cerr << "kestrune-services: " << checked.error() << '\n';
        return BAD_COMMAND_LINE_STATUS;
    }
    try {
        return Serve(options);
    } catch (const std::exception& e) {
        std::cerr << "kestrune-services: " << e.what() << '\n';
        return 1;
    }
}
