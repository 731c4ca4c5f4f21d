// Every machine's exact sheet against a long simulation, figure by figure, at base and streak
// luck: prints each figure with its distance in standard errors and fails (status 1) when one
// lies 4 or more standard errors off. Too long for the test run; run it on request:
//
//   kestrune_exact_agreement [--spins N] [--threads N] [--seed N]   (default 10^8 spins a machine)

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "engine/exact_comparison.hpp"
#include "engine/exact_sheet.hpp"
#include "engine/simulation.hpp"

namespace {

using namespace kestrune;

// With normally distributed errors a correct figure lands this far out about once in 16,000 times,
// so a long list of figures rarely fails by chance.
constexpr double LIMIT = 4;

// Accepts a whole decimal number within low and high. Comparing ptr with end rejects trailing
// text: "1e8" stops after the 1. The value may already be overwritten when the range test fails,
// so callers must not use it after false.
bool ParseNumber(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc{} && ptr == end && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    int64_t spins = 100'000'000;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    int64_t threads = std::max(1u, std::thread::hardware_concurrency());
    int64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        int64_t* target = flag == "--spins"     ? &spins
                          : flag == "--threads" ? &threads
                          : flag == "--seed"    ? &seed
                                                : nullptr;
        const int64_t high = flag == "--threads" ? 256 : 1'000'000'000'000;
        // The order matters: the flag and the presence of a value are checked before target and
        // argv[i + 1] are read.
        if (target == nullptr || i + 1 >= argc || !ParseNumber(argv[i + 1], 1, high, *target)) {
            std::fprintf(stderr,
                         "kestrune_exact_agreement: usage: [--spins N] [--threads N] [--seed N]\n");
            // Status 2 keeps a usage error apart from a disagreement, which returns 1.
            return 2;
        }
        // Steps over the value just read, so the loop lands on the next flag.
        ++i;
    }

    std::printf(
        "exact sheets against %lld simulated spins a machine and luck (seed %lld, %lld "
        "threads); z = (simulated - exact) / standard error\n",
        static_cast<long long>(spins), static_cast<long long>(seed),
        static_cast<long long>(threads));
    double worst = 0;
    std::string worst_where;
    int64_t figures = 0;
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        const auto theme = static_cast<Theme>(n);
        // Each machine is simulated once per luck mode, so the total work is spins times machines
        // times two. FixedLuck's result is dereferenced unchecked, so a mode listed here must have
        // a fixed luck.
        for (LuckMode luck : {LuckMode::base, LuckMode::streak}) {
            SimulationOptions options;
            options.theme = theme;
            options.luck = luck;
            options.spins = spins;
            options.seed = static_cast<uint64_t>(seed);
            options.threads = static_cast<int32_t>(threads);
            const SimulationResult simulated = Simulate(options);
            const ExactSheet sheet = ComputeExactSheet(theme, *FixedLuck(theme, luck), 50);
            const std::string where =
                std::string(ThemeName(theme)) + " " + std::string(LuckModeName(luck));
            std::printf("\n%s (lb %d)\n", where.c_str(), sheet.lb);
            std::printf("  %-36s %16s %16s %12s %8s\n", "figure", "exact", "simulated", "error",
                        "z");
            for (const FigureComparison& f : CompareFigures(sheet, simulated)) {
                // The mark uses the unrounded z, so 3.996 prints as 4.00 without one.
                std::printf("  %-36s %16.10g %16.10g %12.4g %8.2f%s\n", f.figure.c_str(), f.exact,
                            f.simulated, f.error, f.z, std::fabs(f.z) >= LIMIT ? "  <--" : "");
                ++figures;
                // The sign is dropped because a deviation either way counts; on a tie the earlier
                // figure keeps its place.
                if (std::fabs(f.z) > worst) {
                    worst = std::fabs(f.z);
                    worst_where = where + ", " + f.figure;
                }
            }
        }
    }
    std::printf("\n%lld figures compared; largest |z| %.2f (%s); limit %.0f: %s\n",
                static_cast<long long>(figures), worst, worst_where.c_str(), LIMIT,
                worst < LIMIT ? "agree" : "DISAGREE");
    // Same test as the printed verdict, so the status and the text agree; exactly 4 fails.
    return worst < LIMIT ? 0 : 1;
}
