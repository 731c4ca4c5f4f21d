#pragma once

namespace kestrune {

// SIGTERM and SIGINT as something the frame loop looks at, in every mode (a window, headless,
// a script): while a StopSignals lives the two are blocked for the process and read from a
// signal descriptor, so no handler runs in the middle of a save, and the loop ends after the
// frame in which one arrived. Made at the top of main, before any thread starts, so that every
// thread keeps them blocked.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that arrived (SIGTERM or SIGINT), or 0; never waits.
    int Take();

  private:
    int _fd = -1;
};

}  // namespace kestrune
