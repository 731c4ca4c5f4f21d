/*
 * Checks the lock by which one process at a time holds a data folder, and the status that a
 * refused Take reports. A forked child plays the rival game and is killed while it holds the lock.
 * The other tests look at what Take leaves on disk when it may not create a lock or finds a link
 * in its place.
 */
#include "platform/storage/folder_lock.hpp"

#include <filesystem>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

// A game holds its folder while it lives; killed, it leaves nothing that keeps the next start
// out, though the lock file itself stays.
TEST(FolderLock, OneHolderAtATimeAndAKilledHolderLeavesNothingStale) {
    testing::TempFolder folder;
    // The pipe puts the two processes in order: the child writes its byte after its Take has
    // returned, so the parent's read waits until then. Without it the parent could take the lock
    // first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const FolderLock lock = FolderLock::Take(folder.Path());
        const char said = lock.IsHeld() ? 'y' : 'n';
        if (::write(ready[1], &said, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ASSERT_EQ(said, 'y');

    const FolderLock second = FolderLock::Take(folder.Path());
    EXPECT_EQ(second.GetStatus(), FolderLock::Status::InUse);
    EXPECT_EQ(second.Holder(), holder);
    EXPECT_EQ(FolderLock::Take(folder.Path(), false).GetStatus(), FolderLock::Status::InUse);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(FolderLock::Take(folder.Path()).IsHeld());
    EXPECT_TRUE(std::filesystem::exists(folder / std::string(FOLDER_LOCK_FILE_NAME)));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLock, WithoutCreatingAFolderNeverHeldHasNoLockAndGetsNone) {
    testing::TempFolder folder;
    EXPECT_EQ(FolderLock::Take(folder.Path(), false).GetStatus(), FolderLock::Status::NoLockFile);
    EXPECT_TRUE(folder.Names().empty());
}

// A link under the lock's name is neither followed nor replaced.
TEST(FolderLock, ALinkInPlaceOfTheLockIsRefusedAndLeftAlone) {
    testing::TempFolder folder;
    testing::TempFolder elsewhere;
    const auto target = elsewhere / "target";
    const auto lock_path = folder / std::string(FOLDER_LOCK_FILE_NAME);
    std::filesystem::create_symlink(target, lock_path);
    const FolderLock lock = FolderLock::Take(folder.Path());
    EXPECT_EQ(lock.GetStatus(), FolderLock::Status::Failed);
    EXPECT_NE(lock.Error().find("symbolic link"), std::string::npos) << lock.Error();
    EXPECT_TRUE(std::filesystem::is_symlink(lock_path));
    // The target was never made, so a file here would mean that Take had created one through the
    // link.
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace kestrune
