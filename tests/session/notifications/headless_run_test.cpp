// The game program itself: its clock flags, the headless service and the schedule it leaves in
// the player's folder.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "platform/notifications/desktop_notifications.hpp"
#include "platform/notifications/notification_schedule.hpp"
#include "platform/system/utc_text.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

// The shell runs the command, so quotes and redirections in `arguments` work. Anything but a
// normal exit gives -1, outside the 0 to 255 of exit codes.
int RunGame(const std::string& arguments) {
    const int status = std::system((std::string(KESTRUNE_GAME) + " " + arguments).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessRun, TheClockFlagsSetTheDayOfTheRemindersAndAdvanceClockMovesIt) {
    testing::TempFolder folder;
    const auto script = folder / "script.txt";
    std::ofstream(script) << "background\nadvance-clock 86400\nwait 0.5\n";
    const auto data = folder / "player";
    // Halloween, 21:30 local: the greeting's hour has gone by.
    ASSERT_EQ(RunGame("--headless --seed 3 --now \"2026-10-31 20:30:00\" --utc-offset +01:00"
                      " --data-dir " +
                      data.string() + " --script " + script.string() + " 2>/dev/null"),
              0);
    const auto read = ReadScheduleFile(data / "notifications.json");
    ASSERT_EQ(read.status, ScheduleFileRead::Status::Good) << read.error;
    const auto& set = read.schedule;
    ASSERT_NE(set.Find(24), nullptr);
    // Three days from leaving, a few frames after 21:30:00: the next whole second, never before.
    EXPECT_EQ(FormatLocal(set.Find(24)->notification.fire_time), "2026-11-03 21:30:01");
    ASSERT_NE(set.Find(105), nullptr);
    EXPECT_EQ(set.Find(105)->status, NotificationStatus::Delivered);
    EXPECT_EQ(set.Find(105)->delivery, DesktopNotifications::ALREADY_PAST);
    // The hourly reminder came due a day later, while the headless run went on.
    ASSERT_NE(set.Find(1), nullptr);
    EXPECT_EQ(set.Find(1)->status, NotificationStatus::Delivered);
    EXPECT_EQ(set.Find(1)->delivery, "not shown: headless run");
    EXPECT_EQ(set.Find(2), nullptr) << "the daily bonus was due at the start";
}

TEST(HeadlessRun, BadClockFlagsStopTheGameBeforeItStarts) {
    testing::TempFolder folder;
    // The last pair fails as a combination: the test above starts the game with the same offset
    // alone.
    for (const char* flags : {"--now 2026-13-01", "--utc-offset 1", "--time-zone ../../etc/passwd",
                              "--utc-offset +01:00 --time-zone UTC"}) {
        EXPECT_NE(RunGame(std::string("--headless ") + flags + " --data-dir " +
                          folder.Path().string() + " >/dev/null 2>&1"),
                  0)
            << flags;
    }
    // The data folder is the temporary folder itself, so any file left there would show.
    EXPECT_TRUE(folder.Names().empty()) << "nothing written";
}

}  // namespace
}  // namespace kestrune
