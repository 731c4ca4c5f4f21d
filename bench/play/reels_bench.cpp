// Twelve reels of 30 symbols spinning, as on the four-machine theme: what one fixed step costs
// per reel, what a whole frame (update and software painting at 640 x 1136) costs against the
// 16.7 ms budget of 60 frames a second, and that spinning allocates nothing.
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "engine/theme.hpp"
#include "engine/theme_table.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/render/painter.hpp"
#include "platform/resources/resources.hpp"
#include "play/reel/reel.hpp"
#include "play/reel/spin_motion.hpp"
#include "play/showcase/reel_showcase.hpp"
#include "screens/element_factory.hpp"
#include "tests/support/software_canvas.hpp"

namespace kestrune {
namespace {

constexpr float DT = Stage::FIXED_DELTA_TIME;
constexpr int MACHINES = 4;
constexpr int REELS = 3;

// One strip motion of 30 cells at full speed with nothing attached: the baseline.
SpinMotion SpinningStrip() {
    std::vector<int> order(30);
    std::iota(order.begin(), order.end(), 0);
    SpinMotion motion(Reel::Rules(), order);
    motion.Kick();
    for (int i = 0; i < 400; ++i)
        motion.Step(DT);
    return motion;
}

double BareStepNanoseconds() {
    SpinMotion motion = SpinningStrip();
    constexpr int STEPS = 200'000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < STEPS; ++i)
        benchmark::DoNotOptimize(motion.Step(DT));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / STEPS;
}

// The reels of the four-machine theme at their game-screen places, all spinning at full speed.
struct TwelveReels {
    TwelveReels() {
        const ThemeTable& table = ThemeTableOf(Theme::triplex4);
        Element& root = *stage.FindLayer("GameView");
        for (int j = 0; j < MACHINES; ++j) {
            Element& machine = root.AddChild({.position = {static_cast<float>(j % 2) * 306 - 153,
                                                           static_cast<float>(j / 2) * 150 - 120},
                                              .scale = {0.5f, 0.5f}});
            for (int i = 0; i < REELS; ++i) {
                Element& window =
                    machine.AddChild({.name = "Panel",
                                      .position = {static_cast<float>(i) * 195 - 195, 0},
                                      .size = {196, 280}});
                Element& element =
                    window.AddChild({.name = "Reel_" + std::to_string(j) + "_" + std::to_string(i),
                                     .size = {200, 200}});
                Reel& reel = element.AddComponent<Reel>();
                reel.InitReel(nullptr, "triplex4", j, i, table.strips[static_cast<std::size_t>(i)],
                              0);
                reel.SpinReel(0);
                reels.push_back(&reel);
            }
        }
        for (int frame = 0; frame < 60; ++frame)
            stage.RunFrame(16'666'667);
    }
    Stage stage;
    std::vector<Reel*> reels;
};

void BM_StripMotionStep(benchmark::State& state) {
    SpinMotion motion = SpinningStrip();
    for (auto _ : state)
        benchmark::DoNotOptimize(motion.Step(DT));
}
BENCHMARK(BM_StripMotionStep);

// The fixed step of all twelve reel components; counters per reel and against the bare motion.
void BM_TwelveReelsFixedStep(benchmark::State& state) {
    TwelveReels scene;
    const double bare_ns = BareStepNanoseconds();
    const int64_t allocations_before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (Reel* reel : scene.reels)
            reel->FixedUpdate(DT);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const int64_t allocated = bench::AllocationCount() - allocations_before;
    const auto steps = static_cast<double>(state.iterations());
    const double per_reel_ns = std::chrono::duration<double, std::nano>(elapsed).count() /
                               (steps * static_cast<double>(scene.reels.size()));
    state.counters["ns_per_reel"] = per_reel_ns;
    state.counters["ratio_to_bare_motion"] = per_reel_ns / bare_ns;
    state.counters["allocations_per_step"] = static_cast<double>(allocated) / steps;
    for (Reel* reel : scene.reels) {
        if (!reel->IsSpinning()) state.SkipWithError("a reel stopped");
    }
}
BENCHMARK(BM_TwelveReelsFixedStep);

// The four-machine theme's reel area as its game screen lays it out (background, windows with
// masks, frames, bars, flash frames, payline images), painted by the software renderer into a
// 640 x 1136 picture. Uses the baked art when it can find it, else plain rectangles.
struct PaintedScreen {
    PaintedScreen() {
        const char* assets = std::getenv("KESTRUNE_ASSETS_DIR");
        resources = std::make_unique<Resources>(
            FindAssetsDir(assets != nullptr ? assets : "", std::filesystem::current_path()));
        stage.resources = resources.get();
        const ElementFactory factory(stage);
        BuildReelShowcase(*stage.FindLayer("GameView"), factory, Theme::triplex4, LayoutScreen{},
                          11, nullptr);
        for (int frame = 0; frame < 45; ++frame)
            stage.RunFrame(16'666'667);  // all spinning
    }
    std::unique_ptr<Resources> resources;
    Stage stage;
    testing::SoftwareCanvas canvas{640, 1136};
};

// One whole frame of 1/60 s: three or four fixed steps of every reel, the frame updates, and
// painting. budget_share is the frame's cost as a share of the 16.7 ms a frame may take.
void BM_WholeFrameOfTwelveReels(benchmark::State& state) {
    PaintedScreen screen;
    if (!screen.canvas.IsReady()) {
        state.SkipWithError("no software renderer");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration update{};
    Clock::duration paint{};
    for (auto _ : state) {
        const auto before = Clock::now();
        screen.stage.RunFrame(16'666'667);
        const auto updated = Clock::now();
        screen.canvas.GetPainter().PaintTree(screen.stage.Root());
        paint += Clock::now() - updated;
        update += updated - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    const double update_ms = std::chrono::duration<double, std::milli>(update).count() / frames;
    const double paint_ms = std::chrono::duration<double, std::milli>(paint).count() / frames;
    state.counters["update_ms"] = update_ms;
    state.counters["paint_ms"] = paint_ms;
    state.counters["budget_share"] = (update_ms + paint_ms) / (1000.0 / 60.0);
    state.counters["update_budget_share"] = update_ms / (1000.0 / 60.0);
}
BENCHMARK(BM_WholeFrameOfTwelveReels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune

BENCHMARK_MAIN();
