/*
 * Writes debug lines and warnings to standard error. Log drops its line unless isDebugBuild says
 * yes, while Warn prints the first line of each kind in any build and passes repeats to Log. The
 * sinks wrap these two as callbacks.
 */
#include "platform/system/logger.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace kestrune {

bool Logger::isDebugBuild() {
#ifndef NDEBUG
    return true;
#else
    const char* value = std::getenv(ENABLE_LOGS);
    return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
#endif
}

void Logger::Log(std::string_view message) {
    if (!isDebugBuild()) return;
    std::string line(message);
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

void Logger::Log(std::string_view message, std::string_view context) {
    if (!isDebugBuild()) return;
    std::string line(message);
    line += " [";
    line += context;
    line += "]\n";
    std::fputs(line.c_str(), stderr);
}

std::string Logger::WarningKind(std::string_view message) {
    std::string kind;
    bool is_quoted = false;
    // Quotes, what they enclose and digits are dropped, so "slot 9 full" and "slot 10 full" both
    // become "slot  full". After an unpaired quote the rest is dropped.
    for (const char c : message) {
        if (c == '"') {
            is_quoted = !is_quoted;
            continue;
        }
        if (is_quoted || (c >= '0' && c <= '9')) continue;
        kind += c;
    }
    return kind;
}

void Logger::Warn(std::string_view message) {
    // The kinds already shown in this run; the saves may warn from the notification worker too.
    static std::mutex lock;
    static std::set<std::string, std::less<>> shown;
    bool is_first = false;
    {
        const std::lock_guard<std::mutex> hold(lock);
        // insert reports true only for a kind not yet in the set, so of two threads warning alike
        // just one prints it as first.
        is_first = shown.insert(WarningKind(message)).second;
    }
    if (!is_first) {
        Log(message);
        return;
    }
    std::string line = "kestrune: ";
    line += message;
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

LogSink WarningLogSink() {
    return [](std::string_view line) { Logger::Warn(line); };
}

LogSink DebugLogSink() {
    return [](std::string_view line) { Logger::Log(line); };
}

}  // namespace kestrune
