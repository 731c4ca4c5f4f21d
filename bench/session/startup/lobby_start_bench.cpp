// How long the game takes from its start to the first drawn frame of the lobby, and how much
// memory it holds at its peak after a minute in the lobby, each against a bare SDL window with
// a renderer doing the same in the same run:
//   BareWindow/FirstFrame    SDL, a window and its renderer, one cleared and presented frame
//   Lobby/FirstFrame         the app, the player's store and record made anew (a first start),
//                            the controller's first frame (lobby and daily dialog), painted
//   BareWindow/Minute        3,600 cleared and presented frames
//   Lobby/Minute             3,600 frames of the lobby with its sparkles, each painted
//   VisitOne/I               the lobby's first frame, then the I-th machine of the lobby
//                            shown for two seconds of frames and left for the lobby, every
//                            frame painted (machines differ: four reel sets cost more than one)
//   Visits/N                 the same for the first N machines one after another
//   Idle/BareWindow          a bare SDL window (accelerated renderer when there is one, else
//                            software) presenting a cleared frame 60 times a second, for 5 s
//   Idle/Lobby               the lobby of a player whose daily bonus is collected, in its own
//                            window and frame loop (60 frames a second), for 5 s
//   (both need a display, e.g. DISPLAY of an Xvfb; "core_share" is the process's CPU time over
//   the wall time after the first second: 1 is one whole core)
// Each measurement runs in a process of its own, so its peak resident memory ("peak_MiB") is
// its own; "vs_bare" gives the lobby's figure as a multiple of the bare window's, and
// "vs_one_machine" a visit's peak as a multiple of Visits/1's and "vs_largest_machine" of the
// largest VisitOne's, measured in the same run. SDL's
// dummy video driver stands in for a screen (SDL_VIDEODRIVER=dummy).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/app/app.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/render/painter.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "screens/lobby/lobby.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

constexpr int MINUTE_FRAMES = 60 * 60;
constexpr int WINDOW_W = 360;  // what a 640 x 1136 window fits into on the dummy desktop
constexpr int WINDOW_H = 640;

struct Measured {
    double seconds = 0;  // the part that is timed
    long peak_kib = 0;
    bool is_ok = false;
    // The lobby's start in parts: the app opened (window, renderer, asset index, audio), the
    // player's store opened, the first frame run and painted.
    double open_seconds = 0, store_seconds = 0, frame_seconds = 0;
    double core_share = 0;  // idle runs: CPU time over wall time
};

constexpr double IDLE_WARM_UP_SECONDS = 1;
constexpr double IDLE_SECONDS = 5;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `work` in a child process and brings back what it measured.
template <class Work>
Measured InChild(Work work) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        Measured result = work();
        result.peak_kib = PeakKib();
        const ssize_t written = ::write(pipe_ends[1], &result, sizeof result);
        ::_exit(written == sizeof result ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    Measured result;
    const ssize_t got = ::read(pipe_ends[0], &result, sizeof result);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != sizeof result || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return result;
}

Measured BareWindow(int frames) {
    const auto start = Clock::now();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          WINDOW_W, WINDOW_H, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr && window != nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return {};
    Measured result;
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    result.seconds = Since(start);
    result.is_ok = true;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

// The game as `kestrune` makes it, on a new player's folder, with frames of 1/60 s given
// straight to the stage so the run is not paced to the wall clock.
Measured Lobby(int frames) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    Measured result;
    {
        const auto start = Clock::now();
        App app(AppOptions{});
        if (!app.Open()) return {};
        SDL_SetWindowSize(app.Window(), WINDOW_W, WINDOW_H);
        result.open_seconds = Since(start);
        const auto store_start = Clock::now();
        SecurePrefs prefs(folder, LogSink{});
        result.store_seconds = Since(store_start);
        SeededRandom random(Xoshiro256(1));
        SystemWallClock wall_clock;
        Game& game = app.GetStage().Root().AddComponent<Game>(GameContext{.app = app,
                                                                          .prefs = prefs,
                                                                          .data_folder = folder,
                                                                          .random = random,
                                                                          .clock = wall_clock});
        VirtualClock frame_clock;
        const auto frames_start = Clock::now();
        for (int frame = 0; frame < frames; ++frame) {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
            }
            app.GetStage().RunFrame(frame_clock.NextFrameNs());
            app.Paint();
            SDL_RenderPresent(app.GetPainter()->Renderer());
            if (frame == 0) result.frame_seconds = Since(frames_start);
        }
        result.seconds = Since(start);
        result.is_ok = game.mainView != nullptr && game.mainView->ChildCount() > 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

// The lobby as Lobby() makes it, then `machines` machines visited from `first` on in the
// lobby's order.
Measured Visits(int machines, int first = 0) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    Measured result;
    {
        const auto start = Clock::now();
        App app(AppOptions{});
        if (!app.Open()) return {};
        SDL_SetWindowSize(app.Window(), WINDOW_W, WINDOW_H);
        SecurePrefs prefs(folder, LogSink{});
        SeededRandom random(Xoshiro256(1));
        SystemWallClock wall_clock;
        Game& game = app.GetStage().Root().AddComponent<Game>(GameContext{.app = app,
                                                                          .prefs = prefs,
                                                                          .data_folder = folder,
                                                                          .random = random,
                                                                          .clock = wall_clock});
        VirtualClock frame_clock;
        auto frames = [&](int count) {
            for (int frame = 0; frame < count; ++frame) {
                SDL_Event event;
                while (SDL_PollEvent(&event) != 0) {
                }
                app.GetStage().RunFrame(frame_clock.NextFrameNs());
                app.Paint();
                SDL_RenderPresent(app.GetPainter()->Renderer());
            }
        };
        frames(1);
        for (int i = first; i < first + machines && i < THEME_COUNT; ++i) {
            game.StartGame(Lobby::THEME[static_cast<std::size_t>(i)]);
            frames(120);
            game.GoLobby();
            frames(60);
        }
        result.seconds = Since(start);
        result.is_ok = game.mainView != nullptr && game.mainView->ChildCount() > 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

// Runs `frame` in a loop for the warm-up and the measured seconds; fills in the core share.
template <class Frame>
void MeasureIdle(Measured& result, Frame frame) {
    const auto start = Clock::now();
    while (Since(start) < IDLE_WARM_UP_SECONDS)
        frame();
    const double cpu_start = CpuSeconds();
    const auto measured_start = Clock::now();
    while (Since(measured_start) < IDLE_SECONDS)
        frame();
    result.seconds = Since(measured_start);
    result.core_share = (CpuSeconds() - cpu_start) / result.seconds;
}

Measured IdleBareWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          640, 1136, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return {};
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return {};
    Measured result;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t next = SDL_GetPerformanceCounter();
    MeasureIdle(result, [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        // 60 frames a second, as the game paces itself without vsync.
        next += frequency / 60;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
        if (now > next + frequency) next = now;
    });
    result.is_ok = true;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

Measured IdleLobby() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    Measured result;
    {
        SystemWallClock wall_clock;
        {
            // The daily bonus collected today: nothing lies over the lobby.
            SecurePrefs store(folder, LogSink{});
            const auto today =
                std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
            Write(store, DailyKey({}), Moment{today + std::chrono::days{1}});
        }
        App app(AppOptions{});
        if (!app.Open()) return {};
        SecurePrefs prefs(folder, LogSink{});
        SeededRandom random(Xoshiro256(1));
        Game& game = app.GetStage().Root().AddComponent<Game>(GameContext{.app = app,
                                                                          .prefs = prefs,
                                                                          .data_folder = folder,
                                                                          .random = random,
                                                                          .clock = wall_clock});
        MeasureIdle(result, [&] { app.Frame(); });
        result.is_ok = game.mainView != nullptr && game.mainView->ChildCount() > 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

void BM_Idle(benchmark::State& state, bool is_lobby) {
    static Measured bare;
    for (auto _ : state) {
        const Measured measured = InChild(is_lobby ? IdleLobby : IdleBareWindow);
        if (!measured.is_ok) {
            state.SkipWithError("no window (is there a display?)");
            return;
        }
        state.SetIterationTime(measured.seconds);
        state.counters["core_share"] = measured.core_share;
        if (!is_lobby) bare = measured;
        if (is_lobby && bare.is_ok && bare.core_share > 0)
            state.counters["vs_bare_share"] = measured.core_share / bare.core_share;
    }
}

void Report(benchmark::State& state, const Measured& measured, const Measured& bare) {
    if (!measured.is_ok) {
        state.SkipWithError("the measurement did not run");
        return;
    }
    state.SetIterationTime(measured.seconds);
    state.counters["peak_MiB"] = static_cast<double>(measured.peak_kib) / 1024;
    if (measured.frame_seconds > 0) {
        state.counters["open_ms"] = measured.open_seconds * 1e3;
        state.counters["store_ms"] = measured.store_seconds * 1e3;
        state.counters["first_frame_ms"] = measured.frame_seconds * 1e3;
    }
    if (bare.is_ok && bare.peak_kib > 0) {
        state.counters["vs_bare_peak"] =
            static_cast<double>(measured.peak_kib) / static_cast<double>(bare.peak_kib);
    }
    if (bare.is_ok && bare.seconds > 0)
        state.counters["vs_bare_time"] = measured.seconds / bare.seconds;
}

Measured& LastBare(int frames) {
    static Measured first, minute;
    return frames == 1 ? first : minute;
}

void BM_BareWindow(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Measured bare = InChild([frames] { return BareWindow(frames); });
        LastBare(frames) = bare;
        Report(state, bare, {});
    }
}

void BM_Lobby(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Report(state, InChild([frames] { return Lobby(frames); }), LastBare(frames));
    }
}

// The peaks of Visits/1 and of the largest single visit (VisitOne), for the ratios.
struct VisitPeaks {
    long first_machine_kib = 0;
    long largest_machine_kib = 0;
};
VisitPeaks& Peaks() {
    static VisitPeaks peaks;
    return peaks;
}

void BM_VisitOne(benchmark::State& state) {
    const int machine = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Measured measured = InChild([machine] { return Visits(1, machine); });
        Report(state, measured, {});
        if (measured.is_ok)
            Peaks().largest_machine_kib = std::max(Peaks().largest_machine_kib, measured.peak_kib);
    }
    state.SetLabel(std::string(ThemeName(Lobby::THEME[static_cast<std::size_t>(machine)])));
}

void BM_Visits(benchmark::State& state) {
    const int machines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Measured measured = InChild([machines] { return Visits(machines); });
        Report(state, measured, {});
        if (machines == 1 && measured.is_ok) Peaks().first_machine_kib = measured.peak_kib;
        const auto ratio = [&](long kib) {
            return static_cast<double>(measured.peak_kib) / static_cast<double>(kib);
        };
        if (measured.is_ok && Peaks().first_machine_kib > 0)
            state.counters["vs_one_machine"] = ratio(Peaks().first_machine_kib);
        if (measured.is_ok && Peaks().largest_machine_kib > 0)
            state.counters["vs_largest_machine"] = ratio(Peaks().largest_machine_kib);
    }
}

BENCHMARK(BM_BareWindow)
    ->Name("BareWindow/FirstFrame")
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Lobby)
    ->Name("Lobby/FirstFrame")
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_BareWindow)
    ->Name("BareWindow/Minute")
    ->Arg(MINUTE_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Lobby)
    ->Name("Lobby/Minute")
    ->Arg(MINUTE_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_CAPTURE(BM_Idle, bare, false)
    ->Name("Idle/BareWindow")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Idle, lobby, true)
    ->Name("Idle/Lobby")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_VisitOne)
    ->Name("VisitOne")
    ->DenseRange(0, THEME_COUNT - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Visits)
    ->Name("Visits")
    ->Arg(1)
    ->Arg(2)
    ->Arg(THEME_COUNT)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace kestrune

BENCHMARK_MAIN();
