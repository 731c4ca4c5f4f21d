/*
 * Keeps the players, scores and achievements of the local game services record, ranks them for the
 * leaderboard, and turns the record into JSON text and back. SignIn, RecordScore and RecordUnlock
 * enforce the limits and the uniqueness of names and ids as the record changes, and the readers
 * enforce the same rules on a file, so lookups can stop at the first match. Reading goes from
 * ReadGameServicesFile to ParseGameServicesFile and down to one reader per kind of object. A
 * reader that fails leaves its reason in a shared `error` string, and a single bad entry refuses
 * the whole file.
 */
#include "platform/game_services/services_record.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/game_services/player_name.hpp"
#include "platform/storage/file_read.hpp"
#include "platform/system/utc_text.hpp"

namespace kestrune {
namespace {

using Json = nlohmann::ordered_json;

// Written to each file and the sole version the parser accepts: raising it makes files already
// written fail to parse unless the parser learns to read both.
constexpr int FILE_VERSION = 1;

// An id as the services take it: printable ASCII without spaces, 1 to 64 bytes.
bool IsValidId(std::string_view id) {
    // Bytes from 0x80 up fail whether `char` is signed or not: as negative values they miss the
    // first comparison, as large ones the second.
    if (id.empty() || id.size() > MAX_SERVICE_ID_BYTES) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// The readers from here on share one contract: an empty result means failure, with the reason in
// `error`. A later failure overwrites an earlier one.
std::optional<std::string> Text(const Json& object, const char* name, std::string& error) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        error = std::string("\"") + name + "\" is not a text";
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<std::string> Id(const Json& object, const char* name, std::string& error) {
    auto id = Text(object, name, error);
    if (id && !IsValidId(*id)) {
        error = std::string("\"") + name + "\" is not an id";
        return std::nullopt;
    }
    return id;
}

std::optional<ServiceMoment> Moment(const Json& object, const char* name, std::string& error) {
    const auto text = Text(object, name, error);
    if (!text) return std::nullopt;
    const auto moment = ParseUtc(*text);
    if (!moment) error = std::string("\"") + name + "\" is not a UTC date and time";
    return moment;
}

// Returns a pointer into `object`, valid only while that JSON value lives unchanged. The size is
// checked here, before the callers read a single item.
const Json* List(const Json& object, const char* name, std::size_t limit, std::string& error) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_array()) {
        error = std::string("\"") + name + "\" is not a list";
        return nullptr;
    }
    if (found->size() > limit) {
        error = std::string("\"") + name + "\" holds more than the service keeps";
        return nullptr;
    }
    return &*found;
}

// The id and the moment are both read before either is tested, so when both are wrong `error`
// names "at".
std::optional<PlayerScore> ReadScore(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a score is not an object";
        return std::nullopt;
    }
    auto leaderboard = Id(json, "leaderboard", error);
    const auto at = Moment(json, "at", error);
    const auto value = json.find("value");
    if (!leaderboard || !at) return std::nullopt;
    // Large positive numbers are kept unsigned by the parser; a best value is never negative.
    if (value == json.end() || !value->is_number_integer() ||
        (value->is_number_unsigned() &&
         value->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) ||
        value->get<int64_t>() < 0) {
        error = "\"value\" is not a whole number from 0";
        return std::nullopt;
    }
    // 9223372036854775807 is the highest value that gets here. One more is refused above, as are
    // -1 and 1.0, which the parser holds as a floating-point number.
    return PlayerScore{std::move(*leaderboard), value->get<int64_t>(), *at};
}

std::optional<UnlockedAchievement> ReadUnlock(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "an achievement is not an object";
        return std::nullopt;
    }
    auto id = Id(json, "id", error);
    const auto at = Moment(json, "unlocked", error);
    if (!id || !at) return std::nullopt;
    return UnlockedAchievement{std::move(*id), *at};
}

std::optional<ServicePlayer> ReadPlayer(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a player is not an object";
        return std::nullopt;
    }
    auto name = Text(json, "name", error);
    if (!name) return std::nullopt;
    // The same test as in SignIn, so a file cannot bring in a name that could not have signed in.
    if (!IsValidPlayerName(*name)) {
        error = "a player's name is not a name";
        return std::nullopt;
    }
    const Json* scores = List(json, "scores", MAX_SCORES_PER_PLAYER, error);
    const Json* achievements = List(json, "achievements", MAX_ACHIEVEMENTS_PER_PLAYER, error);
    if (scores == nullptr || achievements == nullptr) return std::nullopt;
    // The name has been moved out of `name`, so the messages below take it from `player`.
    ServicePlayer player{.name = std::move(*name), .scores = {}, .achievements = {}};
    for (const auto& item : *scores) {
        auto score = ReadScore(item, error);
        if (!score) return std::nullopt;
        // A second entry would be hidden, as Score returns the first match and RecordScore updates
        // only that one.
        if (player.Score(score->leaderboard_id) != nullptr) {
            error = "a leaderboard is listed twice for " + player.name;
            return std::nullopt;
        }
        player.scores.push_back(std::move(*score));
    }
    for (const auto& item : *achievements) {
        auto unlock = ReadUnlock(item, error);
        if (!unlock) return std::nullopt;
        if (player.Unlocked(unlock->achievement_id) != nullptr) {
            error = "an achievement is listed twice for " + player.name;
            return std::nullopt;
        }
        player.achievements.push_back(std::move(*unlock));
    }
    return player;
}

}  // namespace

// The pointer leads into `scores` and is lost when the vector grows or the player moves. Null
// means no score on that leaderboard.
const PlayerScore* ServicePlayer::Score(std::string_view leaderboard_id) const {
    const auto found = std::find_if(scores.begin(), scores.end(), [&](const PlayerScore& s) {
        return s.leaderboard_id == leaderboard_id;
    });
    return found == scores.end() ? nullptr : &*found;
}

const UnlockedAchievement* ServicePlayer::Unlocked(std::string_view achievement_id) const {
    const auto found = std::find_if(
        achievements.begin(), achievements.end(),
        [&](const UnlockedAchievement& a) { return a.achievement_id == achievement_id; });
    return found == achievements.end() ? nullptr : &*found;
}

ServicePlayer* GameServicesRecord::Find(std::string_view name) {
    const auto found = std::find_if(players.begin(), players.end(),
                                    [&](const ServicePlayer& p) { return p.name == name; });
    return found == players.end() ? nullptr : &*found;
}

const ServicePlayer* GameServicesRecord::Find(std::string_view name) const {
    // The other overload only searches, and its result becomes a pointer to const again on return.
    return const_cast<GameServicesRecord*>(this)->Find(name);
}

// A known name just becomes the current player, even when the record is full; only a new name
// needs a free place. On false the record is unchanged. Adding a player can move the others, so
// pointers from an earlier Find must not be used afterwards.
bool SignIn(GameServicesRecord& record, std::string_view name) {
    if (!IsValidPlayerName(name)) return false;
    if (record.Find(name) == nullptr) {
        if (record.players.size() >= MAX_SERVICE_PLAYERS) return false;
        record.players.push_back({.name = std::string(name), .scores = {}, .achievements = {}});
    }
    record.player = std::string(name);
    record.is_signed_in = true;
    return true;
}

void SignOut(GameServicesRecord& record) {
    // The name stays in `record.player`, so "has a name" does not mean "signed in"; test the flag.
    // The parser accepts that state too.
    record.is_signed_in = false;
}

// Returns true only when the record changed. The limit is tested after the search, so a player at
// the limit can still improve a score already listed.
bool RecordScore(ServicePlayer& player, std::string_view leaderboard_id, int64_t value,
                 ServiceMoment at) {
    if (value < 0 || !IsValidId(leaderboard_id)) return false;
    for (PlayerScore& score : player.scores) {
        if (score.leaderboard_id != leaderboard_id) continue;
        // An equal value keeps the earlier moment, which Standings uses to break ties. With 500
        // stored, another 500 changes nothing, while 620 replaces both value and moment.
        if (value <= score.value) return false;
        score.value = value;
        score.at = at;
        return true;
    }
    if (player.scores.size() >= MAX_SCORES_PER_PLAYER) return false;
    player.scores.push_back({std::string(leaderboard_id), value, at});
    return true;
}

// The first unlock stands: a repeat returns false and does not touch its moment.
bool RecordUnlock(ServicePlayer& player, std::string_view achievement_id, ServiceMoment at) {
    if (!IsValidId(achievement_id) || player.Unlocked(achievement_id) != nullptr) return false;
    if (player.achievements.size() >= MAX_ACHIEVEMENTS_PER_PLAYER) return false;
    player.achievements.push_back({std::string(achievement_id), at});
    return true;
}

std::vector<LeaderboardRow> Standings(const GameServicesRecord& record,
                                      std::string_view leaderboard_id,
                                      std::string_view local_player) {
    // Points into `record`, so sorting moves two pointers instead of whole players. The rows
    // returned hold copies.
    struct Entry {
        const ServicePlayer* player;
        const PlayerScore* score;
    };
    std::vector<Entry> entries;
    for (const ServicePlayer& player : record.players) {
        if (const PlayerScore* score = player.Score(leaderboard_id)) {
            entries.push_back({&player, score});
        }
    }
    // Higher values come first, and among equals the one reached earlier. If the moments match
    // too, the stable sort keeps the order of the record's players.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& p, const Entry& q) {
        if (p.score->value != q.score->value) return p.score->value > q.score->value;
        return p.score->at < q.score->at;
    });
    std::vector<LeaderboardRow> rows;
    rows.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Ties share a rank and the next value skips ahead: 900, 700, 700, 400 rank 1, 2, 2, 4.
        // `rows.back()` is the row just before, which exists since a tie needs `i > 0`.
        const bool is_tie = i > 0 && entries[i].score->value == entries[i - 1].score->value;
        const int64_t rank = is_tie ? rows.back().rank : static_cast<int64_t>(i) + 1;
        rows.push_back({.rank = rank,
                        .player = entries[i].player->name,
                        .value = entries[i].score->value,
                        .is_local_player = entries[i].player->name == local_player});
    }
    return rows;
}

std::vector<LeaderboardRow> SelectRows(const std::vector<LeaderboardRow>& standings,
                                       ScoreQuery::Start start, int32_t rows) {
    // A negative request counts as 0, and a request beyond the list is cut to its length, so
    // `standings.size() - count` cannot wrap below.
    const std::size_t count =
        std::min(standings.size(), static_cast<std::size_t>(std::max(rows, 0)));
    std::size_t first = 0;
    if (start == ScoreQuery::Start::PlayerCentered) {
        const auto local = std::find_if(standings.begin(), standings.end(),
                                        [](const LeaderboardRow& r) { return r.is_local_player; });
        if (local != standings.end()) {
            const auto at = static_cast<std::size_t>(local - standings.begin());
            // The comparison keeps the unsigned subtraction from wrapping near the top. With 10
            // standings, 5 rows and the player at index 8, `first` is 6 and is then pulled back to
            // 5, so indexes 5 to 9 fill the page. Without a local player the rows start at the
            // top.
            first = at >= count / 2 ? at - count / 2 : 0;
            first = std::min(first, standings.size() - count);
        }
    }
    return {standings.begin() + static_cast<std::ptrdiff_t>(first),
            standings.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

std::string FormatGameServicesFile(const GameServicesRecord& record) {
    Json json;
    json["version"] = FILE_VERSION;
    json["player"] = record.player;
    json["signed_in"] = record.is_signed_in;
    // This reference points into `json`, whose ordered object stores its members in a vector. Add
    // further top-level keys before this line, as a later one could leave the reference dangling.
    auto& players = json["players"] = Json::array();
    for (const ServicePlayer& player : record.players) {
        Json scores = Json::array();
        for (const PlayerScore& s : player.scores) {
            scores.push_back({{"leaderboard", s.leaderboard_id},
                              {"value", s.value},
                              {"at", FormatUtc(s.at, UtcLayout::Readable)}});
        }
        Json achievements = Json::array();
        for (const UnlockedAchievement& a : player.achievements) {
            achievements.push_back(
                {{"id", a.achievement_id}, {"unlocked", FormatUtc(a.at, UtcLayout::Readable)}});
        }
        players.push_back({{"name", player.name},
                           {"scores", std::move(scores)},
                           {"achievements", std::move(achievements)}});
    }
    // Indents by one space and writes non-ASCII characters as they are. The replace handler puts a
    // substitute character in place of invalid UTF-8, where the default would throw.
    return json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Result<GameServicesRecord> ParseGameServicesFile(std::string_view text) {
    if (text.size() > MAX_GAME_SERVICES_FILE) {
        return Failure("larger than 256 KiB");
    }
    // With exceptions off, malformed text gives a discarded value, which the next test turns into
    // a failure.
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        return Failure("not a JSON object");
    }
    const auto version = json.find("version");
    // Checked before the other fields, so a file of another version is reported as that and not as
    // a list of wrong fields.
    if (version == json.end() || !version->is_number_integer() ||
        version->get<int64_t>() != FILE_VERSION) {
        return Failure("not a version this game knows");
    }
    std::string error;  // what the readers of the fields found wrong
    auto player = Text(json, "player", error);
    const auto signed_in = json.find("signed_in");
    const Json* players = List(json, "players", MAX_SERVICE_PLAYERS, error);
    if (!player || players == nullptr) return Failure(std::move(error));
    if (signed_in == json.end() || !signed_in->is_boolean()) {
        return Failure("\"signed_in\" is not true or false");
    }
    GameServicesRecord record;
    for (const auto& item : *players) {
        auto read = ReadPlayer(item, error);
        if (!read) return Failure(std::move(error));
        // Names must be unique, because Find returns the first match and would hide the second
        // player's scores.
        if (record.Find(read->name) != nullptr) {
            return Failure("player " + read->name + " is listed twice");
        }
        record.players.push_back(std::move(*read));
    }
    // Signed in means signed in as one of the players kept.
    if (!player->empty() && record.Find(*player) == nullptr) {
        return Failure("the player signed in is not among the players");
    }
    record.player = std::move(*player);
    // "signed_in": true with an empty player name is not refused but read as signed out, so a
    // signed-in record always names one of its players.
    record.is_signed_in = signed_in->get<bool>() && !record.player.empty();
    return record;
}

GameServicesFileRead ReadGameServicesFile(const std::filesystem::path& path) {
    GameServicesFileRead read;
    // Never through a link, never waiting on a FIFO.
    FileRead file = ReadSmallFile(path, MAX_GAME_SERVICES_FILE);
    // A missing file is no error: the result goes back as constructed, without an error text.
    if (file.status == FileRead::Status::Missing) return read;
    if (file.status == FileRead::Status::Unreadable) {
        read.status = GameServicesFileRead::Status::Unreadable;
        read.error = "not a file that can be read (" + file.reason + ")";
        return read;
    }
    // One over the limit: the parser refuses it for its size.
    std::string text = file.status == FileRead::Status::TooLarge
                           ? std::string(MAX_GAME_SERVICES_FILE + 1, ' ')
                           : std::move(file.bytes);
    // Whatever the parser refuses ends as Damaged, including a file of another version or one over
    // the size limit. Unreadable is kept for files whose bytes could not be had.
    auto record = ParseGameServicesFile(text);
    if (!record) {
        read.status = GameServicesFileRead::Status::Damaged;
        read.error = std::move(record.error());
        return read;
    }
    read.status = GameServicesFileRead::Status::Good;
    // The record is filled only on success; after a failure `read.record` holds nothing of the
    // file.
    read.record = std::move(*record);
    return read;
}

}  // namespace kestrune
