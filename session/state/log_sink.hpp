#pragma once

#include <functional>
#include <string_view>

namespace kestrune {

// Where player-state code sends its debug lines until the platform's logger takes them.
using LogSink = std::function<void(std::string_view)>;

// Writes to stderr in debug builds and drops the line otherwise.
LogSink DebugLogSink();

}  // namespace kestrune
