// The controller's dialogs: every message and every yes-or-no question of the game, and the
// rate-the-app question.
#include "platform/core/element.hpp"
#include "screens/dialogs/dialogs.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"

namespace kestrune {

void Game::ShowAlert(Element& parent, std::string_view title, std::string_view body,
                     std::string_view ok, std::function<void()> callback) {
    BuildAlert(_popups, {&parent, WIN_SIZE, SAFE_POSITION, BANNER_HEIGHT}, title, body, ok,
               std::move(callback));
}

void Game::ShowConfirm(Element& parent, std::string_view title, std::string_view body,
                       std::string_view ok, std::string_view cancel,
                       std::function<void(bool)> callback) {
    BuildConfirm(_popups, {&parent, WIN_SIZE, SAFE_POSITION, BANNER_HEIGHT}, title, body, ok,
                 cancel, std::move(callback));
}

// Called with `review` false it does nothing, so a caller can pass its condition straight in.
void Game::ShowReviewAlert(Element& parent, bool review) {
    if (!review) return;
    ShowConfirm(parent, ReviewTitle(PROJECT_NAME), ReviewBody(PROJECT_NAME), "RATE NOW", "LATER",
                [this](bool is_rating) {
                    // LATER changes neither the flag nor the preferences, so the question can come
                    // up again at another close.
                    if (!is_rating) return;
                    // HasCloseReviewChance is given this flag, so agreeing once ends the questions
                    // at closing; the saved copy is written before OnReview runs.
                    isReview = true;
                    Write(_prefs, IsReviewKey(), true);
                    OnReview();
                });
}

bool Game::AskForReviewOnClose(Ref<Element> screen) {
    if (!HasCloseReviewChance(isReview, SpinCount()) ||
        Random().Range(0, 100) >= CLOSE_REVIEW_CHANCE) {
        return false;
    }
    if (Element* whole = screen.Get()) whole->Destroy();
    // Over the screen the player sees: the machine the closing screen was opened from, or the
    // lobby.
    Element* seen = isPlaying && gameView != nullptr ? gameView : mainView;
    if (seen != nullptr) ShowReviewAlert(*seen, true);
    return true;
}

}  // namespace kestrune
