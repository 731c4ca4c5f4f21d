// The game killed at random moments of continuous auto-spin: at the next start the credits,
// the spin counters and the VIP points are those before a spin or those after it, every time.
// A spin whose stake was saved is paid (never given back), a spin that was paid stays paid,
// and the credits move by exactly the wins less the stakes of the spins counted. The game runs
// in processes of their own (spin_child.cpp), several lanes side by side, each lane on a folder
// of its own that carries on from kill to kill, so the rating question comes up and is answered.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "session/state/record_file.hpp"
#include "tests/support/temp_folder.hpp"

extern char** environ;

namespace kestrune {
namespace {

constexpr int LANES = 6;
constexpr int KILLS_PER_LANE = 50;
constexpr int64_t START_CREDIT = 50'000'000;  // never runs out, so auto-spin never stops for it
constexpr int MAX_KILL_AFTER_MS = 400;

// The child with its output on a pipe; spawned, not forked, as the lanes run side by side.
struct Child {
    pid_t pid = -1;
    int out = -1;

    static Child Start(const std::vector<std::string>& arguments) {
        Child child;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return child;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(KESTRUNE_SPIN_CHILD)};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&child.pid, KESTRUNE_SPIN_CHILD, &actions, nullptr, argv.data(),
                          environ) != 0) {
            child.pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        child.out = fds[0];
        return child;
    }
    // Reads one line; empty at the end.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        while (::read(out, &c, 1) == 1) {
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }
    void Kill() {
        if (pid > 0) ::kill(pid, SIGKILL);
    }
    void Wait() {
        if (out >= 0) ::close(out);
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
    }
};

// What the next start of the game finds.
struct Stored {
    int64_t credit = -1;
    int64_t vip = -1;
    int64_t spins = -1;
    int64_t win_all = -1;
    int64_t theme_spins = -1;
    int pending = -1;
};

Stored Settle(const std::filesystem::path& folder, const std::string& theme) {
    Child child = Child::Start({"settle", folder.string(), theme});
    std::istringstream heard(child.ReadLine());
    child.Wait();
    Stored stored;
    heard >> stored.credit >> stored.vip >> stored.spins >> stored.win_all >> stored.theme_spins >>
        stored.pending;
    return stored;
}

struct Lane {
    std::string theme;
    int reviews = 0;
    int64_t spins = 0;
    std::vector<std::string> failures;
};

void RunLane(Lane& lane, unsigned seed) {
    testing::TempFolder folder;
    ASSERT_TRUE(WriteRecordFile(folder.Path() / RECORD_FILE_NAME, {START_CREDIT, 0}));
    Stored before = Settle(folder.Path(), lane.theme);
    ASSERT_EQ(before.credit, START_CREDIT);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kill_after_ms(0, MAX_KILL_AFTER_MS);
    for (int kill = 0; kill < KILLS_PER_LANE; ++kill) {
        Child child =
            Child::Start({"play", folder.Path().string(), lane.theme, std::to_string(seed + kill)});
        std::istringstream spinning(child.ReadLine());
        std::string word;
        int64_t stake = 0;
        spinning >> word >> stake;
        if (word != "spinning" || stake <= 0) {
            child.Kill();
            child.Wait();
            lane.failures.push_back(lane.theme + ": the game did not start spinning");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kill_after_ms(random)));
        child.Kill();
        // The least the next start must find: the spins stored when the game last looked, and
        // the one whose stake was saved then. The first spin's stake is saved before "spinning".
        int64_t least = before.spins + 1;
        for (std::string line = child.ReadLine(); !line.empty(); line = child.ReadLine()) {
            std::istringstream heard(line);
            heard >> word;
            if (word == "review") ++lane.reviews;
            if (word != "at") continue;
            int64_t spins = 0;
            int pending = 0;
            heard >> spins >> pending;
            least = spins + pending;
        }
        child.Wait();

        const Stored now = Settle(folder.Path(), lane.theme);
        const int64_t played = now.spins - before.spins;
        std::ostringstream wrong;
        if (now.credit != before.credit + (now.win_all - before.win_all) - played * stake) {
            wrong << " credits " << now.credit << " are not " << before.credit << " + wins "
                  << now.win_all - before.win_all << " - " << played << " stakes of " << stake;
        }
        if (now.theme_spins - before.theme_spins != played) {
            wrong << " the machine's count moved by " << now.theme_spins - before.theme_spins
                  << ", the spins by " << played;
        }
        if (now.vip != before.vip) wrong << " VIP points " << before.vip << " -> " << now.vip;
        if (now.spins < least || now.spins > least + 1) {
            wrong << " " << now.spins << " spins stored, " << least << " (or one more) expected";
        }
        if (now.pending != 0) wrong << " a spin is still pending after the start";
        if (!wrong.str().empty()) {
            lane.failures.push_back(lane.theme + " kill " + std::to_string(kill) + ":" +
                                    wrong.str());
        }
        lane.spins += played;
        before = now;
    }
}

TEST(SpinKill, AfterAKillDuringAutoSpinEverythingStoredIsWhollyBeforeOrAfterASpin) {
    const char* themes[] = {"triple", "bigbonus", "triplex4"};
    std::vector<Lane> lanes(LANES);
    std::vector<std::thread> threads;
    for (int i = 0; i < LANES; ++i) {
        lanes[static_cast<std::size_t>(i)].theme = themes[i % 3];
        threads.emplace_back(RunLane, std::ref(lanes[static_cast<std::size_t>(i)]),
                             20270104u + static_cast<unsigned>(i) * 1000u);
    }
    for (std::thread& thread : threads)
        thread.join();

    int reviews = 0;
    int64_t spins = 0;
    std::vector<std::string> failures;
    for (const Lane& lane : lanes) {
        reviews += lane.reviews;
        spins += lane.spins;
        failures.insert(failures.end(), lane.failures.begin(), lane.failures.end());
    }
    EXPECT_THAT(failures, ::testing::IsEmpty());
    EXPECT_GT(reviews, 0) << "the rating question came up and was answered";
    std::printf("%d kills during %lld spins of auto-spin; the rating question answered %d times\n",
                LANES * KILLS_PER_LANE, static_cast<long long>(spins), reviews);
}

}  // namespace
}  // namespace kestrune
