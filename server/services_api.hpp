#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "server/rate_limiter.hpp"
#include "server/services_store.hpp"

namespace kestrune {

// One request as the server's routes see it, whatever carried it.
struct ApiRequest {
    std::string method;  // "GET", "POST"
    std::string path;
    std::string span;           // the query's "span" of the leaderboard
    std::string authorization;  // the Authorization header, "" when none
    std::string address;        // the peer's address, for its rate limit
    std::string body;
};

struct ApiResponse {
    int status = 200;
    std::string body;  // JSON
};

struct ApiSettings {
    int64_t max_win_per_spin = 0;  // MaxWinPerSpin()
    RateLimit per_address{.per_second = 20, .burst = 60};
    RateLimit per_account{.per_second = 10, .burst = 40};
    RateLimit sign_ins_per_address{.per_second = 0.2, .burst = 5};
    // An unlock moment later than now by more than this is refused (clocks differ a little).
    std::chrono::seconds clock_slack{600};
    std::function<std::chrono::sys_seconds()> now = [] {
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    };
};

// Texts the game shows as they come.
inline constexpr std::string_view NAME_TAKEN_MESSAGE = "That name is taken: choose another";

// The game-services routes, over JSON:
//   GET  /health                         {"status": "ok", "database": "sqlite"}; 503 when it fails
//   POST /v1/sign-in       {"name"}      201 {"player", "secret"}; 409 when the name is taken
//   POST /v1/scores        {"spins", "total"}            signed: 200 {"spins", "total"}
//   POST /v1/achievements  {"id", "at"}                  signed: 200 {"id", "new"}
//   GET  /v1/leaderboard?span=all|week   {"span", "rows": [{"rank", "player", "value"}], "own"}
//   GET  /v1/achievements                signed: {"unlocked": [{"id", "at"}]}
// Signed requests carry "Authorization: Bearer <secret>". Errors are {"error", "message"}:
// 400 a body that does not parse, 401 no or an unknown secret, 404, 405, 409 a report older
// than the last kept, 422 an impossible report, 429 over a rate limit, 503 the database
// failed. A refused request changes nothing. Any thread.
class ServicesApi {
  public:
    ServicesApi(ServicesStore& store, ApiSettings settings);

    ApiResponse Handle(const ApiRequest& request);

  private:
    ApiResponse Route(const ApiRequest& request);
    ApiResponse SignIn(const ApiRequest& request);
    ApiResponse ReportScore(const Account& account, const ApiRequest& request);
    ApiResponse ReportUnlock(const Account& account, const ApiRequest& request);
    ApiResponse Leaderboard(const ApiRequest& request);
    ApiResponse Unlocks(const Account& account);
    // The account of the request's secret; nothing, with `refused` set, otherwise.
    std::optional<Account> Signed(const ApiRequest& request, ApiResponse& refused);

    ServicesStore& _store;
    ApiSettings _settings;
    RateLimiter _per_address;
    RateLimiter _per_account;
    RateLimiter _sign_ins;
};

}  // namespace kestrune
