// The game services of the game's own server in a headless app, against the real server in the
// test program: signing in through the service's dialog (and a taken name), reports queued
// while the server is away and sent in order when it is back, and the board's last copy.
#include "platform/game_services/remote/remote_game_services.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/http/curl_http_client.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/label.hpp"
#include "tests/server/in_process_server.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;

// Two sides can be stopped and started separately: a player's game, with its folder, secret store,
// web client and app, and a real server with its database in a folder of its own. What survives a
// restart shows where it is kept: the queue and the secret with the player, accounts and scores
// with the server. Answers travel over real HTTP, so waiting means running frames in real time
// until a condition holds, while the virtual clock only dates the reports. Several games may share
// one server, as when two players want the same name.
constexpr std::string_view BOARD = "kestrune-lb-000001";
constexpr std::string_view CHERRY = "kestrune-ach-00017";
constexpr std::string_view WILD = "kestrune-ach-00016";

GameServicesCatalogue Catalogue() {
    return {.leaderboards = {{std::string(BOARD), "Total Wins"}},
            .achievements = {{std::string(CHERRY), "Triple Cherry", "Three cherries"},
                             {std::string(WILD), "Triple Wild", "Three wilds"}}};
}

// One player's game: their folder and store, the web client and the service on a headless
// app, started again as often as a test likes.
struct PlayerGame {
    // The clock is kept by reference, so when a test advances the fixture's clock, this game sees
    // the new time at once.
    PlayerGame(std::string server_url, VirtualWallClock& clock_)
        : server(std::move(server_url)), clock(clock_) {
        Start();
    }

    void Start() {
        // The order matters: the service was handed the store by reference, so the app goes first
        // and the store after it. Both are gone before new ones are made, so no two stores or apps
        // work on the folder at the same time. The web client stays through restarts.
        services = nullptr;
        app.reset();
        prefs.reset();
        // The store gets an empty log sink, so `log` holds the service's lines alone; one test
        // relies on what the first of them says.
        prefs = std::make_unique<SecurePrefs>(folder.Path(), LogSink{});
        app = std::make_unique<HeadlessApp>();
        // The settings are put together anew at each start, so a test moves the player to another
        // server by changing `server` and calling Start. The spin count is a callback that reads
        // the current `spins`, and a first retry after one second keeps the tests with a stopped
        // server short.
        services = &AddRemoteGameServices(
            app->GetStage(), app->GetApp().Focus(), app->GetApp().Geometry(), clock, http, *prefs,
            {.server = server,
             .folder = folder.Path(),
             .catalogue = Catalogue(),
             .default_name = "Player",
             .text_font = "Fonts/ASAP-Bold",
             .title_font = "Fonts/RussoOne-Regular",
             .spin_count = [this] { return spins; },
             .first_retry = seconds(1)},
            [this](std::string_view line) { log.emplace_back(line); });
        app->Frames(1);
    }

    // Frames until `done` holds, for at most a few seconds of real time (answers take it).
    template <class Predicate>
    bool RunUntil(Predicate done) {
        // Measured on the steady clock, since the virtual clock moves only when a test advances
        // it. The condition is checked before the first frame, so one that already holds costs
        // nothing. After ten seconds the result is false, and callers that depend on the condition
        // assert it.
        const auto give_up = steady_clock::now() + seconds(10);
        while (!done()) {
            if (steady_clock::now() > give_up) return false;
            app->Frames(1);
            std::this_thread::sleep_for(milliseconds(1));
        }
        return true;
    }

    // Signs in through the dialog with `name`; the answer, when one came.
    std::optional<SignInStatus> SignIn(std::string_view name) {
        // Shared with the callback, which can outlive this call: a taken name leaves the dialog
        // open and the request unanswered, so SignIn returns nullopt while the service still holds
        // the callback.
        auto answer = std::make_shared<std::optional<SignInStatus>>();
        services->Authenticate(SignInPrompt::Allowed, [answer](SignInStatus s) { *answer = s; });
        app->Frames(1);
        // Eight presses empty the field for the names these tests leave in it, such as "Player"
        // with six letters or "ANA" with three. A longer one would need more.
        for (int i = 0; i < 8; ++i)
            app->Key("Backspace");
        app->GetApp().Focus().Text(name);
        app->Key("Return");
        // A refused name gives no answer, only a new hint, so the wait ends on either. This relies
        // on Return setting the hint to "Signing in..." at once. A closed dialog reads as "(none)"
        // and ends the wait as well.
        RunUntil([&] { return answer->has_value() || Shown("SignInHint") != "Signing in..."; });
        return *answer;
    }

    std::string Shown(std::string_view name) {
        Element* element = app->FindTopMost(name);
        Label* label = element != nullptr ? element->GetComponent<Label>() : nullptr;
        return label != nullptr ? label->text : "(none)";
    }

    std::string server;
    VirtualWallClock& clock;
    // The folder, the web client and the store are declared before the app, so they are destroyed
    // after it and the service never outlives what it uses.
    testing::TempFolder folder;
    CurlHttpClient http;
    std::unique_ptr<SecurePrefs> prefs;
    std::unique_ptr<HeadlessApp> app;
    RemoteGameServices* services = nullptr;
    // Set this before reporting a score; the service asks for it through the spin_count callback.
    int64_t spins = 0;
    std::vector<std::string> log;
};

struct RemoteServices : ::testing::Test {
    testing::TempFolder data;
    // Held by pointer so that a test can destroy the server and build another on the same
    // database. The data folder is declared first and so outlives it.
    std::unique_ptr<testing::InProcessServer> server =
        std::make_unique<testing::InProcessServer>(data / "services.db");
    // The player's clock agrees with the server's (an unlock later than the server's now is
    // refused).
    VirtualWallClock clock{floor<seconds>(system_clock::now())};

    // The server stopped and started again on its file and port.
    void RestartServer() {
        // The port is read before the server goes because a running game keeps the address it was
        // started with. The old server must be destroyed first, or its port and database would
        // still be in use.
        const int port = server->Port();
        server.reset();
        server = std::make_unique<testing::InProcessServer>(data / "services.db", port);
        ASSERT_EQ(server->Port(), port);
    }
};

TEST_F(RemoteServices, AFirstSignInKeepsTheAccountAndATakenNameIsAnsweredInTheDialog) {
    PlayerGame ana(server->Url(), clock);
    EXPECT_EQ(ana.SignIn("Ana"), SignInStatus::Success);
    EXPECT_TRUE(ana.services->IsAuthenticated());
    EXPECT_EQ(ana.services->Player(), "Ana");

    // Started again: signed in without a word, with the secret from the player's store.
    ana.Start();
    std::optional<SignInStatus> silent;
    // Answered within the call: no frame runs before the check, so the silent sign-in does not
    // wait for the server.
    ana.services->Authenticate(SignInPrompt::None, [&](SignInStatus s) { silent = s; });
    EXPECT_EQ(silent, SignInStatus::Success);

    PlayerGame other(server->Url(), clock);
    // "ANA" against "Ana": names that differ only in case count as the same. The result is nullopt
    // and not a failure status because the dialog is still open.
    EXPECT_EQ(other.SignIn("ANA"), std::nullopt);
    EXPECT_EQ(other.Shown("SignInHint"), NAME_TAKEN_TEXT);
    EXPECT_FALSE(other.services->IsAuthenticated());
    EXPECT_EQ(other.SignIn("Ana B."), SignInStatus::Success) << "the dialog stays for another name";
}

TEST_F(RemoteServices, ASecretIsNeverSentToAnotherServer) {
    PlayerGame ana(server->Url(), clock);
    ASSERT_EQ(ana.SignIn("Ana"), SignInStatus::Success);
    // A second server with its own database and address. The player's folder and store are
    // unchanged, so a secret is there, but it belongs to the first address and must not sign the
    // player in at this one.
    testing::InProcessServer elsewhere(data / "elsewhere.db");
    ana.server = elsewhere.Url();
    ana.Start();
    std::optional<SignInStatus> silent;
    ana.services->Authenticate(SignInPrompt::None, [&](SignInStatus s) { silent = s; });
    EXPECT_EQ(silent, SignInStatus::NeedsSignIn);
}

TEST_F(RemoteServices, ReportsMadeOfflineAreKeptAndSentInOrderWhenTheServerAnswers) {
    PlayerGame ana(server->Url(), clock);
    ASSERT_EQ(ana.SignIn("Ana"), SignInStatus::Success);
    // Stop ends the service but keeps the object, so RestartServer can still ask it for its port.
    server->Stop();

    const auto start = floor<seconds>(clock.UtcNow());
    // The spins are set before the report, because the service reads the count through its
    // callback.
    const auto report = [&](int64_t spins, int64_t total) {
        ana.spins = spins;
        ana.services->ReportScore(total, BOARD, nullptr);
    };
    // Four reports leave three in the queue. The unlock stands between 900 and 1500, so those two
    // stay apart, while 2100 directly follows 1500 and replaces it. The unlock is reported before
    // the clock moves, so its moment is `start`.
    report(3, 900);
    ana.services->ReportProgress(CHERRY, 100, nullptr);
    clock.Advance(minutes(1));
    report(5, 1500);
    report(8, 2100);  // waits behind the unlock with the one before: only the newest goes
    // Longer than the first retry of one second, so failed attempts are made in this time; they
    // must not take anything off the queue.
    ana.app->Wait(3);
    EXPECT_EQ(ana.services->Record().pending.size(), 3u);

    // The game closed and opened again while the server was away: the queue is in the folder.
    ana.Start();
    // The server is still stopped, so this sign-in and the queue come from the player's folder
    // alone.
    ana.services->Authenticate(SignInPrompt::None, nullptr);
    // Reports are compared whole, so the fields that a kind does not use must hold their empty
    // values after being read back from the file.
    const std::vector<PendingReport> expected = {
        {.kind = PendingReport::Kind::Score,
         .spins = 3,
         .total = 900,
         .achievement_id = {},
         .at = {}},
        {.kind = PendingReport::Kind::Unlock,
         .spins = 0,
         .total = 0,
         .achievement_id = std::string(CHERRY),
         .at = start},
        {.kind = PendingReport::Kind::Score,
         .spins = 8,
         .total = 2100,
         .achievement_id = {},
         .at = {}},
    };
    EXPECT_EQ(ana.services->Record().pending, expected);

    RestartServer();
    ASSERT_TRUE(ana.RunUntil([&] { return ana.services->IsIdle(); })) << ana.log.back();
    // Read straight from the server's store and not through the game, so it proves that the
    // reports arrived. One row with 2100 means the later total took the place of 900.
    const auto account =
        server->Store().ReadBoard(BoardSpan::AllTime, std::nullopt, floor<seconds>(clock.UtcNow()));
    ASSERT_EQ(account.rows.size(), 1u);
    EXPECT_EQ(account.rows[0].value, 2100);
    ASSERT_EQ(ana.services->Record().unlocked.size(), 1u);
    EXPECT_EQ(ana.services->Record().unlocked[0].at, expected[1].at) << "the moment it was won";
}

TEST_F(RemoteServices, OfflineTheBoardShowsItsLastCopyMarkedAsSuch) {
    PlayerGame ana(server->Url(), clock);
    ASSERT_EQ(ana.SignIn("Ana"), SignInStatus::Success);
    ana.spins = 4;
    // Reported just before the screen opens, so the score has to reach the server before the board
    // is fetched for "3,200" to be shown.
    ana.services->ReportScore(3200, BOARD, nullptr);
    ana.services->ShowLeaderboard(BOARD);
    ASSERT_TRUE(ana.RunUntil([&] { return ana.app->FindTopMost("LeaderboardNote") != nullptr; }));
    EXPECT_EQ(ana.Shown("Total"), "3,200");
    // Closes the screen so that the next ShowLeaderboard, with the server stopped, has to open it
    // anew from the kept copy.
    ana.app->Key("Escape");

    server->Stop();
    ana.services->ShowLeaderboard(BOARD);
    ASSERT_TRUE(
        ana.RunUntil([&] { return ana.app->FindTopMost("LeaderboardOldCopy") != nullptr; }));
    // Only the beginning is compared, because the rest of the text depends on when the copy was
    // made.
    EXPECT_EQ(ana.Shown("LeaderboardOldCopy").rfind("Offline: copy of ", 0), 0u);
    EXPECT_EQ(ana.Shown("Total"), "3,200");
    EXPECT_EQ(ana.Shown("Player"), "Ana");
}

TEST_F(RemoteServices, AReportTheServerRefusesLeavesTheQueueAndAnUnknownPlayerIsSignedOut) {
    PlayerGame ana(server->Url(), clock);
    ASSERT_EQ(ana.SignIn("Ana"), SignInStatus::Success);
    ana.spins = 1;
    // 1 << 40 is 1,099,511,627,776. The unlock queued behind this score can arrive only if the
    // refused score is dropped and not tried again for ever.
    ana.services->ReportScore(int64_t{1} << 40, BOARD, nullptr);  // more than one spin pays
    ana.services->ReportProgress(WILD, 100, nullptr);
    ASSERT_TRUE(ana.RunUntil([&] { return ana.services->IsIdle(); }));
    ASSERT_EQ(ana.services->Record().unlocked.size(), 1u) << "the refused score held nothing up";
    EXPECT_TRUE(server->Store()
                    .ReadBoard(BoardSpan::AllTime, std::nullopt, floor<seconds>(clock.UtcNow()))
                    .rows.empty());

    // The server lost its accounts: the player's secret means nothing there any more.
    const int port = server->Port();
    // Destroyed and not just stopped, so the database is closed before its files are removed.
    // SQLite keeps recent writes in the -wal file, with -shm as its index, so all three go; remove
    // does not mind one that is missing.
    server.reset();
    for (const char* file : {"services.db", "services.db-wal", "services.db-shm"})
        std::filesystem::remove(data / file);
    server = std::make_unique<testing::InProcessServer>(data / "services.db", port);
    ana.spins = 2;
    ana.services->ReportScore(500, BOARD, nullptr);
    // The game learns of the lost account from the answer to a report. It then signs the player
    // out and empties the queue, since no account is left to send it for.
    ASSERT_TRUE(ana.RunUntil([&] { return !ana.services->IsAuthenticated(); }));
    EXPECT_TRUE(ana.services->Record().pending.empty());
}

TEST_F(RemoteServices, ADamagedQueueIsSetAsideAndTheGameStartsAfresh) {
    PlayerGame ana(server->Url(), clock);
    // The app goes before the file is overwritten, so the old service cannot write its own record
    // over the damaged one.
    ana.services = nullptr;
    ana.app.reset();
    testing::WriteBytes(ana.folder / std::string(REMOTE_SERVICES_FILE_NAME), {'{', 'x'});
    ana.Start();
    EXPECT_TRUE(ana.services->Record().pending.empty());
    // The fresh record takes the server's address from the settings, as nothing could be read from
    // the file.
    EXPECT_EQ(ana.services->Record().server, server->Url());
    bool is_set_aside = false;
    for (const std::string& name : ana.folder.Names())
        is_set_aside |= name.find("damaged") != std::string::npos;
    EXPECT_TRUE(is_set_aside);
    ASSERT_FALSE(ana.log.empty());
    // The log has run since the first start, so this also requires that an ordinary start logs
    // nothing.
    EXPECT_NE(ana.log.front().find("set aside"), std::string::npos) << ana.log.front();
}

TEST_F(RemoteServices, SigningOutForgetsTheSecretAndTheReportsNobodyCouldSend) {
    PlayerGame ana(server->Url(), clock);
    ASSERT_EQ(ana.SignIn("Ana"), SignInStatus::Success);
    // With the server stopped the score cannot leave the queue, so signing out has to discard it;
    // kept, it could go out under the next player's name.
    server->Stop();
    ana.services->ReportScore(100, BOARD, nullptr);
    ana.services->SignOut();
    EXPECT_FALSE(ana.services->IsAuthenticated());
    EXPECT_TRUE(ana.services->Record().pending.empty());
    ana.Start();
    std::optional<SignInStatus> silent;
    ana.services->Authenticate(SignInPrompt::None, [&](SignInStatus s) { silent = s; });
    EXPECT_EQ(silent, SignInStatus::NeedsSignIn);
}

}  // namespace
}  // namespace kestrune
