// End to end: the simulator binary as designers run it.

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The status remains -1 unless the command ran and exited normally.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the simulator through the shell and collects both streams: stdout by the pipe, stderr from
// a file once pclose has waited for the command.
SimRun Sim(const std::string& arguments) {
    // Tests of this program run side by side: each process keeps its own stderr file.
    const std::string err_path =
        ::testing::TempDir() + "kestrune_sim_err_" + std::to_string(getpid()) + ".txt";
    // The calls of one process share the stderr file. The shell's 2> empties it at the start of
    // each run, so no message of an earlier run is left in it.
    const std::string command = std::string(KESTRUNE_SIM_PATH) + " " + arguments + " 2>" + err_path;
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // When the file cannot be opened, the error text just stays empty.
    if (FILE* err = fopen(err_path.c_str(), "r")) {
        while ((n = fread(buffer.data(), 1, buffer.size(), err)) > 0)
            run.err.append(buffer.data(), n);
        fclose(err);
    }
    return run;
}

TEST(SimCli, EvalPrintsTheWindowAndEveryPayline) {
    const SimRun run = Sim("eval --theme x5 --bet 50 --stops 17,2,17");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["theme"], "x5");
    EXPECT_EQ(json["stops"], nlohmann::json::parse("[17,2,17]"));
    EXPECT_EQ(json["window"][0], nlohmann::json::parse("[0,1,0]"));
    EXPECT_EQ(json["adjust"], nlohmann::json::parse("[0,0,0]"));
    ASSERT_EQ(json["lines"].size(), 5u);
    EXPECT_EQ(json["lines"][0]["kind"], "superx5");
    EXPECT_EQ(json["lines"][0]["kind_value"], 7);
    EXPECT_EQ(json["lines"][0]["amount"], 20000);
    EXPECT_EQ(json["lines"][0]["marks"], nlohmann::json::parse("[1,1,1]"));
    // The total equals the first line's amount, 400 times the bet of 50, so the other four lines
    // add nothing to it.
    EXPECT_EQ(json["total"], 20000);

    const SimRun wheel = Sim("eval --theme bigbonus --bet 50 --stops 0,8,6 --multiple 8");
    ASSERT_EQ(wheel.status, 0) << wheel.err;
    // The total grows with both --multiple and --bet: 60 * 8 * 50 = 24000.
    EXPECT_EQ(nlohmann::json::parse(wheel.out)["total"], 60 * 8 * 50);
}

// Runs the same command twice and compares the whole output, not just a few figures. The seed and
// the thread count are both fixed; nothing is asked here of runs with different thread counts.
TEST(SimCli, SimulateIsRepeatableForASeedAndThreadCount) {
    const std::string args =
        "simulate --theme triplex4 --spins 20000 --seed 9 --threads 3 --luck live --json";
    const SimRun first = Sim(args);
    const SimRun second = Sim(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    const auto json = nlohmann::json::parse(first.out);
    for (const char* key : {"theme", "luck", "lb", "spins", "stake_total", "win_total", "rtp",
                            "hit_rate", "sd", "max_win", "kinds", "streak_share"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    // With live luck the output has no single lb and gives null; with a fixed luck it is a number,
    // as the x50 run below shows.
    EXPECT_TRUE(json["lb"].is_null());
    EXPECT_EQ(json["spins"], 20000);
    // A triplex4 spin costs 4 * 50 = 200 when no bet index is given, so 20000 spins stake 4000000.
    EXPECT_EQ(json["stake_total"], 20000 * 4 * 50);

    const SimRun fixed = Sim("simulate --theme x50 --spins 1000 --seed 9 --luck streak --json");
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_EQ(nlohmann::json::parse(fixed.out)["lb"], 70);
}

TEST(SimCli, LeadingZerosAreDecimal) {
    const SimRun run = Sim("simulate --theme x5 --spins 010 --seed 007 --bet-index 01 --json");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    // Read as octal, 010 would give 8 spins.
    EXPECT_EQ(json["spins"], 10);
    EXPECT_EQ(json["seed"], 7);
    // Bet index 1 stakes 100 a spin on x5, which makes 1000 for the ten spins.
    EXPECT_EQ(json["stake_total"], 10 * 100);

    // 200 pays for exactly one triplex4 spin, the least a live run accepts; 199 is among the
    // refusals below.
    const SimRun bankroll =
        Sim("simulate --theme triplex4 --spins 10 --luck live --credit 200 --seed 1 --json");
    EXPECT_EQ(bankroll.status, 0) << bankroll.err;
    // The largest credit accepted: one more is refused below. The line break in the expected text
    // makes sure the figure is 0 and not merely starts with it.
    const SimRun largest = Sim(
        "simulate --theme bigbonus --spins 1000 --luck live --credit 1000000000000000 --seed 1");
    EXPECT_EQ(largest.status, 0) << largest.err;
    EXPECT_NE(largest.out.find("refills      0\n"), std::string::npos) << largest.out;
}

TEST(SimCli, BadInputIsOneLineOnStderrAndStatusTwo) {
    // Several cases sit right at a limit: 49 is one short of an x5 spin at 50, and
    // 18446744073709551616 is one more than an unsigned 64-bit number can hold. 0x32 would be a
    // valid bet of 50 if hexadecimal were read, so only the notation can be the reason to refuse
    // it.
    const char* cases[] = {
        "simulate --theme x6 --spins 10",
        "simulate --theme x5 --spins -1",
        "simulate --theme x5 --spins 10 --bet-index 11",
        "simulate --theme x5 --spins 10 --luck lucky",
        "simulate --theme x5 --spins 10 --threads 0",
        "simulate --theme x5 --spins ten",
        "eval --theme x5 --bet 50 --stops 1,2",
        "eval --theme x5 --bet 50 --stops 1,2,22",
        "eval --theme x5 --bet 50 --stops 1,-2,3",
        "eval --theme x5 --bet 0 --stops 1,2,3",
        "eval --theme x5 --bet 50 --stops 1,2,3 --frobnicate",
        "",
        // Numbers are plain decimal: no other base, no wrapped or clipped seeds.
        "simulate --theme x5 --spins 0x10",
        "simulate --theme x5 --spins 10 --seed -1",
        "simulate --theme x5 --spins 10 --seed 18446744073709551616",
        "eval --theme x5 --bet 0x32 --stops 1,2,3",
        // A live bankroll has to pay for the first spin.
        "simulate --theme x5 --spins 10 --luck live --credit 49",
        "simulate --theme triplex4 --spins 10 --luck live --credit 199",
        // A bankroll the running total of a live run could overflow from.
        "simulate --theme x5 --spins 10 --luck live --credit 9223372036854775807",
        "simulate --theme x5 --spins 10 --luck live --credit 1000000000000001",
    };
    for (const char* args : cases) {
        const SimRun run = Sim(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
        // Checked first because an empty text would satisfy the comparison below, npos being equal
        // to size() - 1 when the size is 0. After that, the first line break being the last
        // character means exactly one line.
        ASSERT_FALSE(run.err.empty()) << args;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args << ": " << run.err;
    }
}

}  // namespace
