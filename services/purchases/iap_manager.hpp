#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/store/receipt.hpp"
#include "platform/store/store_service.hpp"
#include "services/purchases/purchase_ledger.hpp"

namespace kestrune {

// The outcome of a purchase: 0 and the product id, or 404 and the text to show.
using PurchaseCallback = std::function<void(int32_t resultCode, std::string_view resultMessage)>;
inline constexpr int32_t PURCHASE_SUCCEEDED = 0;
inline constexpr int32_t PURCHASE_FAILED = 404;

// The messages a failed purchase reports.
inline constexpr std::string_view ALREADY_PURCHASING = "Purchasing already on process.";
inline constexpr std::string_view NOT_INITIALIZED = "Purchase Failed. Not initialized.";
inline constexpr std::string_view NOT_AVAILABLE = "The product is not available.";
inline constexpr std::string_view FAILURE_REASON = "Purchase Failed. Failure Reason: ";
inline constexpr std::string_view CANNOT_VALIDATE =
    "Purchase Failed. Cannot validate the purchase.";
inline constexpr std::string_view CANNOT_KEEP =
    "Purchase Failed. It cannot be saved now; the store keeps it for the next start.";

// The store purchasing service as the game uses it: the products registered once, one purchase
// at a time, and every completed purchase judged before it is reported: its receipt must verify
// against the store's public key, name this very transaction and product, and the product must
// be one of those registered; its transaction must not have been granted before (the ledger).
// Each outcome goes to the callback of the purchase under way, or for a purchase that completes
// without one (handed over at a start) to the default callback when it is good.
// The store must outlive the manager. Main thread only.
class IAPManager final : public Component, public StoreListener {
  public:
    // `store_key`: none when the setting gave no usable key; then no receipt can be judged and
    // completed purchases stay with the store. `vip_points`: the player's VIP points now.
    IAPManager(Element& element, StoreService& store, std::optional<StorePublicKey> store_key,
               PurchaseLedger ledger, std::function<int64_t()> vip_points,
               LogSink log = DebugLogSink());
    ~IAPManager() override;
    std::string_view Kind() const override { return "IAPManager"; }

    void InitializePurchasing(const std::vector<std::string>& ids,
                              PurchaseCallback defaultCallback);
    bool IsInitialized() const { return _controller != nullptr && _extensions != nullptr; }
    // A store that could not be reached when the purchasing started is asked again, with the
    // same products (the game calls this when it comes back to the foreground); nothing when it
    // is ready, is being asked, or the purchasing never started.
    void RetryInitialization();
    // Not initialised yet: the store is asked again first, and the purchase goes on once it is
    // ready (or fails with NOT_INITIALIZED when it still cannot be reached).
    void PurchaseProduct(std::string_view productId, PurchaseCallback purchaseCallback);
    // The product while the store is ready and sells it; otherwise none.
    const Product* LoadProduct(std::string_view productId) const;
    // Apple's stores only; the answer is not used.
    void RestorePurchases();
    // Once, at the start, before anything else can change the VIP points: a grant that the last
    // run began and may not have saved is settled.
    void SettleInterruptedGrants();

    // StoreListener
    void OnInitialized(StoreController& controller, StoreExtensions& extensions) override;
    void OnInitializeFailed(InitializationFailureReason error) override;
    void OnInitializeFailed(InitializationFailureReason error, std::string_view message) override;
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason failureReason) override;
    void OnPurchaseFailed(const Product& product,
                          const PurchaseFailureDescription& failureDescription) override;
    void OnDeferredPurchase(const Product& product);
    void OnTransactionsRestored(bool success, std::string_view message);

    const PurchaseLedger& Ledger() const { return _ledger; }

  private:
    StoreController* _controller = nullptr;
    StoreExtensions* _extensions = nullptr;
    std::vector<std::string> _ids;
    PurchaseCallback _purchaseCallback;
    PurchaseCallback _defaultCallback;

    // Why a receipt is refused, or nothing when it is good.
    std::string Judge(const Product& product) const;
    void Report(const PurchaseCallback& callback, std::string_view message) const;
    void Log(const std::string& line) const;

    StoreService& _store;
    std::optional<StorePublicKey> _store_key;
    PurchaseLedger _ledger;
    std::function<int64_t()> _vip_points;
    LogSink _log;
    bool _is_started = false;       // the game started the purchasing (the products are known)
    bool _is_initializing = false;  // the store was asked and has not answered yet
    // The purchase asked for while the store was being asked again.
    struct WaitingPurchase {
        std::string product_id;
        PurchaseCallback callback;
    };
    std::optional<WaitingPurchase> _waiting;
    ConfigurationBuilder _configuration;
};

}  // namespace kestrune
