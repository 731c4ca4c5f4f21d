/*
 * Makes and checks signed purchase receipts. SignReceipt writes the contents as JSON text, signs
 * that text with libsodium's Ed25519 and wraps text and hex signature in an outer JSON object.
 * ValidateReceipt goes the other way and parses the payload only once its signature has verified.
 * Both sides share SignedMessage and IsWellFormed, so they agree on the signed bytes and on the
 * limits of each field. Keys, signatures and transaction ids pass through ToHex and FromHex.
 */
#include "platform/store/receipt.hpp"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>
#include <sodium.h>

namespace kestrune {
namespace {

// Signed before the payload: a signature of this store made for anything else (or by anything
// else with the same key) cannot pass for a receipt.
constexpr std::string_view CONTEXT = "kestrune store receipt 1\n";
constexpr std::size_t SIGNATURE_BYTES = crypto_sign_BYTES;
constexpr std::size_t MAX_STORE_LENGTH = 64;
constexpr std::size_t MAX_MOMENT_LENGTH = 32;

void StartSodium() {
    // Safe to call again and from any thread; fails only when the system has no random source.
    if (sodium_init() < 0) std::abort();
}

bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool IsId(std::string_view text, std::size_t max_length) {
    return !text.empty() && text.size() <= max_length &&
           std::all_of(text.begin(), text.end(), IsIdCharacter);
}

// Lowercase digits only, as NewTransactionId writes them, so an id has a single spelling; "AB" is
// refused here although FromHex would read it.
bool IsTransactionId(std::string_view text) {
    return text.size() == TRANSACTION_ID_LENGTH &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// An empty text passes. Bytes of 0x80 and above are refused whether char is signed (negative, so
// below 0x20) or unsigned (above 0x7e).
bool IsPrintable(std::string_view text, std::size_t max_length) {
    return text.size() <= max_length &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Signing and validation must both build their bytes here; a change to the prefix or the order
// makes receipts already issued fail to verify.
std::string SignedMessage(std::string_view payload) {
    std::string message(CONTEXT);
    message += payload;
    return message;
}

// The text of `key` in `object`, when the object has it as a text.
const std::string* TextField(const nlohmann::json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return nullptr;
    return found->get_ptr<const std::string*>();
}

}  // namespace

StoreSigningKey StoreSigningKey::Generate() {
    StartSodium();
    Seed seed;
    randombytes_buf(seed.data(), seed.size());
    StoreSigningKey key = FromSeed(seed);
    // The key holds its own copy of the seed, so this local one is wiped.
    sodium_memzero(seed.data(), seed.size());
    return key;
}

StoreSigningKey StoreSigningKey::FromSeed(const Seed& seed) {
    StartSodium();
    StoreSigningKey key;
    key._seed = seed;
    // The pair follows from the seed alone: the same seed gives the same public and secret key
    // again.
    crypto_sign_seed_keypair(key._public.data(), key._secret.data(), key._seed.data());
    return key;
}

StoreSigningKey::~StoreSigningKey() {
    sodium_memzero(_seed.data(), _seed.size());
    sodium_memzero(_secret.data(), _secret.size());
}

// Each copy carries the secret bytes too and wipes its own when destroyed.
StoreSigningKey::StoreSigningKey(const StoreSigningKey& other) = default;
StoreSigningKey& StoreSigningKey::operator=(const StoreSigningKey& other) = default;

std::array<std::uint8_t, 64> StoreSigningKey::Sign(std::string_view message) const {
    std::array<std::uint8_t, 64> signature{};
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         _secret.data());
    return signature;
}

std::string NewTransactionId() {
    StartSodium();
    // Half as many bytes as digits, since ToHex writes two digits for each byte.
    std::array<std::uint8_t, TRANSACTION_ID_LENGTH / 2> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return ToHex(bytes.data(), bytes.size());
}

bool IsWellFormed(const ReceiptContents& contents) {
    return IsId(contents.store, MAX_STORE_LENGTH) && IsTransactionId(contents.transaction_id) &&
           IsId(contents.product_id, MAX_PRODUCT_ID_LENGTH) &&
           IsPrintable(contents.purchased_at, MAX_MOMENT_LENGTH);
}

std::string SignReceipt(const ReceiptContents& contents, const StoreSigningKey& key) {
    // An empty result means the contents were refused. Passing this check also leaves only ASCII
    // text, so dump() cannot throw on invalid UTF-8.
    if (!IsWellFormed(contents)) return {};
    const nlohmann::json payload = {{"store", contents.store},
                                    {"transaction", contents.transaction_id},
                                    {"product", contents.product_id},
                                    {"purchased", contents.purchased_at}};
    const std::string payload_text = payload.dump();
    const auto signature = key.Sign(SignedMessage(payload_text));
    // The payload goes in as a string, not as a nested object, so the validator gets back the
    // exact bytes that were signed and does not depend on how JSON orders or spaces its fields.
    const nlohmann::json receipt = {{"payload", payload_text},
                                    {"signature", ToHex(signature.data(), signature.size())}};
    return receipt.dump();
}

// A refusal fills only `error`, a success only `receipt`. The size limit comes before parsing, to
// bound the work spent on outside text.
ReceiptValidation ValidateReceipt(std::string_view receipt, const StorePublicKey& key) {
    const auto refused = [](std::string why) { return ReceiptValidation{.error = std::move(why)}; };
    if (receipt.empty()) return refused("no receipt");
    if (receipt.size() > MAX_RECEIPT_BYTES) return refused("the receipt is too long");
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const auto outer = nlohmann::json::parse(receipt, nullptr, false);
    // Exactly two fields: an extra one would lie outside the signature, so it is refused.
    if (outer.is_discarded() || !outer.is_object() || outer.size() != 2) {
        return refused("the receipt is not one of the store's");
    }
    const std::string* payload = TextField(outer, "payload");
    const std::string* signature_hex = TextField(outer, "signature");
    if (payload == nullptr || signature_hex == nullptr) {
        return refused("the receipt is not one of the store's");
    }
    std::array<std::uint8_t, SIGNATURE_BYTES> signature{};
    if (!FromHex(*signature_hex, signature.data(), signature.size())) {
        return refused("the receipt's signature is not a signature");
    }
    StartSodium();
    const std::string message = SignedMessage(*payload);
    if (crypto_sign_verify_detached(signature.data(),
                                    reinterpret_cast<const unsigned char*>(message.data()),
                                    message.size(), key.data()) != 0) {
        return refused("the receipt's signature does not verify against the store's key");
    }
    // Signed by the store: the payload is still read as strictly as anything from outside.
    const auto inner = nlohmann::json::parse(*payload, nullptr, false);
    if (inner.is_discarded() || !inner.is_object() || inner.size() != 4) {
        return refused("the receipt's payload is not a purchase");
    }
    const std::string* store = TextField(inner, "store");
    const std::string* transaction = TextField(inner, "transaction");
    const std::string* product = TextField(inner, "product");
    const std::string* purchased = TextField(inner, "purchased");
    if (store == nullptr || transaction == nullptr || product == nullptr || purchased == nullptr) {
        return refused("the receipt's payload is not a purchase");
    }
    // Copies the texts, because the pointers lead into `inner`, which ends with this call.
    ReceiptContents contents{.store = *store,
                             .transaction_id = *transaction,
                             .product_id = *product,
                             .purchased_at = *purchased};
    if (!IsWellFormed(contents)) return refused("the receipt's payload is not a purchase");
    return {.receipt = std::move(contents)};
}

// Spaces and line ends around the key are dropped, such as the newline closing a text file; inside
// it they make FromHex fail. Blank text shrinks to nothing and fails on its length.
std::optional<StorePublicKey> ParsePublicKey(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    StorePublicKey key{};
    if (!FromHex(text, key.data(), key.size())) return std::nullopt;
    return key;
}

std::string PublicKeyText(const StorePublicKey& key) {
    return ToHex(key.data(), key.size());
}

std::string ToHex(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += DIGITS[bytes[i] >> 4];
        hex += DIGITS[bytes[i] & 0x0f];
    }
    return hex;
}

// Takes exactly two digits per byte, in either case: "a7" gives 10 and 7, and 10 << 4 | 7 is 167.
// On a bad digit the bytes before it are already written, so callers must drop the buffer when
// this returns false.
bool FromHex(std::string_view hex, std::uint8_t* bytes, std::size_t size) {
    if (hex.size() != size * 2) return false;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < size; ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

}  // namespace kestrune
