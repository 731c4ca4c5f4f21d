#pragma once

#include <filesystem>
#include <string_view>

// The dump is declared only: a caller that reads it includes <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

#include "platform/app/app.hpp"
#include "platform/system/wall_clock.hpp"

namespace kestrune {

// The game without a screen, driven step by step: the virtual clock, taps and drags through
// the real input dispatcher, screenshots and tree dumps. The `--headless --script` driver
// runs on it, and so do the end-to-end tests:
//
//   HeadlessApp app;
//   BuildLobby(app.GetApp());
//   app.TapName("Play");
//   app.Wait(1.5);
//   auto tree = app.Dump();
//
// Taps and drags go through a finger, in design units (origin at the window centre, y up);
// each press and each release is followed by a frame.
class HeadlessApp {
  public:
    // Forces headless; throws std::runtime_error when even a software renderer cannot be had.
    explicit HeadlessApp(AppOptions options = {});

    App& GetApp() { return _app; }
    Stage& GetStage() { return _app.GetStage(); }

    void Frames(int count);
    // Runs frames until at least `seconds` more game time has passed (1/60 s each).
    void Wait(double seconds);
    // Runs frames until an active element of that name exists, for at most `real_seconds` of
    // the computer's time: for what work on other threads brings in (a download), which takes
    // real time however fast the virtual clock runs. False when it never came.
    bool WaitFor(std::string_view name, double real_seconds);

    void Tap(Vec2 at);
    // Taps the centre of the top-most active element of that name; false when there is none.
    bool TapName(std::string_view name);
    // Taps the centre of the top-most active touch target showing that sprite.
    bool TapSprite(std::string_view sprite_path);
    // Presses the named element's centre, waits, releases.
    bool Hold(std::string_view name, double seconds);
    // Presses at `from`, moves evenly to `to` over `seconds` (a move each frame), releases.
    void Drag(Vec2 from, Vec2 to, double seconds);
    // A key by its SDL name ("F11", "Escape", "AC Back"), pressed and released; false for an
    // unknown name.
    bool Key(std::string_view key_name);
    // Presses the key, waits, releases it.
    bool HoldKey(std::string_view key_name, double seconds);
    // Types text as the keyboard would, then runs a frame; false when nothing that takes text
    // has the keyboard.
    bool Type(std::string_view text);
    void Background();
    void Foreground();
    // The wall clock a run set by hand, which AdvanceClock moves: days pass between two frames.
    void UseWallClock(VirtualWallClock* clock) { _wall_clock = clock; }
    // Moves that clock on by `seconds` (back when negative), then runs a frame; false when the
    // run has no such clock.
    bool AdvanceClock(double seconds);

    bool Screenshot(const std::filesystem::path& file) { return _app.Screenshot(file); }
    nlohmann::json Dump() const;

    // The top-most active element (last in paint order) with that name, or null.
    Element* FindTopMost(std::string_view name);

  private:
    static constexpr int FINGER = 1;
    void Press(Vec2 at);
    void Release(Vec2 at);
    App _app;
    VirtualWallClock* _wall_clock = nullptr;
};

}  // namespace kestrune
