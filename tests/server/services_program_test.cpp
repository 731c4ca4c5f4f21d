// kestrune-services as it runs: started on each database, asked over HTTP and HTTPS, stopped
// by a signal, and killed at random moments while a player reports.
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/server/services_process.hpp"
#include "tests/server/store_backend.hpp"
#include "tests/support/loopback_server.hpp"
#include "tests/support/run_program.hpp"

namespace kestrune {
namespace {

using nlohmann::json;
using testing::Backend;
using testing::ServicesProcess;
using testing::StoreBackend;

// Each test starts the real server program as a child through ServicesProcess and talks to it over
// httplib. Url() is checked before Port() is used, because Port() parses the text after the URL's
// last colon and std::stoi throws when the URL is empty. The tests run per database take their
// address from a StoreBackend, which has already migrated the data, while the plain tests name a
// file in a temporary folder. The secret that sign-in returns goes back as a bearer header on the
// requests made for that player.
httplib::Headers Signed(const std::string& secret) {
    return {{"Authorization", "Bearer " + secret}};
}

class ServicesProgramTest : public ::testing::TestWithParam<Backend> {
  protected:
    // The backend member is built before SetUp runs, so its reason is already known here. Skipping
    // in SetUp also keeps the test body from starting a server with an empty address.
    void SetUp() override {
        if (const std::string why = backend.SkipReason(); !why.empty()) GTEST_SKIP() << why;
    }
    // Builds a new vector on each call, so a test can append its own options without changing what
    // the next start gets.
    std::vector<std::string> Database() const { return {"--database", backend.Address()}; }

    StoreBackend backend{GetParam()};
};

TEST_P(ServicesProgramTest, ServesLogsEachRequestWithoutSecretsAndStopsOnSigterm) {
    ServicesProcess server(Database());
    ASSERT_FALSE(server.Url().empty()) << server.Log();
    httplib::Client client("127.0.0.1", server.Port());
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // The server names the database it runs on, which shows that the address led it to the backend
    // this parameter stands for.
    EXPECT_EQ(json::parse(health->body)["database"],
              GetParam() == Backend::Sqlite ? "sqlite" : "postgresql");
    const auto signed_in = client.Post("/v1/sign-in", R"({"name": "Ana"})", "application/json");
    ASSERT_TRUE(signed_in);
    ASSERT_EQ(signed_in->status, 201);
    // Converting to std::string throws when the member is missing or is no string, so the 201 is
    // asserted first.
    const std::string secret = json::parse(signed_in->body)["secret"];
    const auto report = client.Post("/v1/scores", Signed(secret), R"({"spins": 1, "total": 100})",
                                    "application/json");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, 200);
    // A body over the bound is refused before it is read.
    const auto oversized =
        client.Post("/v1/scores", Signed(secret), std::string(64 * 1024, ' '), "application/json");
    ASSERT_TRUE(oversized);
    // The 65,536 spaces are no valid JSON either, so a 413 shows that the size was judged before
    // the content.
    EXPECT_EQ(oversized->status, 413);

    // Status 0 means the server handled the signal and left by itself; dying of SIGTERM would give
    // 256 + 15 = 271.
    EXPECT_EQ(server.Stop(), 0);
    // Read after Stop() has waited for the exit, so the log also holds the lines written during
    // shutdown.
    const std::string log = server.Log();
    EXPECT_NE(log.find("127.0.0.1 GET /health 200"), std::string::npos) << log;
    EXPECT_NE(log.find("127.0.0.1 POST /v1/sign-in 201"), std::string::npos) << log;
    EXPECT_NE(log.find("127.0.0.1 POST /v1/scores 200"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds a player's secret";
}

// The player reports after every spin, as the game does: a report that got no answer is sent
// again. The server is killed (SIGKILL) at random moments and started again on the same data;
// every report it acknowledged must still be there.
TEST_P(ServicesProgramTest, KilledAtRandomMomentsItLosesNoAcknowledgedReport) {
    std::mt19937 random(GetParam() == Backend::Sqlite ? 11 : 12);
    std::string secret;
    // Both live outside the rounds. The pending report is one spin ahead of the acknowledged one,
    // and it replaces that one only when a 200 arrives.
    json acknowledged = {{"spins", 0}, {"total", 0}};
    json pending = {{"spins", 1}, {"total", 900}};
    for (int round = 0; round < 6; ++round) {
        std::vector<std::string> arguments = Database();
        // Reports follow each other without a pause, and the loop below fails on an answer other
        // than 200, so the rate limits are set far above what a round can send.
        arguments.insert(arguments.end(),
                         {"--rate-per-account", "100000", "--rate-per-address", "100000"});
        ServicesProcess server(arguments);
        ASSERT_FALSE(server.Url().empty()) << server.Log();
        httplib::Client client("127.0.0.1", server.Port());
        // Short timeouts keep a request caught by the kill from holding up the round.
        client.set_connection_timeout(2);
        client.set_read_timeout(2);
        // What this server holds is at least what any server before it acknowledged.
        if (!secret.empty()) {
            const auto board = client.Get("/v1/leaderboard", Signed(secret));
            ASSERT_TRUE(board);
            const int64_t kept = json::parse(board->body)["own"]["value"];
            // A kill can fall between storing a report and answering it, so two totals are right.
            // With 900 acknowledged and 1,400 pending, the board may show 900 or 1,400; 899 would
            // mean a lost report.
            EXPECT_GE(kept, acknowledged["total"].get<int64_t>()) << "round " << round;
            EXPECT_LE(kept, pending["total"].get<int64_t>()) << "round " << round;
        } else {
            const auto signed_in =
                client.Post("/v1/sign-in", R"({"name": "Ana"})", "application/json");
            ASSERT_TRUE(signed_in && signed_in->status == 201);
            secret = json::parse(signed_in->body)["secret"];
        }
        std::atomic<bool> is_killed = false;
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 80));
            server.Kill();
            is_killed = true;
        });
        // The flag is set after Kill() has waited for the child to end, so a few more posts may
        // meet a dead server. They get no answer and leave the pending report as it is.
        while (!is_killed) {
            const auto answer =
                client.Post("/v1/scores", Signed(secret), pending.dump(), "application/json");
            if (!answer) continue;  // no answer: the same report goes again
            // A report that the last server stored but never answered arrives a second time, and
            // it too must be answered with 200.
            if (answer->status != 200) {
                // An ASSERT would return from the test with the killer thread still joinable, and
                // destroying such a thread ends the whole program.
                ADD_FAILURE() << answer->status << " " << answer->body;
                break;
            }
            acknowledged = pending;
            // Spins grow by one and the total by at least one, so each new report is newer and
            // larger than the last.
            pending = {{"spins", acknowledged["spins"].get<int64_t>() + 1},
                       {"total", acknowledged["total"].get<int64_t>() + 1 + random() % 1000}};
        }
        // After the break above the killer may still be asleep. It uses this round's server and
        // flag, so it must finish before they go out of scope.
        killer.join();
    }
    // Guards against a run that passes because hardly any report was acknowledged: six rounds must
    // bring more than six.
    EXPECT_GT(acknowledged["spins"].get<int64_t>(), 6);
}

INSTANTIATE_TEST_SUITE_P(Databases, ServicesProgramTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

TEST(ServicesProgram, ServesHttpsWithItsCertificateAndPlainHttpOnlyOnLoopback) {
    testing::TempFolder folder;
    const auto cert = folder / "cert.pem", key = folder / "key.pem";
    testing::WriteLoopbackCertificate(cert, key);
    const std::string database = (folder / "services.db").string();

    // Listening on all interfaces without a certificate must end the program at start, with status
    // 2 and a reason on stderr.
    const auto refused = testing::RunProgram(KESTRUNE_SERVICES_PROGRAM,
                                             {"--listen", "0.0.0.0:0", "--database", database});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("loopback"), std::string::npos) << refused.err;
    // A certificate without its key is refused at start too, rather than falling back to plain
    // HTTP.
    const auto half = testing::RunProgram(KESTRUNE_SERVICES_PROGRAM,
                                          {"--tls-cert", cert.string(), "--database", database});
    EXPECT_EQ(half.status, 2) << half.err;

    ServicesProcess server(
        {"--tls-cert", cert.string(), "--tls-key", key.string(), "--database", database});
    // With position 0, rfind can match only at the start, so this tests the prefix. The port after
    // it is whatever the system gave.
    ASSERT_EQ(server.Url().rfind("https://127.0.0.1:", 0), 0u) << server.Log();
    httplib::SSLClient secure("127.0.0.1", server.Port());
    // The written certificate serves as the client's authority, so with verification on, a
    // successful request shows that the server presented a certificate matching it.
    secure.set_ca_cert_path(cert.c_str());
    secure.enable_server_certificate_verification(true);
    const auto health = secure.Get("/health");
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);
    httplib::Client plain("127.0.0.1", server.Port());
    plain.set_read_timeout(2);
    const auto in_clear = plain.Get("/health");
    // Plain HTTP on the TLS port may get no answer or an error, depending on how the connection
    // ends; it must not get the health page.
    EXPECT_TRUE(!in_clear || in_clear->status != 200);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ServicesProgram, TheWebBuildsPagesMayCallItAndNoOtherPage) {
    testing::TempFolder folder;
    const std::string page = "https://play.kestrune.example";
    ServicesProcess server(
        {"--database", (folder / "services.db").string(), "--allow-origin", page});
    ASSERT_FALSE(server.Url().empty()) << server.Log();
    httplib::Client client("127.0.0.1", server.Port());
    for (const std::string& origin : {page, std::string("https://elsewhere.example")}) {
        const bool is_allowed = origin == page;
        // This is the preflight a browser sends before a cross-origin POST that carries an
        // Authorization header.
        const auto asked = client.Options(
            "/v1/scores", {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}});
        ASSERT_TRUE(asked);
        // A missing header reads as an empty string, so one comparison covers both the allowed and
        // the foreign origin.
        EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Origin"), is_allowed ? origin : "")
            << origin;
        if (is_allowed) {
            EXPECT_EQ(asked->status, 204);
            EXPECT_NE(asked->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
                      std::string::npos);
        }
        // The preflight is not enough: a browser also hides the answer itself from the page's
        // script unless it carries this header.
        const auto health = client.Get("/health", {{"Origin", origin}});
        ASSERT_TRUE(health);
        EXPECT_EQ(health->get_header_value("Access-Control-Allow-Origin"),
                  is_allowed ? origin : "");
    }
}

}  // namespace
}  // namespace kestrune
