#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/sandbox/sandbox_store.hpp"
#include "platform/store/store_options.hpp"
#include "services/purchases/desktop_purchasing.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune::testing {

struct PurchaseRunOptions {
    StoreSettings store{.mode = StoreMode::Confirm};
    std::optional<std::vector<SandboxProduct>> catalogue{};  // none: the game's own
    // The player's figures in the store before the start (as if the record file were new).
    std::optional<int64_t> credit{};
    std::optional<int64_t> vip{};
    TestGameOptions game{};  // the emulated screen, the clock; the store is set from above
};

// The whole game on a player's folder with the desktop's purchases, as the program builds them
// (the sandbox store in the folder, its sheet over the game, the answers in the next frame),
// started; a second run on the same folder is the game started again.
class PurchaseRun : public TestGame {
  public:
    PurchaseRun(const std::filesystem::path& folder, PurchaseRunOptions options = {});

    SandboxStore& store() { return purchasing()->Store(); }

    // Frames until the store has answered the manager's start (and handed over what it kept);
    // whether the manager is initialised then.
    bool UntilReady();
    void Frames(int count) { app().Frames(count); }

    // The pop-ups on the shop layer, first to last, by the text of their "Title".
    std::vector<std::string> ShopTitles();
    // The pop-up of that title on the shop layer, the last one when there are several.
    Element* ShopPopup(std::string_view title);
    // Taps the button captioned `caption_name` ("Ok", "Cancel") of that pop-up.
    bool Press(std::string_view title, std::string_view caption_name);
};

}  // namespace kestrune::testing
