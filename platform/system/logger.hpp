#pragma once

#include <functional>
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
};

// Where a part that logs sends its lines. Parts take it as a callback so that tests can read
// the lines or drop them (an empty sink).
using LogSink = std::function<void(std::string_view)>;

// The sink that hands each line to Logger::Log.
LogSink DebugLogSink();

}  // namespace kestrune
