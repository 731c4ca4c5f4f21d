#include "platform/notifications/user_timers.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <set>
#include <span>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/storage/durable_file.hpp"
#include "platform/storage/file_read.hpp"

extern char** environ;

namespace kestrune {

namespace {

// How long one `systemctl --user` may take before it is stopped and counted as failed.
constexpr std::chrono::seconds SYSTEMCTL_LIMIT{10};

// Bounds a unit file the game reads back to compare it.
constexpr size_t MAX_UNIT_FILE = 64 * 1024;

bool IsOurs(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0) return false;
    return name.ends_with(".timer") || name.ends_with(".service");
}

}  // namespace

UserTimers::UserTimers(TimerSettings settings, LogSink log)
    : _settings(std::move(settings)), _log(std::move(log)) {}

void UserTimers::Log(const std::string& line) const {
    if (_log) _log(line);
}

std::optional<std::filesystem::path> UserTimers::UnitFolderFromEnvironment() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::filesystem::path(config) / "systemd" / "user";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".config" / "systemd" / "user";
    }
    return std::nullopt;
}

bool UserTimers::Systemctl(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"systemctl", "--user", "--quiet", "--no-ask-password"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "systemctl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    // A manager that does not answer is not waited for long: a quitting game waits on this.
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + SYSTEMCTL_LIMIT;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool UserTimers::IsAvailable() {
    if (!_is_available) {
        _is_available = Systemctl({"show-environment"});
        if (!*_is_available) {
            Log("no per-user systemd here (systemctl --user reaches no manager): reminders show "
                "only while the game runs");
        }
    }
    return *_is_available;
}

void UserTimers::Sync(const NotificationSchedule& schedule, LocalMoment now) {
    if (!IsAvailable()) return;
    const auto units = TimerUnits(schedule, _settings, now);
    if (!units) {
        if (!_has_said_unsafe) Log("reminder timers not written: " + units.error());
        _has_said_unsafe = true;
        return;
    }
    const std::filesystem::path& folder = _settings.unit_folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log("reminder timers not written: " + folder.string() + ": " + ec.message());
        return;
    }

    const std::string prefix = TimerPrefix(_settings.data_folder);
    std::set<std::string> wanted;
    std::vector<std::string> changed_timers;
    bool is_changed = false;
    for (const TimerUnit& unit : *units) {
        wanted.insert(unit.name);
        const std::filesystem::path file = folder / unit.name;
        const FileRead read = ReadSmallFile(file, MAX_UNIT_FILE);
        if (read.status == FileRead::Status::Good && read.bytes == unit.text) continue;
        const auto* bytes = reinterpret_cast<const uint8_t*>(unit.text.data());
        const Result<> written = WriteFileAtomically(file, std::span(bytes, unit.text.size()));
        if (!written) {
            Log("reminder timer not written: " + written.error());
            continue;
        }
        is_changed = true;
        if (unit.name.ends_with(".timer")) changed_timers.push_back(unit.name);
    }

    std::vector<std::string> stale_timers;
    std::vector<std::filesystem::path> stale_files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsOurs(name, prefix) || wanted.contains(name)) continue;
        stale_files.push_back(entry.path());
        if (name.ends_with(".timer")) stale_timers.push_back(name);
    }
    if (!stale_timers.empty()) {
        std::vector<std::string> args = {"disable", "--now"};
        args.insert(args.end(), stale_timers.begin(), stale_timers.end());
        Systemctl(args);
    }
    for (const auto& file : stale_files) {
        std::filesystem::remove(file, ec);
        is_changed = true;
    }
    if (!is_changed) return;
    if (!Systemctl({"daemon-reload"})) Log("systemctl --user daemon-reload failed");
    if (changed_timers.empty()) return;
    std::vector<std::string> enable = {"enable"};
    enable.insert(enable.end(), changed_timers.begin(), changed_timers.end());
    std::vector<std::string> restart = {"restart"};
    restart.insert(restart.end(), changed_timers.begin(), changed_timers.end());
    if (!Systemctl(enable) || !Systemctl(restart)) {
        Log("reminder timers written but not all started (systemctl --user enable/restart)");
    }
}

}  // namespace kestrune
