/*
 * Simulates a store on the desktop and gives the game's listener a signed receipt for each
 * purchase it records. The constructor obtains the signing key, and Initialize then loads the
 * purchases left waiting, matches the game's products against the catalogue and delivers what was
 * waiting. A confirmed InitiatePurchase goes to Charge, which signs and saves the purchase before
 * Deliver offers it to the listener; ConfirmPendingPurchase takes it off the list. The list in
 * _pending mirrors the purchases file, and _purchasing marks the one purchase still awaiting its
 * answer.
 */
#include "platform/store/sandbox/sandbox_store.hpp"

#include <algorithm>
#include <chrono>
#include <span>
#include <utility>

#include "platform/storage/data_folder.hpp"
#include "platform/storage/durable_file.hpp"
#include "platform/storage/file_read.hpp"
#include "platform/system/utc_text.hpp"

namespace kestrune {
// A constructor has no result to return, so a failure is kept in _key_error and Initialize reports
// it later. The folder is prepared first because the key files are written into it.
SandboxStore::SandboxStore(Settings settings) : _settings(std::move(settings)) {
    if (_settings.folder.empty()) {
        _key_error = "it has no folder";
    } else if (const Result<> prepared = PrepareDataFolder(_settings.folder); !prepared) {
        _key_error = "its folder cannot be made: " + prepared.error();
    } else {
        Result<StoreSigningKey> load = LoadOrCreateStoreKey(_settings.folder, _settings.log);
        if (load) {
            _key = std::move(*load);
        } else {
            _key_error = std::move(load.error());
        }
    }
    if (!_key && _settings.log) _settings.log("sandbox store: no signing key: " + _key_error);
}

SandboxStore::~SandboxStore() {
    // Expires the weak pointers held by posted actions and by the confirmation's answer, so those
    // arriving later do nothing instead of touching a destroyed store.
    _alive.reset();
}

void SandboxStore::Post(std::function<void()> action) {
    // The guard holds a weak pointer because a shared one would itself keep the token alive. It is
    // tested when the action runs, not when it is posted.
    auto guarded = [alive = std::weak_ptr<int>(_alive), action = std::move(action)] {
        if (alive.lock()) action();
    };
    // With no post function the action runs inside the caller, so callers must have their state
    // set before they call Post.
    if (_settings.post) {
        _settings.post(std::move(guarded));
    } else {
        guarded();
    }
}

void SandboxStore::Initialize(StoreListener& listener, const ConfigurationBuilder& configuration) {
    _listener = &listener;
    // The action takes its own list of products, since the configuration may be gone by the time
    // it runs.
    Post([this, products = configuration.Products()] {
        // Detach may have been called between the posting and the running.
        if (_listener == nullptr) return;
        if (_settings.mode == StoreMode::Fail) {
            _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable,
                                          "the sandbox store is set to fail");
            return;
        }
        if (!_key) {
            _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable,
                                          "the sandbox store has no signing key: " + _key_error);
            return;
        }
        // Must succeed before any purchase is accepted: a save made after a failed read would
        // replace a file whose purchases were not loaded.
        if (const Result<> loaded = LoadPending(); !loaded) {
            _listener->OnInitializeFailed(
                InitializationFailureReason::PurchasingUnavailable,
                "the sandbox store cannot read its purchases: " + loaded.error());
            return;
        }
        _products.clear();
        for (const ProductDefinition& definition : products) {
            Product product{.definition = definition};
            // The catalogue is searched by the id for this store, while WithID searches by the
            // game's own id. A product that is not listed is still added, with is_available left
            // unset, so buying it is answered with ProductUnavailable.
            const std::string_view id = definition.StoreSpecificId(SANDBOX_STORE);
            const auto listed =
                std::find_if(_settings.catalogue.begin(), _settings.catalogue.end(),
                             [id](const SandboxProduct& entry) { return entry.id == id; });
            if (listed != _settings.catalogue.end()) {
                product.metadata = {.price_text = listed->price_text,
                                    .title = listed->title,
                                    .description = listed->description};
                product.is_available = true;
            }
            _products.push_back(std::move(product));
        }
        // This also holds for an empty list, so a game that registers nothing gets the same
        // failure.
        if (std::none_of(_products.begin(), _products.end(),
                         [](const Product& product) { return product.is_available; })) {
            _listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            return;
        }
        // Set before the callback, so the listener can already start a purchase from within
        // OnInitialized.
        _is_initialized = true;
        _listener->OnInitialized(*this, *this);
        // What was charged for and not seen complete, in a run that ended too soon.
        const std::vector<PendingPurchase> waiting = _pending;
        // Goes through the copy because a listener answering Complete makes Deliver erase from
        // _pending, which would invalidate a loop over that list.
        for (const PendingPurchase& purchase : waiting)
            Deliver(purchase);
    });
}

void SandboxStore::Detach(StoreListener& listener) {
    // A late Detach from a listener that has since been replaced leaves the new one in place.
    if (_listener == &listener) _listener = nullptr;
}

const Product* SandboxStore::WithID(std::string_view id) const {
    const auto found =
        std::find_if(_products.begin(), _products.end(),
                     [id](const Product& product) { return product.definition.id == id; });
    // Points into _products, so it holds only until Initialize next rebuilds that list.
    return found != _products.end() ? &*found : nullptr;
}

Product SandboxStore::ProductOf(const std::string& id) const {
    if (const Product* known = WithID(id)) return *known;
    // A purchase kept from an earlier run may name a product the game no longer registers; it is
    // still handed over, carrying just its id.
    return Product{.definition = {.id = id}};
}

void SandboxStore::InitiatePurchase(const Product& product) {
    const std::string id = product.definition.id;
    const auto fail_later = [this, id](PurchaseFailureReason reason) {
        Post([this, id, reason] { Fail(id, reason); });
    };
    // These refusals come before _purchasing is set, so they leave a purchase already under way
    // untouched.
    if (!_is_initialized) return fail_later(PurchaseFailureReason::PurchasingUnavailable);
    if (_purchasing) return fail_later(PurchaseFailureReason::ExistingPurchasePending);
    const Product* known = WithID(id);
    if (known == nullptr || !known->is_available) {
        return fail_later(PurchaseFailureReason::ProductUnavailable);
    }
    const auto answer = [this, id](bool is_confirmed) {
        if (is_confirmed) return Charge(id);
        // Cleared before the listener is told, so it may start another purchase from its callback.
        // Charge does the same for the confirmed case.
        _purchasing.reset();
        Fail(id, PurchaseFailureReason::UserCancelled);
    };
    // Marked before the answer is requested: without a post function the answer comes during the
    // call, and marking afterwards would leave the store busy for good.
    _purchasing = id;
    switch (_settings.mode) {
        case StoreMode::Confirm:
            return Post([answer] { answer(true); });
        case StoreMode::Cancel:
            return Post([answer] { answer(false); });
        case StoreMode::Ask:
        // Initialize refuses in this mode, so a purchase does not get this far; the case only
        // completes the switch.
        case StoreMode::Fail:
            break;
    }
    if (_settings.confirmation == nullptr) {
        // Without this, each later purchase would be refused as ExistingPurchasePending.
        _purchasing.reset();
        return fail_later(PurchaseFailureReason::PurchasingUnavailable);
    }
    const PurchaseQuestion question{.product_id = id,
                                    .title = known->metadata.title,
                                    .description = known->metadata.description,
                                    .price_text = known->metadata.price_text};
    // The confirmation may answer after the store is gone, so the token is checked before Post, a
    // member of the store, is called at all.
    _settings.confirmation->Ask(
        question, [this, alive = std::weak_ptr<int>(_alive), answer](bool is_confirmed) {
            if (!alive.lock()) return;
            Post([answer, is_confirmed] { answer(is_confirmed); });
        });
}

void SandboxStore::Fail(const std::string& product_id, PurchaseFailureReason reason) {
    if (_listener != nullptr) _listener->OnPurchaseFailed(ProductOf(product_id), reason);
}

void SandboxStore::Fail(const std::string& product_id,
                        const PurchaseFailureDescription& description) {
    if (_listener != nullptr) _listener->OnPurchaseFailed(ProductOf(product_id), description);
}

void SandboxStore::Charge(const std::string& product_id) {
    _purchasing.reset();
    // Cut down to whole seconds, so 12:00:05.9 is written as 12:00:05.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const ReceiptContents contents{.store = std::string(SANDBOX_STORE),
                                   .transaction_id = NewTransactionId(),
                                   .product_id = product_id,
                                   .purchased_at = FormatUtc(now, UtcLayout::Readable)};
    // The key is present here, because a purchase needs _is_initialized and Initialize sets that
    // only when there is a key.
    const PendingPurchase purchase{.transaction_id = contents.transaction_id,
                                   .product_id = product_id,
                                   .receipt = SignReceipt(contents, *_key)};
    // Kept before the game hears of it: from here on the purchase is the player's.
    _pending.push_back(purchase);
    if (const Result<> saved = SavePending(); !saved) {
        // The last entry is still this purchase, since saving does not call the listener. Removing
        // it keeps memory in step with the file.
        _pending.pop_back();
        if (_settings.log) _settings.log("sandbox store: purchase not recorded: " + saved.error());
        Fail(product_id,
             PurchaseFailureDescription{.product_id = product_id,
                                        .reason = PurchaseFailureReason::Unknown,
                                        .message = "The store could not record the purchase."});
        return;
    }
    Deliver(purchase);
}

void SandboxStore::Deliver(const PendingPurchase& purchase) {
    if (_listener == nullptr) return;
    Product product = ProductOf(purchase.product_id);
    product.receipt = purchase.receipt;
    product.transaction_id = purchase.transaction_id;
    if (_listener->ProcessPurchase({.purchased_product = product}) ==
        PurchaseProcessingResult::Pending) {
        // The entry stays in _pending and in the file until ConfirmPendingPurchase is called or
        // the next Initialize delivers it again.
        return;
    }
    ConfirmPendingPurchase(product);
}

void SandboxStore::ConfirmPendingPurchase(const Product& product) {
    // Matched by transaction, not product, because two purchases of the same coin pack can wait
    // together. An unknown transaction is ignored, so a second confirmation does nothing.
    const auto found =
        std::find_if(_pending.begin(), _pending.end(), [&product](const PendingPurchase& purchase) {
            return purchase.transaction_id == product.transaction_id;
        });
    if (found == _pending.end()) return;
    _pending.erase(found);
    // After a failed write the file still lists the purchase although memory does not; the next
    // successful save brings them together.
    if (const Result<> saved = SavePending(); !saved && _settings.log) {
        _settings.log("sandbox store: a completed purchase stays pending (" + saved.error() +
                      "); it is handed over again at the next start");
    }
}

void SandboxStore::RestoreTransactions(std::function<void(bool, std::string)> answer) {
    Post([answer = std::move(answer)] {
        if (answer) answer(true, "");
    });
}

std::optional<StorePublicKey> SandboxStore::PublicKey() const {
    if (!_key) return std::nullopt;
    return _key->PublicKey();
}

Result<> SandboxStore::LoadPending() {
    const auto path = _settings.folder / PURCHASES_FILE;
    RemoveUnfinishedWrites(path);
    const FileRead read = ReadSmallFile(path, MAX_PURCHASES_FILE_BYTES);
    // Cleared whatever the read gave, so initialising again replaces the list instead of adding to
    // it.
    _pending.clear();
    switch (read.status) {
        case FileRead::Status::Missing:
            return {};
        case FileRead::Status::Unreadable:
            return Failure(path.string() + ": " + read.reason);
        // A file over the limit is not parsed: the default result is not whole, so it is set aside
        // as damaged with no purchases recovered.
        case FileRead::Status::TooLarge:
        case FileRead::Status::Good:
            break;
    }
    PendingPurchasesRead parsed;
    if (read.status == FileRead::Status::Good) parsed = ParsePendingPurchases(read.bytes);
    if (parsed.is_whole) {
        _pending = std::move(parsed.purchases);
        return {};
    }
    // Damaged: kept aside as it was, and what could be read of it goes on.
    const auto moved = SetAside(path, "damaged");
    if (!moved) return Failure(path.string() + " is damaged and cannot be set aside");
    if (_settings.log)
        _settings.log("sandbox store: damaged purchases set aside as " + moved->string());
    _pending = std::move(parsed.purchases);
    // The original was just moved away, so the recovered entries need a new file; with none, a
    // missing file already means an empty list. A failed write is only logged, as the entries are
    // still held in memory.
    if (!_pending.empty()) {
        if (const Result<> saved = SavePending(); !saved && _settings.log) {
            _settings.log("sandbox store: " + saved.error());
        }
    }
    return {};
}

Result<> SandboxStore::SavePending() {
    // The whole list is written each time. The text needs a name of its own because the span only
    // views its bytes.
    const std::string text = PendingPurchasesText(_pending);
    return WriteFileAtomically(
        _settings.folder / PURCHASES_FILE,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace kestrune
