/*
 * Places a theme's reel sets by the game-screen layout and keeps them spinning in an endless
 * sequence. Build has to finish before Start, since the sequence indexes the reel, flash and stop
 * lists that Build fills. Each round draws its stops first, orders only reel 0 of each machine to
 * stop, and lets the reels' own reports do the rest: a broken reel orders the next one, and a
 * stopped reel raises the count the sequence waits for. The wheel, if the layout has one, turns
 * after that.
 */
#include "play/showcase/reel_showcase.hpp"

#include <string>

#include "engine/theme_table.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/image.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/game_view/layout_elements.hpp"
#include "play/reel/reel.hpp"
#include "play/reel/strip_layout.hpp"
#include "play/widgets/effect.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

void ReelShowcase::Build(const ElementFactory& factory, Theme theme, const LayoutScreen& screen,
                         std::uint64_t seed, AudioSource* tick) {
    _theme = theme;
    // Starting positions, stops, delays and wheel turns all draw from this one generator in call
    // order, so a draw added anywhere changes those that come after it.
    _random = Xoshiro256(seed);
    const ThemeTable& table = ThemeTableOf(theme);
    const GameLayout layout(theme, table.machines, screen);
    const std::string name(layout.ThemeName());
    _machines = layout.Machines();
    // Kept because the sequence clears the dimmer's colour for the wheel's turn and StartSpin has
    // to put it back.
    _wheel_dimmed = ToColor(layout.WheelDimmer().color);

    Element& root = GetElement();
    AddLayoutBackground(root, factory, layout);

    _reels.assign(static_cast<std::size_t>(_machines), {});
    _flashes.assign(static_cast<std::size_t>(_machines), {});
    _stops.assign(static_cast<std::size_t>(_machines), {});
    for (int j = 0; j < _machines; ++j) {
        Element& machine = AddLayoutBox(root, layout.Machine(j));
        for (int i = 0; i < 3; ++i) {
            Element& window = AddLayoutImage(machine, factory, layout.ReelWindow(i));
            Reel& reel = AddLayoutBox(window, layout.ReelElement(j, i)).AddComponent<Reel>();
            const auto& strip = table.strips[static_cast<std::size_t>(i)];
            const int shift = _random.Range(0, static_cast<std::int32_t>(strip.size()));
            // Passing this component as the listener is what brings the reel's reports back to
            // OnReelBroke and OnReelStopped.
            reel.InitReel(this, name, j, i, strip, shift);
            _reels[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = &reel;
            AddLayoutImage(machine, factory, layout.ReelFrame(j, i));
        }
        AddLayoutImage(machine, factory, layout.UpperBar());
        AddLayoutImage(machine, factory, layout.LowerBar());
        for (int k = 0; k < 3; ++k) {
            _flashes[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] =
                &AddLayoutImage(machine, factory, layout.FlashFrame(j, k)).AddComponent<Effect>();
        }
        for (const LayoutImage& payline : layout.Paylines(table.paylines))
            AddLayoutImage(machine, factory, payline);
        if (layout.HasWheel()) {
            Element& wheel_window = AddLayoutImage(machine, factory, layout.WheelWindow());
            _wheel = &AddLayoutBox(wheel_window, layout.WheelElement()).AddComponent<Bonus>();
            AudioClipPtr clip;
            // Without a tick source or stage audio the clip stays null and play_tick stays an
            // empty function. Otherwise the callback holds the source as a plain pointer, so the
            // source must outlive the wheel.
            if (tick != nullptr && GetStage().audio != nullptr) {
                clip = GetStage().audio->Clip("Sounds/bonusReelSound");
            }
            std::function<void()> play_tick;
            if (clip) play_tick = [tick, clip] { tick->PlayOneShot(clip); };
            _wheel->InitBonus(name, BONUS_WHEEL, GameLayout::WheelShift(BONUS_WHEEL.size()),
                              std::move(play_tick));
            _wheel_fade =
                AddLayoutImage(wheel_window, factory, layout.WheelDimmer()).GetComponent<Image>();
            AddLayoutImage(wheel_window, factory, layout.WheelCover());
            _wheel_frame = &AddLayoutImage(machine, factory, layout.WheelFrame())
                                .AddComponent<SpriteAnimation>();
            _wheel_frame->SetSprites(GameLayout::WHEEL_FRAMES, GameLayout::WHEEL_FRAMES_PER_SECOND);
            _wheel_frame->Stop(false);
        }
    }
}

ReelShowcase& BuildReelShowcase(Element& host, const ElementFactory& factory, Theme theme,
                                const LayoutScreen& screen, std::uint64_t seed, AudioSource* tick) {
    LayoutImage backdrop = GameLayout(theme, ThemeTableOf(theme).machines, screen).Root();
    backdrop.name = "ReelShowcase";
    auto& showcase = AddLayoutImage(host, factory, backdrop).AddComponent<ReelShowcase>();
    showcase.Build(factory, theme, screen, seed, tick);
    return showcase;
}

// Gives null for an index out of range. The loops over machines and reels stay in range and use
// the result directly; OnReelBroke tests it.
Reel* ReelShowcase::ReelAt(int machine, int reel) const {
    if (machine < 0 || machine >= _machines || reel < 0 || reel > 2) return nullptr;
    return _reels[static_cast<std::size_t>(machine)][static_cast<std::size_t>(reel)];
}

void ReelShowcase::Start() {
    GetElement().StartSequence(Cycle());
}

void ReelShowcase::StartSpin() {
    ++_spins;
    // The count must be back at zero before the sequence waits on it, or the last round's total
    // would end the wait at once.
    _stopped = 0;
    const ThemeTable& table = ThemeTableOf(_theme);
    for (int m = 0; m < _machines; ++m) {
        auto& stops = _stops[static_cast<std::size_t>(m)];
        for (int r = 0; r < 3; ++r) {
            const auto n =
                static_cast<std::int32_t>(table.strips[static_cast<std::size_t>(r)].size());
            // All three stops of a machine are stored before its reel 0 gets an order, because
            // OnReelBroke reads the entries for reels 1 and 2 later.
            stops[static_cast<std::size_t>(r)] = _random.Range(0, n);
            ReelAt(m, r)->SpinReel(static_cast<float>(r) * 0.2f);
        }
        // The upper bound is exclusive, so k is 20 to 29. Even the earliest order, 20 * 0.03 =
        // 0.60 s, comes after reel 2's start delay of 0.4 s.
        const int k = _random.Range(20, 30);
        ReelAt(m, 0)->StopReel(static_cast<float>(k) * ITEM_TIME, stops[0]);
    }
    if (_wheel_frame != nullptr) _wheel_frame->Stop(false);
    if (Image* fade = _wheel_fade.Get()) fade->color = _wheel_dimmed;
}

// Delays the next reel's stop by the cells this reel still has to pass plus 5 to 7 more, counted
// at full speed. With 4 steps left and a = 6 that is 10 * 0.03 = 0.30 s. Reel 2 ends the chain.
void ReelShowcase::OnReelBroke(ReelCode code) {
    if (code.reel > 1) return;
    const int a = _random.Range(5, 8);
    if (Reel* next = ReelAt(code.machine, code.reel + 1)) {
        next->StopReel(static_cast<float>(code.steps + a) * ITEM_TIME,
                       _stops[static_cast<std::size_t>(code.machine)]
                             [static_cast<std::size_t>(code.reel + 1)]);
    }
}

void ReelShowcase::OnReelStopped(ReelCode) {
    ++_stopped;
}

Sequence ReelShowcase::Cycle() {
    for (;;) {
        StartSpin();
        // Three reports per machine end the wait, whichever order they come in: a theme with 4
        // machines needs 12.
        co_await WaitUntil([this] { return _stopped >= _machines * 3; });
        // Light the centre row as a win would, and flash the middle reels' frames.
        for (int m = 0; m < _machines; ++m) {
            for (int r = 0; r < 3; ++r)
                ReelAt(m, r)->RunEffect(0);
            _flashes[static_cast<std::size_t>(m)][1]->RunEffect(2, 1, 0, 1);
        }
        if (_wheel != nullptr) {
            if (Image* fade = _wheel_fade.Get()) fade->color = CLEAR;
            // Cleared before the turn starts, so that the wheel's completion callback has the last
            // word on the flag.
            _is_wheel_resting = false;
            _wheel->SpinBonus(_random.Real(2, 5),
                              _random.Range(0, static_cast<std::int32_t>(BONUS_WHEEL.size())),
                              [this] { _is_wheel_resting = true; });
            co_await WaitUntil([this] { return _is_wheel_resting; });
            _wheel->RunEffect(0);
            if (_wheel_frame != nullptr) _wheel_frame->Play(7, true);
        }
        co_await WaitSeconds(REST_SECONDS);
    }
}

}  // namespace kestrune
