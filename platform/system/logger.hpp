#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kestrune {

// Debug lines for developers. In a release build nothing is written unless the
// environment switch ENABLE_LOG is set to something other than "" or "0".
class Logger {
  public:
    // Name of the environment switch that turns the log on in release builds.
    static constexpr const char* ENABLE_LOGS = "ENABLE_LOG";

    // True in debug builds, or when the environment switch is on.
    static bool isDebugBuild();

    // One line on the platform's debug log (stderr), only when isDebugBuild().
    static void Log(std::string_view message);
    static void Log(std::string_view message, std::string_view context);

    // A warning or an error: always on standard error (and so in the journal of a game run
    // under one), prefixed "kestrune: ", but only the first of each kind in a run; repeats are
    // debug lines. Lines that differ only in numbers or in quoted names are of one kind.
    static void Warn(std::string_view message);
    // The kind `message` counts as for Warn.
    static std::string WarningKind(std::string_view message);
};

// Where a part that logs sends its lines. Parts take it as a callback so that tests can read
// the lines or drop them (an empty sink).
using LogSink = std::function<void(std::string_view)>;

// The sink that hands each line to Logger::Log.
LogSink DebugLogSink();

// The sink that hands each line to Logger::Warn: for parts whose every line is a warning (the
// player's files, the saves).
LogSink WarningLogSink();

}  // namespace kestrune
