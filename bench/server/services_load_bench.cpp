// Many players at once against the game-services server, as the game talks to it: each client
// keeps one connection and, for a fixed time, reports a new total after each "spin" and now and
// then reads the board. Prints the requests a second and the 50th and 99th percentile of the
// answer times of each kind, on SQLite and on a PostgreSQL cluster of its own:
//
//   kestrune_services_load [--clients N] [--seconds S]     (default 32 clients, 4 s a database)
//
// Every request goes to 127.0.0.1 only; the run ends by itself.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/http_server.hpp"
#include "server/postgres_database.hpp"
#include "server/services_api.hpp"
#include "server/services_store.hpp"
#include "server/sqlite_database.hpp"
#include "tests/server/postgres_cluster.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace kestrune;
using Clock = std::chrono::steady_clock;

// Measures a services server in its own process under parallel HTTP load, once for each SQL
// database. main builds a database and hands it to Run, which starts the server on a thread and
// one Play thread for each client. The players share nothing but the server and the end time: each
// fills a Latencies of its own, so no lock is needed. Run merges these after joining the players,
// and Percentile turns the merged times into the printed line.
struct Latencies {
    std::vector<double> reports;  // milliseconds
    std::vector<double> reads;
    int64_t failed = 0;
    int last_failure = 0;  // its HTTP status; below 0: no answer, the client's error negated
};

// Takes the values by copy, so sorting leaves the caller's order alone. The index is rounded down,
// with no interpolation: for 10 values, 0.99 * 9 = 8.91 picks index 8, the second largest. No
// values give 0, which prints like a very fast answer.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

// One player: signs in, then reports and reads until `end`.
void Play(int port, int index, Clock::time_point end, Latencies& out) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const auto signed_in =
        client.Post("/v1/sign-in", nlohmann::json{{"name", "Load " + std::to_string(index)}}.dump(),
                    "application/json");
    // A client that cannot sign in counts as one failure and sends nothing more, so the load is
    // then lower than the client count suggests.
    if (!signed_in || signed_in->status != 201) {
        ++out.failed;
        out.last_failure = signed_in ? signed_in->status : -static_cast<int>(signed_in.error());
        return;
    }
    const std::string secret = nlohmann::json::parse(signed_in->body)["secret"];
    const httplib::Headers headers = {{"Authorization", "Bearer " + secret}};
    // Running totals, not amounts per request: a report that fails is made up for by the next one,
    // which includes its spin.
    int64_t spins = 0, total = 0;
    for (int request = 0; Clock::now() < end; ++request) {
        const auto start = Clock::now();
        // Requests 4, 9, 14 and so on are reads, so four of five requests are reports.
        const bool is_read = request % 5 == 4;
        if (!is_read) {
            ++spins;
            // A spin adds 0 to 300, so the total never falls. Requests 0 to 3 add 0, 50, 100 and
            // 150: the fourth report says 4 spins and a total of 300.
            total += 50 * (request % 7);
        }
        const httplib::Result answer =
            is_read ? client.Get("/v1/leaderboard?span=all", headers)
                    : client.Post("/v1/scores", headers,
                                  nlohmann::json{{"spins", spins}, {"total", total}}.dump(),
                                  "application/json");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Failed requests leave no time behind, so they count in neither the percentiles nor the
        // requests a second.
        if (!answer || answer->status != 200) {
            ++out.failed;
            out.last_failure = answer ? answer->status : -static_cast<int>(answer.error());
            continue;
        }
        (is_read ? out.reads : out.reports).push_back(ms);
    }
}

void Run(std::string_view name, std::unique_ptr<SqlDatabase> database, int clients, int seconds) {
    ServicesStore store(std::move(database));
    store.Migrate();
    ApiSettings settings;
    settings.max_win_per_spin = 1'600'000'000;
    settings.per_address = {.per_second = 1e7, .burst = 1e7};
    settings.per_account = {.per_second = 1e7, .burst = 1e7};
    settings.sign_ins_per_address = {.per_second = 1e7, .burst = 1e7};
    ServicesApi api(store, settings);
    // Port 0 lets the system choose a free port, which Bind returns. There is a thread for each
    // client because each keeps its connection open throughout.
    ServicesHttpServer server(api, {.listen = {.host = "127.0.0.1", .port = 0, .is_loopback = true},
                                    .tls_cert = {},
                                    .tls_key = {},
                                    .allowed_origins = {},
                                    .threads = static_cast<std::size_t>(clients),
                                    .log = {}});
    // Binding comes before any thread starts, so the players know the port and a failure can
    // return with nothing to join.
    const Result<int> bound = server.Bind();
    if (!bound) {
        std::printf("%.*s: %s\n", static_cast<int>(name.size()), name.data(),
                    bound.error().c_str());
        return;
    }
    const int port = *bound;
    std::thread serving([&] { server.Run(); });

    // Sized once before the players start: they hold references to its elements, which a later
    // resize would invalidate.
    std::vector<Latencies> results(static_cast<std::size_t>(clients));
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> players;
    for (int i = 0; i < clients; ++i)
        players.emplace_back(Play, port, i, end, std::ref(results[static_cast<std::size_t>(i)]));
    for (std::thread& player : players)
        player.join();
    // Taken after the joins, because a request begun just before the end still runs to its answer.
    // It also includes the sign-ins, which are not counted as requests.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // The server is stopped only once the players are done, and its thread is joined before the
    // server it refers to is destroyed.
    server.Stop();
    serving.join();

    Latencies all;
    for (const Latencies& r : results) {
        all.reports.insert(all.reports.end(), r.reports.begin(), r.reports.end());
        all.reads.insert(all.reads.end(), r.reads.begin(), r.reads.end());
        all.failed += r.failed;
        // Keeps the failure of the highest-numbered client that had one, not the latest in time.
        if (r.failed > 0) all.last_failure = r.last_failure;
    }
    const double requests = static_cast<double>(all.reports.size() + all.reads.size());
    std::printf(
        "%-10.*s %3d clients  %8.0f requests/s  reports p50 %6.2f ms p99 %6.2f ms  "
        "board reads p50 %6.2f ms p99 %6.2f ms  failed %lld (last: %d)\n",
        static_cast<int>(name.size()), name.data(), clients, requests / elapsed,
        Percentile(all.reports, 0.5), Percentile(all.reports, 0.99), Percentile(all.reads, 0.5),
        Percentile(all.reads, 0.99), static_cast<long long>(all.failed), all.last_failure);
}

// The whole text must be a number within low and high, both included. For 1 to 512, "12x", "0",
// "600" and an overflowing number all give the fallback.
int Number(std::string_view text, int low, int high, int fallback) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && ptr == text.data() + text.size() && value >= low && value <= high
               ? value
               : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 32, seconds = 4;
    // Arguments are read in pairs: an unknown flag is skipped with its value, and a last flag
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--clients") clients = Number(argv[i + 1], 1, 512, clients);
        if (flag == "--seconds") seconds = Number(argv[i + 1], 1, 60, seconds);
    }
    {
        testing::TempFolder folder(testing::BenchFolderBase());
        Run("sqlite", std::make_unique<SqliteDatabase>(folder / "services.db"), clients, seconds);
    }
    testing::PostgresCluster cluster;
    // Without a cluster the run still ends with status 0, the SQLite line already printed.
    if (!cluster.SkipReason().empty()) {
        std::printf("postgresql: skipped, %s\n", cluster.SkipReason().c_str());
        return 0;
    }
    const std::string address = cluster.NewDatabase();
    // The second argument follows the client count only up to 64: 32 clients give 32, 512 give 64.
    Run("postgresql",
        std::make_unique<PostgresDatabase>(address,
                                           static_cast<std::size_t>(std::min(clients, 64))),
        clients, seconds);
    return 0;
}
