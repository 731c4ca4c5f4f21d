// Pictures of the game services of the game's own server over the game, for people to look at:
// the board of several players, the sign-in dialog's answer to a taken name, and the board's
// last copy while the server is away. Written only when KESTRUNE_SHOTS_DIR names a folder.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/game_services/remote/remote_game_services.hpp"
#include "platform/http/curl_http_client.hpp"
#include "platform/ui/label.hpp"
#include "server/accounts.hpp"
#include "services/game_services/game_service_ids.hpp"
#include "services/game_services/game_services_catalogue.hpp"
#include "session/game.hpp"
#include "tests/server/in_process_server.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

// Players who are on the board already, with their totals.
void AddEarlierPlayers(ServicesStore& store) {
    // Taken once and cut to whole seconds, so every account and every score below carries the same
    // moment.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // The totals stand in no order here, so a board sorted by total in the picture cannot owe its
    // order to the sequence in which players were added.
    const struct {
        const char* name;
        int64_t spins, total;
    } players[] = {{"Nell Varga", 9'000, 8'730'050},
                   {"Tomas Rii", 800, 402'000},
                   {"Ines Okafor", 2'100, 1'254'300},
                   {"Wren Halloway", 5'000, 3'115'500},
                   {"Jun Park", 120, 26'400}};
    for (const auto& player : players) {
        // The store is given only the hash of each secret. The same hash then finds the account
        // again, which is how the loop learns the id that the score is reported under.
        const std::string secret = NewSecret();
        ASSERT_TRUE(store.CreateAccount(player.name, SecretHash(secret), now));
        const auto account = store.FindAccount(SecretHash(secret));
        ASSERT_TRUE(account.has_value());
        store.ReportScore(account->id, {.spins = player.spins, .total = player.total},
                          1'600'000'000, now);
    }
}

// Replaces what the focused field holds: 24 presses of Backspace, the new text, then Return to
// submit. The keys and text go to whatever has the focus, so the dialog must be open before this
// is called.
void Type(HeadlessApp& app, std::string_view name) {
    for (int i = 0; i < 24; ++i)
        app.Key("Backspace");
    app.GetApp().Focus().Text(name);
    app.Key("Return");
}

TEST(RemoteServicesShots, TheBoardOfSeveralPlayersATakenNameAndTheOfflineCopy) {
    const auto shots = testing::ShotsFolder();
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    for (const testing::ReviewShape& shape : testing::ReviewShapes(true)) {
        SCOPED_TRACE(shape.name);
        const std::filesystem::path out = testing::ShapeFolder(*shots, shape);
        // Folder, server and database are new for each shape, so the name signed up in one round
        // is free again in the next. The folder is declared first and so removed last, after the
        // server and the game that keep files in it.
        testing::TempFolder folder;
        testing::InProcessServer server(folder / "services.db");
        AddEarlierPlayers(server.Store());
        CurlHttpClient http;
        testing::TestGame run(folder / "player", shape.options);
        HeadlessApp& app = run.app();
        // The catalogue, default name and fonts are taken from the desktop services' settings; the
        // server, the fixed count of 40 spins and the retry delay are the test's own.
        const DesktopGameServicesSettings own = DesktopGameServicesSettingsFor(run.folder());
        RemoteGameServices& services =
            AddRemoteGameServices(app.GetStage(), app.GetApp().Focus(), app.GetApp().Geometry(),
                                  run.clock, http, run.prefs(),
                                  {.server = server.Url(),
                                   .folder = run.folder(),
                                   .catalogue = own.catalogue,
                                   .default_name = own.default_name,
                                   .text_font = own.text_font,
                                   .title_font = own.title_font,
                                   .spin_count = [] { return int64_t{40}; },
                                   .first_retry = std::chrono::seconds(5)},
                                  LogSink{});
        run.UseGameServices(services);
        run.Start();
        ASSERT_TRUE(run.CollectDaily());
        app.Wait(1);

        ASSERT_TRUE(app.TapName("RankingButton"));
        app.Frames(2);
        // The same name as a player already on the board, in lower case: the server should refuse
        // it although the spelling differs.
        Type(app, "nell varga");
        // The answer comes from a real server over HTTP, so each turn also sleeps a millisecond of
        // real time. The loop ends at the refusal text, at a sign-in, or after 2000 turns.
        for (int i = 0; i < 2000 && !services.IsAuthenticated(); ++i) {
            app.Frames(1);
            if (Element* hint = app.FindTopMost("SignInHint")) {
                const Label* label = hint->GetComponent<Label>();
                if (label != nullptr && label->text == NAME_TAKEN_TEXT) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(app.Screenshot(out / "services_remote_name_taken.png"));

        Type(app, "Ana Lind");
        ASSERT_TRUE(app.WaitFor("Leaderboard", 10));
        // 1'840'000 lies between 3'115'500 and 1'254'300, so by total the new player comes third
        // of six, in the middle of the picture.
        services.ReportScore(1'840'000, GameServiceIds::leaderboard_total_wins, nullptr);
        app.Key("Escape");
        ASSERT_TRUE(app.TapName("RankingButton"));
        ASSERT_TRUE(app.WaitFor("LeaderboardNote", 10));
        ASSERT_TRUE(app.Screenshot(out / "services_remote_leaderboard.png"));
        app.Key("Escape");

        // Stopped only after the board has been shown once, as the copy shown offline has to come
        // from an earlier answer.
        server.Stop();
        ASSERT_TRUE(app.TapName("RankingButton"));
        ASSERT_TRUE(app.WaitFor("LeaderboardOldCopy", 10));
        ASSERT_TRUE(app.Screenshot(out / "services_remote_offline_board.png"));
        app.Key("Escape");
    }
}

}  // namespace
}  // namespace kestrune
