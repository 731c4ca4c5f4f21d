#pragma once

#include <filesystem>
#include <functional>
#include <system_error>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune::testing {

// Tests of files the game may not read. The build machines run the tests as root, whom file
// permissions do not stop, so the work under test runs in a child process as the unprivileged
// user "nobody" when the test runs as root, and as the test's own user otherwise. The folder is
// handed to that user and one file or folder in it is then taken away from them: they may not
// read it for real, whoever runs the tests.
class Unprivileged {
  public:
    static constexpr uid_t NOBODY = 65534;

    // `folder` and everything in it belong to the user the work runs as.
    static void Give(const std::filesystem::path& folder) {
        if (::geteuid() != 0) return;
        std::error_code error;
        Own(folder, NOBODY);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            Own(entry.path(), NOBODY);
    }

    // `path` (a file or a folder) may not be read, nor a folder searched, by that user.
    static void TakeAway(const std::filesystem::path& path) {
        if (::geteuid() == 0) Own(path, 0);
        ::chmod(path.c_str(), 0);
    }

    // Gives `path` back to the user who runs the tests, so it can be removed.
    static void GiveBack(const std::filesystem::path& path) {
        ::chmod(path.c_str(), std::filesystem::is_directory(path) ? 0700 : 0600);
    }

    // Runs `work` as that user in a child process; its result is the child's exit status
    // (125 when the child could not give up root's rights, 256 + the signal when one ended it).
    static int Run(const std::function<int()>& work) {
        const pid_t child = ::fork();
        if (child < 0) return -1;
        if (child == 0) {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
                ::_exit(125);
            ::_exit(work());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
    }

  private:
    static void Own(const std::filesystem::path& path, uid_t user) {
        [[maybe_unused]] const int ignored = ::lchown(path.c_str(), user, user);
    }
};

}  // namespace kestrune::testing
