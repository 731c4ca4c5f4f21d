#pragma once

#include <array>
#include <string>
#include <string_view>

#include "session/economy/economy_tables.hpp"

namespace kestrune {

using PriceTexts = std::array<std::string, IAP_COUNT>;

// PRICES from the stored "Prices" text: split at the bars; a piece that is missing or empty (a
// text with too few bars) keeps its default price, and pieces beyond the sixth are ignored.
PriceTexts PricesFromStored(std::string_view stored);

// The stored form of PRICES: the six texts joined by bars.
std::string PricesToStored(const PriceTexts& prices);

PriceTexts DefaultPrices();

}  // namespace kestrune
