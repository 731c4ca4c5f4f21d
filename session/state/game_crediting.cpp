// The controller's side of the crediting rule: after every change of the credits, each credit
// counter that exists shows the new total at once or counts up to it.
#include "platform/core/component.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/number.hpp"
#include "screens/button_controller.hpp"
#include "screens/game/game_screen.hpp"
#include "screens/lobby/lobby.hpp"
#include "session/economy/economy_rules.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

void Refresh(Number* counter, CounterUpdate update, int64_t credit) {
    if (counter == nullptr) return;
    switch (update) {
        case CounterUpdate::Skip:
            return;
        case CounterUpdate::Set:
            counter->SetNumber(credit);
            return;
        case CounterUpdate::Count:
            counter->SetNumberWithAnimation(credit, nullptr);
            return;
    }
}

// A display's counter registered with the wallet for as long as its element lives.
class CreditCounterWatch final : public Component, public CreditObserver {
  public:
    CreditCounterWatch(Element& element, Number& counter, PlayerWallet& wallet, CreditScreen screen)
        : Component(element),
          _counter(&counter),
          _registration(wallet.RegisterDisplay(screen, *this)) {}
    std::string_view Kind() const override { return "CreditCounterWatch"; }

    void ShowCredit(CounterUpdate update, int64_t credit) override {
        Refresh(_counter.Get(), update, credit);
    }
    bool RunPendingCompletion() override {
        Number* counter = _counter.Get();
        if (counter == nullptr || !counter->HasPendingCompletion()) return false;
        counter->RunPendingCompletion();
        return true;
    }
    void OnDestroy() override { _registration.End(); }

  private:
    Ref<Number> _counter;
    CreditRegistration _registration;
};

}  // namespace

void Game::RefreshCreditCounters(const CounterRefresh& refresh) {
    int64_t credit = refresh.credit;
    // A spin ends when the game screen's count-up of its win completes. A change that sets or
    // re-targets that display mid-count (an ad reward, a purchase) would drop the completion,
    // so it runs first; it may start the next auto-spin, which takes its stake, so the
    // displays then show the credits as they are after it.
    if (refresh.game != CounterUpdate::Skip && wallet.RunPendingCompletions(CreditScreen::Game)) {
        credit = Credit();
    }
    wallet.ShowOnDisplays(refresh, credit);
}

Ref<Number> Game::AddCreditCounter(Element& digits, CreditScreen screen) {
    auto& counter = digits.AddComponent<Number>();
    counter.SetNumber(Credit()).SetAudio([this] { PlaySound(sounds.creditSound, 1); });
    digits.AddComponent<CreditCounterWatch>(counter, wallet, screen);
    return &counter;
}

void Game::RefreshVIPDisplays() {
    const int32_t rank = Rank();
    const std::string badge = GetVIPBadge(rank);
    if (gameView != nullptr && gameView->ChildCount() > 0) {
        if (ButtonController* card = GetGameScreen().vipObject_game.Get()) {
            if (Image* icon = card->GetIcon()) icon->SetSprite(_factory.LoadSprite(badge));
            if (Label* label = card->GetLabel()) label->text = GetVIPLabel(VIP(), rank);
            if (Image* gauge = card->GetGuage()) gauge->fill_amount = GetVIPFill(VIP(), rank);
        }
    }
    if (ButtonController* button = GetLobby().vipObject_main.Get()) {
        if (Image* icon = button->GetIcon()) icon->SetSprite(_factory.LoadSprite(badge));
    }
}

}  // namespace kestrune
