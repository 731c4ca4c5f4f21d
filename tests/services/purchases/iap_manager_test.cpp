// The purchase manager on its own, over a store that hands over whatever the test gives it: the
// failures of a purchase and their messages, and the receipts that must grant nothing.
#include "services/purchases/iap_manager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Outcome = std::pair<int32_t, std::string>;

// The two packs that Ready registers. Tests also use ids outside this pair to see what the manager
// does with a product it does not know.
const std::string PACK_1 = "com.brindlecap.kestrune.iap.coins1";
const std::string PACK_6 = "com.brindlecap.kestrune.iap.coins6";

// A store that sells whatever is registered, keeps what it is asked to buy, and hands over the
// purchases and failures the test makes up.
class HandOverStore final : public StoreService, public StoreController, public StoreExtensions {
  public:
    std::string_view CurrentStore() const override { return "SandboxStore"; }
    // Answers before it returns, so a test can check the manager right after starting it, without
    // waiting. The attempt is counted before the failure branch, so failed starts show in
    // initialize_calls too, and the listener is kept even when the start fails.
    void Initialize(StoreListener& listener, const ConfigurationBuilder& configuration) override {
        _listener = &listener;
        registered = configuration.Products();
        ++initialize_calls;
        if (is_failing) {
            listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, "no");
            return;
        }
        // Built anew at each successful start, so a repeated one lists no product twice. Pointers
        // that WithID gave out earlier are no longer valid after this.
        _products.clear();
        for (const auto& definition : registered) {
            _products.push_back({.definition = definition,
                                 .metadata = {.price_text = "$ 1"},
                                 .is_available = true});
        }
        listener.OnInitialized(*this, *this);
    }
    // Lets go only of the listener it still holds: a manager that leaves after another has taken
    // its place must not cut off the newer one.
    void Detach(StoreListener& listener) override {
        if (_listener == &listener) _listener = nullptr;
    }
    const std::vector<Product>& Products() const override { return _products; }
    const Product* WithID(std::string_view id) const override {
        for (const Product& product : _products) {
            if (product.definition.id == id) return &product;
        }
        return nullptr;
    }
    // Only notes the id and gives no answer. The purchase stays under way until the test ends it
    // with HandOver or with a failure sent through Listener.
    void InitiatePurchase(const Product& product) override {
        asked.push_back(product.definition.id);
    }
    // Nothing to do: the tests judge by the result that ProcessPurchase returns.
    void ConfirmPendingPurchase(const Product&) override {}
    // With false here the manager must leave RestoreTransactions alone, which the restores counter
    // shows.
    bool HasAppleExtensions() const override { return false; }
    void RestoreTransactions(std::function<void(bool, std::string)>) override { ++restores; }

    // Delivers a purchase as the test describes it, without checking that it was asked for or is
    // even sold, so unasked and unknown products can be handed over too. Returns the manager's
    // verdict: Complete when the store may forget the purchase, Pending when it must keep it.
    // Needs a listener, so Initialize has to come first.
    PurchaseProcessingResult HandOver(std::string product_id, std::string receipt,
                                      std::string transaction_id) {
        const Product product{.definition = {.id = std::move(product_id)},
                              .receipt = std::move(receipt),
                              .transaction_id = std::move(transaction_id)};
        return _listener->ProcessPurchase({.purchased_product = product});
    }
    // For reporting failures straight to the manager; valid only from Initialize until Detach, as
    // the pointer is not checked.
    StoreListener& Listener() { return *_listener; }

    std::vector<ProductDefinition> registered;
    std::vector<std::string> asked;
    int initialize_calls = 0;
    int restores = 0;
    // Read at each Initialize, so a test can let one start fail and the next succeed.
    bool is_failing = false;

  private:
    StoreListener* _listener = nullptr;
    std::vector<Product> _products;
};

// The contents of a receipt before signing. For a receipt to be accepted, the product and
// transaction here must be those given to HandOver; the default makes a new transaction id at each
// call, so a test that needs the id again passes its own.
ReceiptContents Purchase(std::string product, std::string transaction = NewTransactionId()) {
    return {.store = "SandboxStore",
            .transaction_id = std::move(transaction),
            .product_id = std::move(product),
            .purchased_at = "2026-12-23 10:00:00"};
}

class PurchaseManager : public ::testing::Test {
  protected:
    // Makes a manager without starting it, for tests that look at the time before
    // InitializePurchasing. Its ledger lies in the test's folder, and passing no key gives a
    // manager that cannot check receipts.
    IAPManager& Manager(std::optional<StorePublicKey> checked_with) {
        IAPManager& manager = stage.Root().AddComponent<IAPManager>(
            store, checked_with, PurchaseLedger(folder / "ledger.json", LogSink{}),
            [this] { return vip; }, LogSink{});
        return manager;
    }
    // Makes a manager and starts it with both packs. If store.is_failing was set before, it comes
    // back not initialized, which the tests of failed starts rely on.
    IAPManager& Ready(std::optional<StorePublicKey> checked_with) {
        IAPManager& manager = Manager(checked_with);
        // The default callback hears of purchases granted while none is under way. It writes to a
        // list of its own, so a test can tell which of the two callbacks was called.
        manager.InitializePurchasing({PACK_1, PACK_6}, [this](int32_t code, std::string_view m) {
            told_default.emplace_back(code, std::string(m));
        });
        return manager;
    }
    // The callback for a purchase the test starts itself. Outcomes pile up in told_buyer and the
    // checks compare the whole list, so it is cleared before each new attempt.
    PurchaseCallback Under() {
        return [this](int32_t code, std::string_view m) {
            told_buyer.emplace_back(code, std::string(m));
        };
    }

    testing::TempFolder folder;
    HandOverStore store;  // outlives the manager, which lets go of it when it goes
    Stage stage;
    // A new pair for each test: the manager is given the public half, while the whole key signs
    // the receipts.
    StoreSigningKey key = StoreSigningKey::Generate();
    int64_t vip = 0;
    std::vector<Outcome> told_default;
    std::vector<Outcome> told_buyer;
};

TEST_F(PurchaseManager, RegistersThePacksOnceUnderBothStoresAndSellsThemWhenReady) {
    IAPManager& manager = Manager(key.PublicKey());
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(manager.LoadProduct(PACK_1), nullptr);
    manager.InitializePurchasing({PACK_1, PACK_6}, nullptr);
    // The second call is ignored altogether: it neither asks the store again nor replaces the two
    // registered packs with its list of one.
    manager.InitializePurchasing({PACK_1}, nullptr);
    EXPECT_EQ(store.initialize_calls, 1);
    ASSERT_EQ(store.registered.size(), 2u);
    EXPECT_EQ(store.registered[1].id, PACK_6);
    EXPECT_EQ(store.registered[1].type, ProductType::Consumable);
    EXPECT_EQ(store.registered[1].StoreSpecificId(GOOGLE_PLAY), PACK_6);
    EXPECT_EQ(store.registered[1].StoreSpecificId(APPLE_APP_STORE), PACK_6);
    EXPECT_TRUE(manager.IsInitialized());
    ASSERT_NE(manager.LoadProduct(PACK_6), nullptr);
    EXPECT_EQ(manager.LoadProduct(PACK_6)->metadata.price_text, "$ 1");
    EXPECT_EQ(manager.LoadProduct("com.other.game.gems"), nullptr);
    manager.RestorePurchases();
    EXPECT_EQ(store.restores, 0) << "restoring is for Apple's stores only";
}

TEST_F(PurchaseManager, APurchaseThatCannotStartSaysWhy) {
    // Set before Ready, which starts the store at once.
    store.is_failing = true;
    IAPManager& failed = Ready(key.PublicKey());
    // The purchase makes the store try again; that fails within the same call, so the buyer has
    // the message by the time PurchaseProduct returns.
    failed.PurchaseProduct(PACK_1, Under());
    EXPECT_THAT(told_buyer, ElementsAre(Outcome{404, "Purchase Failed. Not initialized."}));

    testing::TempFolder other;
    HandOverStore ready_store;
    Stage other_stage;
    IAPManager& manager = other_stage.Root().AddComponent<IAPManager>(
        ready_store, key.PublicKey(), PurchaseLedger(other / "ledger.json", LogSink{}),
        [] { return int64_t{0}; }, LogSink{});
    manager.InitializePurchasing({PACK_1}, nullptr);
    told_buyer.clear();
    manager.PurchaseProduct(PACK_6, Under());  // not registered
    EXPECT_THAT(told_buyer, ElementsAre(Outcome{404, "The product is not available."}));

    told_buyer.clear();
    std::vector<Outcome> first;
    // The first purchase reports to its own list, so the refusal of the second can be seen to
    // reach only the second's callback.
    manager.PurchaseProduct(PACK_1, [&first](int32_t code, std::string_view m) {
        first.emplace_back(code, std::string(m));
    });
    manager.PurchaseProduct(PACK_1, Under());
    EXPECT_THAT(told_buyer, ElementsAre(Outcome{404, "Purchasing already on process."}));
    EXPECT_THAT(ready_store.asked, ElementsAre(PACK_1)) << "the second never reaches the store";
    // The same 32 letters go into the receipt and the hand-over, as the two transaction ids must
    // agree.
    const auto receipt = SignReceipt(Purchase(PACK_1, std::string(32, 'a')), key);
    ready_store.HandOver(PACK_1, receipt, std::string(32, 'a'));
    // A grant is reported as code 0 with the product's id, a failure as 404 with a message.
    EXPECT_THAT(first, ElementsAre(Outcome{0, PACK_1})) << "the first goes on undisturbed";
}

// A store that failed to start is asked again by the next purchase, which waits for its answer,
// and by a retry; never twice at once.
TEST_F(PurchaseManager, AStoreThatFailedToStartIsAskedAgain) {
    store.is_failing = true;
    IAPManager& manager = Ready(key.PublicKey());
    manager.PurchaseProduct(PACK_1, Under());
    EXPECT_THAT(told_buyer, ElementsAre(Outcome{404, "Purchase Failed. Not initialized."}));
    // One start from Ready and one from the purchase.
    EXPECT_EQ(store.initialize_calls, 2);

    store.is_failing = false;
    told_buyer.clear();
    manager.PurchaseProduct(PACK_1, Under());
    EXPECT_EQ(store.initialize_calls, 3);
    EXPECT_TRUE(manager.IsInitialized());
    // The store has been asked but has not answered, so the buyer has heard nothing yet, neither
    // success nor failure.
    EXPECT_THAT(told_buyer, IsEmpty());
    EXPECT_THAT(store.asked, ElementsAre(PACK_1)) << "the purchase went on";
    manager.RetryInitialization();
    EXPECT_EQ(store.initialize_calls, 3) << "a ready store is not asked again";

    HandOverStore other_store;
    other_store.is_failing = true;
    Stage other_stage;
    IAPManager& other = other_stage.Root().AddComponent<IAPManager>(
        other_store, key.PublicKey(), PurchaseLedger(folder / "other.json", LogSink{}),
        [] { return int64_t{0}; }, LogSink{});
    other.RetryInitialization();
    EXPECT_EQ(other_store.initialize_calls, 0) << "nothing before the purchasing started";
    other.InitializePurchasing({PACK_1}, nullptr);
    other_store.is_failing = false;
    other.RetryInitialization();
    // The failed start from InitializePurchasing and the retry; the earlier retry counted for
    // nothing.
    EXPECT_EQ(other_store.initialize_calls, 2);
    EXPECT_TRUE(other.IsInitialized());
}

TEST_F(PurchaseManager, TheStoresFailuresAreReportedByName) {
    IAPManager& manager = Ready(key.PublicKey());
    const std::pair<PurchaseFailureReason, const char*> reasons[] = {
        {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
        {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
        {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
        {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
        {PurchaseFailureReason::UserCancelled, "UserCancelled"},
        {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
        {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
        {PurchaseFailureReason::Unknown, "Unknown"},
    };
    const Product pack{.definition = {.id = PACK_1}};
    // Each failure must also end the purchase it belongs to. Were it still under way, the next
    // round's PurchaseProduct would be answered with "Purchasing already on process." and the list
    // would not match.
    for (const auto& [reason, name] : reasons) {
        told_buyer.clear();
        manager.PurchaseProduct(PACK_1, Under());
        store.Listener().OnPurchaseFailed(pack, reason);
        EXPECT_THAT(told_buyer, ElementsAre(Outcome{
                                    404, std::string("Purchase Failed. Failure Reason: ") + name}));
    }
    told_buyer.clear();
    manager.PurchaseProduct(PACK_1, Under());
    // The other overload, with a description: its message takes the place where the reason's name
    // stood.
    store.Listener().OnPurchaseFailed(
        pack, PurchaseFailureDescription{.product_id = PACK_1, .message = "Card expired."});
    EXPECT_THAT(told_buyer,
                ElementsAre(Outcome{404, "Purchase Failed. Failure Reason: Card expired."}));

    // With no purchase under way a failure is nobody's: not even the default callback hears.
    told_buyer.clear();
    // The failure just before ended the last purchase, so this one finds none under way.
    store.Listener().OnPurchaseFailed(pack, PurchaseFailureReason::UserCancelled);
    EXPECT_THAT(told_buyer, IsEmpty());
    EXPECT_THAT(told_default, IsEmpty());
}

// The receipt's payload, changed after it was signed.
std::string Altered(const std::string& receipt, const char* field, const std::string& value) {
    // The payload is itself JSON held in a string, so it is parsed and written in two layers. The
    // signature is left as it was and no longer fits: a receipt signed for PACK_1 can so be made
    // to name PACK_6.
    auto outer = nlohmann::json::parse(receipt);
    auto payload = nlohmann::json::parse(outer["payload"].get<std::string>());
    payload[field] = value;
    outer["payload"] = payload.dump();
    return outer.dump();
}

// Sets what the receipt says beside what the store claims while handing it over. The manager must
// grant only when both agree and the signature holds.
struct ReceiptCase {
    const char* name;
    std::string receipt;
    std::string product;      // as handed over
    std::string transaction;  // as handed over
};

TEST_F(PurchaseManager, AReceiptThatIsNotThisPurchasesGrantsNothingAndIsConsumed) {
    const std::string tx = NewTransactionId();
    const std::string good = SignReceipt(Purchase(PACK_1, tx), key);
    std::string forged = good;
    // The searched text is 13 characters long, so 20 past its start is the eighth character of the
    // signature, well inside the value.
    char& digit = forged[forged.find("\"signature\":\"") + 20];
    // A '0' becomes '1' and anything else becomes '0', so the character differs whatever the
    // signature was.
    digit = digit == '0' ? '1' : '0';
    const StoreSigningKey other = StoreSigningKey::Generate();
    const std::string unknown_product = "com.brindlecap.kestrune.iap.coins7";
    // Where it can, a case leaves a single thing wrong. The altered product is handed over as
    // PACK_6, matching the changed payload, so only the signature speaks against it; the
    // unregistered product is properly signed and fails only for not being registered.
    const ReceiptCase cases[] = {
        {"a forged signature", forged, PACK_1, tx},
        {"the product altered in the payload", Altered(good, "product", PACK_6), PACK_6, tx},
        {"the transaction altered in the payload", Altered(good, "transaction", NewTransactionId()),
         PACK_1, tx},
        {"handed over as another product", good, PACK_6, tx},
        {"handed over as another transaction", good, PACK_1, NewTransactionId()},
        {"a product this game did not register", SignReceipt(Purchase(unknown_product, tx), key),
         unknown_product, tx},
        {"signed by another store's key", SignReceipt(Purchase(PACK_1, tx), other), PACK_1, tx},
        {"no receipt", "", PACK_1, tx},
        {"not a receipt", "{\"payload\": 1}", PACK_1, tx},
    };
    IAPManager& manager = Ready(key.PublicKey());
    for (const ReceiptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each receipt comes once in answer to a purchase and once unasked. Only a buyer who is
        // waiting is told of the refusal; unasked, it passes in silence.
        for (const bool is_under_way : {true, false}) {
            told_buyer.clear();
            if (is_under_way) manager.PurchaseProduct(PACK_1, Under());
            // Complete although nothing is granted: a receipt that is wrong now will be wrong
            // later, so the store need not keep it.
            EXPECT_EQ(store.HandOver(c.product, c.receipt, c.transaction),
                      PurchaseProcessingResult::Complete);
            if (is_under_way) {
                EXPECT_THAT(
                    told_buyer,
                    ElementsAre(Outcome{404, "Purchase Failed. Cannot validate the purchase."}));
            }
            EXPECT_THAT(told_default, IsEmpty());
            // A refused receipt must leave no entry. Most cases carry the transaction id of the
            // good receipt, which could not be granted at the end if a refusal had used that id
            // up.
            EXPECT_THAT(manager.Ledger().Entries(), IsEmpty());
        }
    }
    // The good one, for contrast.
    EXPECT_EQ(store.HandOver(PACK_1, good, tx), PurchaseProcessingResult::Complete);
    // No purchase is under way here, so the grant is told to the default callback.
    EXPECT_THAT(told_default, ElementsAre(Outcome{0, PACK_1}));
}

TEST_F(PurchaseManager, ATransactionIsGrantedOnceEverWhoeverHandsItOverAgain) {
    const std::string tx = NewTransactionId();
    const std::string receipt = SignReceipt(Purchase(PACK_6, tx), key);
    {
        IAPManager& manager = Ready(key.PublicKey());
        manager.PurchaseProduct(PACK_6, Under());
        EXPECT_EQ(store.HandOver(PACK_6, receipt, tx), PurchaseProcessingResult::Complete);
        EXPECT_THAT(told_buyer, ElementsAre(Outcome{0, PACK_6}));
        // Again, with and without a purchase under way.
        told_buyer.clear();
        // The receipt is still valid and the buyer is waiting, so only the ledger's entry for this
        // transaction can stop a second grant. The buyer gets the same message as for a bad
        // receipt.
        manager.PurchaseProduct(PACK_6, Under());
        EXPECT_EQ(store.HandOver(PACK_6, receipt, tx), PurchaseProcessingResult::Complete);
        EXPECT_THAT(told_buyer,
                    ElementsAre(Outcome{404, "Purchase Failed. Cannot validate the purchase."}));
        EXPECT_EQ(store.HandOver(PACK_6, receipt, tx), PurchaseProcessingResult::Complete);
        EXPECT_THAT(told_default, IsEmpty());
    }
    // In a later run, from the ledger in the player's folder.
    HandOverStore later_store;
    Stage later;
    // A new store, stage and manager over the same ledger file: what this manager knows of the
    // transaction can come only from disk.
    IAPManager& manager = later.Root().AddComponent<IAPManager>(
        later_store, key.PublicKey(), PurchaseLedger(folder / "ledger.json", LogSink{}),
        [] { return int64_t{0}; }, LogSink{});
    manager.InitializePurchasing({PACK_6}, [this](int32_t code, std::string_view m) {
        told_default.emplace_back(code, std::string(m));
    });
    // Complete again, so that the store stops handing over a purchase that was granted before.
    EXPECT_EQ(later_store.HandOver(PACK_6, receipt, tx), PurchaseProcessingResult::Complete);
    EXPECT_THAT(told_default, IsEmpty());
}

TEST_F(PurchaseManager, WhatCannotBeJudgedOrNotedNowStaysWithTheStore) {
    const std::string tx = NewTransactionId();
    const std::string receipt = SignReceipt(Purchase(PACK_1, tx), key);
    {
        // Without a key the receipt can be neither accepted nor refused, so the answer is Pending
        // and the store keeps the purchase, unlike a receipt found wrong. The buyer is told of a
        // failure all the same.
        IAPManager& manager = Ready(std::nullopt);  // no store key given
        manager.PurchaseProduct(PACK_1, Under());
        EXPECT_EQ(store.HandOver(PACK_1, receipt, tx), PurchaseProcessingResult::Pending);
        EXPECT_THAT(told_buyer,
                    ElementsAre(Outcome{404, "Purchase Failed. Cannot validate the purchase."}));
        EXPECT_THAT(told_default, IsEmpty());
    }
    // A ledger that cannot be read: the purchase is not granted without it.
    testing::TempFolder other;
    // A directory in the ledger's place makes reading it as a file fail.
    std::filesystem::create_directory(other / "ledger.json");
    HandOverStore other_store;
    Stage other_stage;
    IAPManager& manager = other_stage.Root().AddComponent<IAPManager>(
        other_store, key.PublicKey(), PurchaseLedger(other / "ledger.json", LogSink{}),
        [] { return int64_t{0}; }, LogSink{});
    manager.InitializePurchasing({PACK_1}, nullptr);
    told_buyer.clear();
    manager.PurchaseProduct(PACK_1, Under());
    // The key is there and the receipt is good, so the ledger alone holds up the grant. Granting
    // now would leave no note of the transaction, and it could be granted again later.
    EXPECT_EQ(other_store.HandOver(PACK_1, receipt, tx), PurchaseProcessingResult::Pending);
    // A text of its own, so the buyer is not told that the purchase was invalid.
    EXPECT_THAT(told_buyer, ElementsAre(Outcome{404, std::string(CANNOT_KEEP)}));
    EXPECT_TRUE(std::filesystem::is_directory(other / "ledger.json")) << "left as it was";
}

}  // namespace
}  // namespace kestrune
