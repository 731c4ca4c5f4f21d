#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The install's secret: 32 random bytes, made once per install and kept apart from the data.
using InstallKey = std::array<uint8_t, 32>;

// What a stored value is, before sealing: a form byte and its payload.
struct PlainValue {
    enum class Form : uint8_t { Text = 'T', Int32 = 'i', Int64 = 'l' };
    Form form = Form::Text;
    std::string text;    // Form::Text
    int64_t number = 0;  // Form::Int32 / Form::Int64
};

std::vector<uint8_t> EncodePlainValue(const PlainValue& value);
std::optional<PlainValue> DecodePlainValue(std::span<const uint8_t> bytes);

// Seals preference values and hides key names, with subkeys derived from the install key:
// - a key name is stored as its keyed 32-byte hash, so the store never shows which keys exist;
// - a value is sealed with XChaCha20-Poly1305 under a fresh random nonce, with the key name as
//   associated data, so a sealed value moved under another name no longer opens;
// - a check tag tells whether a store was written under this install key at all.
class PrefsCipher {
  public:
    explicit PrefsCipher(const InstallKey& key);
    ~PrefsCipher();
    PrefsCipher(const PrefsCipher&) = delete;
    PrefsCipher& operator=(const PrefsCipher&) = delete;

    std::vector<uint8_t> HashName(std::string_view name) const;
    std::vector<uint8_t> Seal(std::string_view name, std::span<const uint8_t> plain) const;
    std::optional<std::vector<uint8_t>> Open(std::string_view name,
                                             std::span<const uint8_t> sealed) const;
    std::vector<uint8_t> CheckTag() const;

  private:
    std::array<uint8_t, 32> _value_key{};
    std::array<uint8_t, 32> _name_key{};
    std::array<uint8_t, 32> _check_key{};
};

// Makes libsodium ready; false when the system offers no randomness.
bool StartSodium();

}  // namespace kestrune
