/*
 * Turns the store's files into values and back: pending purchases as JSON, the signing key's seed
 * and its public half as lines of hex. Reading a purchase list keeps the entries that pass and
 * reports through is_whole whether anything was wrong, leaving the caller to decide about the
 * file. Loading the key replaces a damaged one but stops at one that cannot be read, then brings
 * the public key file into line with the key in use.
 */
#include "platform/store/sandbox/sandbox_store_files.hpp"

#include <span>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "platform/storage/durable_file.hpp"
#include "platform/storage/file_read.hpp"

namespace kestrune {
namespace {

// A key file as written here takes 65 bytes, 64 hex digits and a line end, so the limit leaves
// room for extra white space.
constexpr std::size_t MAX_KEY_FILE_BYTES = 256;

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Log(const LogSink& log, const std::string& line) {
    if (log) log("sandbox store: " + line);
}

std::optional<PendingPurchase> PendingFrom(const nlohmann::json& entry) {
    // Exactly three fields: with the three lookups below, this also rules out an entry with an
    // unknown extra one.
    if (!entry.is_object() || entry.size() != 3) return std::nullopt;
    // Gives a pointer into the entry, or null when the field is absent or not a string, so nothing
    // is copied until all three are found.
    const auto text = [&entry](const char* key) -> const std::string* {
        const auto found = entry.find(key);
        return found != entry.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                          : nullptr;
    };
    const std::string* transaction = text("transaction");
    const std::string* product = text("product");
    const std::string* receipt = text("receipt");
    if (transaction == nullptr || product == nullptr || receipt == nullptr) return std::nullopt;
    PendingPurchase purchase{
        .transaction_id = *transaction, .product_id = *product, .receipt = *receipt};
    // The forms a receipt of this store has; the receipt itself is the game's to judge.
    const ReceiptContents form{.store = "SandboxStore",
                               .transaction_id = purchase.transaction_id,
                               .product_id = purchase.product_id};
    // An empty receipt is what SignReceipt returns for contents it refuses, so it is not accepted
    // as a purchase.
    if (!IsWellFormed(form) || purchase.receipt.empty() ||
        purchase.receipt.size() > MAX_RECEIPT_BYTES) {
        return std::nullopt;
    }
    return purchase;
}

// Takes the text by value so that the copy it wipes is its own. Only line ends at the back are
// dropped; a space left in the text makes FromHex refuse it.
std::optional<StoreSigningKey> KeyFromSeedText(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    StoreSigningKey::Seed seed{};
    const bool is_key = FromHex(text, seed.data(), seed.size());
    // Wiped before the result is looked at, so the text is cleared for a bad key too. Unlike a
    // plain memset, sodium_memzero is not optimised away.
    sodium_memzero(text.data(), text.size());
    if (!is_key) return std::nullopt;
    StoreSigningKey key = StoreSigningKey::FromSeed(seed);
    sodium_memzero(seed.data(), seed.size());
    return key;
}

Result<> WriteSeed(const std::filesystem::path& file, const StoreSigningKey& key) {
    // The 32 bytes of the seed become 64 hex digits and a line end. This copy of the secret is
    // wiped below whether or not the write succeeded.
    std::string text = ToHex(key.GetSeed().data(), key.GetSeed().size()) + "\n";
    Result<> written = WriteFileAtomically(file, BytesOf(text));  // user-only
    sodium_memzero(text.data(), text.size());
    return written;
}

// Failures here are only logged, because the store can sign without this file.
void KeepPublicKeyFile(const std::filesystem::path& file, const StorePublicKey& key,
                       const LogSink& log) {
    const FileRead read = ReadSmallFile(file, MAX_KEY_FILE_BYTES);
    // Text that is not a key parses to an empty optional, which never equals the key, so such a
    // file is rewritten just like one holding another key.
    if (read.status == FileRead::Status::Good && ParsePublicKey(read.bytes) == key) return;
    if (read.status == FileRead::Status::Unreadable) {
        Log(log, "the public key file " + file.string() + " cannot be read (" + read.reason +
                     "); it is left as it is");
        return;
    }
    const std::string text = PublicKeyText(key) + "\n";
    if (const Result<> written = WriteFileAtomically(file, BytesOf(text)); !written) {
        Log(log, "the public key file is not written: " + written.error());
    }
}

}  // namespace

PendingPurchasesRead ParsePendingPurchases(std::string_view text) {
    PendingPurchasesRead read;
    if (text.size() > MAX_PURCHASES_FILE_BYTES) return read;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is tested
    // next.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || document.size() != 1) return read;
    const auto list = document.find("pending");
    if (list == document.end() || !list->is_array()) return read;
    read.is_whole = true;
    for (const auto& entry : *list) {
        auto purchase = PendingFrom(entry);
        // A bad entry does not end the loop, so good ones after it are still kept. With 101 good
        // entries the first 100 are returned and is_whole is false.
        if (!purchase || read.purchases.size() >= MAX_PENDING_PURCHASES) {
            read.is_whole = false;
            continue;
        }
        read.purchases.push_back(std::move(*purchase));
    }
    return read;
}

std::string PendingPurchasesText(const std::vector<PendingPurchase>& purchases) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& purchase : purchases) {
        // The json library reads a braced list of pairs that each start with a string as an
        // object, so this adds one object with three fields.
        list.push_back({{"transaction", purchase.transaction_id},
                        {"product", purchase.product_id},
                        {"receipt", purchase.receipt}});
    }
    return nlohmann::json{{"pending", list}}.dump(1) + "\n";
}

Result<StoreSigningKey> LoadOrCreateStoreKey(const std::filesystem::path& store_folder,
                                             const LogSink& log) {
    const auto key_file = store_folder / SIGNING_KEY_FILE;
    FileRead read = ReadSmallFile(key_file, MAX_KEY_FILE_BYTES);
    std::optional<StoreSigningKey> key;
    switch (read.status) {
        case FileRead::Status::Unreadable:
            // Not replaced with a new key: the file may still hold a good one, and receipts signed
            // with it would stop verifying.
            return Failure("its key " + key_file.string() + " cannot be read (" + read.reason +
                           ")");
        case FileRead::Status::Good:
            key = KeyFromSeedText(std::move(read.bytes));
            // This break leaves the switch; text that is not a key goes on to be handled like a
            // file that is too large.
            if (key) break;
            [[fallthrough]];
        case FileRead::Status::TooLarge: {
            // Must succeed before a new key is made, since WriteSeed writes to this same path and
            // would replace the damaged file.
            const auto moved = SetAside(key_file, "damaged");
            if (!moved)
                return Failure("its damaged key " + key_file.string() + " cannot be set aside");
            Log(log, "damaged key set aside as " + moved->string() + "; a new key is made");
            break;
        }
        case FileRead::Status::Missing:
            break;
    }
    if (!key) {
        key = StoreSigningKey::Generate();
        // The key is handed out only once it is stored. Otherwise the next start would make a
        // different one, and receipts signed in this run would no longer verify.
        if (const Result<> written = WriteSeed(key_file, *key); !written) {
            return Failure("its new key is not written: " + written.error());
        }
    }
    // Done on every load, not just for a new key, so a lost or altered public key file is put
    // right at the next start.
    KeepPublicKeyFile(store_folder / PUBLIC_KEY_FILE, key->PublicKey(), log);
    return std::move(*key);
}

Result<StorePublicKey> ReadPublicKeyFile(const std::filesystem::path& file) {
    const FileRead read = ReadSmallFile(file, MAX_KEY_FILE_BYTES);
    switch (read.status) {
        case FileRead::Status::Missing:
            return Failure(file.string() + " does not exist");
        case FileRead::Status::Unreadable:
            return Failure(file.string() + " cannot be read (" + read.reason + ")");
        // Too large a file gets the same answer as one whose text does not parse.
        case FileRead::Status::TooLarge:
            break;
        case FileRead::Status::Good:
            if (auto key = ParsePublicKey(read.bytes)) return *key;
            break;
    }
    return Failure(file.string() + " does not hold a public key (64 hex digits)");
}

}  // namespace kestrune
