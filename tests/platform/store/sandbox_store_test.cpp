// The sandbox store from the game's side: its key in its own folder, a purchase confirmed,
// cancelled or refused, a charged purchase kept on disk until the game completes it, and its
// files when they are damaged.
#include "platform/store/sandbox/sandbox_store.hpp"

#include <deque>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "platform/storage/file_read.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The fixture's catalogue sells both of these ids. The tests also build their expected event lines
// from them, so a changed id is followed everywhere.
const std::string PACK_1 = "com.brindlecap.kestrune.iap.coins1";
const std::string PACK_2 = "com.brindlecap.kestrune.iap.coins2";

// What the store tells the game, as lines.
class RecordingListener final : public StoreListener {
  public:
    // The address is kept, not a copy, so the controller must not be used once its store is gone.
    // Tests reach every product through it.
    void OnInitialized(StoreController& store, StoreExtensions&) override {
        controller = &store;
        events.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason error) override {
        events.push_back("initialize failed: " + std::string(NameOf(error)));
    }
    // Writes the same line as the overload without the text, so expectations hold whichever of the
    // two the store calls.
    void OnInitializeFailed(InitializationFailureReason error, std::string_view) override {
        events.push_back("initialize failed: " + std::string(NameOf(error)));
    }
    // The event and a copy of the product are recorded before the callback runs, and the answer is
    // read after it. A callback may therefore look at the recorded purchase, or still change the
    // answer.
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override {
        const Product& product = args.purchased_product;
        events.push_back("purchase: " + product.definition.id);
        purchases.push_back(product);
        if (on_purchase) on_purchase(product);
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        events.push_back("failed: " + product.definition.id + " " + std::string(NameOf(reason)));
    }
    // This line ends with the description's message, where the other overload writes the name of
    // the reason.
    void OnPurchaseFailed(const Product& product,
                          const PurchaseFailureDescription& description) override {
        events.push_back("failed: " + product.definition.id + " " + description.message);
    }

    // Stays null until the store reports that it is initialized, which is how a test tells a store
    // that started from one that refused.
    StoreController* controller = nullptr;
    std::vector<std::string> events;
    // Copies, so they outlive the store: the restart test compares transaction ids after the first
    // store has been destroyed.
    std::vector<Product> purchases;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    std::function<void(const Product&)> on_purchase;
};

// The player's side of the sheet: answers as told, or keeps the question open.
class ScriptedConfirmation final : public PurchaseConfirmation {
  public:
    // The answer is only stored, so the purchase stays open until the test calls pending. A second
    // question would replace the stored answer, though both would be listed in asked.
    void Ask(const PurchaseQuestion& question, std::function<void(bool)> answer) override {
        asked.push_back(question);
        pending = std::move(answer);
    }
    std::vector<PurchaseQuestion> asked;
    std::function<void(bool)> pending;
};

// The ids need not be in the catalogue. Tests pass unknown ones to see how the store treats
// products it does not sell.
ConfigurationBuilder Packs(std::initializer_list<std::string> ids) {
    ConfigurationBuilder builder;
    for (const std::string& id : ids)
        builder.AddProduct(id, ProductType::Consumable, {});
    return builder;
}

// Stores opened by one test share a folder, so opening another one stands for starting the game
// again. The folder and the listener belong to the fixture and outlive the stores a test holds.
class Sandbox : public ::testing::Test {
  protected:
    // The confirmation is a plain pointer that the caller must keep alive. With no post given, the
    // tests find the answers recorded as soon as the call returns.
    std::unique_ptr<SandboxStore> Open(StoreMode mode, PurchaseConfirmation* confirmation = nullptr,
                                       StorePost post = nullptr) {
        return std::make_unique<SandboxStore>(SandboxStore::Settings{
            .folder = StoreFolder(),
            .catalogue = {{PACK_1, "Coin Pack 1", "12,000 credits", "$ 1.99"},
                          {PACK_2, "Coin Pack 2", "45,000 credits", "$ 4.99"}},
            .mode = mode,
            .confirmation = confirmation,
            .post = std::move(post),
            .log = LogSink{}});
    }
    std::filesystem::path StoreFolder() const { return folder / "sandbox-store"; }
    // Reads the file itself instead of asking the store, so it shows what a restart would find.
    // The read is capped at 1 << 20, or 1,048,576 bytes.
    std::vector<PendingPurchase> OnDisk() const {
        const FileRead read = ReadSmallFile(StoreFolder() / PURCHASES_FILE, 1 << 20);
        return ParsePendingPurchases(read.bytes).purchases;
    }
    // Neither pointer is checked: the store must have initialized the fixture's listener, and the
    // id must be among the products passed to Initialize.
    void Buy(SandboxStore& store, const std::string& id) {
        store.InitiatePurchase(*listener.controller->WithID(id));
    }

    testing::TempFolder folder;
    RecordingListener listener;
};

// The struct starts zeroed, so a failed stat gives 0, which matches neither expected mode. The
// mask drops the file type: a regular file of mode 0100600 gives 0600.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST_F(Sandbox, KeepsItsKeyInItsOwnFolderForTheUserAlone) {
    const auto store = Open(StoreMode::Confirm);
    ASSERT_TRUE(store->PublicKey());
    EXPECT_EQ(ModeOf(StoreFolder()), 0700u);
    EXPECT_EQ(ModeOf(StoreFolder() / SIGNING_KEY_FILE), 0600u);
    EXPECT_EQ(ReadPublicKeyFile(StoreFolder() / PUBLIC_KEY_FILE), *store->PublicKey());
    // The second store opens on the same folder while the first still exists, so equal keys mean
    // that it loaded the key from disk instead of making one.
    EXPECT_EQ(Open(StoreMode::Confirm)->PublicKey(), store->PublicKey()) << "the same key again";

    // A public-key file changed by hand is put right; a key file that is no key is set aside.
    std::ofstream(StoreFolder() / PUBLIC_KEY_FILE) << std::string(64, '0');
    // Only the public file was overwritten. The signing key is untouched, so the public key can be
    // derived again and the file rewritten.
    EXPECT_EQ(Open(StoreMode::Confirm)->PublicKey(), store->PublicKey());
    EXPECT_EQ(ReadPublicKeyFile(StoreFolder() / PUBLIC_KEY_FILE), *store->PublicKey());
    std::ofstream(StoreFolder() / SIGNING_KEY_FILE) << "not a key\n";
    // The first store is still open and supplies the earlier key to compare the renewed one with.
    const auto renewed = Open(StoreMode::Confirm);
    ASSERT_TRUE(renewed->PublicKey());
    EXPECT_NE(renewed->PublicKey(), store->PublicKey());
    EXPECT_EQ(ReadPublicKeyFile(StoreFolder() / PUBLIC_KEY_FILE), *renewed->PublicKey());
    int set_aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(StoreFolder())) {
        // The bool adds 0 or 1. Only the start of the name is compared, so whatever follows the
        // dash may vary.
        set_aside += entry.path().filename().string().starts_with("signing-key.damaged-");
    }
    EXPECT_EQ(set_aside, 1);
}

TEST_F(Sandbox, AConfirmedPurchaseHasASignedReceiptForItsTransaction) {
    const auto store = Open(StoreMode::Confirm);
    store->Initialize(listener, Packs({PACK_1, PACK_2}));
    ASSERT_NE(listener.controller, nullptr);
    EXPECT_EQ(listener.controller->WithID(PACK_2)->metadata.price_text, "$ 4.99");
    EXPECT_TRUE(listener.controller->WithID(PACK_2)->is_available);
    Buy(*store, PACK_2);
    ASSERT_THAT(listener.purchases, SizeIs(1));
    // A copy, because the second purchase below appends to the vector and could leave a reference
    // dangling.
    const Product bought = listener.purchases[0];
    const ReceiptValidation check = ValidateReceipt(bought.receipt, *store->PublicKey());
    ASSERT_TRUE(check.receipt) << check.error;
    EXPECT_EQ(check.receipt->product_id, PACK_2);
    EXPECT_EQ(check.receipt->transaction_id, bought.transaction_id);
    EXPECT_EQ(check.receipt->store, "SandboxStore");

    // The listener answered Complete the first time, so the same consumable can be bought again,
    // and it must get a transaction of its own.
    Buy(*store, PACK_2);
    ASSERT_THAT(listener.purchases, SizeIs(2));
    EXPECT_NE(listener.purchases[1].transaction_id, bought.transaction_id);
}

TEST_F(Sandbox, AnswersAsItsModeSays) {
    struct Case {
        const char* name;
        StoreMode mode;
        bool has_sheet;
        std::optional<bool> player;  // the sheet's answer
        std::vector<std::string> events;
    };
    // The events are the whole expected record, in order. In the fail case the store never starts,
    // so no purchase is tried and the failure is the only line.
    const Case cases[] = {
        {"confirm", StoreMode::Confirm, false, {}, {"initialized", "purchase: " + PACK_1}},
        {"cancel",
         StoreMode::Cancel,
         false,
         {},
         {"initialized", "failed: " + PACK_1 + " UserCancelled"}},
        {"fail", StoreMode::Fail, false, {}, {"initialize failed: PurchasingUnavailable"}},
        {"ask, bought", StoreMode::Ask, true, true, {"initialized", "purchase: " + PACK_1}},
        {"ask, cancelled",
         StoreMode::Ask,
         true,
         false,
         {"initialized", "failed: " + PACK_1 + " UserCancelled"}},
        {"ask with no sheet to ask on",
         StoreMode::Ask,
         false,
         {},
         {"initialized", "failed: " + PACK_1 + " PurchasingUnavailable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own listener, sheet and folder, so no event or kept purchase leaks
        // into the next. They are declared before the store and so destroyed after it.
        RecordingListener told;
        ScriptedConfirmation sheet;
        testing::TempFolder player;
        SandboxStore store({.folder = player.Path(),
                            .catalogue = {{PACK_1, "Coin Pack 1", "12,000 credits", "$ 1.99"}},
                            .mode = c.mode,
                            .confirmation = c.has_sheet ? &sheet : nullptr,
                            .log = LogSink{}});
        store.Initialize(told, Packs({PACK_1}));
        // A store that failed to start leaves the controller null, and there is nothing to buy
        // from.
        if (told.controller != nullptr) store.InitiatePurchase(*told.controller->WithID(PACK_1));
        // Tests whether an answer is given, not what it is: the cancelled case holds false and
        // still enters the branch.
        if (c.player) {
            // An assertion, because without a question pending would be empty and calling it would
            // throw.
            ASSERT_THAT(sheet.asked, SizeIs(1));
            EXPECT_EQ(sheet.asked[0].title, "Coin Pack 1");
            EXPECT_EQ(sheet.asked[0].description, "12,000 credits");
            EXPECT_EQ(sheet.asked[0].price_text, "$ 1.99");
            sheet.pending(*c.player);
        }
        EXPECT_EQ(told.events, c.events);
        // Every outcome, a failed start included, must leave no purchase open, or the next one
        // would be refused.
        EXPECT_FALSE(store.IsPurchasing());
    }
}

TEST_F(Sandbox, OnePurchaseAtATimeAndOnlyOfWhatItSells) {
    ScriptedConfirmation sheet;
    const auto store = Open(StoreMode::Ask, &sheet);
    // The third id is asked for but is not in the catalogue. It still becomes a product, only one
    // marked as not available.
    store->Initialize(listener, Packs({PACK_1, PACK_2, "com.brindlecap.kestrune.iap.coins9"}));
    EXPECT_FALSE(listener.controller->WithID("com.brindlecap.kestrune.iap.coins9")->is_available);
    Buy(*store, PACK_1);
    Buy(*store, PACK_2);  // while the first is asked
    store->InitiatePurchase(*listener.controller->WithID("com.brindlecap.kestrune.iap.coins9"));
    // The open question is checked before availability: the product that is not sold is also
    // refused with ExistingPurchasePending. The first pack has no line yet, since its question is
    // unanswered.
    EXPECT_THAT(listener.events,
                ElementsAre("initialized", "failed: " + PACK_2 + " ExistingPurchasePending",
                            "failed: com.brindlecap.kestrune.iap.coins9 ExistingPurchasePending"));
    // The two refusals must not have disturbed the open question, so its answer still completes
    // the first purchase.
    sheet.pending(true);
    EXPECT_EQ(listener.events.back(), "purchase: " + PACK_1);

    RecordingListener none;
    // When none of the requested products is in the catalogue, the store refuses to start instead
    // of offering an empty shop.
    Open(StoreMode::Confirm)->Initialize(none, Packs({"com.other.game.gems"}));
    EXPECT_THAT(none.events, ElementsAre("initialize failed: NoProductsAvailable"));
}

TEST_F(Sandbox, AChargedPurchaseIsOnDiskBeforeTheGameHearsAndUntilItIsComplete) {
    {
        const auto store = Open(StoreMode::Confirm);
        store->Initialize(listener, Packs({PACK_1, PACK_2}));
        std::vector<PendingPurchase> seen_by_the_game;
        // Reads the disk from inside ProcessPurchase, before the store has the game's answer. A
        // purchase found there was written before the game was told, so a crash in between cannot
        // lose it.
        listener.on_purchase = [&](const Product&) { seen_by_the_game = OnDisk(); };
        listener.answer = PurchaseProcessingResult::Pending;
        Buy(*store, PACK_2);
        ASSERT_THAT(seen_by_the_game, SizeIs(1));
        EXPECT_EQ(seen_by_the_game[0].transaction_id, listener.purchases[0].transaction_id);
        EXPECT_EQ(seen_by_the_game[0].receipt, listener.purchases[0].receipt);
        EXPECT_THAT(OnDisk(), SizeIs(1)) << "the game said Pending";
    }
    // Started again: handed over again, right after the store is ready, until complete.
    for (int start = 0; start < 2; ++start) {
        RecordingListener later;
        later.answer =
            start == 0 ? PurchaseProcessingResult::Pending : PurchaseProcessingResult::Complete;
        Open(StoreMode::Confirm)->Initialize(later, Packs({PACK_1, PACK_2}));
        // Nothing is bought in this loop, so the purchase line can come only from the file.
        EXPECT_THAT(later.events, ElementsAre("initialized", "purchase: " + PACK_2));
        EXPECT_EQ(later.purchases[0].transaction_id, listener.purchases[0].transaction_id);
    }
    EXPECT_THAT(OnDisk(), IsEmpty());
    RecordingListener last;
    Open(StoreMode::Confirm)->Initialize(last, Packs({PACK_1, PACK_2}));
    EXPECT_THAT(last.events, ElementsAre("initialized"));
}

TEST_F(Sandbox, ItsAnswersComeLaterThroughItsPost) {
    std::deque<std::function<void()>> queue;
    // Answers are queued here and run only when the test calls them, as a game would run them
    // later on its own loop.
    auto store = Open(StoreMode::Confirm, nullptr,
                      [&queue](std::function<void()> a) { queue.push_back(a); });
    store->Initialize(listener, Packs({PACK_1}));
    EXPECT_THAT(listener.events, IsEmpty());
    // The answer runs while still in the queue. Should it post another, a deque keeps the
    // reference valid where a vector might move its elements.
    queue.front()();
    queue.pop_front();
    Buy(*store, PACK_1);
    EXPECT_THAT(listener.events, ElementsAre("initialized"));
    ASSERT_THAT(queue, SizeIs(1));
    // This answer is not popped, so the next purchase brings the queue to two.
    queue.front()();
    EXPECT_THAT(listener.events, ElementsAre("initialized", "purchase: " + PACK_1));

    // An answer posted by a store that has gone since does nothing.
    Buy(*store, PACK_1);
    ASSERT_THAT(queue, SizeIs(2));
    const auto posted = queue.back();
    // The listener is detached and the store destroyed before the posted answer runs. The answer
    // must notice this by itself, because the queue still holds it.
    store->Detach(listener);
    store.reset();
    posted();
    EXPECT_THAT(listener.events, SizeIs(2));
}

TEST_F(Sandbox, DamagedPurchasesAreSetAsideAndWhatCanBeReadOfThemHandedOver) {
    // The receipt is itself JSON text kept as a string, so dump() below is needed to escape its
    // quotes inside the file.
    PendingPurchase kept{.transaction_id = std::string(32, 'c'),
                         .product_id = PACK_1,
                         .receipt = "{\"payload\": \"\", \"signature\": \"\"}"};
    std::filesystem::create_directories(StoreFolder());
    // The first entry is whole. The second has a number as its transaction and no product, so the
    // file counts as damaged while one purchase can still be read.
    std::ofstream(StoreFolder() / PURCHASES_FILE)
        << R"({"pending": [{"transaction": ")" << kept.transaction_id << R"(", "product": ")"
        << PACK_1 << R"(", "receipt": )" << nlohmann::json(kept.receipt).dump()
        << R"(}, {"transaction": 5}]})";
    const auto store = Open(StoreMode::Confirm);
    store->Initialize(listener, Packs({PACK_1}));
    // The readable purchase arrives without a call to Buy, as it does after a restart with an
    // undamaged file.
    EXPECT_THAT(listener.events, ElementsAre("initialized", "purchase: " + PACK_1));
    EXPECT_EQ(listener.purchases[0].receipt, kept.receipt) << "the game judges the receipt";
    int set_aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(StoreFolder())) {
        set_aside += entry.path().filename().string().starts_with("purchases.json.damaged-");
    }
    EXPECT_EQ(set_aside, 1);

    // A file the store cannot read: it cannot keep purchases, so it does not start.
    std::filesystem::remove(StoreFolder() / PURCHASES_FILE);
    // A folder in the file's place makes reading fail for every user, whereas removed permissions
    // would not stop root.
    std::filesystem::create_directory(StoreFolder() / PURCHASES_FILE);
    RecordingListener blocked;
    Open(StoreMode::Confirm)->Initialize(blocked, Packs({PACK_1}));
    EXPECT_THAT(blocked.events, ElementsAre("initialize failed: PurchasingUnavailable"));
}

}  // namespace
}  // namespace kestrune
