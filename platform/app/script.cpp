/*
 * Runs a text script against the headless game in two passes. ParseScript first turns the whole
 * text into commands, looking each line up in SYNTAX and checking argument counts, key names and
 * number ranges, so a bad line is reported before the game has moved at all. RunCommands then
 * carries the commands out in order and relies on those checks: it indexes the numbers and casts
 * them without looking again. RunScript joins the two with the reading of the file and turns a
 * failure in either into a message and SCRIPT_ERROR_STATUS.
 */
#include "platform/app/script.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include <SDL.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app/headless_app.hpp"
#include "platform/app/key_chord.hpp"

namespace kestrune {

namespace {

// The limits below are repeated as text in the messages of CheckNumbers and ReadScriptFile, so a
// change here needs a change there.
constexpr std::size_t MAX_SCRIPT_BYTES = 1u << 20;
constexpr double MAX_SECONDS = 86400;
// A whole number up to this size fits an int, which RunCommands casts the frame count to.
constexpr double MAX_FRAMES = 10'000'000;
constexpr double MAX_COORDINATE = 100'000;
constexpr double MAX_CLOCK_SECONDS = 10.0 * 366 * 86400;

struct Syntax {
    std::string_view name;
    ScriptCommand::Kind kind;
    int numbers;    // numbers after the text (or alone)
    bool has_text;  // the text is what is left of the line before the numbers
    const char* usage;
};

// The parser knows a command only through its row here: numbers and has_text decide how its line
// is split, so they must match the indexes RunCommands reads. The order of the rows carries no
// meaning.
constexpr Syntax SYNTAX[] = {
    {"wait", ScriptCommand::Kind::WAIT, 1, false, "wait SECONDS"},
    {"frames", ScriptCommand::Kind::FRAMES, 1, false, "frames N"},
    {"tap", ScriptCommand::Kind::TAP, 2, false, "tap X Y"},
    {"tap-name", ScriptCommand::Kind::TAP_NAME, 0, true, "tap-name NAME"},
    {"tap-sprite", ScriptCommand::Kind::TAP_SPRITE, 0, true, "tap-sprite PATH"},
    {"hold", ScriptCommand::Kind::HOLD, 1, true, "hold NAME SECONDS"},
    {"drag", ScriptCommand::Kind::DRAG, 5, false, "drag X1 Y1 X2 Y2 SECONDS"},
    {"key", ScriptCommand::Kind::KEY, 0, true, "key KEYNAME"},
    {"type", ScriptCommand::Kind::TYPE, 0, true, "type TEXT"},
    {"background", ScriptCommand::Kind::BACKGROUND, 0, false, "background"},
    {"foreground", ScriptCommand::Kind::FOREGROUND, 0, false, "foreground"},
    {"advance-clock", ScriptCommand::Kind::ADVANCE_CLOCK, 1, false, "advance-clock SECONDS"},
    {"screenshot", ScriptCommand::Kind::SCREENSHOT, 0, true, "screenshot FILE.png"},
    {"dump", ScriptCommand::Kind::DUMP, 0, true, "dump FILE.json"},
    {"wait-for", ScriptCommand::Kind::WAIT_FOR, 1, true, "wait-for NAME SECONDS"},
    {"paint", ScriptCommand::Kind::PAINT, 0, false, "paint"},
};

// The views point into line, so the text behind it must outlive them; ParseScript also uses their
// positions to cut out a text with its spaces. Runs of spaces and tabs count as one gap, and a
// blank line gives an empty list.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<double> Number(std::string_view word) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so "1.5s" fails at the "s"; from_chars also reads "inf" and
    // "nan", which the finite check turns away. A leading "+" is refused, a leading "-" is not.
    if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// What is wrong with a command's numbers, or "".
Result<> CheckNumbers(const ScriptCommand& command) {
    const auto& n = command.numbers;
    switch (command.kind) {
        case ScriptCommand::Kind::WAIT:
        case ScriptCommand::Kind::HOLD:
        case ScriptCommand::Kind::WAIT_FOR:
            if (n[0] >= 0 && n[0] <= MAX_SECONDS) return {};
            return Failure("SECONDS must be 0 to 86400");
        case ScriptCommand::Kind::ADVANCE_CLOCK:
            if (std::abs(n[0]) <= MAX_CLOCK_SECONDS) return {};
            return Failure("SECONDS must be within ten years");
        case ScriptCommand::Kind::FRAMES:
            if (n[0] >= 0 && n[0] <= MAX_FRAMES && n[0] == std::floor(n[0])) return {};
            return Failure("N must be a whole number from 0 to 10000000");
        case ScriptCommand::Kind::DRAG:
            // Seconds come fifth, after both points; a drag then falls through to have its four
            // coordinates checked, where a tap has two.
            if (n[4] < 0 || n[4] > 3600) return Failure("SECONDS must be 0 to 3600");
            [[fallthrough]];
        case ScriptCommand::Kind::TAP:
            for (std::size_t i = 0; i < 2 * (command.kind == ScriptCommand::Kind::DRAG ? 2 : 1);
                 ++i) {
                if (std::abs(n[i]) > MAX_COORDINATE) {
                    return Failure("coordinates must be within 100000");
                }
            }
            return {};
        default:
            return {};
    }
}

}  // namespace

// Stops at the first bad line. A text that ends in a newline gives one more empty line, which is
// skipped, and an empty text gives an empty list, which is no error.
Result<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string_view file_name) {
    std::vector<ScriptCommand> commands;
    int line_number = 0;
    std::size_t start = 0;
    auto fail = [&](const std::string& what) {
        return Failure(std::string(file_name) + ":" + std::to_string(line_number) + ": " + what);
    };
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        // Lines may end in CRLF; without this the carriage return would cling to the last word and
        // spoil a number or a name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = Words(line);
        // The "#" may follow blanks but has to start the first word. In "tap 1 2 # here" it counts
        // as an argument, and the line fails with the usage.
        if (words.empty() || words[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        const Syntax* syntax = nullptr;
        for (const Syntax& s : SYNTAX) {
            if (s.name == words[0]) syntax = &s;
        }
        if (syntax == nullptr) return fail("unknown command \"" + std::string(words[0]) + "\"");
        ScriptCommand command{syntax->kind, line_number, {}, {}};
        const std::size_t argument_count = words.size() - 1;
        const std::size_t numbers = static_cast<std::size_t>(syntax->numbers);
        if (syntax->has_text ? argument_count < numbers + 1 : argument_count != numbers) {
            return fail(std::string("expected: ") + syntax->usage);
        }
        // Numbers are taken from the end of the line: "hold Big Button 2" has four words and one
        // number, so only words[3] is read here and "Big Button" is left as the name.
        for (std::size_t i = words.size() - numbers; i < words.size(); ++i) {
            const auto value = Number(words[i]);
            if (!value) return fail("not a number: \"" + std::string(words[i]) + "\"");
            command.numbers.push_back(*value);
        }
        if (syntax->has_text) {
            // The text runs from the second word to the last one before the numbers, so a name
            // may hold spaces.
            const std::string_view first = words[1];
            const std::string_view last = words[words.size() - 1 - numbers];
            // Both views point into the same line, so the distance from the start of the first to
            // the end of the last spans the blanks between them exactly as written.
            command.text = std::string(
                first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
        }
        // Checked here so that RunCommands can ignore what Key returns.
        if (command.kind == ScriptCommand::Kind::KEY && !ParseKeyChord(command.text)) {
            return fail("unknown key \"" + command.text + "\"");
        }
        if (const Result<> checked = CheckNumbers(command); !checked) return fail(checked.error());
        commands.push_back(std::move(command));
        if (end == text.size()) break;
    }
    return commands;
}

int RunCommands(HeadlessApp& app, const std::vector<ScriptCommand>& commands,
                std::string_view file_name, std::ostream& errors) {
    for (const ScriptCommand& c : commands) {
        // SIGTERM or SIGINT: the run ends after the frame that saw it, as a finished script.
        if (app.GetApp().StopSignal() != 0) return 0;
        const auto& n = c.numbers;
        auto at = [&](std::size_t i) {
            return Vec2{static_cast<float>(n[i]), static_cast<float>(n[i + 1])};
        };
        // Stays empty while the command succeeds; the check after the switch turns it into the one
        // message and the exit status.
        std::string failure;
        switch (c.kind) {
            case ScriptCommand::Kind::WAIT:
                app.Wait(n[0]);
                break;
            case ScriptCommand::Kind::FRAMES:
                app.Frames(static_cast<int>(n[0]));
                break;
            case ScriptCommand::Kind::TAP:
                app.Tap(at(0));
                break;
            case ScriptCommand::Kind::TAP_NAME:
                if (!app.TapName(c.text)) failure = "no active element named \"" + c.text + "\"";
                break;
            case ScriptCommand::Kind::TAP_SPRITE:
                if (!app.TapSprite(c.text)) {
                    failure = "no active touch target shows \"" + c.text + "\"";
                }
                break;
            case ScriptCommand::Kind::HOLD:
                if (!app.Hold(c.text, n[0])) {
                    failure = "no active element named \"" + c.text + "\"";
                }
                break;
            case ScriptCommand::Kind::DRAG:
                app.Drag(at(0), at(2), n[4]);
                break;
            case ScriptCommand::Kind::WAIT_FOR:
                if (!app.WaitFor(c.text, n[0])) {
                    failure = "no element named \"" + c.text + "\" came within the time";
                }
                break;
            case ScriptCommand::Kind::KEY:
                app.Key(c.text);
                break;
            case ScriptCommand::Kind::TYPE:
                if (!app.Type(c.text)) failure = "nothing that takes typed text has the keyboard";
                break;
            case ScriptCommand::Kind::BACKGROUND:
                app.Background();
                break;
            case ScriptCommand::Kind::FOREGROUND:
                app.Foreground();
                break;
            case ScriptCommand::Kind::ADVANCE_CLOCK:
                if (!app.AdvanceClock(n[0])) failure = "this run has no wall clock to move";
                break;
            case ScriptCommand::Kind::SCREENSHOT:
                if (!app.Screenshot(c.text)) failure = "cannot write the screenshot " + c.text;
                break;
            case ScriptCommand::Kind::PAINT:
                app.GetApp().Paint();
                break;
            case ScriptCommand::Kind::DUMP: {
                std::ofstream out(c.text, std::ios::binary | std::ios::trunc);
                out << app.Dump().dump(1) << '\n';
                // Closing flushes, so a full disk shows in the stream's state before it is tested;
                // a file that could not be opened fails the same test.
                out.close();
                if (!out) failure = "cannot write the dump " + c.text;
                break;
            }
        }
        if (!failure.empty()) {
            errors << file_name << ":" << c.line << ": " << failure << '\n';
            return SCRIPT_ERROR_STATUS;
        }
        // The game quit as a player asked it to (Ctrl+Q, the QUIT? question): the run is over.
        if (!app.GetApp().IsRunning()) break;
    }
    return 0;
}

namespace {

// The script's text, or what keeps it from being read. Only a regular file is a script: a
// folder would read as nothing and a FIFO with no writer would wait for ever.
Result<std::string> ReadScriptFile(const std::filesystem::path& file) {
    // O_NONBLOCK lets the open of a FIFO return at once, so that the type check below can turn it
    // away.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Failure(std::string("cannot read the script: ") + std::strerror(errno));
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failure("cannot read the script: not a regular file");
    }
    std::string error;
    // One byte more than allowed: a file that fills it is known to be too large without reading
    // the rest.
    std::string text(MAX_SCRIPT_BYTES + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        // The message is built before the close, which may change errno.
        if (n < 0) error = std::string("cannot read the script: ") + std::strerror(errno);
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!error.empty()) return Failure(error);
    if (size > MAX_SCRIPT_BYTES) return Failure("the script is larger than 1 MiB");
    text.resize(size);
    return text;
}

}  // namespace

int RunScript(HeadlessApp& app, const std::filesystem::path& file, std::ostream& errors) {
    const std::string name = file.string();
    const auto text = ReadScriptFile(file);
    if (!text) {
        errors << name << ":0: " << text.error() << '\n';
        return SCRIPT_ERROR_STATUS;
    }
    const auto commands = ParseScript(*text, name);
    if (!commands) {
        errors << commands.error() << '\n';
        return SCRIPT_ERROR_STATUS;
    }
    return RunCommands(app, *commands, name, errors);
}

}  // namespace kestrune
