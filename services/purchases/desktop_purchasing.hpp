#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/store/online_services.hpp"
#include "platform/store/sandbox/sandbox_store.hpp"
#include "platform/store/store_options.hpp"
#include "platform/system/logger.hpp"
#include "services/purchases/purchasing_context.hpp"
#include "services/purchases/store_sheet.hpp"

namespace kestrune {

class App;
class Stage;

// The store's answers in the stage's next frame.
StorePost PostToNextFrame(Stage& stage);

// The desktop's purchases as the program builds them: the sandbox store in its own folder of the
// player's folder, asking through its sheet over the game and answering in the next frame; the
// online-services core; and the public key receipts are checked against, from the setting or
// else the sandbox store's own public-key file. Must outlive the app's stage.
class DesktopPurchasing {
  public:
    DesktopPurchasing(App& app, const std::filesystem::path& data_folder,
                      const StoreSettings& settings, std::vector<SandboxProduct> catalogue,
                      LogSink log = DebugLogSink());

    PurchasingContext Context();

    SandboxStore& Store() { return _store; }
    StoreSheet& Sheet() { return _sheet; }
    const std::optional<StorePublicKey>& PublicKey() const { return _public_key; }

  private:
    StoreSheet _sheet;
    DesktopServicesCore _core;
    SandboxStore _store;
    std::optional<StorePublicKey> _public_key;
};

}  // namespace kestrune
