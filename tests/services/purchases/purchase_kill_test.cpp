// A purchase killed at random moments between the store's confirmation and the grant: after
// the next start the pack has been granted exactly once when the store had taken the purchase,
// and not at all when it had not. The game runs in a process of its own (purchase_child.cpp),
// killed with SIGKILL a random time after it starts buying; a few such lanes run side by side.
#include <array>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/file_read.hpp"
#include "platform/store/sandbox/sandbox_store_files.hpp"
#include "services/purchases/purchase_ledger.hpp"
#include "session/state/record_file.hpp"
#include "tests/support/temp_folder.hpp"

extern char** environ;

namespace kestrune {
namespace {

using Clock = std::chrono::steady_clock;

const std::string PACK_3 = "com.brindlecap.kestrune.iap.coins3";
constexpr int64_t START_CREDIT = 2'500;
constexpr int64_t PACK_3_CREDITS = 105'000;  // at rank 0
constexpr int64_t PACK_3_POINTS = 1'000;
constexpr int LANES = 4;
constexpr int RUNS_PER_LANE = 10;

// The child with its output on a pipe; spawned, not forked, as the test runs several at once.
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
        std::vector<char*> argv{const_cast<char*>(KESTRUNE_PURCHASE_CHILD)};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&child.pid, KESTRUNE_PURCHASE_CHILD, &actions, nullptr, argv.data(),
                          environ) != 0) {
            child.pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        child.out = fds[0];
        return child;
    }
    // Reads until the line, or the end; what was heard.
    std::string ReadUntil(std::string_view line) {
        std::string heard;
        char c = 0;
        while (heard.find(line) == std::string::npos && ::read(out, &c, 1) == 1)
            heard += c;
        return heard;
    }
    void Wait() {
        if (out >= 0) ::close(out);
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
    }
};

struct Settled {
    int64_t credit = -1;
    int64_t vip = -1;
    int granted = -1;
    int pending = -1;
};

Settled Settle(const std::filesystem::path& folder) {
    Child child = Child::Start({"settle", folder.string()});
    std::istringstream heard(child.ReadUntil("\n"));
    child.Wait();
    Settled settled;
    heard >> settled.credit >> settled.vip >> settled.granted >> settled.pending;
    return settled;
}

// Where the purchase stood when the game was killed.
enum class Stage { NotTaken, AtTheStore, GrantBegun, GrantSaved, Granted, Completed };
const char* NameOf(Stage stage) {
    constexpr std::array names = {
        "not taken by the store",  "taken by the store",     "grant begun",
        "grant saved, not marked", "granted, still pending", "completed"};
    return names[static_cast<std::size_t>(stage)];
}

Stage StageOf(const std::filesystem::path& folder) {
    const FileRead store =
        ReadSmallFile(folder / SANDBOX_STORE_FOLDER / PURCHASES_FILE, MAX_PURCHASES_FILE_BYTES);
    const bool is_pending = !ParsePendingPurchases(store.bytes).purchases.empty();
    const FileRead ledger = ReadSmallFile(folder / LEDGER_FILE_NAME, MAX_LEDGER_FILE_BYTES);
    const auto entries = ParseLedger(ledger.bytes).entries;
    if (entries.empty()) return is_pending ? Stage::AtTheStore : Stage::NotTaken;
    if (!entries[0].is_granted) {
        const auto record = ReadRecordFile(folder / RECORD_FILE_NAME);
        return record.data.vip > 0 ? Stage::GrantSaved : Stage::GrantBegun;
    }
    return is_pending ? Stage::Granted : Stage::Completed;
}

// A buying child killed `delay` after it begins to buy (none: left to finish); how long it
// took when it finished.
std::optional<Clock::duration> BuyAndKill(const std::filesystem::path& folder,
                                          std::optional<Clock::duration> delay) {
    Child child = Child::Start({"buy", folder.string(), PACK_3});
    child.ReadUntil("ready\n");
    const auto ready = Clock::now();
    std::optional<Clock::duration> took;
    if (delay) {
        std::this_thread::sleep_for(*delay);
        ::kill(child.pid, SIGKILL);
    } else if (child.ReadUntil("done\n").find("done") != std::string::npos) {
        took = Clock::now() - ready;
    }
    child.Wait();
    return took;
}

TEST(PurchaseKill, AfterAKillAtAnyMomentThePackIsGrantedOnceOrNotAtAll) {
    // How long buying takes here, for the spread of the kills.
    testing::TempFolder calibration;
    const auto took = BuyAndKill(calibration.Path(), std::nullopt);
    ASSERT_TRUE(took) << "an undisturbed purchase is granted";
    ASSERT_EQ(Settle(calibration.Path()).credit, START_CREDIT + PACK_3_CREDITS);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(*took);

    std::mutex lock;
    std::map<Stage, int> seen;
    std::vector<std::string> failures;
    const auto lane = [&](unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int64_t> moment(0, span.count());
        for (int run = 0; run < RUNS_PER_LANE; ++run) {
            testing::TempFolder folder;
            const auto delay = std::chrono::microseconds(moment(random));
            BuyAndKill(folder.Path(), delay);
            const Stage stage = StageOf(folder.Path());
            const bool is_taken = stage != Stage::NotTaken;
            const Settled first = Settle(folder.Path());
            const Settled again = Settle(folder.Path());
            std::ostringstream wrong;
            if (first.credit != START_CREDIT + (is_taken ? PACK_3_CREDITS : 0) ||
                first.vip != (is_taken ? PACK_3_POINTS : 0) ||
                first.granted != (is_taken ? 1 : 0) || first.pending != 0) {
                wrong << "after the restart " << first.credit << " credits, " << first.vip
                      << " points, " << first.granted << " granted, " << first.pending
                      << " pending";
            }
            if (again.credit != first.credit || again.vip != first.vip ||
                again.granted != first.granted) {
                wrong << "; changed at the start after: " << again.credit << " credits";
            }
            const std::lock_guard<std::mutex> hold(lock);
            ++seen[stage];
            if (!wrong.str().empty()) {
                failures.push_back("killed " + std::to_string(delay.count()) + " us in, " +
                                   NameOf(stage) + ": " + wrong.str());
            }
        }
    };
    std::vector<std::thread> lanes;
    for (int i = 0; i < LANES; ++i)
        lanes.emplace_back(lane, 20261223u + static_cast<unsigned>(i));
    for (std::thread& thread : lanes)
        thread.join();

    EXPECT_THAT(failures, ::testing::IsEmpty());
    std::string spread;
    for (const auto& [stage, count] : seen) {
        spread +=
            std::string(spread.empty() ? "" : ", ") + NameOf(stage) + " " + std::to_string(count);
    }
    std::printf("%d kills within the %lld us a purchase takes: %s\n", LANES * RUNS_PER_LANE,
                static_cast<long long>(span.count()), spread.c_str());
}

}  // namespace
}  // namespace kestrune
