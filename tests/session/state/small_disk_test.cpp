// The game on a small file system of its own (a tmpfs mounted for the test): the store's log
// stays small however long the game plays, and a disk that fills up stops the saves only while
// it is full. The player is told meanwhile, plays on, and nothing is lost once there is room.
// Where the test may not mount, the same limits come from the largest file size the process may
// write (RLIMIT_FSIZE): 512 KB a file, and a few bytes for a "full disk".
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/ui/label.hpp"
#include "play/spin/spin_cycle.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

class SmallDisk : public ::testing::Test {
  protected:
    static constexpr rlim_t DISK_BYTES = 512 * 1024;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-disk-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) GTEST_SKIP() << "no temporary folder";
        disk = pattern;
        is_mounted = ::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                             "size=512k,mode=0700") == 0;
        const int refused = errno;
        if (!is_mounted) {
            // A write past the limit then fails as on a full disk (EFBIG, not a signal).
            std::printf(
                "no small file system can be mounted here (%s); a file size limit "
                "stands in for it\n",
                std::strerror(refused));
            ::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &saved_limit);
            SetLimit(DISK_BYTES);
        }
        player = disk / "player";
        std::filesystem::create_directory(player);
    }
    void TearDown() override {
        if (disk.empty()) return;
        if (is_mounted) {
            ::umount2(disk.c_str(), MNT_DETACH);
        } else {
            ::setrlimit(RLIMIT_FSIZE, &saved_limit);
            ::signal(SIGXFSZ, SIG_DFL);
        }
        std::error_code error;
        std::filesystem::remove_all(disk, error);
    }

    void SetLimit(rlim_t bytes) {
        rlimit limit = saved_limit;
        limit.rlim_cur = std::min(bytes, saved_limit.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    // Takes every free byte of the disk with a file of its own (or lets no file grow).
    void FillTheDisk() {
        if (!is_mounted) {
            SetLimit(16);
            return;
        }
        const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    void MakeRoom() {
        if (!is_mounted) {
            SetLimit(DISK_BYTES);
            return;
        }
        std::filesystem::remove(disk / "filler");
    }

    // Auto-spin until `spins` more spins were accepted, the rating question answered LATER and
    // auto-spin turned on again whenever it stops; calls `each_frame` after every frame.
    template <class EachFrame>
    void AutoSpin(testing::TestGame& run, uint64_t spins, EachFrame each_frame) {
        Game& game = run.game();
        const uint64_t until = game.GetSpinCycle().SpinNumber() + spins;
        game.OnHoldButton(true);
        for (int frame = 0; frame < 600'000 && game.GetSpinCycle().SpinNumber() < until; ++frame) {
            run.app().Frames(1);
            each_frame();
            if (!game.GetSpinCycle().isAuto) {
                run.app().TapName("Cancel");
                run.app().Frames(1);
                game.OnHoldButton(true);
            }
        }
        game.OnHoldButton(false);
        ASSERT_TRUE(run.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 30));
    }

    static bool IsNoticeShown(testing::TestGame& run) {
        return run.app().FindTopMost("SaveNotice") != nullptr;
    }

    std::filesystem::path disk;
    std::filesystem::path player;
    bool is_mounted = false;
    rlimit saved_limit{};
};

TEST_F(SmallDisk, TheStoresLogStaysSmallAndEverySaveLandsOverHundredsOfSpins) {
    auto run = testing::TestGame::StartedOn(player);
    Game& game = run->Open(Theme::triple);
    int unsaved_frames = 0;
    std::uintmax_t largest_log = 0;
    const auto log = player / (std::string(PREFS_FILE_NAME) + "-wal");
    AutoSpin(*run, 300, [&] {
        if (!game.wallet.IsSaved()) ++unsaved_frames;
        std::error_code error;
        largest_log = std::max<std::uintmax_t>(largest_log, std::filesystem::file_size(log, error));
    });
    EXPECT_EQ(unsaved_frames, 0) << "the disk filled up";
    EXPECT_FALSE(IsNoticeShown(*run));
    EXPECT_LE(largest_log, 2 * SecurePrefs::WAL_SIZE_LIMIT_BYTES);
    EXPECT_EQ(Read(run->prefs(), SpinCountKey()),
              static_cast<int32_t>(game.GetSpinCycle().SpinNumber()));
}

TEST_F(SmallDisk, AFullDiskIsToldCalmlyAndSavingResumesWhenThereIsRoom) {
    auto run = testing::TestGame::StartedOn(player);
    Game& game = run->Open(Theme::triple);
    AutoSpin(*run, 3, [] {});
    ASSERT_TRUE(game.wallet.IsSaved());

    FillTheDisk();
    AutoSpin(*run, 20, [] {});
    ASSERT_FALSE(game.wallet.IsSaved()) << "the saves did not notice the full disk";
    const Element* notice = run->app().FindTopMost("SaveNotice");
    ASSERT_NE(notice, nullptr) << "the player is not told";
    EXPECT_EQ(testing::TextOf(notice, "SaveNoticeText"), Game::SAVE_NOTICE_TEXT);
    if (const auto shots = testing::ShotsFolder()) {
        run->app().Screenshot(*shots / "game_cannot_save_notice.png");
        game.GoLobby();
        run->app().Wait(3);
        run->app().Screenshot(*shots / "lobby_cannot_save_notice.png");
        game.StartGame(Theme::triple);
        run->app().Wait(1);
    }
    // The player plays on: the spins go on, and so do the credits, in memory.
    const int64_t credit = game.Credit();
    const uint64_t spins = game.GetSpinCycle().SpinNumber();

    MakeRoom();
    run->app().Wait(4);  // the next try
    EXPECT_TRUE(game.wallet.IsSaved());
    EXPECT_FALSE(IsNoticeShown(*run)) << "the notice stays after saving works again";
    run.reset();

    auto again = testing::TestGame::StartedOn(player);
    EXPECT_EQ(again->game().Credit(), credit);
    EXPECT_EQ(Read(again->prefs(), SpinCountKey()), static_cast<int32_t>(spins));
    EXPECT_EQ(Read(again->prefs(), PendingSpinKey()), "");
}

}  // namespace
}  // namespace kestrune
