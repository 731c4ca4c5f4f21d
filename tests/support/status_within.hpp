#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune::testing {

// Runs `work` in a child process and gives its result as the child's exit status (256 + the
// signal when a signal ended it), or nothing when the child was still busy after `limit` (it is
// killed then). For work that must never hang, such as a decoder on a cut-off file: the limit
// is there to end the test, not to measure speed, so it is set far above the work's real cost.
// The child's output is dropped (a decoder stuck in a loop may print a warning per turn).
inline std::optional<int> StatusWithin(std::chrono::milliseconds limit,
                                       const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
        ::_exit(work());
    }
    const auto give_up = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= give_up) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status)) return 256 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return WEXITSTATUS(status);
}

}  // namespace kestrune::testing
