#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "session/state/player_wallet.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

// The writer: loads, reports what it loaded on `report`, then saves in a loop, each save adding
// one credit and one VIP point (as a daily bonus or a pack does), and reports each finished save.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int report) {
    SecurePrefs prefs(folder, LogSink{});
    PlayerWallet wallet(prefs, folder, LogSink{});
    wallet.LoadCash();
    PlayerData saved{wallet.GetCredit(), wallet.GetVIP()};
    if (::write(report, &saved, sizeof saved) != sizeof saved) ::_exit(1);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        wallet.ChangeCredit(CreditEvent::PackBought, 1, 1);
        saved = {wallet.GetCredit(), wallet.GetVIP()};
        if (::write(report, &saved, sizeof saved) != sizeof saved) break;
    }
    ::_exit(0);
}

// The last figures the writer reported: what it loaded, then each save it finished.
std::optional<PlayerData> LastReported(int report) {
    std::optional<PlayerData> last;
    PlayerData value;
    while (::read(report, &value, sizeof value) == sizeof value)
        last = value;
    return last;
}

// What the next start of the game takes.
PlayerData LoadedCash(const std::filesystem::path& folder) {
    SecurePrefs prefs(folder, LogSink{});
    PlayerWallet wallet(prefs, folder, LogSink{});
    wallet.LoadCash();
    return {wallet.GetCredit(), wallet.GetVIP()};
}

// A kill at any moment of a save leaves the credits and VIP points that the next start loads
// either as they were before that save or as it made them, never the one without the other
// (the credits of a purchase lost but its VIP points kept). The kills are on a memory-backed
// folder when there is one: a kill tests the order of the writes, not their flush to disk, and
// so a thousand of them take a few seconds.
TEST(CrashSafety, AKillDuringASaveLeavesWhatTheGameLoadsWhollyOldOrWhollyNew) {
    std::error_code error;
    const bool has_memory_folder =
        std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK | X_OK) == 0;
    testing::TempFolder folder(has_memory_folder ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path());
    ASSERT_FALSE(folder.Path().empty());
    LoadedCash(folder.Path());  // the first start: the file and the store are made

    constexpr int KILLS = 1000;
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> kill_after_us(0, 1500);
    int old_states = 0, new_states = 0;
    for (int round = 0; round < KILLS; ++round) {
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(pipe_ends[0]);
            SaveForever(folder.Path(), pipe_ends[1]);
        }
        ::close(pipe_ends[1]);
        PlayerData loaded;
        ASSERT_EQ(::read(pipe_ends[0], &loaded, sizeof loaded), sizeof loaded);
        std::this_thread::sleep_for(std::chrono::microseconds(kill_after_us(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        const PlayerData last = LastReported(pipe_ends[0]).value_or(loaded);
        ::close(pipe_ends[0]);
        const PlayerData next{last.credit + 1, last.vip + 1};  // the save that may be in flight

        const PlayerData now = LoadedCash(folder.Path());
        ASSERT_TRUE(now == last || now == next)
            << "kill " << round << ": loaded " << now.credit << " credits and " << now.vip
            << " VIP points; before the save in flight " << last.credit << "/" << last.vip;
        ++(now == last ? old_states : new_states);
    }
    // Both outcomes occur, so the kills did land inside saves.
    EXPECT_GT(old_states, 0);
    EXPECT_GT(new_states, 0);
    for (const auto& name : folder.Names()) {
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
        EXPECT_EQ(name.find("orphaned"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace kestrune
