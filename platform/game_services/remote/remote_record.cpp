/*
 * Edits the queue of waiting reports and converts the whole record to and from JSON text. The
 * queue functions change the record in place and leave the front report alone while the caller
 * says it is being sent. Reading is strict: the text gives a complete record or a Failure with its
 * reason, never a partial one. The board and the unlocks are stored in the server's own shapes and
 * read back by the protocol's parsers, so both places must agree on limits and keys.
 */
#include "platform/game_services/remote/remote_record.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/system/utc_text.hpp"

namespace kestrune {
namespace {

using nlohmann::json;

constexpr std::size_t MAX_RECORD_BYTES = 256 * 1024;
// QueueUnlock and ParseRemoteRecord must share this limit: a longer id let into the queue would
// make the saved record unreadable.
constexpr std::size_t MAX_ID_BYTES = 64;

// The kind is Score by default; the unlock fields stay empty, which keeps the defaulted comparison
// of records meaningful.
PendingReport Score(int64_t spins, int64_t total) {
    PendingReport report;
    report.spins = spins;
    report.total = total;
    return report;
}

bool IsScore(const PendingReport& report) {
    return report.kind == PendingReport::Kind::Score;
}

// 2^53 itself passes and 2^53 + 1 does not. The unsigned test comes before the conversion, which
// could wrap a huge number into an acceptable one.
std::optional<int64_t> Count(const json& value) {
    if (!value.is_number_integer() || value.is_number_float()) return std::nullopt;
    if (value.is_number_unsigned() && value.get<uint64_t>() > (uint64_t{1} << 53))
        return std::nullopt;
    const auto n = value.get<int64_t>();
    if (n < 0 || n > (int64_t{1} << 53)) return std::nullopt;
    return n;
}

}  // namespace

// With (10 spins, 50 total) waiting, a new (11, 70) replaces it. If the first is being sent, both
// stay, and a later (12, 90) replaces (11, 70), since the queue then has two entries. A score
// after an unlock is appended, which keeps the order.
void QueueScore(RemoteRecord& record, int64_t spins, int64_t total, bool first_in_flight) {
    PendingReport report = Score(spins, total);
    auto& pending = record.pending;
    const bool can_replace =
        !pending.empty() && IsScore(pending.back()) && !(first_in_flight && pending.size() == 1);
    if (can_replace) {
        pending.back() = std::move(report);
        return;
    }
    // A full queue gets here only when its last report is an unlock, as a score there would have
    // been replaced above.
    if (pending.size() >= MAX_PENDING_REPORTS) {
        // Full (unlocks cannot fill it: there are few): the oldest waiting score that is not
        // being sent goes, the newest total still reaches the server.
        const auto oldest =
            std::find_if(pending.begin() + (first_in_flight ? 1 : 0), pending.end(), IsScore);
        // No score can make room, so the new one is dropped. Its numbers are running totals, so
        // the next score queued covers them as well.
        if (oldest == pending.end()) return;
        pending.erase(oldest);
    }
    pending.push_back(std::move(report));
}

// Empty and overlong ids are turned away because ParseRemoteRecord would fail the entire record
// over one of them. Both lists are searched: an id may be in the known unlocks or still wait in
// the queue.
void QueueUnlock(RemoteRecord& record, std::string_view achievement_id,
                 std::chrono::sys_seconds at) {
    if (achievement_id.empty() || achievement_id.size() > MAX_ID_BYTES) return;
    const bool is_known =
        std::any_of(record.unlocked.begin(), record.unlocked.end(),
                    [&](const RemoteUnlock& u) { return u.achievement_id == achievement_id; }) ||
        std::any_of(record.pending.begin(), record.pending.end(), [&](const PendingReport& r) {
            return !IsScore(r) && r.achievement_id == achievement_id;
        });
    // Unlike a score, an unlock pushes nothing out of a full queue; it is simply not added.
    if (is_known || record.pending.size() >= MAX_PENDING_REPORTS) return;
    record.pending.push_back({.kind = PendingReport::Kind::Unlock,
                              .spins = 0,
                              .total = 0,
                              .achievement_id = std::string(achievement_id),
                              .at = at});
}

// Waiting reports have no kind field: the key "achievement" marks an unlock, and an entry without
// it is read as a score. A score is stored as {"spins": 11, "total": 70}.
std::string FormatRemoteRecord(const RemoteRecord& record) {
    json pending = json::array();
    for (const PendingReport& report : record.pending) {
        if (IsScore(report)) {
            pending.push_back(json{{"spins", report.spins}, {"total", report.total}});
        } else {
            pending.push_back(json{{"achievement", report.achievement_id},
                                   {"at", FormatUtc(report.at, UtcLayout::Readable)}});
        }
    }
    json unlocked = json::array();
    for (const RemoteUnlock& unlock : record.unlocked) {
        unlocked.push_back(
            json{{"id", unlock.achievement_id}, {"at", FormatUtc(unlock.at, UtcLayout::Readable)}});
    }
    json text{{"server", record.server},
              {"pending", std::move(pending)},
              {"unlocked", std::move(unlocked)}};
    // The copy and its time are written together or not at all, since reading one without a valid
    // time fails. FormatBoard gives text, so it is parsed again to be nested as an object and not
    // as a quoted string.
    if (record.board) {
        text["board"] = json::parse(FormatBoard(*record.board));
        text["board_at"] = FormatUtc(record.board_at, UtcLayout::Readable);
    }
    return text.dump(1);
}

// Bounds come first, so an oversized text is not parsed at all. "server" must be there, while a
// missing "pending" or "unlocked" reads as an empty list. The caller compares nothing here: any
// server's record is accepted.
Result<RemoteRecord> ParseRemoteRecord(std::string_view text) {
    if (text.size() > MAX_RECORD_BYTES) {
        return Failure("larger than " + std::to_string(MAX_RECORD_BYTES) + " bytes");
    }
    const json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return Failure("not a JSON object");
    }
    RemoteRecord record;
    const json server = value.value("server", json());
    const json pending = value.value("pending", json::array());
    const json unlocked = value.value("unlocked", json::array());
    if (!server.is_string() || !pending.is_array() || pending.size() > MAX_PENDING_REPORTS ||
        !unlocked.is_array() || unlocked.size() > 256) {
        return Failure("no server, or lists of the wrong kind or length");
    }
    record.server = server.get<std::string>();
    for (const json& entry : pending) {
        if (!entry.is_object()) {
            return Failure("a waiting report that is not an object");
        }
        // The key is tested before it is read with [], because on a const json object that
        // operator requires the key to exist.
        if (entry.contains("achievement")) {
            const json id = entry["achievement"];
            const json at = entry.value("at", json());
            const auto moment = at.is_string() ? ParseUtc(at.get<std::string>()) : std::nullopt;
            if (!id.is_string() || id.get<std::string>().empty() ||
                id.get<std::string>().size() > MAX_ID_BYTES || !moment) {
                return Failure("a waiting unlock without its id or moment");
            }
            record.pending.push_back({.kind = PendingReport::Kind::Unlock,
                                      .spins = 0,
                                      .total = 0,
                                      .achievement_id = id.get<std::string>(),
                                      .at = *moment});
            continue;
        }
        const auto spins = Count(entry.value("spins", json()));
        const auto total = Count(entry.value("total", json()));
        if (!spins || !total) {
            return Failure("a waiting score without whole numbers");
        }
        record.pending.push_back(Score(*spins, *total));
    }
    // ParseUnlocks takes the text of a server answer, so the list is wrapped under "unlocked" and
    // written out again. Its limits then hold for the stored list too, including MAX_ANSWER_BYTES
    // for the whole text.
    if (const auto unlocks = ParseUnlocks(json{{"unlocked", unlocked}}.dump())) {
        record.unlocked = *unlocks;
    } else {
        return Failure("an unlocked achievement without its id or moment");
    }
    // No board is fine, but one that is present must read completely and have its time, or the
    // record fails as a whole.
    if (value.contains("board")) {
        const json at = value.value("board_at", json());
        const auto moment = at.is_string() ? ParseUtc(at.get<std::string>()) : std::nullopt;
        record.board = ParseBoard(value["board"].dump());
        if (!record.board || !moment) {
            return Failure("a board copy that does not read");
        }
        record.board_at = *moment;
    }
    return record;
}

}  // namespace kestrune
