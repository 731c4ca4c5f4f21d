/*
 * Puts together the sandbox store, the sheet it asks through, its answers delayed by a frame, and
 * the key for checking receipts. The constructor wires these up and then tries to load the key.
 * Context hands out pointers into this object, so it must outlive their use.
 */
#include "services/purchases/desktop_purchasing.hpp"

#include "platform/app/app.hpp"
#include "platform/core/stage.hpp"

namespace kestrune {
namespace {

// The action is taken by value so that it lives in the coroutine across the wait.
Sequence RunNextFrame(std::function<void()> action) {
    co_await WaitFrames(1);
    action();
}

}  // namespace

StorePost PostToNextFrame(Stage& stage) {
    return [&stage](std::function<void()> action) {
        stage.StartSequence(RunNextFrame(std::move(action)));
    };
}

// The sheet is declared before the store, so it is already built when its address is passed as the
// confirmation.
DesktopPurchasing::DesktopPurchasing(App& app, const std::filesystem::path& data_folder,
                                     const StoreSettings& settings,
                                     std::vector<SandboxProduct> catalogue, LogSink log)
    : _sheet(app),
      _store({.folder = data_folder.empty() ? data_folder : data_folder / SANDBOX_STORE_FOLDER,
              .catalogue = std::move(catalogue),
              .mode = settings.mode,
              .confirmation = &_sheet,
              .post = PostToNextFrame(app.GetStage()),
              .log = log}) {
    // Read from the file, as any other setting would be, even for the sandbox's own key.
    const std::filesystem::path key_file =
        settings.public_key_file.empty() ? data_folder / SANDBOX_STORE_FOLDER / PUBLIC_KEY_FILE
                                         : std::filesystem::path(settings.public_key_file);
    if (Result<StorePublicKey> key = ReadPublicKeyFile(key_file)) {
        // Stays empty when reading fails; construction still goes on.
        _public_key = *key;
    } else if (log) {
        log("purchases: no store key (" + key.error() +
            "); completed purchases stay with the store until one is given");
    }
}

PurchasingContext DesktopPurchasing::Context() {
    return {.store = &_store, .services_core = &_core, .store_public_key = _public_key};
}

}  // namespace kestrune
