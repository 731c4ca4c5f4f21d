/*
 * Turns the economy tables' numbers and the store's prices into the texts the shop shows, and
 * works out row positions and product ids. Nothing is kept between calls; TakeStorePrices alone
 * changes data, in the caller's price list. Credit figures are computed as floats and rounded
 * once, in FormatGrouped, while the multiplier label and the total share VIPMultiplier so that
 * they cannot disagree. PackProductId serves both the price query and the purchase, which keeps
 * the shown price tied to the product bought.
 */
#include "screens/shop/shop_texts.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kestrune {
namespace {

// Longer than any price a store shows ("CHF 1'000.00", "US$ 199.99"); the buy button has room
// for little more.
constexpr std::size_t MAX_PRICE_BYTES = 32;

// A share in per cent becomes a factor: 0 gives 1, 10 gives 1.1 and 150 gives 2.5.
float VIPMultiplier(int32_t vip_bonus_iap) {
    return static_cast<float>(vip_bonus_iap) / 100.0f + 1.0f;
}

}  // namespace

std::string FormatGrouped(double value) {
    // Beyond this a double no longer holds whole numbers exactly; no credit figure comes near.
    constexpr double LIMIT = 9.0e15;
    // Clamping comes before the cast below, which would be undefined for a value too large for
    // uint64_t.
    const double rounded = std::round(std::clamp(value, -LIMIT, LIMIT));
    const bool is_negative = rounded < 0;
    auto magnitude = static_cast<uint64_t>(is_negative ? -rounded : rounded);
    // Reached by small fractions too: 0.4 rounds to 0 and shows as nothing.
    if (magnitude == 0) return "";
    std::string digits;
    int count = 0;
    while (magnitude != 0) {
        // Digits are collected from the lowest up, so 45000 is first "000,54" and the reversal
        // makes "45,000". The comma goes in only when another digit follows, so 999 gets none.
        if (count > 0 && count % 3 == 0) digits.push_back(',');
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++count;
    }
    if (is_negative) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string PackAmountText(int32_t coins, float bonus_rate) {
    const float amount = (bonus_rate + 1.0f) * static_cast<float>(coins);
    std::string text = FormatGrouped(amount);
    // The rate is a fraction: 0.5 gives "50% BONUS".
    if (bonus_rate > 0) {
        text += "\n<size=20><color=#00ff00ff>" + FormatGrouped(bonus_rate * 100.0f) +
                "% BONUS</color></size>";
    }
    return text;
}

std::string PackMultiplierText(int32_t vip_bonus_iap) {
    // The shortest text that reads back as the same float: 1.1f shows as "1.1", 2.0f as "2".
    std::array<char, 32> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), VIPMultiplier(vip_bonus_iap));
    // to_chars writes no terminating zero, so the text below is cut at end.
    if (error != std::errc{}) return "x1";
    return "x" + std::string(buffer.data(), end);
}

std::string PackTotalText(int32_t coins, float bonus_rate, int32_t vip_bonus_iap,
                          int32_t bonus_vip) {
    const float total =
        (bonus_rate + 1.0f) * static_cast<float>(coins) * VIPMultiplier(vip_bonus_iap);
    // The seven spaces after the plus sign leave room for the VIP badge drawn there.
    return FormatGrouped(total) + "\n<size=20> ✚       " + std::to_string(bonus_vip) + "</size>";
}

std::string PackPriceText(std::string_view original, std::string_view price) {
    return "<size=23><color=#ffffff99>" + std::string(original) + "</color></size>\n" +
           std::string(price);
}

float PackRowY(int32_t index) {
    // Index 0 gives 270 - 495 = -225 and index 5 gives 270 - 45 = 225.
    return 270.0f - 90.0f * (5.5f - static_cast<float>(index));
}

std::string PackProductId(std::string_view prefix, int32_t pack) {
    return std::string(prefix) + std::to_string(pack);
}

bool IsUsablePrice(std::string_view price) {
    if (price.empty() || price.size() > MAX_PRICE_BYTES) return false;
    return std::none_of(price.begin(), price.end(), [](char c) {
        // Without the cast, a platform with signed char would see the bytes of "€" as negative and
        // refuse them as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return c == '|' || c == '<' || c == '>' || byte < 0x20 || byte == 0x7f;
    });
}

void TakeStorePrices(std::span<std::string> prices, std::string_view prefix,
                     const StorePrice& store_price) {
    // Calling an empty std::function would throw.
    if (!store_price) return;
    for (size_t i = 0; i < prices.size(); ++i) {
        const auto pack = static_cast<int32_t>(i + 1);
        if (const auto price = store_price(PackProductId(prefix, pack));
            price && IsUsablePrice(*price))
            prices[i] = *price;
    }
}

std::optional<std::string> VIPRowProgressText(int64_t vip, int32_t rank,
                                              std::span<const int32_t> vip_min) {
    if (vip_min.empty()) return std::nullopt;
    const auto top = static_cast<int32_t>(vip_min.size()) - 1;
    const int32_t r = std::clamp(rank, 0, top);
    if (r == top) return std::nullopt;
    // Points already past the threshold count as 0 missing, not as a negative number.
    const int64_t missing = std::max<int64_t>(0, vip_min[static_cast<size_t>(r + 1)] - vip);
    return "<size=24>" + std::to_string(missing) + "</size> more to " +
           (r > 0 ? "next rank" : "be a VIP");
}

std::string FreeCreditsEarnedBody(int32_t reward) {
    return "You earned " + std::to_string(reward) + " Free Credits!";
}

}  // namespace kestrune
