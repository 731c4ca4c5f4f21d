// The routes of the game-services server, called as the HTTP layer calls them: what a signed-in
// player may do, and what no request can do.
#include "server/services_api.hpp"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/game_services/game_service_ids.hpp"
#include "tests/server/store_backend.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using nlohmann::json;
using testing::Backend;
using testing::StoreBackend;

// Passes requests straight to ServicesApi::Handle, with no socket between, over a SQLite store
// that each test gets anew. SignIn returns the secret that later calls hand to Call, which sends
// it as a bearer token, and Everything reads a player's state back so that it can be compared
// before and after. The clock stands still and a spin may pay at most 1000, so the accepted and
// refused values in the tests follow from simple sums.
constexpr int64_t MOST = 1000;
// Noon, so an unlock at 11:00 on the same day lies in the past and one at 11:00 the next day in
// the future.
const sys_seconds NOW = sys_days{2027y / January / 6} + 12h;
const std::string CHERRY(GameServiceIds::achievement_triple_cherry);
const std::string WILD(GameServiceIds::achievement_triple_wild);

ApiSettings Settings() {
    ApiSettings settings;
    settings.max_win_per_spin = MOST;
    // High enough that the ordinary tests do not run into a limit; the rate test replaces all
    // three with small ones.
    settings.per_address = {.per_second = 1000, .burst = 1000};
    settings.per_account = {.per_second = 1000, .burst = 1000};
    settings.sign_ins_per_address = {.per_second = 1000, .burst = 1000};
    settings.now = [] { return NOW; };
    return settings;
}

class ServicesApiTest : public ::testing::Test {
  protected:
    // An empty secret leaves the authorization empty, which is how a signed-out player calls. The
    // address is the same for every call, so all of them draw on one address allowance.
    ApiResponse Call(std::string method, std::string path, std::string body = "",
                     std::string secret = "", std::string span = "") {
        return api.Handle({.method = std::move(method),
                           .path = std::move(path),
                           .span = std::move(span),
                           .authorization = secret.empty() ? "" : "Bearer " + secret,
                           .address = "127.0.0.1",
                           .body = std::move(body)});
    }
    // Signs a new player in; their secret.
    std::string SignIn(const std::string& name) {
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion cannot be used in a
        // function that returns a value.
        const ApiResponse answer = Call("POST", "/v1/sign-in", json{{"name", name}}.dump());
        EXPECT_EQ(answer.status, 201) << answer.body;
        return json::parse(answer.body, nullptr, false).value("secret", "");
    }
    // Everything a player can read back: the board with their row and their achievements.
    std::string Everything(const std::string& secret) {
        // The bodies are joined as plain text, so any change in either board or in the
        // achievements makes two snapshots differ. The secret matters for the board too, as it
        // decides the player's own row.
        return Call("GET", "/v1/leaderboard", "", secret).body +
               Call("GET", "/v1/leaderboard", "", secret, "week").body +
               Call("GET", "/v1/achievements", "", secret).body;
    }

    StoreBackend backend{Backend::Sqlite};
    // Must stay declared after the backend: members are built in order, and this one is given the
    // backend's store.
    ServicesApi api{backend.Store(), Settings()};
};

TEST_F(ServicesApiTest, APlayerSignsInReportsAndReadsTheBoard) {
    // The spaces around the name are trimmed: the board below shows "Ana".
    const std::string secret = SignIn("  Ana ");
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(Call("POST", "/v1/scores", R"({"spins": 4, "total": 2500})", secret).status, 200);
    EXPECT_EQ(Call("POST", "/v1/achievements",
                   json{{"id", CHERRY}, {"at", "2027-01-06 11:00:00"}}.dump(), secret)
                  .status,
              200);

    const json board = json::parse(Call("GET", "/v1/leaderboard", "", secret).body);
    EXPECT_EQ(board["rows"], json::parse(R"([{"rank": 1, "player": "Ana", "value": 2500}])"));
    EXPECT_EQ(board["own"], board["rows"][0]);
    const json signed_out = json::parse(Call("GET", "/v1/leaderboard").body);
    // The board can be read without signing in, but then there is no row of one's own.
    EXPECT_TRUE(signed_out["own"].is_null());
    const json unlocked = json::parse(Call("GET", "/v1/achievements", "", secret).body);
    EXPECT_EQ(unlocked["unlocked"],
              json::parse(R"([{"id": ")" + CHERRY + R"(", "at": "2027-01-06 11:00:00"}])"));
}

TEST_F(ServicesApiTest, ATakenNameIsAnsweredWithTheTextTheDialogShows) {
    SignIn("Ana");
    // Names are compared without regard to case, so "aNA" collides with "Ana".
    const ApiResponse answer = Call("POST", "/v1/sign-in", R"({"name": "aNA"})");
    EXPECT_EQ(answer.status, 409);
    EXPECT_EQ(json::parse(answer.body)["message"], NAME_TAKEN_MESSAGE);
}

TEST_F(ServicesApiTest, ForgedReplayedOversizedImpossibleAndUnsignedRequestsChangeNothing) {
    const std::string ana = SignIn("Ana");
    const std::string bo = SignIn("Bo");
    // The baseline for Ana's cases below: 10 spins and a total of 5000. Since no case may change
    // it, each one can be worked out from these two numbers.
    ASSERT_EQ(Call("POST", "/v1/scores", R"({"spins": 10, "total": 5000})", ana).status, 200);
    ASSERT_EQ(Call("POST", "/v1/achievements",
                   json{{"id", CHERRY}, {"at", "2027-01-06 11:00:00"}}.dump(), ana)
                  .status,
              200);
    const std::string before_ana = Everything(ana), before_bo = Everything(bo);

    // As long as a real secret, so its length alone does not give it away; the case with "ana"
    // covers a secret of the wrong form.
    const std::string forged(64, 'a');
    // A report Ana could truly send: one more spin and 100 more in total. Where it is refused, the
    // cause is the secret or the path and not the numbers.
    const std::string score_of = R"({"spins": 11, "total": 5100})";
    struct Case {
        const char* what;
        std::string method, path, body, secret;
        int status;
    };
    // 401 is for a secret that is absent or unknown, 400 for a request that cannot be read as
    // valid, 422 for a well-formed one that cannot be true, and 409 for a conflict with what is
    // stored. One spin after the baseline may add 1000, so 6001 is one too many, as is 1001 for
    // Bo's first spin. Sending the last report again is answered with 200, so a client may repeat
    // it, yet it must change nothing either.
    const std::vector<Case> cases = {
        {"no secret", "POST", "/v1/scores", score_of, "", 401},
        {"a forged secret", "POST", "/v1/scores", score_of, forged, 401},
        {"a secret of another form", "POST", "/v1/scores", score_of, "ana", 401},
        {"a forged unlock", "POST", "/v1/achievements",
         json{{"id", WILD}, {"at", "2027-01-06 11:00:00"}}.dump(), forged, 401},
        {"an older report again", "POST", "/v1/scores", R"({"spins": 9, "total": 4000})", ana, 409},
        {"the last report again", "POST", "/v1/scores", R"({"spins": 10, "total": 5000})", ana,
         200},
        {"a total that went down", "POST", "/v1/scores", R"({"spins": 11, "total": 4999})", ana,
         422},
        {"more than a spin pays", "POST", "/v1/scores", R"({"spins": 11, "total": 6001})", ana,
         422},
        {"a first report past what its spins pay", "POST", "/v1/scores",
         R"({"spins": 1, "total": 1001})", bo, 422},
        {"an oversized body", "POST", "/v1/scores",
         R"({"spins": 11, "total": 5100, "pad": ")" + std::string(2000, 'x') + "\"}", ana, 400},
        {"not JSON", "POST", "/v1/scores", "spins=11&total=5100", ana, 400},
        {"an unknown field", "POST", "/v1/scores", R"({"spins": 11, "total": 5100, "bet": 1})", ana,
         400},
        {"a negative count", "POST", "/v1/scores", R"({"spins": -11, "total": 5100})", ana, 400},
        {"a fraction", "POST", "/v1/scores", R"({"spins": 11.5, "total": 5100})", ana, 400},
        {"a number past 2^53", "POST", "/v1/scores",
         R"({"spins": 11, "total": 18446744073709551615})", ana, 400},
        {"a text for a number", "POST", "/v1/scores", R"({"spins": "11", "total": 5100})", ana,
         400},
        {"an unknown achievement", "POST", "/v1/achievements",
         R"({"id": "kestrune-ach-99999", "at": "2027-01-06 11:00:00"})", ana, 400},
        {"an unlock in the future", "POST", "/v1/achievements",
         json{{"id", WILD}, {"at", "2027-01-07 11:00:00"}}.dump(), ana, 422},
        {"an unlock at no real moment", "POST", "/v1/achievements",
         json{{"id", WILD}, {"at", "2027-02-30 11:00:00"}}.dump(), ana, 400},
        {"a taken name", "POST", "/v1/sign-in", R"({"name": "BO"})", "", 409},
        {"a name too long", "POST", "/v1/sign-in", R"({"name": "abcdefghijklmnopqrstu"})", "", 400},
        {"a name with a control character", "POST", "/v1/sign-in", "{\"name\": \"a\\u0007b\"}", "",
         400},
        {"scores read with GET", "GET", "/v1/scores", "", ana, 405},
        {"a path of no route", "POST", "/v1/scores/../sign-in", score_of, ana, 404},
        {"a board of no span", "GET", "/v1/leaderboard", "", "", 400},
    };
    for (const Case& c : cases) {
        // The table has no span column; its one leaderboard case is the one that asks for an
        // unknown span.
        const ApiResponse answer = c.path == "/v1/leaderboard"
                                       ? Call(c.method, c.path, c.body, c.secret, "month")
                                       : Call(c.method, c.path, c.body, c.secret);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        if (answer.status >= 400) {
            // Parsing without exceptions lets a body that is not JSON fail the check below instead
            // of ending the test. Every refusal must carry both fields.
            const json error = json::parse(answer.body, nullptr, false);
            EXPECT_TRUE(error.contains("error") && error.contains("message")) << c.what;
        }
    }
    EXPECT_EQ(Everything(ana), before_ana);
    EXPECT_EQ(Everything(bo), before_bo);
}

TEST_F(ServicesApiTest, RateLimitsHoldPerAccountAndPerAddress) {
    ApiSettings settings = Settings();
    settings.per_account = {.per_second = 0.001, .burst = 3};
    settings.per_address = {.per_second = 0.001, .burst = 8};
    settings.sign_ins_per_address = {.per_second = 0.001, .burst = 2};
    // A second API with its own limits over the same store, so players signed in through the
    // unhurried one are known here too. At 0.001 a second a used-up allowance needs 1000 seconds
    // to regain one request, so in practice only the bursts count.
    ServicesApi limited(backend.Store(), settings);
    const auto call = [&](std::string path, std::string body, std::string secret,
                          std::string address) {
        return limited
            .Handle({.method = "POST",
                     .path = std::move(path),
                     .span = "",
                     .authorization = secret.empty() ? "" : "Bearer " + secret,
                     .address = std::move(address),
                     .body = std::move(body)})
            .status;
    };
    EXPECT_EQ(call("/v1/sign-in", R"({"name": "Ana"})", "", "10.0.0.1"), 201);
    EXPECT_EQ(call("/v1/sign-in", R"({"name": "Bo"})", "", "10.0.0.1"), 201);
    EXPECT_EQ(call("/v1/sign-in", R"({"name": "Cy"})", "", "10.0.0.1"), 429);
    // The same name succeeds from another address, which shows both that the limit is per address
    // and that the refused attempt did not take the name.
    EXPECT_EQ(call("/v1/sign-in", R"({"name": "Cy"})", "", "10.0.0.2"), 201);

    // Signs in through the fixture's API, so none of the small allowances is spent on it.
    const std::string ana = SignIn("Dee");
    std::vector<int> statuses;
    // The spin count rises so that each report is newer than the last, and each comes from a new
    // address. Only the account's burst of 3 can then refuse the fourth.
    for (int spins = 1; spins <= 4; ++spins) {
        statuses.push_back(call("/v1/scores", json{{"spins", spins}, {"total", 0}}.dump(), ana,
                                "10.0.0." + std::to_string(10 + spins)));
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429})) << "one account, four addresses";
    // The address's own limit counts every route.
    int refused = 0;
    // Only answers of 429 are counted, whatever the other calls return. Ten requests against a
    // burst of 8 leave 2 refused.
    for (int i = 0; i < 10; ++i)
        refused += call("/v1/leaderboard", "", "", "10.0.0.99") == 429;
    EXPECT_EQ(refused, 2);
}

// Asked without a secret, so the check works for a caller who has no account.
TEST_F(ServicesApiTest, HealthSaysWhichDatabaseAnswers) {
    const ApiResponse answer = Call("GET", "/health");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(json::parse(answer.body)["database"], "sqlite");
}

}  // namespace
}  // namespace kestrune
