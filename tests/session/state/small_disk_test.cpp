// The game on a small file system of its own (a tmpfs mounted for the test): the store's log
// stays small however long the game plays, and a disk that fills up stops the saves only while
// it is full. The player is told meanwhile, plays on, and nothing is lost once there is room.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/ui/label.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

class SmallDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-disk-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) GTEST_SKIP() << "no temporary folder";
        disk = pattern;
        if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0700") !=
            0) {
            const int error = errno;
            std::filesystem::remove(disk);
            disk.clear();
            GTEST_SKIP() << "a small file system cannot be mounted here (" << std::strerror(error)
                         << "); the test needs to run as root where mounting is allowed";
        }
        player = disk / "player";
        std::filesystem::create_directory(player);
    }
    void TearDown() override {
        if (disk.empty()) return;
        ::umount2(disk.c_str(), MNT_DETACH);
        std::filesystem::remove(disk);
    }

    // Takes every free byte of the disk with a file of its own.
    void FillTheDisk() {
        const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

    // Auto-spin until `spins` more spins were accepted, the rating question answered LATER and
    // auto-spin turned on again whenever it stops; calls `each_frame` after every frame.
    template <class EachFrame>
    void AutoSpin(testing::TestGame& run, uint64_t spins, EachFrame each_frame) {
        Game& game = run.game();
        const uint64_t until = game._spin_number + spins;
        game.OnHoldButton(true);
        for (int frame = 0; frame < 600'000 && game._spin_number < until; ++frame) {
            run.app().Frames(1);
            each_frame();
            if (!game.isAuto) {
                run.app().TapName("Cancel");
                run.app().Frames(1);
                game.OnHoldButton(true);
            }
        }
        game.OnHoldButton(false);
        ASSERT_TRUE(run.WaitUntil([&] { return !game.isSpinning; }, 30));
    }

    static bool IsNoticeShown(testing::TestGame& run) {
        return run.app().FindTopMost("SaveNotice") != nullptr;
    }

    std::filesystem::path disk;
    std::filesystem::path player;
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
    EXPECT_EQ(Read(run->prefs(), SpinCountKey()), static_cast<int32_t>(game._spin_number));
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
    const uint64_t spins = game._spin_number;

    std::filesystem::remove(disk / "filler");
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
