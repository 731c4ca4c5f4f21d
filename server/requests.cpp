/*
 * Turns request bodies, the Authorization header and the board's span into typed values, or
 * reports that they do not fit. Each body parser goes through ObjectOf first, which settles size,
 * syntax and the exact set of fields; only then does it look at the type and range of the values.
 * The parsers keep no state and look nothing up, so they may run in any order.
 */
#include "server/requests.hpp"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "platform/game_services/player_name.hpp"
#include "platform/system/utc_text.hpp"
#include "services/game_services/game_service_ids.hpp"

namespace kestrune {
namespace {

using nlohmann::json;

// The body as a JSON object holding exactly `fields`; an error otherwise.
Result<json> ObjectOf(std::string_view body, std::initializer_list<std::string_view> fields) {
    // Tested before parsing, so the parser never works on a longer body; exactly 1024 bytes still
    // pass.
    if (body.size() > MAX_REQUEST_BYTES) {
        return Failure("the request is larger than " + std::to_string(MAX_REQUEST_BYTES) +
                       " bytes");
    }
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // test refuses.
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return Failure("the request is not a JSON object");
    }
    for (const auto& [key, ignored] : value.items()) {
        if (std::find(fields.begin(), fields.end(), key) == fields.end()) {
            return Failure("unknown field \"" + key.substr(0, 32) + "\"");
        }
    }
    // The parsers rely on this loop: they index a const object, where a missing key is undefined
    // behaviour rather than a null.
    for (const std::string_view field : fields) {
        if (!value.contains(field)) {
            return Failure("no field \"" + std::string(field) + "\"");
        }
    }
    return value;
}

// A count from 0 to MAX_REPORTED_NUMBER, nothing otherwise. A number written as 5.0 or 1e3 is a
// float to the JSON library and is refused.
std::optional<int64_t> CountOf(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto n = value.get<uint64_t>();
        // Compared while still unsigned: a value of 2^63 or more would turn negative if cast
        // first.
        if (n > static_cast<uint64_t>(MAX_REPORTED_NUMBER)) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    const auto n = value.get<int64_t>();
    if (n < 0 || n > MAX_REPORTED_NUMBER) return std::nullopt;
    return n;
}

}  // namespace

Result<SignInRequest> ParseSignIn(std::string_view body) {
    const auto object = ObjectOf(body, {"name"});
    if (!object) return Failure(object.error());
    const json& name = (*object)["name"];
    // A value that is not a string counts as an empty name, so both end in the same refusal.
    const std::string kept = name.is_string() ? TrimPlayerName(name.get<std::string>()) : "";
    if (kept.empty()) {
        return Failure("a name has 1 to 20 printable characters");
    }
    return SignInRequest{kept};
}

Result<ScoreReport> ParseScoreReport(std::string_view body) {
    const auto object = ObjectOf(body, {"spins", "total"});
    if (!object) return Failure(object.error());
    const auto spins = CountOf((*object)["spins"]);
    const auto total = CountOf((*object)["total"]);
    if (!spins || !total) {
        return Failure("spins and total are whole numbers from 0 to 2^53");
    }
    return ScoreReport{.spins = *spins, .total = *total};
}

Result<AchievementReport> ParseAchievementReport(std::string_view body) {
    const auto object = ObjectOf(body, {"id", "at"});
    if (!object) return Failure(object.error());
    const json& id = (*object)["id"];
    const json& at = (*object)["at"];
    // The type is tested first because get<std::string>() throws on any other type.
    if (!id.is_string() || std::find(ACHIEVEMENT_IDS.begin(), ACHIEVEMENT_IDS.end(),
                                     id.get<std::string>()) == ACHIEVEMENT_IDS.end()) {
        return Failure("no such achievement");
    }
    const auto moment = at.is_string() ? ParseUtc(at.get<std::string>()) : std::nullopt;
    if (!moment) {
        return Failure("at is a UTC moment \"YYYY-MM-DD HH:MM:SS\"");
    }
    return AchievementReport{.id = id.get<std::string>(), .at = *moment};
}

// The prefix is matched with its case and its one space, so a header that passes has exactly 7 +
// 64 = 71 characters. Upper-case digits are refused.
std::optional<std::string> ParseBearer(std::string_view header) {
    constexpr std::string_view PREFIX = "Bearer ";
    if (!header.starts_with(PREFIX)) return std::nullopt;
    const std::string_view secret = header.substr(PREFIX.size());
    if (secret.size() != SECRET_TEXT_LENGTH) return std::nullopt;
    const bool is_hex = std::all_of(secret.begin(), secret.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    if (!is_hex) return std::nullopt;
    return std::string(secret);
}

std::optional<BoardSpan> ParseBoardSpan(std::string_view text) {
    if (text.empty() || text == "all") return BoardSpan::AllTime;
    if (text == "week") return BoardSpan::Week;
    return std::nullopt;
}

}  // namespace kestrune
