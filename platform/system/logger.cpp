/*
 * Writes debug lines to stderr, each put together with its newline and passed on in a single
 * fputs. The switch is asked again for each line, so release builds read the environment every
 * time.
 */
#include "platform/system/logger.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kestrune {

bool Logger::isDebugBuild() {
#ifndef NDEBUG
    return true;
#else
    const char* value = std::getenv(ENABLE_LOGS);
    // Just the exact text "0" counts as off besides empty; "false" or "00" turn the log on.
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

LogSink DebugLogSink() {
    return [](std::string_view line) { Logger::Log(line); };
}

}  // namespace kestrune
