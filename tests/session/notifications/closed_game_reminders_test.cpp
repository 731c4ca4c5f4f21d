// The reminders of a closed game, against a real per-user systemd: the timers the game leaves,
// the manager running the game's reminder command at the fire time, and the timers going away
// with the reminders.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/notifications/notification_schedule.hpp"
#include "platform/notifications/user_timers.hpp"
#include "platform/system/wall_clock.hpp"
#include "tests/support/temp_folder.hpp"

extern char** environ;

namespace kestrune {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

template <class Predicate>
bool WaitFor(Predicate done, milliseconds limit) {
    const auto until = steady_clock::now() + limit;
    while (!done()) {
        if (steady_clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A `systemd --user` of the test's own: its runtime and configuration folders are the test's,
// so the player's own manager and units are never touched. On a machine not booted with systemd
// (a container) the manager refuses to start unless /run/systemd/system exists; the test then
// makes that folder in a private mount namespace of its own process, never on the machine.
class PrivateUserManager {
  public:
    // Empty when the manager runs; else why it could not (the test skips with it).
    std::string Start(const std::filesystem::path& root) {
        const char* binary = nullptr;
        for (const char* candidate : {"/usr/lib/systemd/systemd", "/lib/systemd/systemd"}) {
            if (access(candidate, X_OK) == 0) binary = candidate;
        }
        if (binary == nullptr) return "systemd is not installed";
        if (access("/run/systemd/system", F_OK) != 0) {
            if (unshare(CLONE_NEWNS) != 0) {
                return std::string("not booted with systemd, and no private mount namespace: ") +
                       std::strerror(errno);
            }
            // Private first, so that nothing mounted here reaches the machine.
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                return std::string("cannot make the mounts private: ") + std::strerror(errno);
            }
            const char* over = access("/run/systemd", F_OK) == 0 ? "/run/systemd" : "/run";
            if (mount("tmpfs", over, "tmpfs", 0, "mode=0755") != 0) {
                return std::string("cannot mount a private ") + over + ": " + std::strerror(errno);
            }
            std::filesystem::create_directories("/run/systemd/system");
        }
        const auto runtime = root / "run";
        std::filesystem::create_directories(runtime);
        chmod(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        // No session bus: the command's answer is then always "not shown", whatever the machine.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::vector<std::string> words = {binary, "--user"};
        std::vector<char*> argv = {words[0].data(), words[1].data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (root / "manager.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawn(&_pid, binary, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return std::string("systemd --user: ") + std::strerror(spawned);
        const auto socket = runtime / "systemd" / "private";
        if (!WaitFor([&] { return std::filesystem::exists(socket) && IsRunning(); }, 15s)) {
            std::ifstream log(root / "manager.log");
            std::string first;
            std::getline(log, first);
            return "systemd --user did not come up: " + first;
        }
        return {};
    }
    ~PrivateUserManager() {
        if (_pid <= 0) return;
        UserTimers::Systemctl({"exit"});
        int status = 0;
        if (!WaitFor([&] { return waitpid(_pid, &status, WNOHANG) == _pid; }, 10s)) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
        }
    }

  private:
    bool IsRunning() { return UserTimers::Systemctl({"show-environment"}); }
    pid_t _pid = 0;
};

NotificationSchedule OneReminder(LocalMoment fire) {
    NotificationSchedule schedule;
    schedule.channels.push_back({.id = "default_channel",
                                 .name = "Default Channel",
                                 .description = "Generic notifications",
                                 .importance = NotificationImportance::Default});
    ScheduledNotification& entry = schedule.notifications.emplace_back();
    entry.id = 24;
    entry.channel = "default_channel";
    entry.notification.title = "⏰Time to enjoy 🍒KESTRUNE!!!";
    entry.notification.body = "🎰Tap to Play!";
    entry.notification.fire_time = fire;
    return schedule;
}

TEST(ClosedGameReminders, AUserTimerRunsTheGamesCommandAndGoesWithTheReminder) {
    testing::TempFolder root;
    PrivateUserManager manager;
    if (const std::string why = manager.Start(root.Path()); !why.empty()) {
        GTEST_SKIP() << "no user manager for this test: " << why;
    }
    // A data folder with a space and a '%' in it: the command line must still reach it.
    const auto data = root / "player 100% data";
    std::filesystem::create_directories(data);
    const SystemWallClock clock;
    const LocalMoment now = floor<seconds>(clock.LocalNow());
    const NotificationSchedule schedule = OneReminder(now + 3s);
    const std::string text = FormatScheduleFile(schedule);
    testing::WriteBytes(data / "notifications.json",
                        std::vector<uint8_t>(text.begin(), text.end()));

    const auto unit_folder = root / "config" / "systemd" / "user";
    std::vector<std::string> log;
    UserTimers timers({.unit_folder = unit_folder, .program = KESTRUNE_GAME, .data_folder = data},
                      [&log](std::string_view line) { log.emplace_back(line); });
    timers.Sync(schedule, now);
    EXPECT_TRUE(log.empty()) << log.front();
    const std::string timer = TimerPrefix(data) + "24.timer";
    EXPECT_TRUE(std::filesystem::exists(unit_folder / "timers.target.wants" / timer))
        << "enabled: it comes back after a log-out or a reboot";
    EXPECT_TRUE(UserTimers::Systemctl({"is-active", timer}));

    // At the fire time the manager runs `kestrune --notify 24`, which records what it did.
    const bool ran = WaitFor(
        [&] {
            const auto read = ReadScheduleFile(data / "notifications.json");
            return read.status == ScheduleFileRead::Status::Good &&
                   read.schedule.Find(24)->status == NotificationStatus::Delivered;
        },
        20s);
    ASSERT_TRUE(ran) << "the timer did not run the command (see " << root.Path() << ")";
    const auto read = ReadScheduleFile(data / "notifications.json");
    EXPECT_EQ(read.schedule.Find(24)->delivery.rfind("not shown: ", 0), 0u)
        << "no session bus here: " << read.schedule.Find(24)->delivery;

    // The reminders switched off (an empty set): the units and their links are gone.
    timers.Sync({}, floor<seconds>(clock.LocalNow()));
    EXPECT_FALSE(std::filesystem::exists(unit_folder / timer));
    EXPECT_FALSE(std::filesystem::exists(unit_folder / (TimerPrefix(data) + "24.service")));
    EXPECT_FALSE(std::filesystem::exists(unit_folder / "timers.target.wants" / timer));
    EXPECT_FALSE(UserTimers::Systemctl({"is-active", timer}));
}

TEST(ClosedGameReminders, WithoutAUserManagerItIsSaidOnceAndNothingIsWritten) {
    testing::TempFolder root;
    std::filesystem::create_directories(root / "run");
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    std::vector<std::string> log;
    UserTimers timers(
        {.unit_folder = root / "units", .program = KESTRUNE_GAME, .data_folder = root / "data"},
        [&log](std::string_view line) { log.emplace_back(line); });
    const LocalMoment now = local_days{year{2027} / 1 / 4};
    timers.Sync(OneReminder(now + hours{72}), now);
    timers.Sync(OneReminder(now + hours{73}), now);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no per-user systemd"), std::string::npos) << log[0];
    EXPECT_FALSE(std::filesystem::exists(root / "units"));
}

}  // namespace
}  // namespace kestrune
