/*
 * Reads the pack number out of a product id, works out the credits of a pack and words two
 * messages for the player; the functions keep no state.
 */
#include "services/purchases/pack_purchase.hpp"

#include <charconv>

namespace kestrune {

std::optional<int32_t> PackNumberOf(std::string_view product_id, std::string_view prefix,
                                    int32_t pack_count) {
    if (!product_id.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = product_id.substr(prefix.size());
    // Nine digits at most stay within int32_t, and refusing a leading zero leaves one spelling for
    // a pack: with prefix "p", "p12" can name pack 12 but "p012" names none.
    if (digits.empty() || digits.size() > 9 || digits.front() == '0') return std::nullopt;
    int32_t pack = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pack);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (pack < 1 || pack > pack_count) return std::nullopt;
    return pack;
}

int64_t PackCreditsAtRank(int32_t coins, float bonus_rate, int32_t vip_bonus_iap_percent) {
    const auto base = static_cast<int64_t>((bonus_rate + 1) * static_cast<float>(coins));
    // Multiplied before dividing, so little is lost to rounding: 333 coins at a 0.5 bonus give
    // 499, and 10 per cent more gives 54890 / 100 = 548.
    return base * (vip_bonus_iap_percent + 100) / 100;
}

std::string PurchasedBody(int64_t credits) {
    return "You've purchased " + std::to_string(credits) + " credits.";
}

std::string RankUpBody(std::string_view rank_name) {
    std::string upper(rank_name);
    for (char& c : upper) {
        // Changes ASCII letters alone, so the bytes of an accented UTF-8 letter stay intact.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return "You are now a <color=#ffff00ff>" + upper + "</color> VIP!\nCheck your VIP benefits!";
}

}  // namespace kestrune
