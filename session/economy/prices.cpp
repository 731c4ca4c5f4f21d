/*
 * Turns the pack prices into one stored text and back; reading starts from the defaults, so a
 * short text still fills the array.
 */
#include "session/economy/prices.hpp"

#include "session/state/stored_value.hpp"

namespace kestrune {

PriceTexts DefaultPrices() {
    PriceTexts prices;
    for (size_t i = 0; i < prices.size(); ++i)
        prices[i] = DEFAULT_PRICES[i];
    return prices;
}

PriceTexts PricesFromStored(std::string_view stored) {
    PriceTexts prices = DefaultPrices();
    const auto pieces = SplitBars(stored);
    for (size_t i = 0; i < prices.size() && i < pieces.size(); ++i) {
        // Pieces that are empty, then "$ 5.49", change pack 2 alone.
        if (!pieces[i].empty()) prices[i] = pieces[i];
    }
    return prices;
}

std::string PricesToStored(const PriceTexts& prices) {
    return JoinBars(std::span<const std::string>(prices.data(), prices.size()));
}

}  // namespace kestrune
