#include "platform/app/app.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

#include "platform/app/key_chord.hpp"
#include "platform/app/real_clock.hpp"
#include "platform/app/stop_signals.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/mixer_library.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/software_gl.hpp"
#include "platform/resources/resources.hpp"
#include "platform/resources/sprite.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {

namespace {

// Used for both starting and quitting, so that the same subsystems are released as were opened.
constexpr Uint32 SDL_PARTS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
constexpr float DESKTOP_FALLBACK_DPI = 160;
// The desktop finds the menu entry of a window (and so the icon of its task bar button) by the
// window's class, which is the name of the installed desktop entry.
constexpr const char* WINDOW_CLASS = KESTRUNE_APP_ID;
constexpr const char* WINDOW_ICON = "Images/emblem/128";

// Both Enter keys accept, and Android's back key cancels just as Escape does. Other keys still get
// a value, so the focus is asked about them too.
FocusKey FocusKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return FocusKey::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return FocusKey::Accept;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return FocusKey::Cancel;
        default:
            return FocusKey::Other;
    }
}

// The largest window of the given shape that fits 85 % of the desktop, at most `size`.
Vec2 FitToDesktop(Vec2 size) {
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 720};
    // The 1.0 means a window is never enlarged. For a size of 1080 by 1920 on a usable 1920 by
    // 1080, the factors are about 1.51 and 0.478; the smaller one wins and the window becomes 516
    // by 918.
    const float fit = std::min({1.0f, 0.85f * static_cast<float>(usable.w) / size.x,
                                0.85f * static_cast<float>(usable.h) / size.y});
    // Rounding down could give 0 for a very narrow shape, so each side is kept at 1 or more.
    return {std::max(1.0f, std::floor(size.x * fit)), std::max(1.0f, std::floor(size.y * fit))};
}

// The kept size, no larger than the desktop; the kept place only when the window's top middle
// (where its title bar is) lands on a display, so a window left on a screen that is gone comes
// back centred.
struct Placement {
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = 0;
    int height = 0;
};

Placement PlacementOf(const WindowState& state, Vec2 fallback) {
    SDL_Rect usable{0, 0, static_cast<int>(fallback.x), static_cast<int>(fallback.y)};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 720};
    Placement placed{
        .width = std::clamp(state.width, MIN_WINDOW_WIDTH, std::max(MIN_WINDOW_WIDTH, usable.w)),
        .height =
            std::clamp(state.height, MIN_WINDOW_HEIGHT, std::max(MIN_WINDOW_HEIGHT, usable.h))};
    if (!state.x || !state.y) return placed;
    const SDL_Point title{*state.x + placed.width / 2, *state.y + 16};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&title, &bounds)) {
            placed.x = *state.x;
            placed.y = *state.y;
            break;
        }
    }
    return placed;
}

}  // namespace

// Reads the link Linux keeps to the running program. On failure it gives an empty path and does
// not throw.
std::filesystem::path ExecutableDir() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

namespace {

// Pictures come and go with the screens and the machines: each large pixel buffer is mapped on
// its own and given back to the system when it is freed. (The C library's own threshold rises
// after the first large free, and the pictures freed since stay in its heap for the whole run.)
void GiveLargeBuffersBack() {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    constexpr int LARGE_BUFFER_BYTES = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, LARGE_BUFFER_BYTES);
#endif
}

}  // namespace

App::App(AppOptions options, std::filesystem::path exe_dir)
    : _options(std::move(options)), _exe_dir(std::move(exe_dir)) {
    GiveLargeBuffersBack();
    if (_options.is_headless) {
        _clock = std::make_unique<VirtualClock>();
    }
}

App::~App() = default;

// The renderer goes before the surface or window it draws on, and SDL itself last. The null checks
// let this also clean up after an Open that stopped halfway.
App::Video::~Video() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (is_sdl_open) SDL_QuitSubSystem(SDL_PARTS);
}

Result<> App::Open() {
    if (_options.is_headless) {
        // Headless means headless, whatever the environment names.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    // One finger is one pointer: no mouse events made up from touches, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL keeps the screen awake unless told otherwise; the game lets it sleep by default.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Kestrune");
    // This SDL reads the window class from the environment only; a class the player set wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", WINDOW_CLASS, 0);
    if (SDL_InitSubSystem(SDL_PARTS) != 0) {
        if (!_options.is_headless) {
            return Failure(std::string("cannot start SDL: ") + SDL_GetError());
        }
        // Headless drawing needs no video driver; go on without one.
    } else {
        _video.is_sdl_open = true;
    }

    const Vec2 design{DESIGN_WIDTH, DESIGN_HEIGHT};
    if (_options.is_headless) {
        const Vec2 screen = _options.screen.value_or(design);
        _video.surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(screen.x),
                                                        static_cast<int>(screen.y), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        if (_video.surface != nullptr) _video.renderer = SDL_CreateSoftwareRenderer(_video.surface);
    } else {
        const Vec2 window = FitToDesktop(_options.screen.value_or(design));
        Placement placed{.width = static_cast<int>(window.x), .height = static_cast<int>(window.y)};
        if (_placement) placed = PlacementOf(*_placement, window);
        _video.window =
            SDL_CreateWindow("Kestrune", placed.x, placed.y, placed.width, placed.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (_video.window == nullptr) {
            return Failure(std::string("cannot open the window: ") + SDL_GetError());
        }
        SDL_SetWindowMinimumSize(_video.window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
        KeepNormalBounds();
        if (_placement && _placement->is_maximised) SDL_MaximizeWindow(_video.window);
        _video.renderer = SDL_CreateRenderer(_video.window, -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (_video.renderer != nullptr &&
            IsSoftwareRasteriser(OpenGlRendererName(_video.renderer))) {
            // OpenGL on the CPU repaints the whole window every frame; the software renderer
            // paints only what changed.
            Logger::Log("app: OpenGL draws in software; using the software renderer");
            SDL_DestroyRenderer(_video.renderer);
            _video.renderer = nullptr;
            // The window's own pixels then go to the screen as they are, not through a texture
            // of that same OpenGL.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        if (_video.renderer == nullptr)
            _video.renderer = SDL_CreateRenderer(_video.window, -1, SDL_RENDERER_SOFTWARE);
        if (_video.renderer != nullptr) {
            SDL_RendererInfo info;
            // The software renderer may claim vsync (after an OpenGL one asked for it) but
            // never waits for the screen: the loop paces itself then.
            _is_vsync = SDL_GetRendererInfo(_video.renderer, &info) == 0 &&
                        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) == 0;
            if (_options.screen) {
                SDL_RenderSetLogicalSize(_video.renderer, static_cast<int>(_options.screen->x),
                                         static_cast<int>(_options.screen->y));
            }
        }
        _clock = std::make_unique<RealClock>();
        // Text comes only while a text field has the keyboard, so no input method pops up
        // over the game otherwise.
        SDL_StopTextInput();
        _focus.on_text_wanted = [](bool is_text_wanted) {
            if (is_text_wanted) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
        };
    }
    if (_video.renderer == nullptr) {
        return Failure(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(_video.renderer, SDL_BLENDMODE_BLEND);

    if (_placement && _placement->is_full_screen) ToggleFullScreen();
    RefreshGeometry();
    // From here on the start builds the lobby, which loads no library: the mixer loads beside
    // it. (Begun earlier, it would hold up SDL's and the graphics driver's own loading above,
    // which waits for the same loader.)
    _mixer_loader = std::make_unique<MixerLoader>();
    _resources = std::make_unique<Resources>(FindAssetsDir(_options.assets_dir, _exe_dir));
    if (_video.window != nullptr) {
        // SDL keeps its own copy of the picture.
        if (const SpritePtr icon = _resources->GetSprite(WINDOW_ICON))
            SDL_SetWindowIcon(_video.window, icon->Surface());
    }
    _audio = std::make_unique<Audio>(*_resources, *_mixer_loader);
    _painter = std::make_unique<Painter>(_video.renderer, _geometry.window_size, _geometry.scale);
    _stage.resources = _resources.get();
    _stage.audio = _audio.get();
    _stage.on_frame_begin = [this](double now) { _audio->Update(now); };
    _is_running = true;
    return {};
}

void App::RefreshGeometry() {
    Vec2 screen{DESIGN_WIDTH, DESIGN_HEIGHT};
    float dpi = DESKTOP_FALLBACK_DPI;
    if (_options.screen) {
        screen = *_options.screen;
    } else if (!_options.is_headless && _video.renderer != nullptr) {
        int w = 0;
        int h = 0;
        if (SDL_GetRendererOutputSize(_video.renderer, &w, &h) == 0 && w > 0 && h > 0) {
            screen = {static_cast<float>(w), static_cast<float>(h)};
        }
    }
    if (_options.dpi) {
        dpi = *_options.dpi;
    } else if (!_options.is_headless && _video.window != nullptr) {
        float ddpi = 0;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(_video.window));
        if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;
    }
    const Rect safe = _options.safe.value_or(SafeAreaFromInsets(screen, _safe_insets));
    _geometry = ComputeScreenGeometry(screen, safe, dpi);
    _geometry.BANNER_HEIGHT =
        ReportedBannerHeight(_geometry, _banner_report, _is_banner_report_pixel);
    _stage.SetWindowSize(_geometry.WIN_SIZE);
    _input.SetDragThreshold(DragThresholdPixels(_geometry.dpi));
    if (_painter) _painter->SetView(_geometry.window_size, _geometry.scale);
}

void App::Frame() {
    if (_stop_signals != nullptr && _stop_signal == 0) {
        _stop_signal = _stop_signals->Take();
        if (_stop_signal != 0) Quit();
    }
    if (_video.is_sdl_open) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            HandleEvent(event);
    }
    const std::int64_t frame_ns = _clock ? _clock->NextFrameNs() : 0;
    _stage.RunFrame(frame_ns);
    if (_options.is_headless) return;
    if (!_is_minimised) {
        Paint();
        SDL_RenderPresent(_video.renderer);
    }
    Pace();
}

int App::Run() {
    while (_is_running)
        Frame();
    if (on_quit) on_quit();
    return 0;
}

void App::Pace() {
#ifdef __EMSCRIPTEN__
    return;  // in a page the browser calls each frame (platform/app/web/browser_loop)
#endif
    // Vsync paces the loop; without it (or when minimised) wait out the 1/60 s.
    if (_is_vsync && !_is_minimised) return;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t frame = frequency / 60;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (_next_frame_at == 0 || now > _next_frame_at + frame) _next_frame_at = now;
    _next_frame_at += frame;
    if (_next_frame_at > now) {
        const std::uint64_t ms = (_next_frame_at - now) * 1000 / frequency;
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    }
}

void App::Paint() {
    if (_painter) _painter->PaintTree(_stage.Root());
}

// Paints first, because a headless app has not painted in its frames. Gives false before Open has
// made the painter.
bool App::Screenshot(const std::filesystem::path& file) {
    if (!_painter) return false;
    Paint();
    return _painter->Screenshot(file);
}

// Both the system's background event and minimising lead here, so the flag makes sure
// on_background runs once per change. Pointers are cancelled first, as their release may never
// arrive while the game is away.
void App::EnterBackground() {
    if (_is_background) return;
    _is_background = true;
    _input.CancelAll();
    if (on_background) on_background();
}

// Does nothing unless the app was in the background, so the several window events that may
// announce one return call on_foreground once.
void App::EnterForeground() {
    if (!_is_background) return;
    _is_background = false;
    if (on_foreground) on_foreground();
}

// The report is kept as it was given, with its unit, so that RefreshGeometry can convert it again
// for a new screen. on_geometry_changed is not called from here.
void App::ReportBannerHeight(float banner_height, bool is_pixel) {
    _banner_report = banner_height;
    _is_banner_report_pixel = is_pixel;
    _geometry.BANNER_HEIGHT = ReportedBannerHeight(_geometry, banner_height, is_pixel);
}

void App::ReportSafeInsets(SafeInsets insets) {
    if (insets == _safe_insets) return;
    _safe_insets = insets;
    if (_painter) _painter->Invalidate();
    RefreshGeometry();
    if (on_geometry_changed) on_geometry_changed(_geometry);
}

// The sense is turned round for SDL: keeping the screen awake means disabling the screen saver.
void App::KeepScreenAwake(bool is_awake) {
    _is_kept_awake = is_awake;
    if (is_awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void App::PressKey(SDL_Keycode key) {
    if (key == SDLK_F11) ToggleFullScreen();
    if (key == SDLK_q && HasCtrl(SDL_GetModState())) {
        RequestQuit();
        return;
    }
    if (_focus.Key(FocusKeyOf(key))) return;
    if (on_key) on_key(key);
}

void App::RequestQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Without SDL's event queue the close is handled here and now.
    if (!_video.is_sdl_open || SDL_PushEvent(&quit) < 0) HandleEvent(quit);
}

// Releases skip the focus, so on_key_up may report a key whose press the focus took and on_key
// never saw.
void App::ReleaseKey(SDL_Keycode key) {
    if (on_key_up) on_key_up(key);
}

bool App::TypeText(std::string_view text) {
    return _focus.Text(text);
}

void App::KeepNormalBounds() {
    if (_video.window == nullptr) return;
    const Uint32 flags = SDL_GetWindowFlags(_video.window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(_video.window, &x, &y);
    SDL_GetWindowSize(_video.window, &_normal.width, &_normal.height);
    _normal.x = x;
    _normal.y = y;
}

std::optional<WindowState> App::CurrentWindowState() const {
    if (_video.window == nullptr) return std::nullopt;
    WindowState state = _normal;
    state.is_maximised = (SDL_GetWindowFlags(_video.window) & SDL_WINDOW_MAXIMIZED) != 0;
    state.is_full_screen = _is_full_screen;
    return state;
}

void App::ToggleFullScreen() {
    if (_video.window == nullptr) return;
    // Desktop full screen keeps the display's current mode and stretches the window over it; 0
    // goes back to a window.
    const Uint32 mode = _is_full_screen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The flag turns only when SDL succeeds, so after a failure the next press tries the same
    // change again.
    if (SDL_SetWindowFullscreen(_video.window, mode) == 0) _is_full_screen = !_is_full_screen;
}

Vec2 App::WindowToPixel(float x, float y) const {
    // With an emulated screen the renderer's logical size already maps events to its pixels.
    if (_options.screen || _video.window == nullptr) return {x, y};
    int window_w = 0;
    int window_h = 0;
    SDL_GetWindowSize(_video.window, &window_w, &window_h);
    // Guards the divisions below. For example, a window 800 units wide over a 1600-pixel screen
    // turns x = 100 into 200.
    if (window_w <= 0 || window_h <= 0) return {x, y};
    return {x * _geometry.screen_px.x / static_cast<float>(window_w),
            y * _geometry.screen_px.y / static_cast<float>(window_h)};
}

// Gives the slot a finger already holds, or, for a new finger, the lowest free one. Slots start at
// 1, so 0 is never given to a finger. The result is -1 for an unknown finger that is not new, or
// when all slots are taken.
int App::FingerSlot(SDL_FingerID finger, bool is_new) {
    for (int slot = 1; slot < PointerInput::MAX_POINTERS; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (_is_finger_used[i] && _fingers[i] == finger) return slot;
    }
    if (!is_new) return -1;
    for (int slot = 1; slot < PointerInput::MAX_POINTERS; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (!_is_finger_used[i]) {
            _is_finger_used[i] = true;
            _fingers[i] = finger;
            return slot;
        }
    }
    return -1;  // more fingers than we follow: ignored
}

void App::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            EnterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            EnterForeground();
            break;
        case SDL_WINDOWEVENT:
            // A window shown again, uncovered or resized may have lost the kept picture.
            if (_painter && event.window.event != SDL_WINDOWEVENT_MOVED &&
                event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                event.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                event.window.event != SDL_WINDOWEVENT_ENTER &&
                event.window.event != SDL_WINDOWEVENT_LEAVE)
                _painter->Invalidate();
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MOVED:
                    KeepNormalBounds();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    KeepNormalBounds();
                    RefreshGeometry();
                    if (on_geometry_changed) on_geometry_changed(_geometry);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _is_minimised = true;
                    EnterBackground();
                    break;
                // Desktops differ in what they send when a minimised window comes back (a
                // maximised one may report only MAXIMIZED or EXPOSED), so any sign that the
                // window shows again ends the minimised state.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    _is_minimised = false;
                    EnterForeground();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            } else {
                const Vec2 px = WindowToPixel(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y));
                const Vec2 at = _geometry.PixelToDesign(px);
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    _input.Down(PointerInput::MOUSE, at, px);
                } else {
                    _input.Up(PointerInput::MOUSE, at, px);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const Vec2 px = WindowToPixel(static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y));
                _input.Move(PointerInput::MOUSE, _geometry.PixelToDesign(px), px);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                const Vec2 px = WindowToPixel(static_cast<float>(x), static_cast<float>(y));
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                _input.Wheel(_geometry.PixelToDesign(px),
                             Vec2{event.wheel.preciseX, event.wheel.preciseY} * flip);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            const Vec2 px{event.tfinger.x * _geometry.screen_px.x,
                          event.tfinger.y * _geometry.screen_px.y};
            const Vec2 at = _geometry.PixelToDesign(px);
            if (event.type == SDL_FINGERDOWN) {
                _input.Down(slot, at, px);
            } else if (event.type == SDL_FINGERMOTION) {
                _input.Move(slot, at, px);
            } else {
                _input.Up(slot, at, px);
                _is_finger_used[static_cast<std::size_t>(slot)] = false;
            }
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                // The modifiers held with this key, not those after the last event SDL queued:
                // a quick Ctrl+Q can be queued whole, Ctrl already up, before its Q is handled.
                const SDL_Keymod queued = SDL_GetModState();
                SDL_SetModState(static_cast<SDL_Keymod>(event.key.keysym.mod));
                PressKey(event.key.keysym.sym);
                SDL_SetModState(queued);
            }
            break;
        case SDL_KEYUP:
            ReleaseKey(event.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            TypeText(event.text.text);
            break;
        default:
            break;
    }
}

}  // namespace kestrune
