/*
 * Plays through the app without a person at it and checks what comes out: clicks, scroll
 * positions, sequence logs, dumps, pictures and geometry. Input goes in through HeadlessApp as
 * taps, drags, holds and keys, or as script text that ParseScript turns into commands for
 * RunCommands; the frames run in between let components and sequences act. Game time moves with
 * those frames, so exact times and positions can be expected. The tests on a bare App call Open()
 * first, and a resized window or a pushed event takes effect in the next Frame().
 */
#include "platform/app/headless_app.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app/script.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/graphic.hpp"
#include "platform/input/button.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/input/scroll_view.hpp"
#include "platform/ui/image.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;

struct Plate : Graphic {
    using Graphic::Graphic;
    std::string_view Kind() const override { return "Plate"; }
    std::string SpritePath() const override { return sprite; }
    std::string sprite;
};

// Notes the game time of every press and release it receives.
struct PressTimer : Component {
    using Component::Component;
    std::string_view Kind() const override { return "PressTimer"; }
    std::uint32_t Handles() const override { return POINTER_DOWN | POINTER_UP; }
    void OnPointerDown(const PointerEvent&) override { down_ns = GetStage().TimeNs(); }
    void OnPointerUp(const PointerEvent&) override { held_ns = GetStage().TimeNs() - down_ns; }
    std::int64_t down_ns = 0;
    std::int64_t held_ns = 0;
};

// Counts its living instances. As a local of a coroutine it sits in the coroutine's frame, so the
// count falls when that frame is destroyed, even if the code never reached its end.
struct Alive {
    explicit Alive(int& counter) : count(counter) { ++count; }
    ~Alive() { --count; }
    int& count;
};

// Has no end of its own and stops when its frame is destroyed. The counters are held by reference,
// so they have to outlive the sequence.
Sequence Blink(Ref<Element> light, int& alive, int& blinks) {
    Alive guard(alive);
    while (true) {
        co_await WaitSeconds(0.25f);
        if (light) ++blinks;
    }
}

// Takes 1.5 s in all: 0.5 s, then 30 frames, which are 0.5 s at 60 a second, then 0.5 s again.
Sequence CountDown(std::vector<std::string>& log) {
    log.push_back("3");
    co_await WaitSeconds(0.5f);
    log.push_back("2");
    co_await WaitFrames(30);
    log.push_back("1");
    co_await WaitSeconds(0.5f);
    log.push_back("go");
}

// A lobby in miniature: a spin button, a masked horizontal scroll view with three pages,
// and a blinking light.
struct HeadlessTest : ::testing::Test {
    // The members are initialised in this order and build on one another: the stage comes from the
    // app, the layer from the stage, and the button and scroll view are added to the layer. None
    // may move above what it uses.
    HeadlessApp app;
    Stage& stage = app.GetStage();
    Element& main_view = *stage.FindLayer("MainView");
    int spins = 0;

    // `at` places the element's centre: Spin at {220, -380} with size {196, 118} covers x from 122
    // to 318 and y from -439 to -321.
    Element& AddPlate(Element& parent, const char* name, Vec2 at, Vec2 size) {
        Element& e = parent.AddChild({.name = name, .position = at, .size = size});
        e.AddComponent<Plate>();
        return e;
    }
    Element& spin = [this]() -> Element& {
        Element& e = AddPlate(main_view, "Spin", {220, -380}, {196, 118});
        e.GetComponent<Plate>()->sprite = "Images/bt_spin";
        e.AddComponent<Button>().AddClick([this] { ++spins; });
        return e;
    }();
    // The content holds three pages 360 apart, at -360, 0 and 360. It starts at x = 360, which
    // puts the first page in the middle of the view: 360 - 360 = 0.
    Element& view = [this]() -> Element& {
        Element& e =
            main_view.AddChild({.name = "ScrollView", .position = {0, 100}, .size = {640, 600}});
        e.AddComponent<RectMask>();
        Element& pages = AddPlate(e, "Content", {360, 0}, {1080, 600});
        for (int i = 0; i < 3; ++i) {
            AddPlate(pages, "Page", {360.0f * static_cast<float>(i) - 360, 0}, {300, 500});
        }
        e.AddComponent<ScrollView>().SetContent(&pages);
        return e;
    }();
    Element& content = *view.Find("Content");
};

TEST_F(HeadlessTest, TapsAButtonDragsAScrollViewAndRunsSequencesToTheirEnd) {
    EXPECT_TRUE(app.TapName("Spin"));
    EXPECT_TRUE(app.TapSprite("Images/bt_spin"));
    app.Tap({0, -500});  // nothing there
    EXPECT_EQ(spins, 2);

    // The first two steps, 24 units, go into starting the drag and are not made up afterwards, so
    // the content moves 336 of the finger's 360 and ends at 360 - 336 = 24.
    app.Drag({200, 100}, {-160, 100}, 0.5);
    // The finger moved 360 in 30 steps of 12; the content followed it from the second step,
    // the first to pass the 18-pixel threshold of a 160 dpi screen.
    EXPECT_FLOAT_EQ(content.position.x, 360 - 360 + 24);
    EXPECT_FALSE(view.GetComponent<ScrollView>()->IsDragging());

    std::vector<std::string> log;
    stage.StartSequence(CountDown(log));
    app.Wait(1.5);
    EXPECT_THAT(log, ElementsAre("3", "2", "1", "go"));

    Element& light = AddPlate(main_view, "Light", {0, 400}, {20, 20});
    int alive = 0;
    int blinks = 0;
    // Started on the light and not on the stage, which ties the sequence to the element:
    // SetActive(false) destroys the coroutine within the call, and its Alive guard brings the
    // count to 0 before another frame runs. In 1.0 s the wait of 0.25 s ends four times.
    light.StartSequence(Blink(light, alive, blinks));
    app.Wait(1.0);
    EXPECT_EQ(blinks, 4);
    light.SetActive(false);
    EXPECT_EQ(alive, 0) << "hiding the light ended its sequence at once";
    app.Wait(1.0);
    light.SetActive(true);
    app.Wait(1.0);
    EXPECT_EQ(blinks, 4) << "and showing it again does not bring it back";
    EXPECT_EQ(stage.LiveSequenceCount(), 0u);
}

TEST_F(HeadlessTest, HoldPressesForTheGivenGameTime) {
    PressTimer& timer = spin.AddComponent<PressTimer>();
    EXPECT_TRUE(app.Hold("Spin", 1.5));
    // 91 frames of 1/60 s are 1,516,666,666.67 ns, cut to whole nanoseconds. Adding up a rounded
    // frame length would miss this, as 91 * 16,666,667 is 1,516,666,697, so the stage's time must
    // not gather rounding errors.
    EXPECT_EQ(timer.held_ns, 1'500'000'000 + 16'666'666) << "90 frames, then the release's frame";
    EXPECT_EQ(spins, 1) << "a hold ends in a click too";
    EXPECT_FALSE(app.Hold("Nobody", 1));
}

TEST_F(HeadlessTest, WaitForRunsFramesUntilWorkOnAnotherThreadBringsAnElement) {
    std::atomic<bool> is_downloaded{false};
    // The flag and the layer are parameters and not captures: a coroutine lambda reads captures
    // from the lambda object, while its parameters are kept in the coroutine's own frame.
    auto arrive = [](std::atomic<bool>& done, Element& layer) -> Sequence {
        co_await WaitUntil([&done] { return done.load(); });
        layer.AddChild({.name = "Banner"});
    };
    stage.StartSequence(arrive(is_downloaded, main_view));
    // This thread touches the atomic flag alone; the sequence adds the element, in a frame on the
    // test's thread.
    std::thread download([&is_downloaded] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        is_downloaded = true;
    });
    // An EXPECT and not an ASSERT, so that a failed wait still reaches join(): destroying a thread
    // that was not joined ends the program.
    EXPECT_TRUE(app.WaitFor("Banner", 20));
    download.join();
    EXPECT_NE(app.FindTopMost("Banner"), nullptr);
    EXPECT_FALSE(app.WaitFor("Nobody", 0.05));
}

// Children and components are dumped in the order they were added, so MainView's first child is
// the button and its second the scroll view.
TEST_F(HeadlessTest, TheDumpDescribesEveryElement) {
    spin.GetComponent<Button>()->SetInteractable(false);
    spin.GetComponent<Plate>()->color = Color{1, 0, 0, 0.5f};
    const nlohmann::json tree = app.Dump();
    EXPECT_EQ(tree["name"], "Stage");
    const nlohmann::json& lobby = tree["children"][0];
    EXPECT_EQ(lobby["name"], "MainView");
    const nlohmann::json& dumped = lobby["children"][0];
    EXPECT_EQ(dumped["name"], "Spin");
    EXPECT_EQ(dumped["sprite"], "Images/bt_spin");
    EXPECT_EQ(dumped["text"], "");
    // The lower left corner, then the size: 220 - 196 / 2 = 122 and -380 - 118 / 2 = -439.
    // nlohmann::json compares whole and floating-point numbers by value.
    EXPECT_EQ(dumped["rect"], nlohmann::json({122, -439, 196, 118}));
    EXPECT_EQ(dumped["active"], true);
    EXPECT_EQ(dumped["interactable"], false);
    EXPECT_EQ(dumped["color"], nlohmann::json({1, 0, 0, 0.5}));
    EXPECT_EQ(dumped["components"], nlohmann::json({"Plate", "Button"}));
    // The scroll view has neither a button nor a graphic, so both fields are null, which is not
    // the same as the false of a disabled button.
    EXPECT_EQ(lobby["children"][1]["interactable"], nullptr);
    EXPECT_EQ(lobby["children"][1]["color"], nullptr);
}

TEST_F(HeadlessTest, BackgroundAndForegroundAreReportedOnceEachAndKeysArePassedOn) {
    std::vector<std::string> log;
    App& inner = app.GetApp();
    inner.on_background = [&] { log.push_back("background"); };
    inner.on_foreground = [&] { log.push_back("foreground"); };
    inner.on_key = [&](SDL_Keycode key) { log.push_back(SDL_GetKeyName(key)); };
    app.Foreground();  // not in the background: nothing to report
    app.Background();
    app.Background();
    app.Foreground();
    EXPECT_TRUE(app.Key("F11"));
    EXPECT_FALSE(app.Key("NoSuchKey"));
    EXPECT_THAT(log, ElementsAre("background", "foreground", "F11"));
}

TEST_F(HeadlessTest, WhileSomethingHoldsTheKeyboardTheGameGetsNoKeys) {
    std::vector<std::string> log;
    App& inner = app.GetApp();
    inner.on_key = [&](SDL_Keycode key) { log.push_back(SDL_GetKeyName(key)); };
    inner.on_key_up = [&](SDL_Keycode key) {
        log.push_back(std::string("up ") + SDL_GetKeyName(key));
    };
    EXPECT_FALSE(app.Type("Ada")) << "no text field has the keyboard";
    // Keys and text go to these handlers until Release() is called with the token returned here.
    const auto token = inner.Focus().Take(
        {.on_key =
             [&](FocusKey key) { log.push_back("field " + std::to_string(static_cast<int>(key))); },
         .on_text = [&](std::string_view text) { log.push_back("typed " + std::string(text)); }});
    EXPECT_TRUE(app.Key("Escape"));
    EXPECT_TRUE(app.Key("Space"));
    // The text arrives whole, with its space, and logs no key presses or releases.
    EXPECT_TRUE(app.Type("Wren L"));
    inner.Focus().Release(token);
    EXPECT_TRUE(app.Key("Escape"));
    // Releases still reach the game, so a key held when a dialog opened is let go.
    EXPECT_THAT(log, ElementsAre("field 2", "up Escape", "field 3", "up Space", "typed Wren L",
                                 "Escape", "up Escape"));
}

// At a width of 640 units the height is 1920 * 640 / 1080 = 1137.8. The drag threshold is in
// pixels and grows with the dpi, 49 at 420 against 18 at 160, so the finger's real travel stays
// between 0.11 and 0.12 inch.
TEST(HeadlessPhone, EmulatedScreensSetTheGeometryAndTheDragThreshold) {
    AppOptions options;
    options.screen = Vec2{1080, 1920};
    options.dpi = 420;
    HeadlessApp app(options);
    EXPECT_NEAR(app.GetApp().Geometry().WIN_SIZE.y, 1137.8f, 0.05f);
    EXPECT_EQ(app.GetApp().Input().DragThreshold(), 49);
    EXPECT_EQ(app.GetStage().Root().size, app.GetApp().Geometry().WIN_SIZE);

    Element& layer = *app.GetStage().FindLayer("MainView");
    Element& view = layer.AddChild({.name = "View", .size = {640, 600}});
    view.AddComponent<Plate>();
    Element& content = view.AddChild({.name = "Content"});
    view.AddComponent<ScrollView>().SetContent(&content);
    app.Drag({0, 0}, {-25, 0}, 0.1);  // 42 pixels: below the threshold
    EXPECT_FLOAT_EQ(content.position.x, 0);
    // 60 units are 60 * 1080 / 640 = 101 pixels, well past 49. The travel that starts the drag is
    // lost to the content, so the check asks for more than 20 units and not for 60.
    app.Drag({0, 0}, {-60, 0}, 0.1);
    EXPECT_LT(content.position.x, -20);
}

TEST(HeadlessScreenshot, PaintsTheTreeIntoAPicture) {
    HeadlessApp app;
    Element& layer = *app.GetStage().FindLayer("GameView");
    Element& backdrop = layer.AddChild({.name = "Backdrop", .size = {640, 1136}});
    backdrop.AddComponent<Image>().color = Color{1, 0, 0, 1};
    const auto file = std::filesystem::temp_directory_path() /
                      ("kestrune_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(app.Screenshot(file));
    SDL_Surface* picture = IMG_Load(file.c_str());
    ASSERT_NE(picture, nullptr);
    // The loaded picture may have another pixel layout; RGBA32 has its bytes in the order red,
    // green, blue, alpha on any machine. The result is a second surface, so both are freed below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Row 568 and column 320, the middle of the picture, at 4 bytes a pixel. Rows are stepped by
    // the pitch because a surface may pad them.
    const std::size_t centre = static_cast<std::size_t>(568 * rgba->pitch + 320 * 4);
    EXPECT_EQ(pixels[centre], 255);
    EXPECT_EQ(pixels[centre + 1], 0);
    EXPECT_EQ(rgba->w, 640);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
    std::filesystem::remove(file);
}

TEST(HeadlessScript, RunsCommandsAndStopsAtTheFirstThatFails) {
    HeadlessApp app;
    Element& layer = *app.GetStage().FindLayer("MainView");
    int taps = 0;
    Element& button = layer.AddChild({.name = "Ok", .size = {200, 100}});
    button.AddComponent<Plate>();
    button.AddComponent<Button>().AddClick([&] { ++taps; });
    const auto dump = std::filesystem::temp_directory_path() /
                      ("kestrune_dump_" + std::to_string(::getpid()) + ".json");
    const auto commands =
        ParseScript("tap-name Ok\nwait 1\ndump " + dump.string() + "\ntap-name Gone\ntap-name Ok\n",
                    "walk.txt");
    ASSERT_TRUE(commands) << commands.error();
    std::ostringstream errors;
    EXPECT_EQ(RunCommands(app, *commands, "walk.txt", errors), SCRIPT_ERROR_STATUS);
    EXPECT_EQ(errors.str(), "walk.txt:4: no active element named \"Gone\"\n");
    EXPECT_EQ(taps, 1);
    std::ifstream in(dump);
    EXPECT_EQ(nlohmann::json::parse(in)["children"][0]["children"][0]["name"], "Ok");
    std::filesystem::remove(dump);
}

// Ctrl+Q quits as closing the window does, and the script ends there; Q alone is only a key,
// and a chord with a modifier the desktop has not is not a key at all.
TEST(HeadlessScript, CtrlQEndsTheRunAsClosingTheWindowDoes) {
    HeadlessApp app;
    Element& layer = *app.GetStage().FindLayer("MainView");
    int taps = 0;
    Element& button = layer.AddChild({.name = "Ok", .size = {200, 100}});
    button.AddComponent<Plate>();
    button.AddComponent<Button>().AddClick([&] { ++taps; });
    std::vector<std::string> keys;
    app.GetApp().on_key = [&](SDL_Keycode key) {
        keys.push_back((SDL_GetModState() & KMOD_SHIFT) != 0
                           ? std::string("Shift+") + SDL_GetKeyName(key)
                           : SDL_GetKeyName(key));
    };
    EXPECT_FALSE(ParseScript("key Super+Q", "walk.txt"));
    const auto commands =
        ParseScript("key Q\nkey Shift+Tab\ntap-name Ok\nkey ctrl+q\ntap-name Ok\n", "walk.txt");
    ASSERT_TRUE(commands) << commands.error();
    std::ostringstream errors;
    // Quitting is a normal end of a script, so the status is 0 although one command was left.
    EXPECT_EQ(RunCommands(app, *commands, "walk.txt", errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(taps, 1) << "nothing runs after the quit";
    EXPECT_FALSE(app.GetApp().IsRunning());
    EXPECT_THAT(keys, ElementsAre("Q", "Shift+Tab")) << "Ctrl+Q is the app's own";
    EXPECT_EQ(SDL_GetModState() & KMOD_SHIFT, 0) << "the modifiers go up with the key";
}

// A chord typed quickly is queued whole before the game handles it: the modifiers are already
// up when its key comes out of the queue. The key reads with the modifiers it was pressed with.
TEST(WindowKeys, AQuickChordCountsTheModifiersItWasPressedWith) {
    HeadlessApp app;
    std::vector<std::string> keys;
    app.GetApp().on_key = [&](SDL_Keycode key) {
        keys.push_back((SDL_GetModState() & KMOD_SHIFT) != 0
                           ? std::string("Shift+") + SDL_GetKeyName(key)
                           : SDL_GetKeyName(key));
    };
    // Puts the modifiers into the event itself. Pushing an event does not change SDL's keyboard
    // state, so the two can disagree, as they do here.
    auto push = [](SDL_Keycode key, Uint16 modifiers) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    };
    SDL_SetModState(KMOD_NONE);  // Shift and Ctrl are up again by the time the keys are handled
    // The handler asks SDL_GetModState and still has to see Shift, so the event's modifiers must
    // be in force while it runs and be taken back afterwards. KMOD_SHIFT covers the left and the
    // right key.
    push(SDLK_TAB, KMOD_LSHIFT);
    app.Frames(1);
    EXPECT_THAT(keys, ElementsAre("Shift+Tab"));
    EXPECT_EQ(SDL_GetModState(), KMOD_NONE) << "the keyboard's own state is left as it is";
    push(SDLK_q, KMOD_RCTRL);
    app.Frames(2);
    EXPECT_FALSE(app.GetApp().IsRunning()) << "Ctrl+Q quits";
    EXPECT_THAT(keys, ElementsAre("Shift+Tab"));
}

TEST(HeadlessScript, AdvanceClockMovesTheWallClockOfTheRunBetweenTwoFrames) {
    HeadlessApp app;
    const auto commands = ParseScript("advance-clock 86400\nadvance-clock -0.5\n", "days.txt");
    ASSERT_TRUE(commands) << commands.error();
    std::ostringstream errors;
    EXPECT_EQ(RunCommands(app, *commands, "days.txt", errors), SCRIPT_ERROR_STATUS);
    EXPECT_EQ(errors.str(), "days.txt:1: this run has no wall clock to move\n");

    const auto start = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23};
    // This clock adds the stage's time to its start, so it moves with the frames. The one hour
    // given here does not show in UtcNow().
    VirtualWallClock clock(start, std::chrono::hours{1},
                           [&app] { return std::chrono::nanoseconds{app.GetStage().TimeNs()}; });
    app.UseWallClock(&clock);
    const auto frames = app.GetStage().FrameCount();
    EXPECT_EQ(RunCommands(app, *commands, "days.txt", errors), 0);
    EXPECT_EQ(app.GetStage().FrameCount(), frames + 2) << "a frame after each move";
    const auto game_time = std::chrono::nanoseconds{app.GetStage().TimeNs()};
    // 86400 s is 24 h and -0.5 s is 500 ms back; game_time comes from the same source the clock
    // reads.
    EXPECT_EQ(clock.UtcNow(),
              start + std::chrono::hours{24} - std::chrono::milliseconds{500} + game_time);
}

// The screen's insets (as a page reports them) make the safe area through the window-change
// path; the same report again changes nothing, and a --safe given on the command line wins.
TEST(HeadlessPhone, ReportedInsetsMakeTheSafeArea) {
    AppOptions options;
    options.screen = Vec2{1170, 2532};
    HeadlessApp phone(options);
    App& app = phone.GetApp();
    int changes = 0;
    app.on_geometry_changed = [&](const ScreenGeometry&) { ++changes; };
    app.ReportSafeInsets({141, 0, 102, 0});
    app.ReportSafeInsets({141, 0, 102, 0});
    EXPECT_EQ(changes, 1);
    // The rectangle is measured from the bottom: 102 pixels stay free below and 141 above, leaving
    // 2532 - 141 - 102 = 2289. Its middle is 102 + 1144.5 = 1246.5, under the screen's 1266, hence
    // the negative y.
    EXPECT_EQ(app.Geometry().safe_px, (Rect{0, 102, 1170, 2289}));
    EXPECT_LT(app.Geometry().SAFE_POSITION.y, 0)
        << "a notch taller than the home bar: centre below";

    options.safe = Rect{0, 0, 1170, 2400};
    HeadlessApp given(options);
    given.GetApp().ReportSafeInsets({141, 0, 102, 0});
    EXPECT_EQ(given.GetApp().Geometry().safe_px, *options.safe);
}

TEST(WindowedApp, FollowsTheWindowSizeOnTheDummyDriver) {
    App app(AppOptions{});
    const Result<> opened = app.Open();
    ASSERT_TRUE(opened) << opened.error();
    std::vector<ScreenGeometry> sizes;
    app.on_geometry_changed = [&](const ScreenGeometry& g) { sizes.push_back(g); };
    SDL_Window* window = app.Window();
    if (window == nullptr) GTEST_SKIP() << "no window on this video driver";
    SDL_SetWindowSize(window, 800, 800);
    app.Frame();
    ASSERT_FALSE(sizes.empty());
    EXPECT_FLOAT_EQ(sizes.back().window_size.y, 1136) << "a square window is wider than the design";
    EXPECT_FLOAT_EQ(sizes.back().window_size.x, 1136);
    // The game lays out in a portrait frame in its middle, as wide as a tablet's.
    EXPECT_FLOAT_EQ(sizes.back().WIN_SIZE.x, 1136 * MAX_FRAME_ASPECT);
    EXPECT_FLOAT_EQ(sizes.back().WIN_SIZE.y, 1136);
    EXPECT_EQ(app.GetStage().Root().size, sizes.back().WIN_SIZE);
}

// The banner keeps its height in pixels: a window of another size gives it its own height in
// design units, never the default instead.
TEST(WindowedApp, AReportedBannerHeightOutlivesAWindowResize) {
    App app(AppOptions{});
    const Result<> opened = app.Open();
    ASSERT_TRUE(opened) << opened.error();
    SDL_Window* window = app.Window();
    if (window == nullptr) GTEST_SKIP() << "no window on this video driver";
    SDL_SetWindowSize(window, 540, 960);
    app.Frame();
    app.ReportBannerHeight(150, true);
    // A function, because the geometry changes with the window. A screen 960 pixels high with
    // 1137.8 units gives 1137.8 * 150 / 960 + 5 = 182.8; one 800 high with 1136 units gives 218.
    auto expected = [&app] {
        const ScreenGeometry& g = app.Geometry();
        return g.WIN_SIZE.y * 150 / g.screen_px.y + 5;
    };
    EXPECT_NEAR(app.Geometry().BANNER_HEIGHT, expected(), 0.01f);
    SDL_SetWindowSize(window, 800, 800);
    app.Frame();
    // Proves that the resize arrived; with the old geometry the next check would pass and show
    // nothing.
    ASSERT_FLOAT_EQ(app.Geometry().WIN_SIZE.y, 1136);
    EXPECT_NEAR(app.Geometry().BANNER_HEIGHT, expected(), 0.01f);
    app.ReportBannerHeight(0, true);  // the banner gone: the default
    EXPECT_FLOAT_EQ(app.Geometry().BANNER_HEIGHT, DefaultBannerHeight(app.Geometry()));
}

Sequence NoteClocks(Stage& stage, std::vector<std::pair<double, double>>& seen) {
    for (int frame = 0; frame < 3; ++frame) {
        seen.emplace_back(stage.Time(), stage.audio->Now());
        co_await WaitFrames(1);
    }
}

// A sound delayed by the frame's code counts from that frame's time, as its sequences do.
TEST_F(HeadlessTest, TheAudioClockIsTheFramesOwnWhileItsCodeRuns) {
    ASSERT_NE(stage.audio, nullptr);
    std::vector<std::pair<double, double>> seen;
    stage.StartSequence(NoteClocks(stage, seen));
    app.Frames(3);
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [stage_time, audio_time] : seen)
        EXPECT_DOUBLE_EQ(audio_time, stage_time);
}

// Desktops differ in what a minimised window sends when it comes back; every one of those
// events returns the game to the foreground, exactly once.
TEST(WindowedApp, AMinimisedWindowComesBackOnAnySignThatItShows) {
    App app(AppOptions{});
    const Result<> opened = app.Open();
    ASSERT_TRUE(opened) << opened.error();
    SDL_Window* window = app.Window();
    if (window == nullptr) GTEST_SKIP() << "no window on this video driver";
    int backgrounds = 0;
    int foregrounds = 0;
    app.on_background = [&] { ++backgrounds; };
    app.on_foreground = [&] { ++foregrounds; };
    // Sends one event and runs the frame that handles it. The event names its window by id, which
    // has to be the app's own.
    auto send = [&](SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window);
        event.window.event = id;
        SDL_PushEvent(&event);
        app.Frame();
    };
    for (SDL_WindowEventID back : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED,
                                   SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED}) {
        SCOPED_TRACE(back);
        const int before = foregrounds;
        send(SDL_WINDOWEVENT_MINIMIZED);
        send(back);
        // Sent again while the game is already back, so it must not be reported a second time.
        send(back);
        EXPECT_EQ(foregrounds, before + 1);
    }
    EXPECT_EQ(backgrounds, 4);
}

}  // namespace
}  // namespace kestrune
