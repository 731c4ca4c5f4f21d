// What a spin costs against the random draws it makes, per machine, and how the simulator
// scales with threads; both measured in one run and printed side by side at the end.
//
// A spin's own draws: a sample of spins is drawn once with a recording generator; the bare draws
// replay the same bounds on a generator of the same seed (so they return the same values), and
// the spins run again from that seed. Rounds of the two alternate and the fastest round of each
// counts, so a busy machine slows both alike.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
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

constexpr uint64_t SEED = 11;
constexpr int SAMPLE_SPINS = 50000;
constexpr int ROUNDS = 15;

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

struct SpinCost {
    Theme theme{};
    double draws_per_spin = 0;
    double draw_ns = 0;  // per spin
    double spin_ns = 0;
    double allocations_per_spin = 0;
};

struct Scaling {
    int32_t threads = 0;
    double spins_per_second = 0;      // wall clock
    double spins_per_cpu_second = 0;  // processor time of all threads together
};

std::vector<SpinCost> spin_costs;
std::vector<Scaling> scaling;

double Nanoseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

SpinCost MeasureSpin(Theme theme) {
    Machine machine(theme);
    const int32_t lb = machine.tables.LUCKY_BASE;
    std::vector<std::pair<int32_t, int32_t>> bounds;
    bounds.reserve(SAMPLE_SPINS * 16);
    RecordingRandom recording{Xoshiro256(SEED), &bounds};
    for (int i = 0; i < SAMPLE_SPINS; ++i) {
        DrawMachines(machine.tables, machine.state, machine.inputs, lb, recording);
    }

    SpinCost cost;
    cost.theme = theme;
    cost.draws_per_spin = static_cast<double>(bounds.size()) / SAMPLE_SPINS;
    double best_draws = 1e300, best_spins = 1e300;
    int64_t allocations = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        Xoshiro256 bare(SEED);
        int64_t sink = 0;
        const auto draws_start = Clock::now();
        for (const auto& [a, b] : bounds)
            sink += bare.Range(a, b);
        best_draws = std::min(best_draws, Nanoseconds(draws_start));
        benchmark::DoNotOptimize(sink);

        Xoshiro256 random(SEED);
        const int64_t allocations_before = kestrune::bench::AllocationCount();
        const auto spins_start = Clock::now();
        DrawMachinesRepeatedly(
            machine.tables, machine.state, machine.inputs, lb, random, SAMPLE_SPINS,
            [](const SpinState& state) { benchmark::DoNotOptimize(state._win); });
        best_spins = std::min(best_spins, Nanoseconds(spins_start));
        allocations += kestrune::bench::AllocationCount() - allocations_before;
    }
    cost.draw_ns = best_draws / SAMPLE_SPINS;
    cost.spin_ns = best_spins / SAMPLE_SPINS;
    cost.allocations_per_spin = static_cast<double>(allocations) / (ROUNDS * SAMPLE_SPINS);
    return cost;
}

void BM_SpinOverDraws(benchmark::State& bench) {
    const auto theme = static_cast<Theme>(bench.range(0));
    SpinCost cost;
    for (auto _ : bench)
        cost = MeasureSpin(theme);
    bench.counters["spin_ns"] = cost.spin_ns;
    bench.counters["draw_ns"] = cost.draw_ns;
    bench.counters["spin_over_draws"] = cost.spin_ns / cost.draw_ns;
    bench.counters["allocs_per_spin"] = cost.allocations_per_spin;
    bench.SetLabel(std::string(ThemeName(theme)));
    spin_costs.push_back(cost);
}
BENCHMARK(BM_SpinOverDraws)
    ->DenseRange(1, THEME_COUNT)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The simulator's spins per second by thread count, on every machine in turn (the report's mix).
void BM_SimulateThreads(benchmark::State& bench) {
    const auto threads = static_cast<int32_t>(bench.range(0));
    constexpr int64_t SPINS_PER_THREAD = 1'500'000;
    int64_t spins = 0;
    const auto start = Clock::now();
    const std::clock_t cpu_start = std::clock();
    for (auto _ : bench) {
        for (int32_t n = 1; n <= THEME_COUNT; ++n) {
            SimulationOptions options;
            options.theme = static_cast<Theme>(n);
            options.spins = SPINS_PER_THREAD * threads;
            options.threads = threads;
            const SimulationResult result = Simulate(options);
            benchmark::DoNotOptimize(result.win_total);
            spins += options.spins;
        }
    }
    const double seconds = Nanoseconds(start) * 1e-9;
    const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    bench.SetItemsProcessed(spins);
    scaling.push_back(
        {threads, static_cast<double>(spins) / seconds, static_cast<double>(spins) / cpu_seconds});
}

void ThreadCounts(benchmark::internal::Benchmark* bench) {
    const auto cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int32_t> counts = {1, 2, 4, 8, 12, 16, 24, 32, 48, 64};
    for (int32_t n : counts) {
        if (n < cores) bench->Arg(n);
    }
    bench->Arg(cores);
}
BENCHMARK(BM_SimulateThreads)
    ->Apply(ThreadCounts)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void PrintSummary() {
    std::printf(
        "\nA spin against its own random draws (target: spin / draws <= 2.5, no allocation)\n");
    std::printf("%-13s %11s %12s %12s %13s %10s\n", "theme", "draws/spin", "draws ns", "spin ns",
                "spin / draws", "allocs");
    double worst = 0;
    for (const SpinCost& c : spin_costs) {
        const double ratio = c.spin_ns / c.draw_ns;
        worst = std::max(worst, ratio);
        std::printf("%-13s %11.2f %12.2f %12.2f %13.2f %10.3f\n",
                    std::string(ThemeName(c.theme)).c_str(), c.draws_per_spin, c.draw_ns, c.spin_ns,
                    ratio, c.allocations_per_spin);
    }
    if (!spin_costs.empty()) std::printf("largest spin / draws: %.2f\n", worst);

    if (scaling.empty()) return;
    // Efficiency is the speed-up over the thread count. On a machine shared with other work the
    // wall clock also counts cores the others hold; the processor time a spin takes shows whether
    // the threads themselves slow each other down.
    std::printf(
        "\nSimulator threads (every machine, %u hardware threads; target: efficiency >= 0.8)\n",
        std::thread::hardware_concurrency());
    std::printf("%8s %16s %10s %11s %18s %15s\n", "threads", "spins/s", "speed-up", "efficiency",
                "spins/cpu-second", "cpu efficiency");
    const Scaling& one = scaling.front();
    for (const Scaling& s : scaling) {
        const double speedup = s.spins_per_second / one.spins_per_second;
        std::printf("%8d %16.0f %10.2f %11.2f %18.0f %15.2f\n", s.threads, s.spins_per_second,
                    speedup, speedup / s.threads, s.spins_per_cpu_second,
                    s.spins_per_cpu_second / one.spins_per_cpu_second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
