#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/script.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class App;
class Element;

// The headless driver's script commands played in the page, one step before each of the
// browser's frames, in the game's real time. What it does shows to the page's own script as
// `Module.kestruneScript` ({state: "running" | "shot" | "done" | "failed", line, message, shot}):
// at "screenshot NAME" it waits until the page clears `shot` (the browser test takes the
// picture of the page as the player sees it); "dump NAME" leaves the element tree's JSON in
// `Module.kestruneDumps[NAME]`. The wall clock of the page is the computer's, so advance-clock
// fails.
class PageScript {
  public:
    PageScript(App& app, std::vector<ScriptCommand> commands, std::string file_name);

    // Called before each frame: carries the script on by one step.
    void Step();
    bool IsFinished() const { return _next >= _commands.size() || _is_failed; }

  private:
    void Begin(const ScriptCommand& command);
    bool Continue(const ScriptCommand& command);  // true once the command is over
    void Fail(const ScriptCommand& command, std::string_view what);
    void Report(std::string_view state, int line, std::string_view message);
    Element* FindName(std::string_view name);
    Element* FindSprite(std::string_view sprite_path);
    void Press(Vec2 at);
    void Release(Vec2 at);

    App& _app;
    std::vector<ScriptCommand> _commands;
    std::string _file_name;
    std::size_t _next = 0;
    bool _is_begun = false;
    bool _is_failed = false;
    // What the running command waits for.
    std::int64_t _until_ns = 0;
    double _until_real_ms = 0;
    int _frames_left = 0;
    int _step = 0;
    bool _is_released = false;
    Vec2 _at{};
};

}  // namespace kestrune
