#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune {

// The store purchasing service of a phone, as the game meets it: it registers the products,
// tells a listener when it is ready, buys a product and hands back each completed purchase with
// its receipt until the listener says it is complete. A phone build puts the platform's own
// service behind this; the desktop has the sandbox store (sandbox_store.hpp).

// The store catalogues a product can be registered under.
inline constexpr std::string_view GOOGLE_PLAY = "GooglePlay";
inline constexpr std::string_view APPLE_APP_STORE = "AppleAppStore";

enum class ProductType { Consumable, NonConsumable, Subscription };

// A product as the game registers it: its own id and, per store catalogue, the id it has there.
struct ProductDefinition {
    std::string id{};
    ProductType type = ProductType::Consumable;
    std::vector<std::pair<std::string, std::string>> store_ids{};  // catalogue, id in it

    // The id under `store`'s catalogue; the product's own id when none was given for it.
    std::string_view StoreSpecificId(std::string_view store) const;
};

// What the store says about a product, in the player's language and currency.
struct ProductMetadata {
    std::string price_text{};  // "$ 1.99", localised
    std::string title{};
    std::string description{};
};

// A product of the store's collection as the store knows it now.
struct Product {
    ProductDefinition definition{};
    ProductMetadata metadata{};
    bool is_available = false;     // the store sells it
    std::string receipt{};         // of the purchase being handed over; empty otherwise
    std::string transaction_id{};  // of that purchase
};

// The products to register (the standard purchasing module's configuration).
class ConfigurationBuilder {
  public:
    void AddProduct(std::string id, ProductType type,
                    std::vector<std::pair<std::string, std::string>> store_ids);
    const std::vector<ProductDefinition>& Products() const { return _products; }

  private:
    std::vector<ProductDefinition> _products;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// The names the reasons are reported by ("UserCancelled").
std::string_view NameOf(PurchaseFailureReason reason);
std::string_view NameOf(InitializationFailureReason reason);

struct PurchaseFailureDescription {
    std::string product_id{};
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message{};
};

// The listener's answer to a completed purchase. Complete: the store forgets it (a consumable
// is consumed). Pending: the store keeps it and hands it over again at the next start, unless
// ConfirmPendingPurchase completes it before.
enum class PurchaseProcessingResult { Complete, Pending };

struct PurchaseEventArgs {
    const Product& purchased_product;
};

// The initialised store: its products and the purchase.
class StoreController {
  public:
    virtual ~StoreController() = default;
    virtual const std::vector<Product>& Products() const = 0;
    // The product of that id (its own id), or none.
    virtual const Product* WithID(std::string_view id) const = 0;
    // The outcome comes later, to the listener: ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// The store-specific extras.
class StoreExtensions {
  public:
    virtual ~StoreExtensions() = default;
    // Apple's stores restore the transactions of the player's account; the others do not.
    virtual bool HasAppleExtensions() const = 0;
    virtual void RestoreTransactions(std::function<void(bool, std::string)> answer) = 0;
};

// What the store tells the game, always on the main thread.
class StoreListener {
  public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason error,
                                    std::string_view message) = 0;
    // A purchase completed at the store, in this run or an earlier one.
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnPurchaseFailed(const Product& product,
                                  const PurchaseFailureDescription& description) = 0;
};

class StoreService {
  public:
    virtual ~StoreService() = default;
    // The catalogue the store serves ("GooglePlay", "AppleAppStore", "SandboxStore").
    virtual std::string_view CurrentStore() const = 0;
    // Registers the products; the answer comes later, to the listener.
    virtual void Initialize(StoreListener& listener, const ConfigurationBuilder& configuration) = 0;
    // The listener goes away: nothing more is told to it.
    virtual void Detach(StoreListener& listener) = 0;
};

}  // namespace kestrune
