#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// A purchase receipt: what the store signs when a purchase completes, and what the game checks
// before it grants anything. The receipt is a JSON object of two texts, "payload" (a JSON
// object: the store, the transaction id, the product id, the moment) and "signature" (Ed25519,
// in hex, over a fixed context line followed by the payload's exact bytes), so nothing has to
// be put in a canonical form to be checked, and a signature made for something else never
// passes for a receipt.

inline constexpr std::size_t MAX_RECEIPT_BYTES = 4096;
inline constexpr std::size_t TRANSACTION_ID_LENGTH = 32;  // 16 random bytes in lower-case hex
inline constexpr std::size_t MAX_PRODUCT_ID_LENGTH = 128;

struct ReceiptContents {
    std::string store{};           // the catalogue it was bought in ("SandboxStore")
    std::string transaction_id{};  // TRANSACTION_ID_LENGTH lower-case hex digits
    std::string product_id{};      // letters, digits, '.', '_' and '-'
    std::string purchased_at{};    // when, as the store writes it (UTC)

    friend bool operator==(const ReceiptContents&, const ReceiptContents&) = default;
};

using StorePublicKey = std::array<std::uint8_t, 32>;

// The store's Ed25519 key. It belongs to the store alone: the game is given only the public
// half. The secret is wiped when the key goes.
class StoreSigningKey {
  public:
    using Seed = std::array<std::uint8_t, 32>;

    static StoreSigningKey Generate();
    static StoreSigningKey FromSeed(const Seed& seed);
    ~StoreSigningKey();
    StoreSigningKey(const StoreSigningKey& other);
    StoreSigningKey& operator=(const StoreSigningKey& other);

    const Seed& GetSeed() const { return _seed; }
    const StorePublicKey& PublicKey() const { return _public; }
    // The detached signature of `message`.
    std::array<std::uint8_t, 64> Sign(std::string_view message) const;

  private:
    StoreSigningKey() = default;
    Seed _seed{};
    StorePublicKey _public{};
    std::array<std::uint8_t, 64> _secret{};
};

// Lower-case hex of a transaction id's length, from the system's random source.
std::string NewTransactionId();

// Whether the fields are of the forms above (what SignReceipt and ValidateReceipt require).
bool IsWellFormed(const ReceiptContents& contents);

// The receipt text; empty when the contents are not well formed.
std::string SignReceipt(const ReceiptContents& contents, const StoreSigningKey& key);

struct ReceiptValidation {
    std::optional<ReceiptContents> receipt{};  // set only when the receipt is good
    std::string error{};                       // otherwise why not, for the log
};

// Checks a receipt against the store's public key: at most MAX_RECEIPT_BYTES, exactly the two
// fields, a signature that verifies over the payload, and a payload of exactly the four fields
// in their forms. Anything else is refused; nothing of the payload is read before the
// signature has verified.
ReceiptValidation ValidateReceipt(std::string_view receipt, const StorePublicKey& key);

// A key as it is kept in a file: 64 hex digits, with white space around them allowed.
std::optional<StorePublicKey> ParsePublicKey(std::string_view text);
std::string PublicKeyText(const StorePublicKey& key);  // lower-case hex, no line end

// Hex of bytes, and bytes of exactly `size` from hex (either case, nothing else).
std::string ToHex(const std::uint8_t* bytes, std::size_t size);
bool FromHex(std::string_view hex, std::uint8_t* bytes, std::size_t size);

}  // namespace kestrune
