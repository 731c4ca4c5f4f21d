// Stored values on arbitrary input: the text forms (boolean, date-time, integers, bar lists,
// prices) and the sealed-value open path. Nothing may crash, and every text a
// parser accepts must read back the same after writing it again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/prefs_cipher.hpp"
#include "session/economy/prices.hpp"
#include "session/state/stored_value.hpp"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void FuzzTexts(std::string_view text) {
    using namespace kestrune;
    if (const auto value = ParseBool(text)) Check(ParseBool(FormatBool(*value)) == value);
    if (const auto moment = ParseMoment(text)) Check(ParseMoment(FormatMoment(*moment)) == moment);
    if (const auto number = ParseInt64(text)) Check(ParseInt64(std::to_string(*number)) == number);
    if (const auto number = ParseInt32(text)) Check(ParseInt32(std::to_string(*number)) == number);
    Check(JoinBars(SplitBars(text)) == text);
    const auto prices = PricesFromStored(text);
    Check(PricesFromStored(PricesToStored(prices)) == prices);
}

void FuzzSealed(std::span<const uint8_t> bytes) {
    using namespace kestrune;
    static const InstallKey key{};  // any fixed key: the input plays a sealed value
    static const PrefsCipher cipher(key);
    if (const auto plain = cipher.Open("Credit", bytes)) DecodePlainValue(*plain);
    if (const auto value = DecodePlainValue(bytes)) {
        const auto sealed = cipher.Seal("Credit", EncodePlainValue(*value));
        const auto opened = cipher.Open("Credit", sealed);
        Check(opened && DecodePlainValue(*opened).has_value());
        Check(!cipher.Open("VIP", sealed));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return kestrune::StartSodium() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTexts(std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzSealed(std::span(data, size));
    return 0;
}
