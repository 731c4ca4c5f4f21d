// The stored writes of one spin's result: SaveCash, then the counters and the resting reel
// positions of each machine. Measured three ways in the same run:
//   SaveCash alone            the least a paid spin must write (the baseline),
//   each write committed      every key its own durable transaction,
//   one batch                 all of the spin's writes in one durable transaction.
// Reported: median and 99th percentile of each, and their ratios to the baseline.
// The store lives in KESTRUNE_BENCH_DIR when set (use a real disk), else the temporary folder.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "session/state/player_wallet.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

constexpr int32_t THEME = 13;

// The writes of one paid spin, after its credits changed.
void WriteSpinResult(SecurePrefs& prefs, PlayerWallet& wallet, int32_t machines, int64_t win) {
    wallet.ChangeCredit(CreditEvent::SpinResult, win);
    Write(prefs, WinAllKey(), Read(prefs, WinAllKey()) + win);
    Write(prefs, ThemeIndexKey(), 3);
    Write(prefs, BetIndexKey(), 2);
    Write(prefs, SpinCountKey(), Read(prefs, SpinCountKey()) + 1);
    Write(prefs, SpinCountKey(THEME), Read(prefs, SpinCountKey(THEME)) + 1);
    for (int32_t m = 0; m < machines; ++m)
        Write(prefs, ReelKey(THEME, m, ""), "4|17|9");
}

double Percentile(std::vector<double> samples, double share) {
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[at];
}

template <typename Work>
double Microseconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_SpinResultWrites(benchmark::State& state) {
    const auto machines = static_cast<int32_t>(state.range(0));
    testing::TempFolder folder{testing::BenchFolderBase()};
    SecurePrefs prefs(folder.Path(), LogSink{});
    PlayerWallet wallet(prefs, folder.Path(), LogSink{});
    wallet.LoadCash();

    std::vector<double> baseline, separate, batched;
    for (auto _ : state) {
        // interleaved, so that a slow moment of the disk touches all three alike
        baseline.push_back(Microseconds([&] { wallet.SaveCash(); }));
        separate.push_back(Microseconds([&] { WriteSpinResult(prefs, wallet, machines, 250); }));
        const double batch = Microseconds([&] {
            SecurePrefs::Batch one_commit(prefs);
            WriteSpinResult(prefs, wallet, machines, 250);
        });
        batched.push_back(batch);
        state.SetIterationTime(batch / 1e6);
    }
    const double base_median = Percentile(baseline, 0.5);
    state.counters["savecash_median_us"] = base_median;
    state.counters["savecash_p99_us"] = Percentile(baseline, 0.99);
    state.counters["each_median_us"] = Percentile(separate, 0.5);
    state.counters["each_p99_us"] = Percentile(separate, 0.99);
    state.counters["batch_median_us"] = Percentile(batched, 0.5);
    state.counters["batch_p99_us"] = Percentile(batched, 0.99);
    state.counters["each_vs_savecash"] = Percentile(separate, 0.5) / base_median;
    state.counters["batch_vs_savecash"] = Percentile(batched, 0.5) / base_median;
}

// Argument: the machines of the theme (four on the four-machine theme).
BENCHMARK(BM_SpinResultWrites)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrune

BENCHMARK_MAIN();
