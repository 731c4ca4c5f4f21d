#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/headless_app.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/store/sandbox_store.hpp"
#include "platform/store/store_options.hpp"
#include "platform/system/wall_clock.hpp"
#include "services/purchases/desktop_purchasing.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"

namespace kestrune::testing {

struct PurchaseRunOptions {
    StoreSettings store{.mode = StoreMode::Confirm};
    std::optional<std::vector<SandboxProduct>> catalogue{};  // none: the game's own
    // The player's figures in the store before the start (as if the record file were new).
    std::optional<int64_t> credit{};
    std::optional<int64_t> vip{};
    AppOptions app{};  // the emulated screen
};

// One run of the game headless on a player's folder with the desktop's purchases, as the
// program builds them: the sandbox store in the folder, its sheet over the game, the answers in
// the next frame; the keys the sheet does not hold go to the lobby's keys, as in the program. A
// second run on the same folder is the game started again.
class PurchaseRun {
  public:
    PurchaseRun(const std::filesystem::path& folder, WallClock& clock,
                PurchaseRunOptions options = {});
    ~PurchaseRun();
    PurchaseRun(const PurchaseRun&) = delete;
    PurchaseRun& operator=(const PurchaseRun&) = delete;

    Game& game() { return *_game; }
    HeadlessApp& app() { return *_app; }
    SecurePrefs& prefs() { return *_prefs; }
    DesktopPurchasing& purchasing() { return *_purchasing; }
    SandboxStore& store() { return _purchasing->Store(); }

    // Frames until the store has answered the manager's start (and handed over what it kept);
    // whether the manager is initialised then.
    bool UntilReady();
    void Frames(int count) { _app->Frames(count); }

    // The pop-ups on the shop layer, first to last, by the text of their "Title".
    std::vector<std::string> ShopTitles() const;
    // The pop-up of that title on the shop layer, the last one when there are several.
    Element* ShopPopup(std::string_view title) const;
    // Taps the button captioned `caption_name` ("Ok", "Cancel") of that pop-up.
    bool Press(std::string_view title, std::string_view caption_name);

    // The calls that reached parts not built yet, by name.
    std::vector<std::string> Unbuilt() const;

  private:
    std::unique_ptr<SecurePrefs> _prefs;
    SeededRandom _random;
    std::unique_ptr<HeadlessApp> _app;
    std::unique_ptr<DesktopPurchasing> _purchasing;  // outlives the stage, which it posts to
    Game* _game = nullptr;
};

// The texts of every label under an element, depth first.
std::vector<std::string> TextsUnder(const Element* element);
// The text of the label of that name under an element, or "(none)".
std::string TextOf(const Element* element, std::string_view name);

}  // namespace kestrune::testing
