/*
 * Turns preference values into encrypted bytes and back, and hashes their names, with libsodium. A
 * value passes through EncodePlainValue and then Seal; reading runs Open and then
 * DecodePlainValue. PrefsCipher derives three separate keys from the install key, for values,
 * names and a check tag, so no key serves two purposes. StartSodium has to succeed before the rest
 * is used. Bytes that do not fit the expected form give nullopt.
 */
#include "platform/storage/prefs_cipher.hpp"

#include <algorithm>

#include <sodium.h>

namespace kestrune {

namespace {

// libsodium takes a context of exactly 8 characters; the extra place holds the terminating zero.
// Changing this text or the subkey numbers changes the derived keys, and values sealed earlier
// would no longer open.
constexpr char KDF_CONTEXT[crypto_kdf_CONTEXTBYTES + 1] = "KSprefs1";
constexpr uint64_t VALUE_SUBKEY = 1, NAME_SUBKEY = 2, CHECK_SUBKEY = 3;
constexpr uint8_t SEALED_VERSION = 1;
constexpr size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// A stored text longer than this is not one the game wrote.
constexpr size_t MAX_PLAIN_BYTES = 64 * 1024;

const uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

}  // namespace

bool StartSodium() {
    // sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, so
    // repeated calls are fine.
    return sodium_init() >= 0;
}

// The layout is one form byte, then the raw text or the number, lowest byte first. Numbers are
// always 4 or 8 bytes long, and DecodePlainValue relies on that.
std::vector<uint8_t> EncodePlainValue(const PlainValue& value) {
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + std::max<size_t>(value.text.size(), 8));
    bytes.push_back(static_cast<uint8_t>(value.form));
    if (value.form == PlainValue::Form::Text) {
        for (const char c : value.text)
            bytes.push_back(static_cast<uint8_t>(c));
        return bytes;
    }
    const int count = value.form == PlainValue::Form::Int32 ? 4 : 8;
    // Unsigned, so the shifts work on the plain bit pattern. As an Int32, -2 becomes FE FF FF FF;
    // 258 becomes 02 01 00 00.
    const auto raw = static_cast<uint64_t>(value.number);
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(raw >> (8 * i)));
    return bytes;
}

std::optional<PlainValue> DecodePlainValue(std::span<const uint8_t> bytes) {
    // The extra 1 is the form byte. A lone form byte is valid for Text and gives an empty string.
    if (bytes.empty() || bytes.size() > MAX_PLAIN_BYTES + 1) return std::nullopt;
    PlainValue value;
    const auto payload = bytes.subspan(1);
    switch (bytes[0]) {
        case static_cast<uint8_t>(PlainValue::Form::Text):
            value.form = PlainValue::Form::Text;
            value.text.assign(payload.begin(), payload.end());
            return value;
        case static_cast<uint8_t>(PlainValue::Form::Int32): {
            if (payload.size() != 4) return std::nullopt;
            uint32_t raw = 0;
            for (size_t i = 0; i < 4; ++i)
                raw |= static_cast<uint32_t>(payload[i]) << (8 * i);
            value.form = PlainValue::Form::Int32;
            // Going through int32_t restores the sign: FE FF FF FF gives raw 4294967294, which
            // becomes -2. Assigned directly, it would stay a large positive number.
            value.number = static_cast<int32_t>(raw);
            return value;
        }
        case static_cast<uint8_t>(PlainValue::Form::Int64): {
            if (payload.size() != 8) return std::nullopt;
            uint64_t raw = 0;
            for (size_t i = 0; i < 8; ++i)
                raw |= static_cast<uint64_t>(payload[i]) << (8 * i);
            value.form = PlainValue::Form::Int64;
            value.number = static_cast<int64_t>(raw);
            return value;
        }
        default:
            // An unknown form byte is refused rather than read as one of the known forms.
            return std::nullopt;
    }
}

PrefsCipher::PrefsCipher(const InstallKey& key) {
    crypto_kdf_derive_from_key(_value_key.data(), _value_key.size(), VALUE_SUBKEY, KDF_CONTEXT,
                               key.data());
    crypto_kdf_derive_from_key(_name_key.data(), _name_key.size(), NAME_SUBKEY, KDF_CONTEXT,
                               key.data());
    crypto_kdf_derive_from_key(_check_key.data(), _check_key.size(), CHECK_SUBKEY, KDF_CONTEXT,
                               key.data());
}

// Wipes the derived keys so they do not linger in freed memory. The caller's install key is not
// touched.
PrefsCipher::~PrefsCipher() {
    sodium_memzero(_value_key.data(), _value_key.size());
    sodium_memzero(_name_key.data(), _name_key.size());
    sodium_memzero(_check_key.data(), _check_key.size());
}

std::vector<uint8_t> PrefsCipher::HashName(std::string_view name) const {
    // A keyed hash without randomness: the same name under the same install key always gives the
    // same 32 bytes, so a hash can be matched without storing the name. Another install key gives
    // different hashes.
    std::vector<uint8_t> hash(32);
    crypto_generichash(hash.data(), hash.size(), Bytes(name), name.size(), _name_key.data(),
                       _name_key.size());
    return hash;
}

std::vector<uint8_t> PrefsCipher::CheckTag() const {
    // A fixed label hashed under its own subkey, so the tag depends on the install key alone.
    // Comparing it with an earlier tag tells whether the key is the same, without revealing the
    // key.
    constexpr std::string_view LABEL = "install key check";
    std::vector<uint8_t> tag(32);
    crypto_generichash(tag.data(), tag.size(), Bytes(LABEL), LABEL.size(), _check_key.data(),
                       _check_key.size());
    return tag;
}

// Sealed form: version byte, nonce, ciphertext with its tag.
std::vector<uint8_t> PrefsCipher::Seal(std::string_view name,
                                       std::span<const uint8_t> plain) const {
    // With a 24-byte nonce and a 16-byte tag, 5 plain bytes give 1 + 24 + 5 + 16 = 46.
    std::vector<uint8_t> sealed(1 + NONCE_BYTES + plain.size() + TAG_BYTES);
    sealed[0] = SEALED_VERSION;
    uint8_t* nonce = sealed.data() + 1;
    // A fresh nonce for each call, because repeating one under the same key breaks the encryption.
    // At 24 bytes, random choice makes a repeat negligible. It also means that sealing the same
    // value twice gives different bytes.
    randombytes_buf(nonce, NONCE_BYTES);
    unsigned long long length = 0;
    // The name goes in as additional data: it is not stored in the result, but it is covered by
    // the tag. A value sealed under one name therefore does not open under another.
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + 1 + NONCE_BYTES, &length,
                                               plain.data(), plain.size(), Bytes(name), name.size(),
                                               nullptr, nonce, _value_key.data());
    sealed.resize(1 + NONCE_BYTES + static_cast<size_t>(length));
    return sealed;
}

std::optional<std::vector<uint8_t>> PrefsCipher::Open(std::string_view name,
                                                      std::span<const uint8_t> sealed) const {
    // The length is tested first, so reading sealed[0] is valid and the subtraction of TAG_BYTES
    // below cannot wrap around. The upper bound leaves room for a form byte and MAX_PLAIN_BYTES of
    // text, and keeps an oversized input from causing a large allocation.
    if (sealed.size() < 1 + NONCE_BYTES + TAG_BYTES || sealed[0] != SEALED_VERSION ||
        sealed.size() > 1 + NONCE_BYTES + TAG_BYTES + MAX_PLAIN_BYTES + 1) {
        return std::nullopt;
    }
    const uint8_t* nonce = sealed.data() + 1;
    const auto cipher = sealed.subspan(1 + NONCE_BYTES);
    std::vector<uint8_t> plain(cipher.size() - TAG_BYTES);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, cipher.data(),
                                                   cipher.size(), Bytes(name), name.size(), nonce,
                                                   _value_key.data()) != 0) {
        // The tag did not match: the key or name differs, or the bytes were changed. Which of
        // these it was cannot be told apart.
        return std::nullopt;
    }
    plain.resize(static_cast<size_t>(length));
    return plain;
}

}  // namespace kestrune
