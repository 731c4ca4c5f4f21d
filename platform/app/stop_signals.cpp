#include "platform/app/stop_signals.hpp"

#include <csignal>

#include <sys/signalfd.h>
#include <unistd.h>

namespace kestrune {

namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    const sigset_t set = StopSet();
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    _fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without a descriptor the signals keep their usual effect (the process ends at once).
    if (_fd < 0) ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::~StopSignals() {
    if (_fd < 0) return;
    ::close(_fd);
    const sigset_t set = StopSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int StopSignals::Take() {
    if (_fd < 0) return 0;
    signalfd_siginfo info{};
    if (::read(_fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
    return static_cast<int>(info.ssi_signo);
}

}  // namespace kestrune
