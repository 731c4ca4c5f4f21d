// When progress cannot be saved (a full disk, a read-only folder) the player is told, once and
// calmly, and plays on: the saves are tried again every few seconds, and the notice goes away
// as soon as one works.
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "screens/element_factory.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr int64_t RETRY_NS = 3'000'000'000;  // game time between two tries
constexpr Vec2 NOTICE_SIZE{500, 46};
constexpr Color NOTICE_COLOR{0.07f, 0.05f, 0.13f, 0.94f};
constexpr Color NOTICE_TEXT{1, 1, 1, 0.92f};

}  // namespace

void Game::KeepSaving() {
    bool is_saved = wallet.IsSaved();
    const int64_t now = GetStage().TimeNs();
    if (!is_saved && now >= _next_save_try_ns) {
        _next_save_try_ns = now + RETRY_NS;
        is_saved = wallet.RetrySave();
    }
    Element* shown = saveNotice.Get();
    if (is_saved) {
        if (shown != nullptr) shown->Destroy();
        return;
    }
    if (shown != nullptr || bannerView == nullptr) return;
    // Over every screen, in the gap below the top bar, clear of the credit display and of the
    // machine's name.
    Element& notice = bannerView->AddChild(
        _factory.CreateImage("SaveNotice", "", NOTICE_SIZE, NOTICE_COLOR, ImageType::Sliced));
    notice.position = {SAFE_POSITION.x, SAFE_POSITION.y + 0.5f * SAFE_SIZE.y - 132};
    notice.AddChild(_factory.CreateLabel("SaveNoticeText", COMMON_FONT, SAVE_NOTICE_TEXT, 24,
                                         NOTICE_TEXT, {NOTICE_SIZE.x - 30, NOTICE_SIZE.y - 10}));
    saveNotice = &notice;
}

}  // namespace kestrune
