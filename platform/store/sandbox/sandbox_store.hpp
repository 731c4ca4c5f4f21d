#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/receipt.hpp"
#include "platform/store/sandbox/sandbox_store_files.hpp"
#include "platform/store/store_service.hpp"
#include "platform/system/logger.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

inline constexpr std::string_view SANDBOX_STORE = "SandboxStore";

// How the sandbox store answers a purchase: it asks the player (the default), confirms or
// cancels at once (scripted runs), or fails to initialise at all.
enum class StoreMode { Ask, Confirm, Cancel, Fail };

// A product of the sandbox's catalogue, as a store's console would list it.
struct SandboxProduct {
    std::string id{};
    std::string title{};        // "Coin Pack 1"
    std::string description{};  // "12,000 credits"
    std::string price_text{};   // "$ 1.99"
};

// What the store asks before it charges.
struct PurchaseQuestion {
    std::string product_id{};
    std::string title{};
    std::string description{};
    std::string price_text{};
};

// The store's own confirmation, drawn over the game.
class PurchaseConfirmation {
  public:
    virtual ~PurchaseConfirmation() = default;
    // `answer` is called once: true when the player confirmed.
    virtual void Ask(const PurchaseQuestion& question, std::function<void(bool)> answer) = 0;
};

// How the store hands its answers back later, on the main thread (as a real store answers
// after the call has returned).
using StorePost = std::function<void(std::function<void()>)>;

// The desktop's store: nothing is charged, but from the game's side it behaves like a phone's
// store. It sells the products of its catalogue that the game registers; a purchase asks the
// player through the confirmation (or answers as its mode says); a confirmed purchase gets a
// new transaction id and a receipt signed with the store's key, is written to the store's files
// as pending before the game hears of it, and stays pending until the game answers Complete, so
// one the game was cut off in is handed over again at the next start. One purchase at a time.
// Its answers come through `post`; must outlive whatever it posts to.
class SandboxStore final : public StoreService, public StoreController, public StoreExtensions {
  public:
    struct Settings {
        std::filesystem::path folder{};  // the store's own folder
        std::vector<SandboxProduct> catalogue{};
        StoreMode mode = StoreMode::Ask;
        PurchaseConfirmation* confirmation = nullptr;  // asked in StoreMode::Ask
        StorePost post{};                              // none: answers at once
        LogSink log = DebugLogSink();
    };
    explicit SandboxStore(Settings settings);
    ~SandboxStore() override;
    SandboxStore(const SandboxStore&) = delete;
    SandboxStore& operator=(const SandboxStore&) = delete;

    // StoreService
    std::string_view CurrentStore() const override { return SANDBOX_STORE; }
    void Initialize(StoreListener& listener, const ConfigurationBuilder& configuration) override;
    void Detach(StoreListener& listener) override;

    // StoreController
    const std::vector<Product>& Products() const override { return _products; }
    const Product* WithID(std::string_view id) const override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    // StoreExtensions: not Apple's; a restore finds nothing (consumables are not restored).
    bool HasAppleExtensions() const override { return false; }
    void RestoreTransactions(std::function<void(bool, std::string)> answer) override;

    // The public half of the store's key, which the game checks receipts against; none when the
    // store has no key.
    std::optional<StorePublicKey> PublicKey() const;
    const std::vector<PendingPurchase>& Pending() const { return _pending; }
    bool IsPurchasing() const { return _purchasing.has_value(); }

  private:
    void Post(std::function<void()> action);
    void Fail(const std::string& product_id, PurchaseFailureReason reason);
    void Fail(const std::string& product_id, const PurchaseFailureDescription& description);
    void Charge(const std::string& product_id);
    void Deliver(const PendingPurchase& purchase);
    // Reads the pending purchases; fails when the file cannot be read at all.
    Result<> LoadPending();
    Result<> SavePending();
    Product ProductOf(const std::string& id) const;

    Settings _settings;
    std::optional<StoreSigningKey> _key;
    std::string _key_error;
    StoreListener* _listener = nullptr;
    bool _is_initialized = false;
    std::vector<Product> _products;
    std::vector<PendingPurchase> _pending;
    std::optional<std::string> _purchasing;  // the product of the purchase under way
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // posted answers check it
};

}  // namespace kestrune
