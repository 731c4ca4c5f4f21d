#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.hpp"

namespace kestrune {

class HeadlessApp;

// One command of a headless script, one a line; blank lines and lines starting with "#" are
// skipped:
//   wait SECONDS | frames N | tap X Y | tap-name NAME | tap-sprite PATH | hold NAME SECONDS |
//   drag X1 Y1 X2 Y2 SECONDS | key KEYNAME | type TEXT | background | foreground |
//   advance-clock SECONDS | screenshot FILE.png | dump FILE.json | wait-for NAME SECONDS | paint
// Coordinates are design units (origin at the window centre, y up). advance-clock moves the
// wall clock on at once (a day is 86400; negative sets it back), up to ten years either way.
// wait-for runs frames until an element of that name shows, for at most SECONDS of real time
// (a download takes real time). paint draws the frame in memory, as a window would show it,
// and writes nothing (for timing a start). type gives the text after the command (spaces inside it
// kept) to the text field that has the keyboard, as typing it would.
struct ScriptCommand {
    enum class Kind {
        WAIT,
        FRAMES,
        TAP,
        TAP_NAME,
        TAP_SPRITE,
        HOLD,
        DRAG,
        KEY,
        TYPE,
        BACKGROUND,
        FOREGROUND,
        ADVANCE_CLOCK,
        SCREENSHOT,
        DUMP,
        WAIT_FOR,
        PAINT
    };
    Kind kind;
    int line = 0;
    std::vector<double> numbers;
    std::string text;  // name, sprite path, key name, typed text or file
};

// Exit status of a script that could not be read or whose command failed.
inline constexpr int SCRIPT_ERROR_STATUS = 2;

// Parses a whole script before anything runs; an error reads "FILE:LINE: what is wrong".
Result<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string_view file_name);

// Reads (a regular file of at most 1 MiB), parses and runs a script; a command that cannot be
// carried out (no element of that name, a file that cannot be written) stops it. Errors go to
// `errors` as "FILE:LINE: what". Returns 0, or SCRIPT_ERROR_STATUS.
int RunScript(HeadlessApp& app, const std::filesystem::path& file, std::ostream& errors);
int RunCommands(HeadlessApp& app, const std::vector<ScriptCommand>& commands,
                std::string_view file_name, std::ostream& errors);

}  // namespace kestrune
