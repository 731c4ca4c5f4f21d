#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/simulation.hpp"

namespace kestrune::sim {

// How long, in the two largest units that matter: "42 s", "3 min 05 s", "2 h 07 min",
// "3 d 04 h".
std::string Duration(double seconds);

// The progress line of a simulation: spins done of the total, the rate so far and the time
// left at that rate: "1,234,567 of 10,000,000 spins (12.3 %), 4.5 million a second, 1 min 55 s
// left".
std::string ProgressLine(int64_t done, int64_t total, double seconds);

// Watches one run of Simulate, from its construction to its end:
// - Ctrl-C (SIGINT) asks the run to stop at its next check, so it ends with the figures of the
//   spins done; a second Ctrl-C ends the program at once;
// - on a terminal, once the run has lasted a second, a progress line on stderr, redrawn a few
//   times a second and cleared at the end. Nothing is drawn when stderr is not a terminal.
class ProgressWatch {
  public:
    ProgressWatch(int64_t total, SimulationProgress& progress);
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

  private:
    void Draw(std::stop_token stop);

    int64_t _total;
    SimulationProgress& _progress;
    std::chrono::steady_clock::time_point _start;
    std::jthread _drawer;  // last: it reads the fields above
};

}  // namespace kestrune::sim
