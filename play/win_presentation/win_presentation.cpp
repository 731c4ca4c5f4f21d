// How a won spin is shown: the winning machines' frames flash, their winning paylines are lit
// one after another with their symbols pulsing, and a banner pops over the game screen (or,
// when the bonus wheel turns, the bonus announcement).
#include "play/win_presentation/win_presentation.hpp"

#include <algorithm>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/game_view/game_screen_elements.hpp"
#include "play/game_view/layout_elements.hpp"
#include "play/reel/reel.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/widgets/effect.hpp"
#include "play/widgets/game_time.hpp"
#include "play/widgets/number_format.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "play/widgets/text_animation.hpp"
#include "play/win_presentation/win_rules.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

// Each winning payline is shown this long.
constexpr float LINE_SECONDS = 0.5f;
// The win label while the wheel turns.
constexpr std::string_view BONUS_TEXT = "BO,NUS";

}  // namespace

Sequence Game::RunLineEffect(int32_t machine, int32_t payline) {
    return _win_presentation->RunLineEffect(machine, payline);
}

void Game::EndWinPresentation() {
    _win_presentation->EndWinPresentation();
}

void WinPresentation::StartWinEffects() {
    const MachineTables& tables = _game.tables;
    const SpinState& spin = _game.spin;
    const bool is_flashed = IsFrameFlashed(spin._win, _game.GetSpinCycle().CurrentBet(),
                                           tables.MACHINE, tables.PAYLINES, spin.isBonusAvailable);
    const GameScreenElements& screen = _game.GetGameScreenElements();
    const int32_t machines = std::min(tables.MACHINE, MAX_MACHINES);
    for (int32_t j = 0; j < machines; ++j) {
        const auto m = static_cast<std::size_t>(j);
        if (spin.win_machine[m] <= 0) continue;
        _game.StartControllerSequence(RunLineEffect(j, 0));
        if (!is_flashed) continue;
        // Opacity 0 to 1 and back over 2 s, once.
        for (const Ref<Effect>& flash : screen.reelEffect[m]) {
            if (Effect* frame = flash.Get()) frame->RunEffect(2, 1, 0, 1);
        }
    }
}

void WinPresentation::RunBonusAnnouncement() {
    const GameScreenElements& screen = _game.GetGameScreenElements();
    if (_game.isPlaying) _game.PlaySound(_game.sounds.bonusResultSound, 1);
    if (AudioSource* source = _game.bonusSource; _game.isSound && source != nullptr) {
        // Loops from 1.7 s on, until the payment ends or the next spin starts.
        source->clip = _game.sounds.bonusWinSound;
        source->volume = 1;
        source->PlayDelayed(1.7);
    }
    if (Label* label = screen.winNumber.Get()) {
        label->text = BONUS_TEXT;
        if (auto* blink = label->GetElement().GetComponent<TextAnimation>()) {
            blink->StartBlink(*label, 1, 0);
        }
    }
    if (Image* fade = screen.bonusFade.Get()) fade->color = ToColor(GameLayout::WHEEL_UNDIMMED);
    if (SpriteAnimation* frame = screen.bonusEffect.Get()) {
        if (auto* image = frame->GetElement().GetComponent<Image>()) image->color = WHITE;
        frame->Play(GameLayout::WHEEL_FRAMES_PER_SECOND_LIT, false);
    }
    PopBanner(SPIN_BONUS_BANNER);
}

void WinPresentation::ShowWinBanner() {
    SpinState& spin = _game.spin;
    std::string sprite;
    if (!spin.identicals.Groups().empty()) {
        sprite = GroupBannerSprite(spin.identicals.Groups().back().size);
    } else {
        spin.win_type_name = BestWinKind(spin, _game.tables.MACHINE, _game.tables._payline);
        sprite = WinBannerSprite(spin.win_type_name);
    }
    if (!sprite.empty()) PopBanner(sprite);
}

void WinPresentation::EndWinPresentation() {
    Element* game_view = _game.gameView;
    const GameScreenElements& screen = _game.GetGameScreenElements();
    // The banners, and whatever else was left over the screen.
    if (game_view != nullptr) {
        for (std::size_t child = game_view->ChildCount(); child > 1; --child) {
            game_view->Child(child - 1).Destroy();
        }
    }
    if (Label* label = screen.winNumber.Get()) {
        auto* blink = label->GetElement().GetComponent<TextAnimation>();
        if (blink != nullptr && blink->isBlinking) {
            // "BO,NUS" of a wheel's turn that was never paid: nothing was won on this screen.
            label->text = FormatNumber(0);
            blink->isBlinking = false;
        }
        label->color.a = 1;
    }
    if (Image* fade = screen.bonusFade.Get()) fade->color = ToColor(GameLayout::WHEEL_DIMMED);
    if (SpriteAnimation* frame = screen.bonusEffect.Get()) {
        frame->Stop(false);
        if (auto* image = frame->GetElement().GetComponent<Image>()) {
            image->color = ToColor(GameLayout::WHEEL_FRAME_RESTING);
        }
    }
    if (Bonus* wheel = screen.bonusObject.Get()) wheel->StopEffect(0);
    for (std::size_t m = 0; m < MAX_MACHINES; ++m) {
        for (const Ref<Effect>& flash : screen.reelEffect[m]) {
            if (Effect* frame = flash.Get(); frame != nullptr && frame->isRunningEffect) {
                frame->StopEffect();
            }
        }
        for (const Ref<Reel>& shown : screen.reelObject[m]) {
            Reel* reel = shown.Get();
            if (reel == nullptr) continue;
            for (int32_t row = -1; row <= 1; ++row)
                reel->StopEffect(row);
        }
        if (_game.tables.PAYLINES <= 1) continue;
        for (const Ref<Image>& payline : screen.paylineImages[m]) {
            if (Image* image = payline.Get()) image->color = ToColor(GameLayout::PAYLINE_DIMMED);
        }
    }
}

void WinPresentation::PopBanner(std::string_view sprite) {
    if (_game.gameView == nullptr) return;
    // Above the game screen and every earlier banner; it swings between 0.75 and 1 of its size
    // each second, twice, and is then removed.
    Element& banner =
        _game.gameView->AddChild(_game.Factory().CreateImage("", sprite, {0, 0}, WHITE));
    banner.position = {0, 0};
    banner.scale = {0, 0};
    banner.AddComponent<Effect>().RunPop(1, 2, 0.75f, 1);
}

Sequence WinPresentation::RunLineEffect(int32_t machine, int32_t payline) {
    // One cycle per winning machine, until the count-up of the win completes. It also ends
    // when the machine or the payline is not on the screen any more (another theme opened),
    // or when no payline of the machine has a winning position.
    const MachineTables& tables = _game.tables;
    const SpinState& spin = _game.spin;
    const SpinCycle& cycle = _game.GetSpinCycle();
    const GameScreenElements& screen = _game.GetGameScreenElements();
    int32_t p = payline;
    int32_t lines_without_win = 0;
    // A cycle belongs to its spin: one left for the lobby never lights the paylines of a later
    // spin's win.
    const uint64_t shown_spin = cycle.SpinNumber();
    while (cycle.isRunLineEffect && shown_spin == cycle.SpinNumber()) {
        if (machine < 0 || machine >= std::min(tables.MACHINE, MAX_MACHINES) || p < 0 ||
            p >= std::min(tables._payline, MAX_PAYLINES)) {
            co_return;
        }
        const auto m = static_cast<std::size_t>(machine);
        const auto line = static_cast<std::size_t>(p);
        const auto& marks = spin.win_position[m][line];
        if (std::ranges::none_of(marks, [](int32_t mark) { return mark >= 0; })) {
            if (++lines_without_win >= tables._payline) co_return;
        } else {
            lines_without_win = 0;
            Ref<Image> lit;
            if (tables.PAYLINES > 1 && line < screen.paylineImages[m].size()) {
                lit = screen.paylineImages[m][line];
                if (Image* image = lit.Get()) {
                    image->color = ToColor(GameLayout::PAYLINE_LIT);
                    image->GetElement().MoveToFront();
                }
            }
            // 1 marks a winning symbol on the payline's own row, 0 one a row below it.
            for (std::size_t r = 0; r < REELS; ++r) {
                if (marks[r] < 0) continue;
                if (Reel* reel = screen.reelObject[m][r].Get()) {
                    reel->RunEffect(marks[r] + tables.paylines[line][r] - 2);
                }
            }
            co_await WaitGameSeconds(LINE_SECONDS);
            if (Image* image = lit.Get()) image->color = ToColor(GameLayout::PAYLINE_DIMMED);
        }
        p = tables._payline > 0 ? (p + 1) % tables._payline : 0;
    }
}

}  // namespace kestrune
