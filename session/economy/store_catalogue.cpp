/*
 * Builds the sandbox store's product list from the economy tables, one product per pack, with
 * nothing kept between calls.
 */
#include "session/economy/store_catalogue.hpp"

#include <string>

#include "play/widgets/number_format.hpp"
#include "session/economy/economy_rules.hpp"
#include "session/economy/economy_tables.hpp"

namespace kestrune {

std::vector<SandboxProduct> SandboxCatalogue() {
    std::vector<SandboxProduct> catalogue;
    for (int32_t pack = 1; pack <= IAP_COUNT; ++pack) {
        // Packs count from 1, as product ids do, but the table starts at 0: pack 6 takes
        // DEFAULT_PRICES[5], "$ 99.99".
        const auto i = static_cast<std::size_t>(pack - 1);
        catalogue.push_back({.id = std::string(PREFIX) + std::to_string(pack),
                             .title = "Coin Pack " + std::to_string(pack),
                             .description = FormatNumber(GetPackCredits(pack, 0)) + " credits",
                             .price_text = std::string(DEFAULT_PRICES[i])});
    }
    return catalogue;
}

}  // namespace kestrune
