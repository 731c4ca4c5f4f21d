// A minute of game time of auto-spin on the four-machine theme, on the real game screen at
// 640 x 1136, headless with the software renderer: what a frame's update (input, fixed steps,
// frame updates, sequences) and its painting cost, as shares of the 16.7 ms a frame may take,
// and how many heap allocations a frame makes.
//
// Frames are counted apart where a spin begins or ends (the stake, the outcome, the stored
// counters, banners and sounds): those are events, not the steady state. The steady state is
// every other frame: reels spinning, counters counting, frames flashing, paylines cycling.
//
// Targets: no allocation in a steady frame, update under 1 % of the budget, painting of the
// whole screen under 25 %.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "play/spin/spin_cycle.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double BUDGET_MS = 1000.0 / 60;
constexpr int WARM_UP_FRAMES = 10 * 60;
constexpr int MEASURED_FRAMES = 60 * 60;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// What can change a frame from a steady one.
struct SpinMarks {
    uint64_t spin_number = 0;
    bool isSpinning = false;
    bool isRunLineEffect = false;
    std::size_t layer_children = 0;  // the game screen and its banners
    int64_t credit = 0;

    static SpinMarks Of(const Game& game) {
        return {game.GetSpinCycle().SpinNumber(), game.GetSpinCycle().isSpinning,
                game.GetSpinCycle().isRunLineEffect, game.gameView->ChildCount(), game.Credit()};
    }
    friend bool operator==(const SpinMarks&, const SpinMarks&) = default;
};

struct FrameCost {
    double update_ms = 0;
    double paint_ms = 0;
    int64_t update_allocations = 0;
    int64_t paint_allocations = 0;
    bool is_event = false;
};

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

void BM_AutoSpinMinuteOnFourMachines(benchmark::State& state) {
    testing::TestGame h({.seed = 5});
    Write(h.prefs(), CreditKey(), int64_t{1'000'000'000});
    Write(h.prefs(), IsReviewKey(), true);
    Game& game = h.Open(Theme::triplex4);
    App& app = h.app().GetApp();
    game.OnHoldButton(true);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        app.Frame();
        app.Paint();
    }

    std::vector<FrameCost> frames;
    frames.reserve(MEASURED_FRAMES);
    const uint64_t first_spin = game.GetSpinCycle().SpinNumber();
    for (auto _ : state) {
        for (int i = 0; i < MEASURED_FRAMES; ++i) {
            const SpinMarks before = SpinMarks::Of(game);
            const int64_t allocations = bench::AllocationCount();
            const auto start = Clock::now();
            app.Frame();
            const auto updated = Clock::now();
            const int64_t allocations_updated = bench::AllocationCount();
            app.Paint();
            const auto painted = Clock::now();
            frames.push_back({.update_ms = Milliseconds(updated - start),
                              .paint_ms = Milliseconds(painted - updated),
                              .update_allocations = allocations_updated - allocations,
                              .paint_allocations = bench::AllocationCount() - allocations_updated,
                              .is_event = !(SpinMarks::Of(game) == before)});
        }
    }
    if (!game.GetSpinCycle().isAuto) state.SkipWithError("auto-spin stopped");

    std::vector<double> update;
    std::vector<double> paint;
    std::vector<double> steady_update;
    std::vector<double> steady_paint;
    int64_t steady_update_allocations = 0;
    int64_t steady_paint_allocations = 0;
    int64_t event_allocations = 0;
    int64_t steady_frames = 0;
    int64_t steady_updates_allocating = 0;
    for (const FrameCost& f : frames) {
        update.push_back(f.update_ms);
        paint.push_back(f.paint_ms);
        if (f.is_event) {
            event_allocations += f.update_allocations + f.paint_allocations;
            continue;
        }
        ++steady_frames;
        steady_update.push_back(f.update_ms);
        steady_paint.push_back(f.paint_ms);
        steady_update_allocations += f.update_allocations;
        steady_paint_allocations += f.paint_allocations;
        steady_updates_allocating += f.update_allocations > 0;
    }
    const int64_t steady_allocations = steady_update_allocations + steady_paint_allocations;
    const auto count = static_cast<double>(frames.size());
    const auto steady = static_cast<double>(std::max<int64_t>(steady_frames, 1));
    const auto spins =
        static_cast<double>(std::max<uint64_t>(game.GetSpinCycle().SpinNumber() - first_spin, 1));
    state.counters["spins"] = static_cast<double>(game.GetSpinCycle().SpinNumber() - first_spin);
    state.counters["update_share"] = Mean(update) / BUDGET_MS;
    state.counters["paint_share"] = Mean(paint) / BUDGET_MS;
    state.counters["steady_update_share"] = Mean(steady_update) / BUDGET_MS;
    state.counters["steady_paint_share"] = Mean(steady_paint) / BUDGET_MS;
    state.counters["p99_update_share"] = Percentile(update, 0.99) / BUDGET_MS;
    state.counters["p99_paint_share"] = Percentile(paint, 0.99) / BUDGET_MS;
    state.counters["allocations_per_frame"] =
        static_cast<double>(steady_allocations + event_allocations) / count;
    state.counters["steady_allocations_per_frame"] =
        static_cast<double>(steady_allocations) / steady;
    // The game's own work (input, fixed steps, updates, sequences) apart from painting.
    state.counters["steady_update_allocations_per_frame"] =
        static_cast<double>(steady_update_allocations) / steady;
    state.counters["steady_paint_allocations_per_frame"] =
        static_cast<double>(steady_paint_allocations) / steady;
    state.counters["steady_updates_allocating"] = static_cast<double>(steady_updates_allocating);
    state.counters["event_frames"] = count - static_cast<double>(steady_frames);
    state.counters["allocations_per_spin_event"] = static_cast<double>(event_allocations) / spins;
}
BENCHMARK(BM_AutoSpinMinuteOnFourMachines)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune

BENCHMARK_MAIN();
