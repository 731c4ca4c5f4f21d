/*
 * Drives an App without a window, one scripted action at a time. Pointer, key and text actions
 * feed the app's input and run frames before they return, so the caller sees the state after the
 * stage has handled them. Elements are found by name or sprite at the moment of the call, and an
 * action that finds none returns false without running a frame. Frames and Wait stop early once a
 * stop signal has arrived.
 */
#include "platform/app/headless_app.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/app/key_chord.hpp"
#include "platform/app/tree_dump.hpp"
#include "platform/core/graphic.hpp"

namespace kestrune {

namespace {

// Applied while `_app` is being initialised, so the App is headless from its construction whatever
// the caller asked for.
AppOptions Headless(AppOptions options) {
    options.is_headless = true;
    return options;
}

// The last match in paint order: parents before children, siblings first to last.
void FindLast(Element& element, const std::function<bool(Element&)>& matches, Element*& found) {
    // Returning here skips the children as well, so nothing under an inactive element can match.
    if (!element.IsActiveInHierarchy()) return;
    if (matches(element)) found = &element;
    for (const auto& child : element.Children())
        FindLast(*child, matches, found);
}

}  // namespace

HeadlessApp::HeadlessApp(AppOptions options) : _app(Headless(std::move(options))) {
    // A headless run needs only SDL's dummy drivers: failing to open is the machine's fault.
    if (const Result<> opened = _app.Open(); !opened) throw std::runtime_error(opened.error());
}

void HeadlessApp::Frames(int count) {
    // A stop signal ends every run of frames at once: the frame in which it came has saved.
    for (int i = 0; i < count && _app.StopSignal() == 0; ++i)
        _app.Frame();
}

void HeadlessApp::Wait(double seconds) {
    // Written negated so that NaN returns here as well as zero and negative times.
    if (!(seconds > 0)) return;
    // 1e7 seconds is 1e16 nanoseconds, which fits in 64 bits; an unbounded or infinite value would
    // not convert.
    const double bounded = std::min(seconds, 1.0e7);
    const std::int64_t until =
        GetStage().TimeNs() + static_cast<std::int64_t>(std::llround(bounded * 1e9));
    while (GetStage().TimeNs() < until && _app.StopSignal() == 0)
        _app.Frame();
}

// The element is looked for before the deadline is checked, so one that is already there gives
// true without a frame, even with zero seconds.
bool HeadlessApp::WaitFor(std::string_view name, double real_seconds) {
    const auto give_up = std::chrono::steady_clock::now() +
                         std::chrono::duration<double>(std::clamp(real_seconds, 0.0, 86400.0));
    while (FindTopMost(name) == nullptr) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        _app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Down and up each get a frame of their own, so the stage runs once with the finger down even in a
// plain Tap.
void HeadlessApp::Press(Vec2 at) {
    _app.Input().Down(FINGER, at, _app.Geometry().DesignToPixel(at));
    _app.Frame();
}

void HeadlessApp::Release(Vec2 at) {
    _app.Input().Up(FINGER, at, _app.Geometry().DesignToPixel(at));
    _app.Frame();
}

void HeadlessApp::Tap(Vec2 at) {
    Press(at);
    Release(at);
}

Element* HeadlessApp::FindTopMost(std::string_view name) {
    Element* found = nullptr;
    FindLast(
        GetStage().Root(), [&](Element& e) { return e.name == name; }, found);
    return found;
}

bool HeadlessApp::TapName(std::string_view name) {
    Element* element = FindTopMost(name);
    if (element == nullptr) return false;
    Tap(element->World().position);
    return true;
}

bool HeadlessApp::TapSprite(std::string_view sprite_path) {
    Element* found = nullptr;
    FindLast(
        GetStage().Root(),
        [&](Element& e) {
            for (const auto& component : e.Components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                // A graphic that takes no pointer hits is passed over, even when it shows the same
                // sprite.
                if (graphic != nullptr && graphic->is_raycast_target &&
                    graphic->SpritePath() == sprite_path) {
                    return true;
                }
            }
            return false;
        },
        found);
    if (found == nullptr) return false;
    Tap(found->World().position);
    return true;
}

bool HeadlessApp::Hold(std::string_view name, double seconds) {
    Element* element = FindTopMost(name);
    if (element == nullptr) return false;
    // Copied before any frame runs: during the hold the element may move or go away, and the
    // release must land where the press did.
    const Vec2 at = element->World().position;
    Press(at);
    Wait(seconds);
    Release(at);
    return true;
}

void HeadlessApp::Drag(Vec2 from, Vec2 to, double seconds) {
    Press(from);
    const double bounded = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 3600.0) : 0.0;
    // Sixty moves a second, rounded up: 0.5 s gives 30 and 0.51 s gives 31. The 1e-9 keeps a
    // rounding error just above a whole number from adding a move, and zero seconds still makes
    // one move, straight to the end.
    const int steps = std::max(1, static_cast<int>(std::ceil(bounded * 60 - 1e-9)));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 at = from + (to - from) * t;
        _app.Input().Move(FINGER, at, _app.Geometry().DesignToPixel(at));
        _app.Frame();
    }
    // Press and Release add a frame each, so a drag of 30 moves runs 32 frames.
    Release(to);
}

bool HeadlessApp::Key(std::string_view key_name) {
    const std::optional<KeyChord> chord = ParseKeyChord(key_name);
    if (!chord) return false;
    // The modifiers are down while the key is, as SDL_GetModState tells the game.
    const SDL_Keymod held = SDL_GetModState();
    SDL_SetModState(static_cast<SDL_Keymod>(chord->modifiers));
    _app.PressKey(chord->key);
    _app.ReleaseKey(chord->key);
    SDL_SetModState(held);
    _app.Frame();
    return true;
}

bool HeadlessApp::HoldKey(std::string_view key_name, double seconds) {
    const std::optional<KeyChord> chord = ParseKeyChord(key_name);
    if (!chord) return false;
    const SDL_Keymod held = SDL_GetModState();
    SDL_SetModState(static_cast<SDL_Keymod>(chord->modifiers));
    _app.PressKey(chord->key);
    // Put back before the frames of the hold, so those frames and the key's release see the
    // earlier modifiers, unlike in Key.
    SDL_SetModState(held);
    _app.Frame();
    Wait(seconds);
    _app.ReleaseKey(chord->key);
    _app.Frame();
    return true;
}

bool HeadlessApp::Type(std::string_view text) {
    const bool is_taken = _app.TypeText(text);
    _app.Frame();
    return is_taken;
}

void HeadlessApp::Background() {
    _app.EnterBackground();
    _app.Frame();
}

void HeadlessApp::Foreground() {
    _app.EnterForeground();
    _app.Frame();
}

bool HeadlessApp::AdvanceClock(double seconds) {
    // llround has no defined result for infinity or NaN, so these are refused before the
    // conversion.
    if (_wall_clock == nullptr || !std::isfinite(seconds)) return false;
    _wall_clock->Advance(std::chrono::nanoseconds{std::llround(seconds * 1e9)});
    _app.Frame();
    return true;
}

nlohmann::json HeadlessApp::Dump() const {
    // The cast is needed because App offers its stage only through a non-const method.
    return DumpTree(const_cast<App&>(_app).GetStage().Root());
}

}  // namespace kestrune
