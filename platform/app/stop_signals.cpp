#include "platform/app/stop_signals.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace kestrune {

namespace {

// The one thing the handler may touch: where it writes the signal's number. A handler needs a
// place of its own; it is set while a StopSignals lives. Programs the game starts (the browser)
// get the usual handling back when they are executed, which blocking the signals would not give.
std::atomic<int> stop_pipe_in{-1};

extern "C" void OnStopSignal(int signal_number) {
    const int fd = stop_pipe_in.load();
    if (fd < 0) return;
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal_number);
    [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    _fd = fds[0];
    _in = fds[1];
    stop_pipe_in.store(_in);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a save's system calls go on where the signal found them
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

StopSignals::~StopSignals() {
    if (_fd < 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    stop_pipe_in.store(-1);
    ::close(_in);
    ::close(_fd);
}

int StopSignals::Take() {
    if (_fd < 0) return 0;
    unsigned char byte = 0;
    if (::read(_fd, &byte, 1) != 1) return 0;
    return byte;
}

}  // namespace kestrune
