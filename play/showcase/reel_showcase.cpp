#include "play/showcase/reel_showcase.hpp"

#include <string>

#include "engine/theme_sprites.hpp"
#include "engine/theme_table.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/ui/image.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/reel/reel.hpp"
#include "play/widgets/effect.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

namespace {

// The wheel sits dimmed while the reels spin and lights up for its turn.
constexpr Color WHEEL_DIMMED{0.2f, 0.2f, 0.2f, 0.7f};

// The image of a window-sized element, whatever its sprite's height: grown by half the extra
// height above 1136 units and resting on the window's lower edge.
void PlaceBackground(Element& background, Vec2 win_size) {
    const float height = background.size.y + (win_size.y - 1136) * 0.5f;
    background.size.y = height;
    background.position = {0, height * 0.5f - win_size.y * 0.5f};
}

}  // namespace

void ReelShowcase::Build(const ElementFactory& factory, Theme theme, Vec2 win_size,
                         std::uint64_t seed, AudioSource* tick) {
    _theme = theme;
    _random = Xoshiro256(seed);
    const ThemeTable& table = ThemeTableOf(theme);
    const std::string name(ThemeName(theme));
    const bool is_bonus = theme == Theme::bigbonus;
    const float s = is_bonus ? 0.82f : 1.0f;
    _machines = table.machines == 4 ? 4 : 1;

    Element& root = GetElement();

    Element& background = root.AddChild(factory.CreateImage("", ThemeBackground(name), {0, 0}));
    PlaceBackground(background, win_size);

    _reels.assign(static_cast<std::size_t>(_machines), {});
    _flashes.assign(static_cast<std::size_t>(_machines), {});
    _stops.assign(static_cast<std::size_t>(_machines), {});
    for (int j = 0; j < _machines; ++j) {
        Element& machine = root.AddChild({.name = "Machine_" + std::to_string(j)});
        if (_machines == 4) {
            machine.position = {static_cast<float>(j % 2) * 306 - 153,
                                static_cast<float>(j / 2) * 150 - 120};
            machine.scale = {0.5f, 0.5f};
        } else {
            machine.position = {0, -40};
        }
        auto column = [&](int i) {
            return is_bonus ? static_cast<float>(i) * 160 - 225 : static_cast<float>(i) * 195 - 195;
        };
        for (int i = 0; i < 3; ++i) {
            const std::string code = std::to_string(j) + "_" + std::to_string(i);
            Element& window = machine.AddChild(factory.CreateImage(
                "Panel", "Images/reel_" + std::to_string(i), {196 * s, 280 * s}, WHITE));
            window.position = {column(i), 0};
            window.AddComponent<RectMask>();
            Element& reel_element =
                window.AddChild({.name = "Reel_" + code, .size = {200, 200}, .scale = {s, s}});
            Reel& reel = reel_element.AddComponent<Reel>();
            const auto& strip = table.strips[static_cast<std::size_t>(i)];
            const int shift = _random.Range(0, static_cast<std::int32_t>(strip.size()));
            reel.InitReel(this, name, j, i, strip, shift);
            _reels[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = &reel;
            Element& frame = machine.AddChild(factory.CreateImage(
                "ReelFrame_" + code, "Images/reel_cover", {196 * s, 280 * s}, WHITE));
            frame.position = {column(i), 0};
        }
        Element& upper = machine.AddChild(factory.CreateImage("", ThemeUpperBar(name), {0, 0}));
        upper.position = is_bonus ? Vec2{-65, 114.8f} : Vec2{0, 140};
        upper.scale = {s, s};
        Element& lower = machine.AddChild(factory.CreateImage("", ThemeLowerBar(name), {0, 0}));
        lower.position = is_bonus ? Vec2{-65, -114.8f} : Vec2{0, -140};
        lower.scale = {s, s};
        for (int k = 0; k < 3; ++k) {
            Element& flash = machine.AddChild(
                factory.CreateImage("ReelEffect_" + std::to_string(j) + "_" + std::to_string(k),
                                    "Images/reel_effect", {256 * s, 340 * s}, Color{1, 1, 1, 0}));
            flash.position = {column(k), 0};
            _flashes[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] =
                &flash.AddComponent<Effect>();
        }
        const int paylines = table.paylines;
        for (int n = 1; n <= paylines; ++n) {
            const std::string line =
                paylines < 2 ? "Images/line_0" : "Images/line_" + std::to_string(n);
            Element& payline = machine.AddChild(
                factory.CreateImage("", line, {0, 0}, paylines < 2 ? WHITE : Color{1, 1, 1, 0.3f}));
            payline.position = is_bonus ? Vec2{-70, 0} : Vec2{0, 0};
            const float scale = (paylines < 2 ? 1.2f : 1.0f) * (is_bonus ? 0.8f : 1.0f);
            payline.scale = {scale, scale};
        }
        if (is_bonus) {
            Element& wheel_window =
                machine.AddChild(factory.CreateImage("", "Images/reel_bonus", {0, 0}, WHITE));
            wheel_window.position = {240, 0};
            wheel_window.AddComponent<RectMask>();
            Element& wheel = wheel_window.AddChild({.name = "Bonus", .size = {200, 200}});
            _wheel = &wheel.AddComponent<Bonus>();
            AudioClipPtr clip;
            if (tick != nullptr && GetStage().audio != nullptr) {
                clip = GetStage().audio->Clip("Sounds/bonusReelSound");
            }
            _wheel->InitBonus(name, BONUS_WHEEL, static_cast<std::int32_t>(BONUS_WHEEL.size()) - 1,
                              tick, clip);
            Element& fade = wheel_window.AddChild(
                factory.CreateImage("BonusFade", "Images/reel_bonus", {0, 0}, WHEEL_DIMMED));
            _wheel_fade = fade.GetComponent<Image>();
            Element& cover = wheel_window.AddChild(factory.CreateImage(
                "", "Images/reel_bonus_cover", {0, 0}, Color{0.8f, 0.8f, 0.8f, 1}));
            cover.scale = {1.15f, 1.15f};
            Element& frame = machine.AddChild(
                factory.CreateImage("BonusEffect", "", {0, 0}, Color{1, 1, 1, 0.5f}));
            frame.position = {240, 0};
            frame.scale = {1.15f, 1.15f};
            _wheel_frame = &frame.AddComponent<SpriteAnimation>();
            _wheel_frame->SetSprites("Images/bonus_frame", 5);
            _wheel_frame->Stop(false);
        }
    }
}

ReelShowcase& BuildReelShowcase(Element& host, const ElementFactory& factory, Theme theme,
                                Vec2 win_size, std::uint64_t seed, AudioSource* tick) {
    Element& root = host.AddChild(factory.CreateImage("ReelShowcase", "Images/pattern", win_size));
    auto& showcase = root.AddComponent<ReelShowcase>();
    showcase.Build(factory, theme, win_size, seed, tick);
    return showcase;
}

Reel* ReelShowcase::ReelAt(int machine, int reel) const {
    if (machine < 0 || machine >= _machines || reel < 0 || reel > 2) return nullptr;
    return _reels[static_cast<std::size_t>(machine)][static_cast<std::size_t>(reel)];
}

void ReelShowcase::Start() {
    GetElement().StartSequence(Cycle());
}

void ReelShowcase::StartSpin() {
    ++_spins;
    _stopped = 0;
    const ThemeTable& table = ThemeTableOf(_theme);
    for (int m = 0; m < _machines; ++m) {
        auto& stops = _stops[static_cast<std::size_t>(m)];
        for (int r = 0; r < 3; ++r) {
            const auto n =
                static_cast<std::int32_t>(table.strips[static_cast<std::size_t>(r)].size());
            stops[static_cast<std::size_t>(r)] = _random.Range(0, n);
            ReelAt(m, r)->SpinReel(static_cast<float>(r) * 0.2f);
        }
        const int k = _random.Range(20, 30);
        ReelAt(m, 0)->StopReel(static_cast<float>(k) * ITEM_TIME, stops[0]);
    }
    if (_wheel_frame != nullptr) _wheel_frame->Stop(false);
    if (Image* fade = _wheel_fade.Get()) fade->color = WHEEL_DIMMED;
}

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
        co_await WaitUntil([this] { return _stopped >= _machines * 3; });
        // Light the centre row as a win would, and flash the middle reels' frames.
        for (int m = 0; m < _machines; ++m) {
            for (int r = 0; r < 3; ++r)
                ReelAt(m, r)->RunEffect(0);
            _flashes[static_cast<std::size_t>(m)][1]->RunEffect(2, 1, 0, 1);
        }
        if (_wheel != nullptr) {
            if (Image* fade = _wheel_fade.Get()) fade->color = CLEAR;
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
