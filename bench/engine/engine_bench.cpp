// Spins per second of every machine, against the bare random draws the same spins make,
// measured in the same run; plus heap allocations per spin and the simulator's thread scaling.

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "engine/load_theme.hpp"
#include "engine/simulation.hpp"
#include "engine/spin_outcome.hpp"
#include "engine/xoshiro256.hpp"

namespace {

using namespace kestrune;
using Clock = std::chrono::steady_clock;

// Records the bounds of every draw so the bare draws can be replayed.
struct RecordingRandom {
    Xoshiro256 random;
    std::vector<std::pair<int32_t, int32_t>>* bounds;
    int32_t Range(int32_t a, int32_t b) {
        bounds->emplace_back(a, b);
        return random.Range(a, b);
    }
};

struct Machine {
    MachineTables tables;
    SpinState state;
    SpinInputs inputs{.credit = 100000, .bet = 50, .spin_count = 100, .theme_spin_count = 100};

    explicit Machine(Theme theme) {
        LoadTheme(static_cast<int32_t>(theme), tables, state,
                  [](const std::string&, const std::string& fallback) { return fallback; });
        tables._theme = theme;
    }
};

void BM_Spin(benchmark::State& bench) {
    const auto theme = static_cast<Theme>(bench.range(0));
    Machine machine(theme);
    const int32_t lb = machine.tables.LUCKY_BASE;

    // The draws of a sample of spins, replayed bare as the baseline.
    constexpr int SAMPLE_SPINS = 20000;
    std::vector<std::pair<int32_t, int32_t>> bounds;
    bounds.reserve(SAMPLE_SPINS * 16);
    RecordingRandom recording{Xoshiro256(11), &bounds};
    for (int i = 0; i < SAMPLE_SPINS; ++i) {
        DrawMachines(machine.tables, machine.state, machine.inputs, lb, recording);
    }
    Xoshiro256 bare(13);
    int64_t sink = 0;
    const auto draws_start = Clock::now();
    for (int pass = 0; pass < 5; ++pass) {
        for (const auto& [a, b] : bounds)
            sink += bare.Range(a, b);
    }
    const double draws_ns =
        std::chrono::duration<double, std::nano>(Clock::now() - draws_start).count() / 5;
    benchmark::DoNotOptimize(sink);

    Xoshiro256 random(17);
    const int64_t allocations_before = kestrune::bench::AllocationCount();
    const auto spins_start = Clock::now();
    for (auto _ : bench) {
        DrawMachines(machine.tables, machine.state, machine.inputs, lb, random);
        benchmark::DoNotOptimize(machine.state._win);
    }
    const double spins_ns =
        std::chrono::duration<double, std::nano>(Clock::now() - spins_start).count();
    const int64_t allocations = kestrune::bench::AllocationCount() - allocations_before;

    const auto spins = static_cast<double>(bench.iterations());
    const double draw_ns_per_spin = draws_ns / SAMPLE_SPINS;
    bench.SetItemsProcessed(bench.iterations());
    bench.counters["draws_per_spin"] = static_cast<double>(bounds.size()) / SAMPLE_SPINS;
    bench.counters["draws_ns_per_spin"] = draw_ns_per_spin;
    bench.counters["spin_over_draws"] = spins > 0 ? (spins_ns / spins) / draw_ns_per_spin : 0;
    bench.counters["allocs_per_spin"] = spins > 0 ? static_cast<double>(allocations) / spins : 0;
    bench.SetLabel(std::string(ThemeName(theme)));
}
BENCHMARK(BM_Spin)->DenseRange(1, THEME_COUNT);

// The simulator's spins per second by thread count; compare items_per_second across threads.
void BM_SimulateThreads(benchmark::State& bench) {
    SimulationOptions options;
    options.theme = Theme::triple;
    options.spins = 2'000'000;
    options.threads = static_cast<int32_t>(bench.range(0));
    for (auto _ : bench) {
        const SimulationResult result = Simulate(options);
        benchmark::DoNotOptimize(result.win_total);
    }
    bench.SetItemsProcessed(bench.iterations() * options.spins);
}
BENCHMARK(BM_SimulateThreads)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
