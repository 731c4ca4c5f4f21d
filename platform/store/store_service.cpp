/*
 * Holds the plain parts of the store interface: the list of products to register, the lookup of a
 * product's id in one catalogue, and the texts for the failure reasons.
 */
#include "platform/store/store_service.hpp"

namespace kestrune {

// The first pair for the catalogue wins. With the one pair {"GooglePlay", "coins_a"}, GooglePlay
// gives "coins_a" and AppleAppStore gives the product's own id. The view points into this
// definition's strings, so it must not outlive them.
std::string_view ProductDefinition::StoreSpecificId(std::string_view store) const {
    for (const auto& [catalogue, store_id] : store_ids) {
        if (catalogue == store) return store_id;
    }
    return id;
}

void ConfigurationBuilder::AddProduct(std::string id, ProductType type,
                                      std::vector<std::pair<std::string, std::string>> store_ids) {
    _products.push_back({.id = std::move(id), .type = type, .store_ids = std::move(store_ids)});
}

std::string_view NameOf(PurchaseFailureReason reason) {
    using enum PurchaseFailureReason;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a reason added without a name.
    switch (reason) {
        case PurchasingUnavailable:
            return "PurchasingUnavailable";
        case ExistingPurchasePending:
            return "ExistingPurchasePending";
        case ProductUnavailable:
            return "ProductUnavailable";
        case SignatureInvalid:
            return "SignatureInvalid";
        case UserCancelled:
            return "UserCancelled";
        case PaymentDeclined:
            return "PaymentDeclined";
        case DuplicateTransaction:
            return "DuplicateTransaction";
        case Unknown:
            break;
    }
    return "Unknown";
}

std::string_view NameOf(InitializationFailureReason reason) {
    using enum InitializationFailureReason;
    switch (reason) {
        case PurchasingUnavailable:
            return "PurchasingUnavailable";
        case NoProductsAvailable:
            return "NoProductsAvailable";
        case AppNotKnown:
            break;
    }
    return "AppNotKnown";
}

}  // namespace kestrune
