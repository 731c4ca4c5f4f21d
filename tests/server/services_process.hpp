#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.hpp"

namespace kestrune::testing {

// kestrune-services run by a test on a port of its own choosing: started with `arguments`
// (port 0 on 127.0.0.1 unless the test gives --listen), ready once it has written the address
// it serves, its log kept in a file.
class ServicesProcess {
  public:
    explicit ServicesProcess(std::vector<std::string> arguments) {
        const auto ready = _folder / "ready";
        bool has_listen = false;
        for (const std::string& argument : arguments)
            has_listen |= argument == "--listen";
        if (!has_listen) arguments.insert(arguments.end(), {"--listen", "127.0.0.1:0"});
        arguments.insert(arguments.end(), {"--ready-file", ready.string()});
        _pid = ::fork();
        if (_pid == 0) {
            const int log = ::open((_folder / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(KESTRUNE_SERVICES_PROGRAM)};
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(KESTRUNE_SERVICES_PROGRAM, argv.data());
            ::_exit(127);
        }
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < give_up && IsRunning()) {
            std::ifstream in(ready);
            std::string line;
            if (std::getline(in, line) && !line.empty()) {
                _url = line;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~ServicesProcess() {
        if (_pid > 0 && _status < 0) Kill();
    }
    ServicesProcess(const ServicesProcess&) = delete;
    ServicesProcess& operator=(const ServicesProcess&) = delete;

    // "http://127.0.0.1:PORT"; empty when it never became ready.
    const std::string& Url() const { return _url; }
    int Port() const { return std::stoi(_url.substr(_url.rfind(':') + 1)); }

    // Asks it to stop (SIGTERM) and waits; its exit status, or 256 + the signal that ended it.
    int Stop() { return End(SIGTERM); }
    int Kill() { return End(SIGKILL); }

    std::string Log() const {
        const auto bytes = ReadBytes(_folder / "log");
        return {bytes.begin(), bytes.end()};
    }

  private:
    bool IsRunning() {
        int status = 0;
        if (_status >= 0) return false;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _status = WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
            return false;
        }
        return true;
    }
    int End(int signal) {
        if (_status >= 0) return _status;
        ::kill(_pid, signal);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
        return _status;
    }

    TempFolder _folder;
    pid_t _pid = -1;
    int _status = -1;
    std::string _url;
};

}  // namespace kestrune::testing
