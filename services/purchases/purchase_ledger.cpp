/*
 * Keeps the store's transactions in memory and rewrites the whole JSON file to record a change. A
 * purchase goes through BeginGrant, which puts a granting entry on disk before any credits move,
 * and then FinishGrant, which turns that entry into a granted one. SettleInterrupted belongs
 * before the first BeginGrant of a run, since it decides on every entry still granting. The
 * constructor loads the file and sets _can_grant, which gates BeginGrant and the save after
 * settling.
 */
#include "services/purchases/purchase_ledger.hpp"

#include <algorithm>
#include <optional>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/storage/durable_file.hpp"
#include "platform/storage/file_read.hpp"
#include "platform/store/receipt.hpp"

namespace kestrune {
namespace {

constexpr std::string_view GRANTED = "granted";
constexpr std::string_view GRANTING = "granting";

// Upper-case hex is refused, so an id has one spelling and Contains can compare plain text.
bool IsTransactionId(std::string_view text) {
    return text.size() == TRANSACTION_ID_LENGTH &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The ASCII-only rule also matters to LedgerText: dump throws on a string that is not valid UTF-8.
bool IsProductId(std::string_view text) {
    return !text.empty() && text.size() <= MAX_PRODUCT_ID_LENGTH &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
           });
}

// Gives nothing unless the object has exactly the keys of its state: three when granted, four with
// vip_before when granting. A granted item that still carries vip_before is refused.
std::optional<LedgerEntry> EntryFrom(const nlohmann::json& item) {
    if (!item.is_object()) return std::nullopt;
    const auto text = [&item](const char* key) -> const std::string* {
        const auto found = item.find(key);
        return found != item.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                         : nullptr;
    };
    const std::string* transaction = text("transaction");
    const std::string* product = text("product");
    const std::string* state = text("state");
    if (transaction == nullptr || product == nullptr || state == nullptr ||
        !IsTransactionId(*transaction) || !IsProductId(*product)) {
        return std::nullopt;
    }
    LedgerEntry entry{.transaction_id = *transaction, .product_id = *product};
    // The three strings were found above, so a size of 3 rules out any other key.
    if (*state == GRANTED && item.size() == 3) return entry;
    const auto vip = item.find("vip_before");
    if (*state != GRANTING || item.size() != 4 || vip == item.end() || !vip->is_number_integer()) {
        return std::nullopt;
    }
    entry.is_granted = false;
    // A number such as 9223372036854775808 is parsed as unsigned and turns negative here, so the
    // check below refuses it as well.
    entry.vip_before = vip->get<int64_t>();
    if (entry.vip_before < 0) return std::nullopt;
    return entry;
}

}  // namespace

// A text that is no ledger gives no entries. A list with bad items gives the good ones, and
// is_whole tells the constructor that the file needs setting aside.
LedgerRead ParseLedger(std::string_view text) {
    LedgerRead read;
    if (text.size() > MAX_LEDGER_FILE_BYTES) return read;
    // The last argument makes a syntax error come back as a discarded value instead of an
    // exception.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || document.size() != 1) return read;
    const auto list = document.find("transactions");
    if (list == document.end() || !list->is_array()) return read;
    read.is_whole = true;
    for (const auto& item : *list) {
        auto entry = EntryFrom(item);
        if (!entry) {
            read.is_whole = false;
            continue;
        }
        read.entries.push_back(std::move(*entry));
    }
    // Entries are appended as they come, so the oldest stand in front: of 100,003 the first 3 go.
    // Trimming leaves is_whole as it was, so a long list alone is not damage.
    if (read.entries.size() > MAX_LEDGER_ENTRIES) {
        read.entries.erase(read.entries.begin(),
                           read.entries.end() - static_cast<std::ptrdiff_t>(MAX_LEDGER_ENTRIES));
    }
    return read;
}

std::string LedgerText(const std::vector<LedgerEntry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const LedgerEntry& entry : entries) {
        nlohmann::json item = {{"transaction", entry.transaction_id},
                               {"product", entry.product_id},
                               {"state", entry.is_granted ? GRANTED : GRANTING}};
        // Written only while granting, because EntryFrom refuses a granted item with a fourth key.
        if (!entry.is_granted) item["vip_before"] = entry.vip_before;
        list.push_back(std::move(item));
    }
    return nlohmann::json{{"transactions", list}}.dump(1) + "\n";
}

PurchaseLedger::PurchaseLedger(std::filesystem::path file, LogSink log)
    : _file(std::move(file)), _log(std::move(log)) {
    RemoveUnfinishedWrites(_file);
    const FileRead read = ReadSmallFile(_file, MAX_LEDGER_FILE_BYTES);
    switch (read.status) {
        case FileRead::Status::Missing:
            // No file yet is an ordinary first start: the ledger is empty and the first save makes
            // the file.
            _can_grant = true;
            return;
        case FileRead::Status::Unreadable:
            // It may hold every transaction granted so far: neither replaced nor trusted away.
            Log("cannot be read (" + read.reason + "); purchases stay with the store meanwhile");
            return;
        case FileRead::Status::TooLarge:
        case FileRead::Status::Good:
            break;
    }
    // A file over the limit is not parsed, so this stays empty and not whole, and the file is set
    // aside like a damaged one.
    LedgerRead parsed;
    if (read.status == FileRead::Status::Good) parsed = ParseLedger(read.bytes);
    _entries = std::move(parsed.entries);
    _can_grant = true;
    if (parsed.is_whole) return;
    const auto moved = SetAside(_file, "damaged");
    if (!moved) {
        Log("is damaged and cannot be set aside; purchases stay with the store meanwhile");
        // With the damaged file still in place, BeginGrant's save would overwrite it. The entries
        // read from it stay, so Contains still knows them.
        _can_grant = false;
        return;
    }
    Log("damaged, set aside as " + moved->string() + "; what could be read of it is kept");
    // Written at once, since the old file has been moved away: a next start that found no file
    // would begin with an empty ledger.
    if (const Result<> saved = Save(); !saved) Log("not written: " + saved.error());
}

// An entry still granting counts too.
bool PurchaseLedger::Contains(std::string_view transaction_id) const {
    return std::any_of(_entries.begin(), _entries.end(), [transaction_id](const LedgerEntry& e) {
        return e.transaction_id == transaction_id;
    });
}

// Does not look for an entry with the same id, so Contains has to be asked first.
Result<> PurchaseLedger::BeginGrant(std::string_view transaction_id, std::string_view product_id,
                                    int64_t vip_before) {
    if (!_can_grant) return Failure("the ledger of granted purchases cannot be read");
    if (!IsTransactionId(transaction_id) || !IsProductId(product_id)) {
        return Failure("not a transaction of the store");
    }
    // Negative points are noted as 0, because EntryFrom would refuse a negative value at the next
    // start.
    _entries.push_back({.transaction_id = std::string(transaction_id),
                        .product_id = std::string(product_id),
                        .is_granted = false,
                        .vip_before = std::max<int64_t>(vip_before, 0)});
    if (Result<> saved = Save(); !saved) {
        // Takes back the entry just added, so that Contains does not report a grant that was never
        // noted on disk.
        _entries.pop_back();
        return saved;
    }
    return {};
}

void PurchaseLedger::FinishGrant(std::string_view transaction_id) {
    for (LedgerEntry& entry : _entries) {
        if (entry.transaction_id != transaction_id || entry.is_granted) continue;
        entry.is_granted = true;
        entry.vip_before = 0;
    }
    // The list may stand one over the limit during a grant; from 100,001 the oldest is dropped
    // here.
    while (_entries.size() > MAX_LEDGER_ENTRIES)
        _entries.erase(_entries.begin());
    // Left granting on disk, the next start finds the points raised and marks it granted.
    if (const Result<> saved = Save(); !saved) Log("not written: " + saved.error());
}

// For an entry noted at 120 points, a vip_now of 150 marks it granted and a vip_now of 120 removes
// it.
void PurchaseLedger::SettleInterrupted(int64_t vip_now) {
    bool is_changed = false;
    for (auto entry = _entries.begin(); entry != _entries.end();) {
        if (entry->is_granted) {
            ++entry;
            continue;
        }
        is_changed = true;
        if (vip_now > entry->vip_before) {
            Log("the grant of " + entry->transaction_id + " was saved before the last run ended");
            entry->is_granted = true;
            entry->vip_before = 0;
            ++entry;
        } else {
            Log("the grant of " + entry->transaction_id +
                " was not saved before the last run ended; the store hands it over again");
            // erase gives the entry after the removed one, so this branch must not step on as the
            // others do.
            entry = _entries.erase(entry);
        }
    }
    // When granting is barred the outcome holds in memory only, and the file on disk is left as it
    // is.
    if (!is_changed || !_can_grant) return;
    if (const Result<> saved = Save(); !saved) Log("not written: " + saved.error());
}

Result<> PurchaseLedger::Save() {
    const std::string text = LedgerText(_entries);
    return WriteFileAtomically(
        _file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void PurchaseLedger::Log(const std::string& line) const {
    if (_log) _log("purchase ledger " + _file.string() + ": " + line);
}

}  // namespace kestrune
