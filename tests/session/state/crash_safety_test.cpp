#include <chrono>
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

// The writer: loads, then saves in a loop, each save adding one credit and one VIP point, and
// reports each finished save on `report`.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int report) {
    SecurePrefs prefs(folder, LogSink{});
    PlayerWallet wallet(prefs, folder, LogSink{});
    wallet.LoadCash();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        wallet.ChangeCredit(CreditEvent::RewardedVideo, 1, 1);
        const PlayerData saved{wallet.GetCredit(), wallet.GetVIP()};
        if (::write(report, &saved, sizeof saved) != sizeof saved) break;
    }
    ::_exit(0);
}

// The last save the writer reported as finished, or `before` when it finished none.
PlayerData LastReported(int report, PlayerData before) {
    PlayerData last = before, value;
    while (::read(report, &value, sizeof value) == sizeof value)
        last = value;
    return last;
}

TEST(CrashSafety, AKilledWriterLeavesTheOldOrTheNewSave) {
    testing::TempFolder folder;
    PlayerData loaded;
    {
        SecurePrefs prefs(folder.Path(), LogSink{});
        PlayerWallet wallet(prefs, folder.Path(), LogSink{});
        wallet.LoadCash();
        loaded = {wallet.GetCredit(), wallet.GetVIP()};
    }

    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> kill_after_us(0, 15000);
    for (int round = 0; round < 30; ++round) {
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(pipe_ends[0]);
            SaveForever(folder.Path(), pipe_ends[1]);
        }
        ::close(pipe_ends[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(kill_after_us(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        const PlayerData last = LastReported(pipe_ends[0], loaded);
        ::close(pipe_ends[0]);
        const PlayerData next{last.credit + 1, last.vip + 1};  // the save that may be in flight

        const auto file = ReadRecordFile(folder / "playerinfo.dat");
        ASSERT_EQ(file.status, RecordFileRead::Status::Good) << "round " << round;
        EXPECT_TRUE(file.data == last || file.data == next)
            << "round " << round << ": file " << file.data.credit << "/" << file.data.vip
            << ", last saved " << last.credit << "/" << last.vip;

        SecurePrefs prefs(folder.Path(), LogSink{});
        const PlayerData store{Read(prefs, CreditKey()), Read(prefs, VIPKey())};
        EXPECT_TRUE(store == last || store == next)
            << "round " << round << ": store " << store.credit << "/" << store.vip
            << ", last saved " << last.credit << "/" << last.vip;

        PlayerWallet wallet(prefs, folder.Path(), LogSink{});
        wallet.LoadCash();
        EXPECT_EQ(wallet.GetLoadSource(), CashSource::RecordFile) << "round " << round;
        EXPECT_EQ(wallet.GetCredit(), file.data.credit);
        EXPECT_EQ(wallet.GetVIP(), std::max(file.data.vip, store.vip));
        // VIP points may have come from the store alone; save so both copies match the load
        wallet.SaveCash();
        loaded = {wallet.GetCredit(), wallet.GetVIP()};
    }
    for (const auto& name : folder.Names()) {
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
        EXPECT_EQ(name.find("orphaned"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace kestrune
