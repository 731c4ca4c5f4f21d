/*
 * Plays a parsed script inside the page, where waiting in a call would hold up the browser, so a
 * command can be spread over several calls of Step with frames between them. Step calls Begin once
 * for a command, which does its immediate work or notes what to wait for, and then Continue on
 * that call and each later one until it returns true. _next picks the command, _step counts its
 * Continue calls, and _is_begun keeps Begin from running twice. Progress, screenshots and dumps go
 * to the page through the kestrune_script functions, and a failure stops Step before it moves on.
 */
#include "platform/app/web/page_script.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include <emscripten.h>

#include "platform/app/app.hpp"
#include "platform/app/key_chord.hpp"
#include "platform/app/tree_dump.hpp"
#include "platform/core/element.hpp"
#include "platform/core/graphic.hpp"

// platform/app/web/page_library.js
extern "C" void kestrune_script_report(const char* state, int line, const char* message,
                                       const char* shot);
extern "C" int kestrune_script_is_shot_taken();
extern "C" void kestrune_script_keep_dump(const char* name, const char* json);

namespace kestrune {
namespace {

// The script's finger: the last one the input follows, so it never meets a real finger.
constexpr int SCRIPT_FINGER = PointerInput::MAX_POINTERS - 1;

// The last match in paint order: parents before children, siblings first to last.
void FindLast(Element& element, const std::function<bool(Element&)>& matches, Element*& found) {
    // An inactive parent rules out its whole subtree. Each match overwrites the one before, so
    // found must start as null and a matching child wins over its parent.
    if (!element.IsActiveInHierarchy()) return;
    if (matches(element)) found = &element;
    for (const auto& child : element.Children())
        FindLast(*child, matches, found);
}

}  // namespace

PageScript::PageScript(App& app, std::vector<ScriptCommand> commands, std::string file_name)
    : _app(app), _commands(std::move(commands)), _file_name(std::move(file_name)) {
    // A script already finished never enters the loop in Step, so its "done" has to be told here.
    Report(IsFinished() ? "done" : "running", 0, "");
}

void PageScript::Report(std::string_view state, int line, std::string_view message) {
    const std::string state_text(state);
    const std::string message_text(message);
    kestrune_script_report(state_text.c_str(), line, message_text.c_str(), "");
}

void PageScript::Fail(const ScriptCommand& command, std::string_view what) {
    _is_failed = true;
    Report("failed", command.line,
           _file_name + ":" + std::to_string(command.line) + ": " + std::string(what));
}

Element* PageScript::FindName(std::string_view name) {
    Element* found = nullptr;
    FindLast(
        _app.GetStage().Root(), [&](Element& e) { return e.name == name; }, found);
    return found;
}

// An element counts when any one of its graphics both is a raycast target and shows the sprite; a
// graphic that only decorates is passed over.
Element* PageScript::FindSprite(std::string_view sprite_path) {
    Element* found = nullptr;
    FindLast(
        _app.GetStage().Root(),
        [&](Element& e) {
            for (const auto& component : e.Components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (graphic != nullptr && graphic->is_raycast_target &&
                    graphic->SpritePath() == sprite_path) {
                    return true;
                }
            }
            return false;
        },
        found);
    return found;
}

void PageScript::Press(Vec2 at) {
    _app.Input().Down(SCRIPT_FINGER, at, _app.Geometry().DesignToPixel(at));
}

void PageScript::Release(Vec2 at) {
    _app.Input().Up(SCRIPT_FINGER, at, _app.Geometry().DesignToPixel(at));
}

void PageScript::Step() {
    while (!IsFinished()) {
        const ScriptCommand& command = _commands[_next];
        if (!_is_begun) {
            _is_begun = true;
            _step = 0;
            _is_released = false;
            Begin(command);
            if (_is_failed) return;
        }
        if (!Continue(command)) return;  // the next frame goes on with it
        if (_is_failed) return;
        _is_begun = false;
        ++_next;
        // IsFinished is asked after _next has moved, so the page hears "done" in the same call
        // that ends the last command.
        if (IsFinished()) Report("done", command.line, "");
        // Commands that take no frame run on at once; the others end their step here.
        if (_step > 0) return;
    }
}

void PageScript::Begin(const ScriptCommand& c) {
    const auto& n = c.numbers;
    using Kind = ScriptCommand::Kind;
    Report("running", c.line, "");
    switch (c.kind) {
        case Kind::WAIT:
            // Capped before the conversion: 1e7 seconds is 1e16 ns, which fits 64 bits. A wait of
            // 1.5 ends 1,500,000,000 ns of game time from now.
            _until_ns = _app.GetStage().TimeNs() + std::llround(std::min(n[0], 1.0e7) * 1e9);
            break;
        case Kind::FRAMES:
            _frames_left = static_cast<int>(n[0]);
            break;
        case Kind::TAP:
        case Kind::DRAG:
            _at = Vec2{static_cast<float>(n[0]), static_cast<float>(n[1])};
            break;
        case Kind::TAP_NAME:
        case Kind::HOLD:
            // The position is taken once, before the press; an element that moves later is not
            // followed.
            if (Element* element = FindName(c.text)) {
                _at = element->World().position;
            } else {
                Fail(c, "no active element named \"" + c.text + "\"");
            }
            break;
        case Kind::TAP_SPRITE:
            if (Element* element = FindSprite(c.text)) {
                _at = element->World().position;
            } else {
                Fail(c, "no active touch target shows \"" + c.text + "\"");
            }
            break;
        case Kind::WAIT_FOR:
            // Real milliseconds, not game time, so the limit holds whatever pace the frames run
            // at.
            _until_real_ms = emscripten_get_now() + std::clamp(n[0], 0.0, 86400.0) * 1000;
            break;
        case Kind::KEY: {
            // The modifiers are down while the key is, as on the desktop.
            const std::optional<KeyChord> chord = ParseKeyChord(c.text);
            if (!chord) {
                Fail(c, "unknown key \"" + c.text + "\"");
                break;
            }
            // Set, press, release, restore, in this order: the chord replaces whatever modifiers
            // SDL holds at the moment, and without the last step the chord's own would stay on for
            // later input.
            const SDL_Keymod held = SDL_GetModState();
            SDL_SetModState(static_cast<SDL_Keymod>(chord->modifiers));
            _app.PressKey(chord->key);
            _app.ReleaseKey(chord->key);
            SDL_SetModState(held);
            break;
        }
        case Kind::PAINT:
            break;  // the page paints every frame
        case Kind::TYPE:
            if (!_app.TypeText(c.text)) Fail(c, "nothing that takes typed text has the keyboard");
            break;
        case Kind::BACKGROUND:
            _app.EnterBackground();
            break;
        case Kind::FOREGROUND:
            _app.EnterForeground();
            break;
        case Kind::ADVANCE_CLOCK:
            Fail(c, "the page runs on the computer's clock, which a script cannot move");
            break;
        case Kind::SCREENSHOT:
            // Only asks for the picture; Continue holds the script until the page says it is
            // taken.
            kestrune_script_report("shot", c.line, "", c.text.c_str());
            break;
        case Kind::DUMP:
            kestrune_script_keep_dump(c.text.c_str(),
                                      DumpTree(_app.GetStage().Root()).dump(1).c_str());
            break;
    }
}

bool PageScript::Continue(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    // step is 0 in the call to Step that ran Begin, 1 in the next, and so on.
    const int step = _step++;
    switch (c.kind) {
        case Kind::WAIT:
            return _app.GetStage().TimeNs() >= _until_ns;
        case Kind::FRAMES:
            // For 2 the count reads 2, 1, 0: two calls return false, and the third ends the
            // command.
            return _frames_left-- <= 0;
        case Kind::TAP:
        case Kind::TAP_NAME:
        case Kind::TAP_SPRITE:
            // A press, a frame, a release, a frame: as the headless driver taps.
            if (step == 0) Press(_at);
            if (step == 1) Release(_at);
            return step >= 2;
        case Kind::HOLD:
            if (step == 0) {
                Press(_at);
                _until_ns = _app.GetStage().TimeNs() + std::llround(c.numbers[0] * 1e9);
                return false;
            }
            if (_is_released) return true;  // a frame has run since the release
            if (_app.GetStage().TimeNs() < _until_ns) return false;
            Release(_at);
            _is_released = true;
            return false;
        case Kind::DRAG: {
            const Vec2 from{static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])};
            const Vec2 to{static_cast<float>(c.numbers[2]), static_cast<float>(c.numbers[3])};
            // Half a second gives 30 moves, at steps 1 to 30, with the release at 31. The small
            // subtraction keeps a product rounded just above a whole number from adding a move; a
            // drag of 0 seconds still gets one.
            const int steps = std::max(1, static_cast<int>(std::ceil(c.numbers[4] * 60 - 1e-9)));
            if (step == 0) {
                Press(from);
                return false;
            }
            if (step <= steps) {
                // Worked out from the start point each time, so rounding does not add up from move
                // to move, and the last one has the fraction 1.
                const Vec2 at = from + (to - from) * (static_cast<float>(step) / steps);
                _app.Input().Move(SCRIPT_FINGER, at, _app.Geometry().DesignToPixel(at));
                return false;
            }
            if (step == steps + 1) {
                Release(to);
                return false;
            }
            return true;
        }
        case Kind::WAIT_FOR:
            // Looked for before the clock is read, so an element already there passes even with a
            // limit of 0.
            if (FindName(c.text) != nullptr) return true;
            if (emscripten_get_now() >= _until_real_ms) {
                Fail(c, "no element named \"" + c.text + "\" came within the time");
                return true;
            }
            return false;
        case Kind::SCREENSHOT:
            return kestrune_script_is_shot_taken() != 0;
        case Kind::KEY:
        case Kind::TYPE:
        case Kind::BACKGROUND:
        case Kind::FOREGROUND:
        case Kind::PAINT:
            // These are over once a frame has run after them.
            return step >= 1;
        case Kind::ADVANCE_CLOCK:
        case Kind::DUMP:
            // Zero tells Step to begin the next command in the same call.
            _step = 0;  // no frame needed
            return true;
    }
    return true;
}

}  // namespace kestrune
