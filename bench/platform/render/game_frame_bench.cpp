// A minute of auto-spin on the four-machine screen, without the game layer: the reel showcase
// of triplex4 (the game screen's own layout: background, twelve masked reels of 30 cells,
// frames, bars, flash frames, paylines) with the top bar, the credit, bet and win displays and
// the bottom row of buttons, the credit and win counters counting up after every spin. At
// 640 x 1136 with the software renderer, per frame of 1/60 s:
//   update_share         the stage's frame (fixed steps, updates, sequences) / 16.7 ms
//   paint_full_share     clearing and painting everything / 16.7 ms
//   paint_damage_share   painting only what changed / 16.7 ms
//   damaged_share        the share of the screen's pixels painted again
//   allocs_per_frame     heap allocations of the update and the damage-tracked paint
// The two painters paint the same frames; their pictures are compared once a second.
// Targets: update under 1 %, damage painting under 25 %, no allocations in steady state.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "engine/theme.hpp"
#include "platform/app/app.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/render/painter.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/label.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/game_view/layout_elements.hpp"
#include "play/showcase/reel_showcase.hpp"
#include "play/widgets/number.hpp"
#include "screens/element_factory.hpp"
#include "tests/support/software_canvas.hpp"

namespace kestrune {
namespace {

constexpr double BUDGET_NS = 1e9 / 60;
constexpr int WARM_UP_FRAMES = 30 * 60;  // every texture, scaled copy and frame size met once
constexpr int MEASURED_FRAMES = 60 * 60;

// A digit display whose live figure counts.
Number& AddDigits(Element& parent, const ElementFactory& factory, const LayoutDigits& digits) {
    Element& box = AddLayoutImage(parent, factory, digits.box);
    Label& live = AddLayoutDigitLabels(box, factory, digits);
    return live.GetElement().AddComponent<Number>();
}

Element& BoxOf(Number& digits) {
    return *digits.GetElement().Parent();
}

// Pays a win after every spin the showcase starts: the win display counts up from 0 and the
// credits count up by the same amount, as the game screen does in auto-spin.
class Payout final : public Component {
  public:
    Payout(Element& element, ReelShowcase& showcase, Number& credits, Number& win)
        : Component(element), _showcase(showcase), _credits(credits), _win(win) {}
    std::string_view Kind() const override { return "Payout"; }
    void Update(float) override {
        if (_showcase.Spins() == _spins) return;
        _spins = _showcase.Spins();
        const std::int64_t won = 500 + 250 * (_spins % 7);
        _credits.SetNumber(_credits.Target() - 100);
        _credits.SetNumberWithAnimation(_credits.Target() + won, nullptr);
        _win.SetNumber(0);
        _win.SetNumberWithAnimation(won, nullptr);
    }

  private:
    ReelShowcase& _showcase;
    Number& _credits;
    Number& _win;
    int _spins = 0;
};

struct GameScreen {
    GameScreen() {
        // The baked set beside bin/, or KESTRUNE_ASSETS_DIR.
        resources = std::make_unique<Resources>(FindAssetsDir("", ExecutableDir()));
        stage.resources = resources.get();
        const ElementFactory factory(stage);
        ReelShowcase& showcase = BuildReelShowcase(*stage.FindLayer("GameView"), factory,
                                                   Theme::triplex4, LayoutScreen{}, 11, nullptr);
        const GameLayout layout(Theme::triplex4, showcase.Machines(), LayoutScreen{});
        Element& root = showcase.GetElement();
        Element& bar = AddLayoutImage(root, factory, layout.TopBar());
        AddLayoutImage(bar, factory, layout.VideoButton());
        AddLayoutImage(bar, factory, layout.LobbyButton());
        Number& credits = AddDigits(bar, factory, layout.CreditBox());
        AddLayoutImage(BoxOf(credits), factory, layout.BuyButton());
        Number& bet = AddDigits(root, factory, layout.BetBox());
        AddLayoutLabel(BoxOf(bet), factory, layout.BetCaption());
        if (const auto count = layout.MachineCount()) AddLayoutLabel(BoxOf(bet), factory, *count);
        Number& win = AddDigits(root, factory, layout.WinBox());
        AddLayoutLabel(BoxOf(win), factory, layout.WinCaption());
        for (const LayoutImage& button : {layout.SpinButton(), layout.BetUpButton(),
                                          layout.BetDownButton(), layout.PaytableButton()})
            AddLayoutImage(root, factory, button);
        Element& vip = AddLayoutImage(root, factory, layout.VipSlot());
        Element& card = AddLayoutImage(vip, factory, layout.VipCard());
        AddLayoutImage(card, factory, layout.VipIcon("Images/vip_1"));
        AddLayoutLabel(card, factory, layout.VipPoints("1,250 / 5,000"));
        AddLayoutImage(card, factory, layout.VipGauge());
        credits.SetNumber(1'000'000);
        bet.SetNumber(400);
        win.SetNumber(0);
        root.AddComponent<Payout>(showcase, credits, win);
        full.GetPainter().SetDamageTracking(false);
    }
    std::unique_ptr<Resources> resources;
    Stage stage;
    testing::SoftwareCanvas tracked{640, 1136};
    testing::SoftwareCanvas full{640, 1136};
};

std::vector<std::uint32_t> Picture(testing::SoftwareCanvas& canvas) {
    std::vector<std::uint32_t> pixels(640 * 1136);
    SDL_RenderReadPixels(canvas.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                         640 * 4);
    return pixels;
}

void BM_GameScreenMinuteOfAutoSpin(benchmark::State& state) {
    GameScreen screen;
    if (!screen.tracked.IsReady() || !screen.full.IsReady()) {
        state.SkipWithError("no software renderer");
        return;
    }
    using Clock = std::chrono::steady_clock;
    VirtualClock clock;
    Painter& tracked = screen.tracked.GetPainter();
    Painter& full = screen.full.GetPainter();
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
        screen.stage.RunFrame(clock.NextFrameNs());
        tracked.PaintTree(screen.stage.Root());
        full.PaintTree(screen.stage.Root());
    }
    for (auto _ : state) {
        Clock::duration update{};
        Clock::duration paint_full{};
        Clock::duration paint_damage{};
        std::int64_t update_allocations = 0;
        std::int64_t paint_allocations = 0;
        std::int64_t frames_allocating = 0;
        std::int64_t damaged_pixels = 0;
        std::int64_t differing_frames = 0;
        for (int frame = 0; frame < MEASURED_FRAMES; ++frame) {
            const std::int64_t before = bench::AllocationCount();
            const auto start = Clock::now();
            screen.stage.RunFrame(clock.NextFrameNs());
            const auto updated = Clock::now();
            const std::int64_t after_update = bench::AllocationCount();
            tracked.PaintTree(screen.stage.Root());
            const auto painted = Clock::now();
            const std::int64_t after_paint = bench::AllocationCount();
            full.PaintTree(screen.stage.Root());
            paint_full += Clock::now() - painted;
            update += updated - start;
            paint_damage += painted - updated;
            update_allocations += after_update - before;
            paint_allocations += after_paint - after_update;
            frames_allocating += after_paint > before ? 1 : 0;
            damaged_pixels += tracked.LastPaint().pixels;
            // Once a second (outside the timings) the two pictures must be the same.
            if (frame % 60 == 59 && Picture(screen.tracked) != Picture(screen.full))
                ++differing_frames;
        }
        const double frames = MEASURED_FRAMES;
        auto share = [&](Clock::duration d) {
            return std::chrono::duration<double, std::nano>(d).count() / frames / BUDGET_NS;
        };
        state.counters["update_share"] = share(update);
        state.counters["paint_full_share"] = share(paint_full);
        state.counters["paint_damage_share"] = share(paint_damage);
        state.counters["damaged_share"] =
            static_cast<double>(damaged_pixels) / frames / (640.0 * 1136.0);
        state.counters["allocs_per_frame"] =
            static_cast<double>(update_allocations + paint_allocations) / frames;
        state.counters["update_allocs_per_frame"] =
            static_cast<double>(update_allocations) / frames;
        state.counters["paint_allocs_per_frame"] = static_cast<double>(paint_allocations) / frames;
        state.counters["frames_allocating_share"] = static_cast<double>(frames_allocating) / frames;
        if (differing_frames > 0)
            state.SkipWithError("the damage-tracked picture differs from the full repaint");
    }
    if (const char* shot = std::getenv("KESTRUNE_BENCH_SCREENSHOT")) tracked.Screenshot(shot);
}
BENCHMARK(BM_GameScreenMinuteOfAutoSpin)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune

BENCHMARK_MAIN();
