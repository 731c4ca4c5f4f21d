/*
 * Makes account secrets, hashes them for lookup and derives the key by which names are compared
 * regardless of case. Secrets and hashes leave through one hexadecimal helper, while names are
 * decoded to code points, lowered one by one and encoded again.
 */
#include "server/accounts.hpp"

#include <array>
#include <cstdint>
#include <cwctype>

#include <locale.h>
#include <sodium.h>
#include <wctype.h>

#include "platform/text/utf8.hpp"

namespace kestrune {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a closing zero: 32 bytes need 65 characters, and pop_back leaves
    // the 64 digits.
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

// One locale object for the whole run, made on first use (made once, thread-safe).
locale_t Utf8Locale() {
    static const locale_t LOCALE = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return LOCALE;
}

}  // namespace

std::string NewSecret() {
    // An empty result means libsodium could not start; callers must check for it.
    if (sodium_init() < 0) return {};
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return Hex(bytes.data(), bytes.size());
}

std::string SecretHash(std::string_view secret) {
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    return Hex(hash.data(), hash.size());
}

std::string NameKey(std::string_view name) {
    std::u32string characters = DecodeUtf8(name);
    const locale_t locale = Utf8Locale();
    for (char32_t& c : characters) {
        // ASCII needs no locale. If newlocale failed, the other characters stay unchanged.
        if (c < 0x80) {
            if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        } else if (locale != static_cast<locale_t>(0)) {
            c = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
        }
    }
    return EncodeUtf8(characters);
}

}  // namespace kestrune
