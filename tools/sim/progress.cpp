/*
 * Shows how far a simulation has come and lets Ctrl-C stop it early. The run's own threads do not
 * draw: they update the shared SimulationProgress, and a separate thread reads its spin count and
 * hands it to ProgressLine. The signal handler reaches the same object through one global pointer,
 * so one ProgressWatch can be live at a time. It must be built before the run starts and destroyed
 * before the SimulationProgress it refers to.
 */
#include "tools/sim/progress.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace kestrune::sim {

namespace {

constexpr auto FIRST_DRAW = std::chrono::seconds(1);
constexpr auto REDRAW = std::chrono::milliseconds(250);

// What the signal handler may reach: it can be given nothing, so the run it stops is here.
std::atomic<SimulationProgress*> interrupted_run{nullptr};

extern "C" void OnInterrupt(int) {
    if (SimulationProgress* run = interrupted_run.load()) run->stop.store(true);
    std::signal(SIGINT, SIG_DFL);  // a second Ctrl-C ends the program at once
}

std::string Grouped(int64_t value) {
    std::string digits = std::to_string(value);
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    // Works from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567. Counting from first keeps a comma from landing right after a minus sign, as in
    // -123,456.
    for (std::size_t at = digits.size(); at > first + 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string Padded(int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string Duration(double seconds) {
    // Rounding comes before the unit is chosen, so 59.6 gives "1 min 00 s" and not "60 s". The cap
    // keeps an endless estimate within what llround can return.
    const auto whole = static_cast<int64_t>(std::llround(std::max(0.0, std::min(seconds, 1e15))));
    if (whole < 60) return std::to_string(whole) + " s";
    if (whole < 3600) return std::to_string(whole / 60) + " min " + Padded(whole % 60) + " s";
    if (whole < 86400) {
        return std::to_string(whole / 3600) + " h " + Padded(whole / 60 % 60) + " min";
    }
    return Grouped(whole / 86400) + " d " + Padded(whole / 3600 % 24) + " h";
}

std::string ProgressLine(int64_t done, int64_t total, double seconds) {
    char share[32];
    std::snprintf(
        share, sizeof share, "%.1f",
        total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0);
    std::string line = Grouped(done) + " of " + Grouped(total) + " spins (" + share + " %)";
    if (done <= 0 || seconds <= 0) return line;
    const double rate = static_cast<double>(done) / seconds;
    char speed[48];
    if (rate >= 1e6) {
        std::snprintf(speed, sizeof speed, "%.1f million", rate / 1e6);
    } else {
        std::snprintf(speed, sizeof speed, "%s", Grouped(std::llround(rate)).c_str());
    }
    // 2,000,000 of 10,000,000 spins in 4 s is 500,000 a second, so 8,000,000 spins take another 16
    // s.
    const double left = static_cast<double>(std::max<int64_t>(0, total - done)) / rate;
    return line + ", " + speed + " a second, " + Duration(left) + " left";
}

ProgressWatch::ProgressWatch(int64_t total, SimulationProgress& progress)
    : _total(total), _progress(progress), _start(std::chrono::steady_clock::now()) {
    // The pointer is set before the handler is installed, so an early Ctrl-C already finds the
    // run.
    interrupted_run.store(&_progress);
    std::signal(SIGINT, OnInterrupt);
    if (::isatty(STDERR_FILENO) == 1) {
        _drawer = std::jthread([this](std::stop_token stop) { Draw(stop); });
    }
}

ProgressWatch::~ProgressWatch() {
    // The drawer is joined first, so its line is erased before the caller prints anything more.
    if (_drawer.joinable()) {
        _drawer.request_stop();
        _drawer.join();
    }
    std::signal(SIGINT, SIG_DFL);
    interrupted_run.store(nullptr);
}

void ProgressWatch::Draw(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    bool is_drawn = false;
    // The predicate is never true, so this is a sleep that a stop request cuts short.
    wake.wait_for(lock, stop, FIRST_DRAW, [] { return false; });
    while (!stop.stop_requested()) {
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - _start;
        const int64_t done = std::min(_total, _progress.spins_done.load());
        // Back to the start of the line, the new text, the rest of the old one erased.
        std::fprintf(stderr, "\r%s\x1b[K", ProgressLine(done, _total, seconds.count()).c_str());
        std::fflush(stderr);
        is_drawn = true;
        wake.wait_for(lock, stop, REDRAW, [] { return false; });
    }
    if (is_drawn) {
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
    }
}

}  // namespace kestrune::sim
