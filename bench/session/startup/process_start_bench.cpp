// The whole process, from exec to exit, against the bare SDL program beside it in the same run:
//   Process/Bare         kestrune_bare_first_frame: SDL, a window, its renderer, one frame
//   Process/LobbyPainted kestrune --headless on a new player's folder: the first frame run
//                        (lobby and daily dialog) and painted in memory, then out
//   Process/LobbyBuilt   the same without painting
// Wall time from spawn to exit and peak resident memory ("peak_MiB") of the child. Each
// iteration of a lobby start also starts the bare program just before it, so both see the
// machine as it is at that moment: "vs_bare_time" is the sum of the game's times over the sum
// of the bare program's, "vs_bare_peak" the game's highest peak over the bare program's. Both
// programs are looked for beside this one, and both run on SDL's dummy drivers.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double peak_mib = 0;
    bool is_ok = false;
};

std::filesystem::path BesideMe(const char* program) {
    std::error_code error;
    const std::filesystem::path me = std::filesystem::read_symlink("/proc/self/exe", error);
    return me.parent_path() / program;
}

Run Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return {};
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024;  // KiB on Linux
    run.is_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Times and peaks of one benchmark's runs, summed for the ratios its counters give.
struct Runs {
    double seconds = 0;
    double peak_mib = 0;
    bool is_ok = true;

    void Add(const Run& run) {
        seconds += run.seconds;
        peak_mib = std::max(peak_mib, run.peak_mib);
        is_ok = is_ok && run.is_ok;
    }
};

void BM_Bare(benchmark::State& state) {
    const std::string bare = BesideMe("kestrune_bare_first_frame");
    Runs runs;
    for (auto _ : state) {
        const Run run = Spawn({bare});
        runs.Add(run);
        state.SetIterationTime(run.seconds);
    }
    if (!runs.is_ok) state.SkipWithError("the bare program did not run to its end");
    state.counters["peak_MiB"] = runs.peak_mib;
}

void BM_Lobby(benchmark::State& state, bool is_painted) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                       ("kestrune-start-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(base);
    const std::filesystem::path script = base / "first_frame.txt";
    std::ofstream(script) << "frames 1\n" << (is_painted ? "paint\n" : "");
    const std::string game = BesideMe("kestrune");
    const std::string bare = BesideMe("kestrune_bare_first_frame");
    Runs games;
    Runs bares;
    for (auto _ : state) {
        std::filesystem::remove_all(base / "player");
        bares.Add(Spawn({bare}));
        const Run run = Spawn({game, "--headless", "--seed", "1", "--data-dir",
                               (base / "player").string(), "--script", script.string()});
        games.Add(run);
        state.SetIterationTime(run.seconds);
    }
    std::filesystem::remove_all(base);
    if (!games.is_ok || !bares.is_ok) {
        state.SkipWithError("a program did not run to its end");
        return;
    }
    state.counters["peak_MiB"] = games.peak_mib;
    state.counters["bare_ms"] = 1000 * bares.seconds / static_cast<double>(state.iterations());
    if (bares.seconds > 0 && bares.peak_mib > 0) {
        state.counters["vs_bare_time"] = games.seconds / bares.seconds;
        state.counters["vs_bare_peak"] = games.peak_mib / bares.peak_mib;
    }
}

BENCHMARK(BM_Bare)
    ->Name("Process/Bare")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_Lobby, painted, true)
    ->Name("Process/LobbyPainted")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_Lobby, built, false)
    ->Name("Process/LobbyBuilt")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // Both programs on SDL's dummy drivers, as a headless run is: the same conditions for each.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
