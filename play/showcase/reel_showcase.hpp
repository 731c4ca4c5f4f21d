#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/theme.hpp"
#include "engine/xoshiro256.hpp"
#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/reel/reel_listener.hpp"

namespace kestrune {

class AudioSource;
class Bonus;
class Effect;
class Image;
class ElementFactory;
class Reel;
class SpriteAnimation;

// For people who review art and layout: a theme's reel sets placed by the game-screen layout
// (background, masked reel windows, frames, bars, payline images, the bonus wheel) that spin
// and stop on random stops again and again, chained as in a real spin: reels start 0.2 s
// apart, reel 0 of each set gets its stop 0.60 to 0.87 s after the start and each stop order
// passes the next one on.
class ReelShowcase : public Component, public ReelListener {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "ReelShowcase"; }

    static constexpr float REST_SECONDS = 1.5f;  // between two spins

    // Builds the screen on this component's element (which should be a view layer's child).
    // `tick` may be null (no wheel tick sound).
    void Build(const ElementFactory& factory, Theme theme, const LayoutScreen& screen,
               std::uint64_t seed, AudioSource* tick);

    void Start() override;

    void OnReelBroke(ReelCode code) override;
    void OnReelStopped(ReelCode code) override;
    void OnReelAdjusted(ReelCode) override {}

    int Machines() const { return _machines; }
    int Spins() const { return _spins; }
    Reel* ReelAt(int machine, int reel) const;
    Bonus* Wheel() const { return _wheel; }

  private:
    Sequence Cycle();
    void StartSpin();

    Theme _theme = Theme::x5;
    int _machines = 1;
    int _spins = 0;
    int _stopped = 0;
    bool _is_wheel_resting = true;
    Xoshiro256 _random{1};
    std::vector<std::array<Reel*, 3>> _reels;
    std::vector<std::array<Effect*, 3>> _flashes;
    std::vector<std::array<std::int32_t, 3>> _stops;
    Bonus* _wheel = nullptr;
    SpriteAnimation* _wheel_frame = nullptr;
    Ref<Image> _wheel_fade;
    Color _wheel_dimmed;
};

// The showcase on a window-sized "Images/pattern" image under `host` (a view layer).
ReelShowcase& BuildReelShowcase(Element& host, const ElementFactory& factory, Theme theme,
                                const LayoutScreen& screen, std::uint64_t seed, AudioSource* tick);

}  // namespace kestrune
