#pragma once

namespace kestrune {

// SIGTERM and SIGINT as something the frame loop looks at, in every mode (a window, headless,
// a script): while a StopSignals lives, their handler only notes the signal on a pipe, which
// the loop reads, so the loop ends after the frame in which one arrived and no save is cut
// short. One at a time, made at the top of main.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that arrived (SIGTERM or SIGINT), or 0; never waits.
    int Take();

  private:
    int _fd = -1;  // the pipe's end the loop reads
    int _in = -1;  // the end the handler writes
};

}  // namespace kestrune
