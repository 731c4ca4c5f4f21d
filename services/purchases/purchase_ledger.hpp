#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/logger.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

// The game's own record of the store's transactions it has granted, so that each is granted
// once, ever: a receipt handed over again, replayed or copied names a transaction found here
// and grants nothing. Kept in the player's folder and replaced atomically at every change.
//
// A grant is noted before the credits are given ("granting", with the VIP points the player had)
// and marked granted once they are saved. A run cut off in between leaves the entry granting;
// the next start settles it before anything else can change the points: every pack earns VIP
// points and they never go down, so points above those noted mean the grant's save landed (the
// entry is marked granted), and points at most those mean it did not (the entry goes, and the
// store's next hand-over of the still pending purchase grants it).
inline constexpr std::string_view LEDGER_FILE_NAME = "granted-purchases.json";
inline constexpr std::size_t MAX_LEDGER_FILE_BYTES = 16 << 20;
// The oldest granted transactions are forgotten past this many: the store consumed them long
// ago and never hands them over again.
inline constexpr std::size_t MAX_LEDGER_ENTRIES = 100'000;

struct LedgerEntry {
    std::string transaction_id{};
    std::string product_id{};
    bool is_granted = true;
    int64_t vip_before = 0;  // while granting: the VIP points before the grant

    friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

struct LedgerRead {
    std::vector<LedgerEntry> entries{};  // every entry of a good form
    bool is_whole = false;               // the text was exactly such a list
};

// {"transactions": [{"transaction": ..., "product": ..., "state": "granted"}, {...,
// "state": "granting", "vip_before": N}, ...]}
LedgerRead ParseLedger(std::string_view text);
std::string LedgerText(const std::vector<LedgerEntry>& entries);

class PurchaseLedger {
  public:
    // Reads the file at once. A damaged file is set aside and what could be read of it kept. A
    // file that cannot be read at all is left alone, and no grant can be noted (purchases stay
    // pending at the store) for the rest of the run.
    explicit PurchaseLedger(std::filesystem::path file, LogSink log = DebugLogSink());

    bool CanGrant() const { return _can_grant; }
    bool Contains(std::string_view transaction_id) const;
    // Notes a grant about to be made; when it fails, nothing may be granted.
    Result<> BeginGrant(std::string_view transaction_id, std::string_view product_id,
                        int64_t vip_before);
    // The grant was made and saved.
    void FinishGrant(std::string_view transaction_id);
    // At the start, with the VIP points as loaded: settles grants a cut-off run left granting.
    void SettleInterrupted(int64_t vip_now);

    const std::vector<LedgerEntry>& Entries() const { return _entries; }
    const std::filesystem::path& File() const { return _file; }

  private:
    Result<> Save();
    void Log(const std::string& line) const;

    std::filesystem::path _file;
    LogSink _log;
    std::vector<LedgerEntry> _entries;
    bool _can_grant = false;
};

}  // namespace kestrune
