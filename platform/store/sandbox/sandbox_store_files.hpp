#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/receipt.hpp"
#include "platform/system/logger.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

// The sandbox store keeps its own files, apart from the game's: a folder of the player's folder,
// user-only, holding its signing key (user-only; the game never reads it), the public half of
// that key (which the game is given as a setting), and the purchases it has charged for and not
// yet seen completed by the game.
inline constexpr std::string_view SANDBOX_STORE_FOLDER = "sandbox-store";
inline constexpr std::string_view SIGNING_KEY_FILE = "signing-key";
inline constexpr std::string_view PUBLIC_KEY_FILE = "public-key";
inline constexpr std::string_view PURCHASES_FILE = "purchases.json";

inline constexpr std::size_t MAX_PURCHASES_FILE_BYTES = 1 << 20;
inline constexpr std::size_t MAX_PENDING_PURCHASES = 100;

// A purchase the store has charged for and still hands over at every start until the game
// says it is complete.
struct PendingPurchase {
    std::string transaction_id{};
    std::string product_id{};
    std::string receipt{};  // as signed; the store does not read it back

    friend bool operator==(const PendingPurchase&, const PendingPurchase&) = default;
};

struct PendingPurchasesRead {
    std::vector<PendingPurchase> purchases{};  // every entry of a good form
    bool is_whole = false;                     // the text was exactly such a list
};

// {"pending": [{"transaction": ..., "product": ..., "receipt": ...}, ...]}. An entry of another
// form (or past MAX_PENDING_PURCHASES) is left out and the text counts as not whole.
PendingPurchasesRead ParsePendingPurchases(std::string_view text);
std::string PendingPurchasesText(const std::vector<PendingPurchase>& purchases);

// The store's key from its folder, made on first use. A key file that is not a key is set
// aside and a new key made (receipts signed with the old one no longer verify). The public-key
// file is written again whenever it does not hold the key's public half.
// When there is no key: why.
Result<StoreSigningKey> LoadOrCreateStoreKey(const std::filesystem::path& store_folder,
                                             const LogSink& log);

// A public key from a file (64 hex digits), or why it cannot be had.
Result<StorePublicKey> ReadPublicKeyFile(const std::filesystem::path& file);

}  // namespace kestrune
