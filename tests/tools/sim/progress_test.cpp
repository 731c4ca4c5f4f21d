// Long simulations: the progress line on a terminal, and Ctrl-C ending a run with the summary
// of the spins it did.

#include "tools/sim/progress.hpp"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.hpp"

namespace kestrune::sim {
namespace {

TEST(SimProgress, DurationsShowTheTwoLargestUnits) {
    const std::pair<double, const char*> cases[] = {
        {0, "0 s"},           {59.4, "59 s"},         {60, "1 min 00 s"},  {185, "3 min 05 s"},
        {3600, "1 h 00 min"}, {7620, "2 h 07 min"},   {86400, "1 d 00 h"}, {273600, "3 d 04 h"},
        {-5, "0 s"},          {1e9, "11,574 d 01 h"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Duration(seconds), text) << seconds;
}

TEST(SimProgress, TheLineGivesSpinsRateAndTimeLeft) {
    EXPECT_EQ(ProgressLine(1'234'567, 10'000'000, 0.5),
              "1,234,567 of 10,000,000 spins (12.3 %), 2.5 million a second, 4 s left");
    EXPECT_EQ(ProgressLine(500, 1'000'000'000'000, 2),
              "500 of 1,000,000,000,000 spins (0.0 %), 250 a second, 46,296 d 07 h left");
    EXPECT_EQ(ProgressLine(0, 1000, 1.5), "0 of 1,000 spins (0.0 %)");  // no rate yet
    EXPECT_EQ(ProgressLine(1000, 1000, 1),
              "1,000 of 1,000 spins (100.0 %), 1,000 a second, 0 s left");
}

// Started with its output in files, or with stderr on a terminal (`terminal` the other end).
struct Started {
    pid_t pid = -1;
    int terminal = -1;
};

std::vector<char*> Argv(const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(KESTRUNE_SIM_PATH)};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

Started Start(const std::vector<std::string>& arguments, const std::filesystem::path& out,
              const std::filesystem::path* err) {
    Started started;
    auto argv = Argv(arguments);
    started.pid = err ? ::fork() : ::forkpty(&started.terminal, nullptr, nullptr, nullptr);
    if (started.pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        if (err) ::dup2(::open(err->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        ::execv(KESTRUNE_SIM_PATH, argv.data());
        ::_exit(127);
    }
    return started;
}

// Whether the process catches SIGINT yet (its handler is in place).
bool CatchesInterrupt(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
        }
    }
    return false;
}

void InterruptOnceReady(pid_t pid) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!CatchesInterrupt(pid) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // some spins done
    ::kill(pid, SIGINT);
}

// The exit status, 256 + the signal that ended it, or -1 when it did not end within the limit
// (it is killed then).
int Wait(pid_t pid) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
}

// What the terminal showed, read until the program closes it or `until` appears.
std::string ReadTerminal(int terminal, const std::string& until = "") {
    std::string text;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        if (!until.empty() && text.find(until) != std::string::npos) break;
        pollfd ready{.fd = terminal, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n <= 0) break;  // the program closed its end
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

std::string Text(const std::filesystem::path& path) {
    const auto bytes = testing::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

const std::vector<std::string> ENDLESS = {
    "simulate", "--theme", "x5", "--spins", "1000000000000", "--seed", "3", "--threads", "2"};

// Ctrl-C ends an endless run with the figures of the spins it did, status 130, and one line on
// stderr saying so; nothing else reaches stderr when it is not a terminal.
TEST(SimProgress, CtrlCEndsARunWithASummaryOfTheSpinsDone) {
    testing::TempFolder folder;
    const auto out = folder / "out", err = folder / "err";
    auto arguments = ENDLESS;
    arguments.push_back("--json");
    const Started run = Start(arguments, out, &err);
    ASSERT_GT(run.pid, 0);
    InterruptOnceReady(run.pid);
    ASSERT_EQ(Wait(run.pid), 130) << Text(err);

    const auto summary = nlohmann::json::parse(Text(out));
    const int64_t spins = summary["spins"];
    EXPECT_LT(spins, 1'000'000'000'000);
    EXPECT_EQ(summary["stake_total"], spins * 50);  // the figures are those of the spins done
    EXPECT_EQ(summary["interrupted"], true);
    EXPECT_EQ(Text(err), "kestrune-sim: interrupted after " + std::to_string(spins) +
                             " of 1000000000000 spins; the figures are those of the spins done\n");
}

// On a terminal a run longer than a second shows its progress on stderr, and clears the line
// when it ends; a short run shows nothing.
TEST(SimProgress, ATerminalSeesTheProgressOfALongRun) {
    testing::TempFolder folder;
    const auto out = folder / "out";

    const Started brief =
        Start({"simulate", "--theme", "x5", "--spins", "1000", "--seed", "3"}, out, nullptr);
    ASSERT_GT(brief.pid, 0);
    const std::string brief_shown = ReadTerminal(brief.terminal);
    EXPECT_EQ(Wait(brief.pid), 0);
    ::close(brief.terminal);
    EXPECT_EQ(brief_shown, "");
    EXPECT_NE(Text(out).find("spins        1000\n"), std::string::npos) << Text(out);

    const Started endless = Start(ENDLESS, out, nullptr);
    ASSERT_GT(endless.pid, 0);
    const std::string shown = ReadTerminal(endless.terminal, " left");
    EXPECT_NE(shown.find(" of 1,000,000,000,000 spins ("), std::string::npos) << shown;
    EXPECT_NE(shown.find(" a second, "), std::string::npos) << shown;
    ::kill(endless.pid, SIGINT);
    const std::string rest = ReadTerminal(endless.terminal);
    EXPECT_EQ(Wait(endless.pid), 130);
    ::close(endless.terminal);
    EXPECT_NE(rest.find("\r\x1b[Kkestrune-sim: interrupted after "), std::string::npos) << rest;
    EXPECT_NE(Text(out).find("rtp "), std::string::npos) << Text(out);
}

}  // namespace
}  // namespace kestrune::sim
