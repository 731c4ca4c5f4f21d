/*
 * Builds the four HTTP calls to the game-services server and turns their answers, or the stored
 * copies of them, into typed values. Calls append a "/v1/..." path to an address that
 * ServicesServerAddress has already trimmed and checked. Answers go through Object, then through
 * field checks such as Count and Row; a missing key becomes JSON null, which fails the type
 * checks, so absent and mistyped fields are handled alike. ParseBoard and ParseUnlocks also read
 * the player's stored record, so a change to the shapes they accept affects saved files too.
 */
#include "platform/game_services/remote/remote_protocol.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/game_services/player_name.hpp"
#include "platform/http/web_address.hpp"
#include "platform/system/utc_text.hpp"

namespace kestrune {
namespace {

using nlohmann::json;

constexpr std::string_view JSON_TYPE = "Content-Type: application/json";
constexpr std::size_t SECRET_LENGTH = 64;
// 2^53 = 9007199254740992: whole numbers up to here are exact in a double, so they survive JSON
// tools that keep numbers as doubles.
constexpr int64_t LARGEST_VALUE = int64_t{1} << 53;

std::string Bearer(std::string_view secret) {
    return "Authorization: Bearer " + std::string(secret);
}

// The size is tested before parsing, which also bounds text that did not come over HTTP. With the
// last argument false, the parser returns a discarded value on bad JSON instead of throwing.
// Callers rely on getting an object, since value() throws on other kinds.
std::optional<json> Object(std::string_view body) {
    if (body.size() > MAX_ANSWER_BYTES) return std::nullopt;
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

// Accepts integers from 0 to 2^53; 5.0 is a float and is refused. Non-negative numbers are parsed
// as unsigned, so 18446744073709551615 would turn into -1 as int64_t; the unsigned comparison
// catches the large ones by their real size.
std::optional<int64_t> Count(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<int64_t>();
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(LARGEST_VALUE))
        return std::nullopt;
    if (n < 0 || n > LARGEST_VALUE) return std::nullopt;
    return n;
}

// A rank starts at 1, while a value of 0 is allowed. Whose row it is stays false here, because
// BoardRows decides that from the signed-in name.
std::optional<LeaderboardRow> Row(const json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto rank = Count(value.value("rank", json()));
    const auto total = Count(value.value("value", json()));
    const json player = value.value("player", json());
    if (!rank || *rank < 1 || !total || !player.is_string()) return std::nullopt;
    const std::string name = player.get<std::string>();
    if (!IsValidPlayerName(name)) return std::nullopt;
    return LeaderboardRow{.rank = *rank, .player = name, .value = *total, .is_local_player = false};
}

json RowJson(const LeaderboardRow& row) {
    return json{{"rank", row.rank}, {"player", row.player}, {"value", row.value}};
}

// Exactly 64 lowercase hex digits; an uppercase "A" fails. Such text can go into the Authorization
// header without escaping.
bool IsSecret(const std::string& text) {
    return text.size() == SECRET_LENGTH && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::optional<std::string> ServicesServerAddress(std::string_view text) {
    std::string address(text);
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    const auto parsed = ParseWebAddress(address);
    if (!parsed || !IsFetchable(*parsed) || !parsed->query.empty() || parsed->has_fragment) {
        return std::nullopt;
    }
    return address;
}

// Goes without a bearer header, as the secret only comes with its answer. dump() throws on text
// that is not UTF-8, so the name must be valid UTF-8.
HttpCall SignInCall(std::string_view server, std::string_view name) {
    return {.method = "POST",
            .url = std::string(server) + "/v1/sign-in",
            .headers = {std::string(JSON_TYPE)},
            .body = json{{"name", name}}.dump(),
            .max_body_bytes = MAX_ANSWER_BYTES};
}

// Both kinds of report share this call and differ in path and body. A score carries running
// totals, not the last gain, and an unlock carries the moment it happened, which stays right
// however long the report has waited.
HttpCall ReportCall(std::string_view server, std::string_view secret, const PendingReport& report) {
    const bool is_score = report.kind == PendingReport::Kind::Score;
    const json body = is_score ? json{{"spins", report.spins}, {"total", report.total}}
                               : json{{"id", report.achievement_id},
                                      {"at", FormatUtc(report.at, UtcLayout::Readable)}};
    return {.method = "POST",
            .url = std::string(server) + (is_score ? "/v1/scores" : "/v1/achievements"),
            .headers = {std::string(JSON_TYPE), Bearer(secret)},
            .body = body.dump(),
            .max_body_bytes = MAX_ANSWER_BYTES};
}

HttpCall BoardCall(std::string_view server, std::string_view secret) {
    return {.method = "GET",
            .url = std::string(server) + "/v1/leaderboard?span=all",
            .headers = {Bearer(secret)},
            .body = {},
            .max_body_bytes = MAX_ANSWER_BYTES};
}

// Same path as an unlock's report; the method alone tells reading the list (GET) from adding to it
// (POST).
HttpCall UnlocksCall(std::string_view server, std::string_view secret) {
    return {.method = "GET",
            .url = std::string(server) + "/v1/achievements",
            .headers = {Bearer(secret)},
            .body = {},
            .max_body_bytes = MAX_ANSWER_BYTES};
}

// The answer starts as Unreachable, so every early return below means that, including a 500 or a
// 200 whose body fails a check. The refusals are told by status before is_ok is looked at. Player
// and secret are filled in together, only once both have passed.
SignInAnswer ReadSignIn(const HttpResult& result) {
    SignInAnswer answer;
    if (result.status == 409) {
        answer.kind = SignInAnswer::Kind::Taken;
        return answer;
    }
    if (result.status == 400 || result.status == 429) {
        answer.kind = SignInAnswer::Kind::Refused;
        return answer;
    }
    if (!result.is_ok) return answer;
    const auto body = Object(result.Text());
    if (!body) return answer;
    const json player = body->value("player", json());
    const json secret = body->value("secret", json());
    if (!player.is_string() || !secret.is_string() ||
        !IsValidPlayerName(player.get<std::string>()) || !IsSecret(secret.get<std::string>())) {
        return answer;
    }
    answer.kind = SignInAnswer::Kind::SignedIn;
    answer.player = player.get<std::string>();
    answer.secret = secret.get<std::string>();
    return answer;
}

// Only the status counts; the body is not read. The listed codes reject the report itself, so
// repeating it would not help. Others, such as 429 or 503, fall to Later and keep the report.
ReportAnswer ReadReport(const HttpResult& result) {
    if (result.is_ok) return ReportAnswer::Kept;
    switch (result.status) {
        case 400:
        case 404:
        case 405:
        case 409:
        case 413:
        case 422:
            return ReportAnswer::Refused;
        case 401:
            return ReportAnswer::SignedOut;
        default:
            return ReportAnswer::Later;
    }
}

// All or nothing: one bad row, or a 101st, discards the whole board, so a caller never shows part
// of a ranking.
std::optional<RemoteBoard> ParseBoard(std::string_view body) {
    const auto object = Object(body);
    if (!object) return std::nullopt;
    const json rows = object->value("rows", json());
    if (!rows.is_array() || rows.size() > MAX_BOARD_ROWS) return std::nullopt;
    RemoteBoard board;
    for (const json& value : rows) {
        auto row = Row(value);
        if (!row) return std::nullopt;
        board.rows.push_back(std::move(*row));
    }
    // A missing or null "own" means the server gave no row for the player; one that is present but
    // malformed still rejects the board.
    const json own = object->value("own", json());
    if (!own.is_null()) {
        board.own = Row(own);
        if (!board.own) return std::nullopt;
    }
    return board;
}

// Writes the shape ParseBoard reads, with "own" as null when there is none, so a stored copy reads
// back equal.
std::string FormatBoard(const RemoteBoard& board) {
    json rows = json::array();
    for (const LeaderboardRow& row : board.rows)
        rows.push_back(RowJson(row));
    return json{{"rows", std::move(rows)}, {"own", board.own ? RowJson(*board.own) : json()}}
        .dump();
}

// Also all or nothing. The limit of 64 bytes per id equals MAX_ID_BYTES of the stored record,
// which reads its own list through here.
std::optional<std::vector<RemoteUnlock>> ParseUnlocks(std::string_view body) {
    const auto object = Object(body);
    if (!object) return std::nullopt;
    const json unlocked = object->value("unlocked", json());
    if (!unlocked.is_array() || unlocked.size() > 256) return std::nullopt;
    std::vector<RemoteUnlock> unlocks;
    for (const json& value : unlocked) {
        if (!value.is_object()) return std::nullopt;
        const json id = value.value("id", json());
        const json at = value.value("at", json());
        const auto moment = at.is_string() ? ParseUtc(at.get<std::string>()) : std::nullopt;
        if (!id.is_string() || id.get<std::string>().size() > 64 || !moment) return std::nullopt;
        unlocks.push_back({.achievement_id = id.get<std::string>(), .at = *moment});
    }
    return unlocks;
}

// Works on a copy, so the marks never reach the stored board. With rows A and B and an own row of
// rank 7 and value 120, player C gets a third row, still ranked 7. Had C been among the rows, that
// row would be marked and nothing added.
std::vector<LeaderboardRow> BoardRows(const RemoteBoard& board, std::string_view player) {
    std::vector<LeaderboardRow> rows = board.rows;
    bool has_own = false;
    for (LeaderboardRow& row : rows) {
        row.is_local_player = !player.empty() && row.player == player;
        has_own |= row.is_local_player;
    }
    // An own row with value 0 is left out, so a player without winnings gets no extra line.
    if (!has_own && board.own && board.own->value > 0) {
        LeaderboardRow own = *board.own;
        own.player = std::string(player);
        own.is_local_player = true;
        rows.push_back(std::move(own));
    }
    return rows;
}

}  // namespace kestrune
