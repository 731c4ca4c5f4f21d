/*
 * Answers the game-services routes. Handle applies the limit per address and turns a database
 * failure into a 503, while Route picks the handler by path and method. Routes that need an
 * account go through Signed and the limit per account before their handler runs; the handlers
 * parse the body, call the store and build the JSON answer. The object itself keeps only its
 * settings and the three rate limiters between requests; accounts, scores and unlocks live in the
 * store.
 */
#include "server/services_api.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/system/utc_text.hpp"
#include "server/accounts.hpp"
#include "server/requests.hpp"

namespace kestrune {
namespace {

using nlohmann::json;

ApiResponse Answer(int status, const json& body) {
    return {.status = status, .body = body.dump()};
}

// The shape every error answer shares: a short code for programs and a message for people.
ApiResponse Refuse(int status, std::string_view code, std::string_view message) {
    return Answer(status, json{{"error", code}, {"message", message}});
}

json RowJson(const BoardRow& row) {
    return json{{"rank", row.rank}, {"player", row.player}, {"value", row.value}};
}

}  // namespace

// The store is held by reference and must outlive this object. The limiters read _settings, not
// the moved-from parameter, which works because _settings is declared before them and so is built
// first.
ServicesApi::ServicesApi(ServicesStore& store, ApiSettings settings)
    : _store(store),
      _settings(std::move(settings)),
      _per_address(_settings.per_address),
      _per_account(_settings.per_account),
      _sign_ins(_settings.sign_ins_per_address) {}

ApiResponse ServicesApi::Handle(const ApiRequest& request) {
    // The health check takes no token, so a monitor still gets its answer when its address is over
    // the limit. Everything else pays before any routing or database work.
    if (request.path != "/health" && !_per_address.Allow(request.address)) {
        return Refuse(429, "rate_limited", "Too many requests from this address: try again soon");
    }
    try {
        return Route(request);
    } catch (const StoreError&) {
        // What failed goes to the server's own log through the health check, never to a player.
        return Refuse(503, "unavailable", "The service is not available: try again later");
    }
}

ApiResponse ServicesApi::Route(const ApiRequest& request) {
    const bool is_get = request.method == "GET";
    const bool is_post = request.method == "POST";
    if (request.path == "/health") {
        if (!is_get) return Refuse(405, "method", "GET only");
        if (!_store.IsHealthy()) return Refuse(503, "unavailable", "the database does not answer");
        return Answer(200, json{{"status", "ok"}, {"database", _store.Kind()}});
    }
    if (request.path == "/v1/sign-in") {
        if (!is_post) return Refuse(405, "method", "POST only");
        return SignIn(request);
    }
    if (request.path == "/v1/leaderboard") {
        if (!is_get) return Refuse(405, "method", "GET only");
        return Leaderboard(request);
    }
    // The order of the tests sets the answer: an unknown path gives 404 and a wrong method 405
    // before the secret is looked at, so neither costs a database read.
    const bool is_scores = request.path == "/v1/scores";
    const bool is_achievements = request.path == "/v1/achievements";
    if (!is_scores && !is_achievements) return Refuse(404, "not_found", "no such route");
    if (is_scores ? !is_post : !(is_get || is_post)) return Refuse(405, "method", "not here");
    ApiResponse refused;
    const auto account = Signed(request, refused);
    if (!account) return refused;
    // Counted only once the account is known, under its id, so requests with a wrong secret never
    // use up a player's tokens. Reading the unlocks takes a token too.
    if (!_per_account.Allow(std::to_string(account->id))) {
        return Refuse(429, "rate_limited", "Too many reports: try again soon");
    }
    if (is_scores) return ReportScore(*account, request);
    return is_post ? ReportUnlock(*account, request) : Unlocks(*account);
}

std::optional<Account> ServicesApi::Signed(const ApiRequest& request, ApiResponse& refused) {
    // A header of the wrong form never reaches the store. The store is asked by the secret's hash,
    // as SignIn hands it only the hash; a malformed and an unknown secret get the same 401.
    const auto secret = ParseBearer(request.authorization);
    std::optional<Account> account =
        secret ? _store.FindAccount(SecretHash(*secret)) : std::nullopt;
    if (!account) refused = Refuse(401, "unauthorized", "Sign in first");
    return account;
}

ApiResponse ServicesApi::SignIn(const ApiRequest& request) {
    // This token comes on top of the one Handle took, and is spent even when the body is bad or
    // the name taken. With the default settings, five sign-ins may come at once, then one every 1
    // / 0.2 = 5 seconds.
    if (!_sign_ins.Allow(request.address)) {
        return Refuse(429, "rate_limited", "Too many sign-ins from this address: try again later");
    }
    const auto parsed = ParseSignIn(request.body);
    if (!parsed) return Refuse(400, "bad_request", parsed.error());
    const std::string secret = NewSecret();
    if (secret.empty()) return Refuse(503, "unavailable", "no random source");
    if (!_store.CreateAccount(parsed->name, SecretHash(secret), _settings.now())) {
        return Refuse(409, "name_taken", NAME_TAKEN_MESSAGE);
    }
    // The only answer that carries the secret: the store was given just its hash, so it cannot be
    // read back later.
    return Answer(201, json{{"player", parsed->name}, {"secret", secret}});
}

ApiResponse ServicesApi::ReportScore(const Account& account, const ApiRequest& request) {
    const auto parsed = ParseScoreReport(request.body);
    if (!parsed) return Refuse(400, "bad_request", parsed.error());
    const ScoreReport report = *parsed;
    switch (_store.ReportScore(account.id, report, _settings.max_win_per_spin, _settings.now())) {
        case ScoreVerdict::Accepted:
        // A repeat is answered like the first time, so a game that lost the answer can simply send
        // the report again.
        case ScoreVerdict::Repeated:
            return Answer(200, json{{"spins", report.spins}, {"total", report.total}});
        case ScoreVerdict::Stale:
            return Refuse(409, "stale", "an older report than the last one kept");
        case ScoreVerdict::Impossible:
            break;
    }
    return Refuse(422, "impossible", "no play of that many spins wins that total");
}

ApiResponse ServicesApi::ReportUnlock(const Account& account, const ApiRequest& request) {
    const auto parsed = ParseAchievementReport(request.body);
    if (!parsed) return Refuse(400, "bad_request", parsed.error());
    // With the default slack of 600 seconds and now at 12:00:00, an unlock at 12:10:00 passes and
    // one at 12:10:01 is refused.
    if (parsed->at > _settings.now() + _settings.clock_slack) {
        return Refuse(422, "impossible", "an unlock in the future");
    }
    const bool is_new = _store.ReportUnlock(account.id, parsed->id, parsed->at);
    return Answer(200, json{{"id", parsed->id}, {"new", is_new}});
}

ApiResponse ServicesApi::Leaderboard(const ApiRequest& request) {
    const auto span = ParseBoardSpan(request.span);
    if (!span) return Refuse(400, "bad_request", "span is all or week");
    std::optional<Account> account;
    // Signing is optional here: without the header the board is read for nobody. A header that is
    // given must be valid, and a bad one gets 401 rather than the anonymous board.
    if (!request.authorization.empty()) {
        ApiResponse refused;
        account = Signed(request, refused);
        if (!account) return refused;
    }
    Board board = _store.ReadBoard(*span, account ? std::optional(account->id) : std::nullopt,
                                   _settings.now());
    json rows = json::array();
    for (const BoardRow& row : board.rows)
        rows.push_back(RowJson(row));
    json body{{"span", *span == BoardSpan::Week ? "week" : "all"}, {"rows", std::move(rows)}};
    if (board.own) {
        // This reads `account`, so the store may fill `own` only when it was given an account id.
        board.own->player = account->name;
        body["own"] = RowJson(*board.own);
    } else {
        // Set to null rather than left out, so the answer has the same fields for everyone.
        body["own"] = nullptr;
    }
    return Answer(200, body);
}

ApiResponse ServicesApi::Unlocks(const Account& account) {
    // Made an array from the start, so a player without unlocks gets [] and not null.
    json unlocked = json::array();
    for (const Unlock& unlock : _store.ReadUnlocks(account.id)) {
        unlocked.push_back(
            json{{"id", unlock.achievement_id}, {"at", FormatUtc(unlock.at, UtcLayout::Readable)}});
    }
    return Answer(200, json{{"player", account.name}, {"unlocked", std::move(unlocked)}});
}

}  // namespace kestrune
