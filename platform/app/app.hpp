#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>

#include "platform/app/app_options.hpp"
#include "platform/app/window_state.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/key_focus.hpp"
#include "platform/input/pointer_input.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

class Audio;
class MixerLoader;
class Painter;
class Resources;
class StopSignals;

// The folder of the running program (for <exe_dir>/../assets); empty when unknown.
std::filesystem::path ExecutableDir();

// The game's window and frame loop: the stage, the input dispatcher, the screen geometry, the
// clock, the resources, the audio and the painter.
//
// In a window: portrait, resizable, high-DPI aware, an accelerated renderer with a software
// fallback, real time, 60 frames a second. Headless: SDL's dummy video driver, a software
// renderer drawing into memory, the virtual clock, and painting only when a screenshot asks.
// With --screen the geometry is the emulated phone's and the window shows it scaled to fit.
class App {
  public:
    explicit App(AppOptions options, std::filesystem::path exe_dir = ExecutableDir());
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens SDL, the window (or the memory surface), the renderer and the services; a failure
    // says why. The window is never smaller than MIN_WINDOW_*.
    Result<> Open();
    // Where Open puts the window and how (as the player left it last time): its size fitted to
    // the desktop, its place kept only when it is on a display, then maximised or full screen.
    // Without it the window is centred, as large as fits the desktop. Call before Open.
    void PlaceWindow(const WindowState& state) { _placement = state; }
    // The window as it is now, to keep for the next run; none when headless.
    std::optional<WindowState> CurrentWindowState() const;

    Stage& GetStage() { return _stage; }
    PointerInput& Input() { return _input; }
    // Who has the keyboard: while something holds it, key presses and typed text go there and
    // not to on_key (F11 still toggles full screen; releases still reach on_key_up).
    KeyFocus& Focus() { return _focus; }
    const ScreenGeometry& Geometry() const { return _geometry; }
    const AppOptions& Options() const { return _options; }
    Resources* GetResources() const { return _resources.get(); }
    Audio* GetAudio() const { return _audio.get(); }
    Painter* GetPainter() const { return _painter.get(); }
    SDL_Window* Window() const { return _video.window; }  // none when headless

    // One frame: input events, the stage's frame, the audio clock, and (in a window) painting.
    void Frame();
    // Runs frames until the window is closed or Quit() is called; returns the exit status.
    int Run();
    void Quit() { _is_running = false; }
    // Quitting as the player asks it (Ctrl+Q, the lobby's QUIT? question): the same way out as
    // closing the window, an SDL_QUIT handled with the next frame's events.
    void RequestQuit();
    bool IsRunning() const { return _is_running; }
    // SIGTERM and SIGINT end the loop after the frame in which they arrive; StopSignal() is the
    // one that did (0 while none has). Not watched unless set.
    void WatchStopSignals(StopSignals* signals) { _stop_signals = signals; }
    int StopSignal() const { return _stop_signal; }

    // The app going to the background and coming back (minimised and restored, or the
    // phone's own events). Repeated reports of the same state are dropped.
    void EnterBackground();
    void EnterForeground();
    bool IsInBackground() const { return _is_background; }
    std::function<void()> on_background;
    std::function<void()> on_foreground;
    // Once, when Run's loop ends (the window closed, or Quit), before Run returns.
    std::function<void()> on_quit;
    // After the window changed size and the geometry was computed again.
    std::function<void(const ScreenGeometry&)> on_geometry_changed;
    // The banner's height as its service reports it: pixels, or design units when not
    // `is_pixel`; none (<= 0) gives the default. Kept, so the geometry of a window of another
    // size computes it again.
    void ReportBannerHeight(float banner_height, bool is_pixel);
    // The screen's insets as its system reports them (a page's safe-area insets), in the
    // window's pixels; kept, and used for the safe area unless --safe gives one. A change takes
    // the path of a window that changed size.
    void ReportSafeInsets(SafeInsets insets);
    // Every key press, after the app's own keys (F11 toggles full screen, Ctrl+Q quits), and
    // every release.
    std::function<void(SDL_Keycode)> on_key;
    std::function<void(SDL_Keycode)> on_key_up;

    // Auto-spin keeps the screen awake; otherwise the system's own setting lets it sleep.
    void KeepScreenAwake(bool is_awake);
    bool IsScreenKeptAwake() const { return _is_kept_awake; }

    void PressKey(SDL_Keycode key);
    void ReleaseKey(SDL_Keycode key);
    // Text typed on the keyboard (UTF-8), as the window's text input delivers it; false when
    // nothing that takes text holds the keyboard.
    bool TypeText(std::string_view text);
    void ToggleFullScreen();
    bool IsFullScreen() const { return _is_full_screen; }

    // Paints the tree now (in a window it is also presented at the next frame).
    void Paint();
    // Paints and writes the picture to a PNG file; false when it could not.
    bool Screenshot(const std::filesystem::path& file);

    // Replaces the clock (tests); the app's frames then advance by it.
    void SetClock(std::unique_ptr<Clock> clock) { _clock = std::move(clock); }

  private:
    void HandleEvent(const SDL_Event& event);
    void KeepNormalBounds();
    void RefreshGeometry();
    Vec2 WindowToPixel(float x, float y) const;
    int FingerSlot(SDL_FingerID finger, bool is_new);
    void Pace();

    // SDL and what it drew with; closed last, after everything that used it.
    struct Video {
        Video() = default;
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
        ~Video();
        SDL_Window* window = nullptr;
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        bool is_sdl_open = false;
    };

    // Declared in the order of their lives: the stage's tree goes first, then the painter's
    // textures, the audio, the resources, and SDL last.
    // The mixer library, loading on its own thread while the start goes on, so that it is there
    // by the first sound without the start waiting for it.
    std::unique_ptr<MixerLoader> _mixer_loader;
    Video _video;
    AppOptions _options;
    std::filesystem::path _exe_dir;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<Audio> _audio;
    std::unique_ptr<Painter> _painter;
    KeyFocus _focus;  // outlives the stage, whose screens let go of the keyboard as they go
    Stage _stage;
    PointerInput _input{_stage};
    ScreenGeometry _geometry;
    std::unique_ptr<Clock> _clock;
    bool _is_vsync = false;
    bool _is_running = false;
    StopSignals* _stop_signals = nullptr;
    int _stop_signal = 0;
    bool _is_background = false;
    bool _is_minimised = false;
    bool _is_full_screen = false;
    bool _is_kept_awake = false;
    float _banner_report = 0;
    bool _is_banner_report_pixel = false;
    SafeInsets _safe_insets;
    std::uint64_t _next_frame_at = 0;
    std::optional<WindowState> _placement;
    WindowState _normal;  // the window's size and place when last neither maximised nor full
    std::array<SDL_FingerID, PointerInput::MAX_POINTERS> _fingers{};
    std::array<bool, PointerInput::MAX_POINTERS> _is_finger_used{};
};

}  // namespace kestrune
