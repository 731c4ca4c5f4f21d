/*
 * Carries a purchase from the request to one reported outcome. Start-up registers the product ids
 * and asks the store, which answers through OnInitialized or OnInitializeFailed; a purchase then
 * goes out through the controller and comes back through ProcessPurchase or OnPurchaseFailed.
 * _purchaseCallback holds the purchase under way and _waiting one held until the store is ready,
 * and a new request is refused while either is set. ProcessPurchase answers Pending to leave a
 * purchase with the store and Complete to end it.
 */
#include "services/purchases/iap_manager.hpp"

#include <algorithm>
#include <utility>

namespace kestrune {

IAPManager::IAPManager(Element& element, StoreService& store,
                       std::optional<StorePublicKey> store_key, PurchaseLedger ledger,
                       std::function<int64_t()> vip_points, LogSink log)
    : Component(element),
      _store(store),
      _store_key(store_key),
      _ledger(std::move(ledger)),
      _vip_points(std::move(vip_points)),
      _log(std::move(log)) {}

IAPManager::~IAPManager() {
    // Initialize gives the store this object as its listener, so the tie is cut before the object
    // goes.
    _store.Detach(*this);
}

void IAPManager::InitializePurchasing(const std::vector<std::string>& ids,
                                      PurchaseCallback defaultCallback) {
    // A second call changes nothing, not even the default callback; the first ids and
    // configuration are what a retry sends again.
    if (IsInitialized() || _is_started) return;
    _is_started = true;
    _configuration = ConfigurationBuilder();
    _ids.clear();
    for (const std::string& id : ids) {
        _ids.push_back(id);
        _configuration.AddProduct(
            id, ProductType::Consumable,
            {{std::string(GOOGLE_PLAY), id}, {std::string(APPLE_APP_STORE), id}});
    }
    // A deferred purchase (Google Play's "pay later") is only logged when it comes; the
    // purchase itself arrives through ProcessPurchase once paid.
    _defaultCallback = std::move(defaultCallback);
    // Set before the call, because an answer from inside Initialize clears it; set afterwards, it
    // would stay true and block every retry.
    _is_initializing = true;
    _store.Initialize(*this, _configuration);
}

void IAPManager::RetryInitialization() {
    if (IsInitialized() || !_is_started || _is_initializing) return;
    Log("asking the store again");
    _is_initializing = true;
    _store.Initialize(*this, _configuration);
}

void IAPManager::PurchaseProduct(std::string_view productId, PurchaseCallback purchaseCallback) {
    if (_purchaseCallback || _waiting) return Report(purchaseCallback, ALREADY_PURCHASING);
    if (!IsInitialized()) {
        if (!_is_started) return Report(purchaseCallback, NOT_INITIALIZED);
        // The store may answer at once, from inside the call.
        _waiting = WaitingPurchase{std::string(productId), std::move(purchaseCallback)};
        // Returns without asking when an attempt is already running; that attempt's answer then
        // takes up the waiting purchase.
        RetryInitialization();
        return;
    }
    const Product* product = _controller->WithID(productId);
    if (product != nullptr && product->is_available) {
        // Stored before the request so that an answer given inside InitiatePurchase finds it.
        _purchaseCallback = std::move(purchaseCallback);
        _controller->InitiatePurchase(*product);
        return;
    }
    Report(purchaseCallback, NOT_AVAILABLE);
}

const Product* IAPManager::LoadProduct(std::string_view productId) const {
    if (!IsInitialized()) return nullptr;
    const Product* product = _controller->WithID(productId);
    return product != nullptr && product->is_available ? product : nullptr;
}

void IAPManager::RestorePurchases() {
    // The initialised test comes first because _extensions is null until the store has answered.
    if (!IsInitialized() || !_extensions->HasAppleExtensions()) return;
    _extensions->RestoreTransactions([this](bool success, const std::string& message) {
        OnTransactionsRestored(success, message);
    });
}

void IAPManager::SettleInterruptedGrants() {
    _ledger.SettleInterrupted(_vip_points ? _vip_points() : 0);
}

void IAPManager::OnInitialized(StoreController& controller, StoreExtensions& extensions) {
    _controller = &controller;
    _extensions = &extensions;
    _is_initializing = false;
    // Emptied before the call, since PurchaseProduct would otherwise see _waiting set and answer
    // ALREADY_PURCHASING.
    if (auto waiting = std::exchange(_waiting, std::nullopt)) {
        PurchaseProduct(waiting->product_id, std::move(waiting->callback));
    }
}

void IAPManager::OnInitializeFailed(InitializationFailureReason error) {
    OnInitializeFailed(error, "");
}

void IAPManager::OnInitializeFailed(InitializationFailureReason error, std::string_view message) {
    Log("the store did not initialise: " + std::string(NameOf(error)) +
        (message.empty() ? "" : ", " + std::string(message)));
    // It is asked again at the next purchase and the next return to the foreground.
    _is_initializing = false;
    // Emptied before reporting, so the callback may itself ask for a purchase again.
    if (auto waiting = std::exchange(_waiting, std::nullopt)) {
        Report(waiting->callback, NOT_INITIALIZED);
    }
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const PurchaseEventArgs& args) {
    const Product& product = args.purchased_product;
    // Whatever comes of it, the purchase under way ends here.
    const PurchaseCallback in_progress = std::exchange(_purchaseCallback, nullptr);
    if (!_store_key) {
        Log("no store key to check receipts against; the purchase stays with the store");
        Report(in_progress, CANNOT_VALIDATE);
        return PurchaseProcessingResult::Pending;
    }
    // Judge dereferences the store key, so the missing-key test above has to come first.
    if (const std::string why = Judge(product); !why.empty()) {
        Log("purchase of " + product.definition.id + " refused: " + why);
        Report(in_progress, CANNOT_VALIDATE);
        return PurchaseProcessingResult::Complete;  // consumed without credits
    }
    // A transaction the store hands over again is completed without a second grant.
    if (_ledger.Contains(product.transaction_id)) {
        Log("transaction " + product.transaction_id + " was granted before; nothing is granted");
        Report(in_progress, CANNOT_VALIDATE);
        return PurchaseProcessingResult::Complete;
    }
    // The default callback hears of successes only: the refusals above go to in_progress, and
    // Report skips an empty callback.
    const PurchaseCallback& callback = in_progress ? in_progress : _defaultCallback;
    if (!callback) return PurchaseProcessingResult::Pending;  // nobody here to grant it
    // The points are read before the callback can change them. With 120 points and a callback that
    // adds 30, the ledger is given 120, not 150. If the grant cannot be recorded, nothing is
    // credited and the store keeps the purchase.
    if (const Result<> begun = _ledger.BeginGrant(product.transaction_id, product.definition.id,
                                                  _vip_points ? _vip_points() : 0);
        !begun) {
        Log("purchase of " + product.definition.id + " kept with the store: " + begun.error());
        Report(in_progress, CANNOT_KEEP);
        return PurchaseProcessingResult::Pending;
    }
    callback(PURCHASE_SUCCEEDED, product.definition.id);
    // Comes after the callback, so a run cut off in between leaves a begun grant for
    // SettleInterruptedGrants at the next start.
    _ledger.FinishGrant(product.transaction_id);
    return PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const Product& /*product*/, PurchaseFailureReason failureReason) {
    // Cleared before the report, so the callback can start the next purchase without being
    // refused.
    const PurchaseCallback in_progress = std::exchange(_purchaseCallback, nullptr);
    Report(in_progress, std::string(FAILURE_REASON) + std::string(NameOf(failureReason)));
}

void IAPManager::OnPurchaseFailed(const Product& /*product*/,
                                  const PurchaseFailureDescription& failureDescription) {
    const PurchaseCallback in_progress = std::exchange(_purchaseCallback, nullptr);
    Report(in_progress, std::string(FAILURE_REASON) + failureDescription.message);
}

void IAPManager::OnDeferredPurchase(const Product& product) {
    Log("purchase of " + product.definition.id + " deferred");
}

void IAPManager::OnTransactionsRestored(bool success, std::string_view message) {
    Log(std::string("transactions restored: ") + (success ? "yes" : "no") + " " +
        std::string(message));
}

// Returns the first reason that applies, or an empty string when the receipt passes. The signature
// check comes first, so the ids compared afterwards are read from a receipt that verified.
std::string IAPManager::Judge(const Product& product) const {
    const ReceiptValidation validation = ValidateReceipt(product.receipt, *_store_key);
    if (!validation.receipt) return validation.error;
    const ReceiptContents& receipt = *validation.receipt;
    if (receipt.transaction_id != product.transaction_id) {
        return "the receipt is for another transaction";
    }
    // A receipt names the product by the store's own id, so the registered id is translated for
    // the current store before comparing.
    if (receipt.product_id != product.definition.StoreSpecificId(_store.CurrentStore())) {
        return "the receipt is for another product";
    }
    // _ids is empty until InitializePurchasing has run, and until then every product is refused
    // here.
    if (std::find(_ids.begin(), _ids.end(), product.definition.id) == _ids.end()) {
        return "not a product of this game";
    }
    return {};
}

// Failures only; a success calls its callback directly from ProcessPurchase, between the two
// ledger steps.
void IAPManager::Report(const PurchaseCallback& callback, std::string_view message) const {
    if (callback) callback(PURCHASE_FAILED, message);
}

void IAPManager::Log(const std::string& line) const {
    if (_log) _log("purchases: " + line);
}

}  // namespace kestrune
