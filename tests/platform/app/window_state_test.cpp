// The window's state kept between runs: the file's text read defensively, kept atomically and a
// damaged one set aside; and the window opened where and as it was left, never smaller than
// every control needs, its own size kept through full screen.
#include "platform/app/window_state.hpp"

#include <fstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

TEST(WindowStateText, ReadsOnlyWhatOneOfOursHolds) {
    // The two switches differ and the place has a negative part, so swapped fields or a lost sign
    // would show in the round trip.
    const WindowState whole{.width = 700,
                            .height = 1000,
                            .x = 40,
                            .y = -20,
                            .is_maximised = false,
                            .is_full_screen = true};
    EXPECT_EQ(ParseWindowState(FormatWindowState(whole)), whole);

    // A fault in the place or in a switch costs only that field, which goes back to its default. A
    // fault in the size, or text that is no JSON object, refuses the whole state.
    const struct {
        const char* what;
        const char* text;
        std::optional<WindowState> state;
    } cases[] = {
        {"no place: centred", R"({"width":500,"height":800})", WindowState{500, 800}},
        {"a place out of reach is dropped",
         R"({"width":500,"height":800,"x":99999999,"y":0,"maximised":true})",
         WindowState{.width = 500, .height = 800, .is_maximised = true}},
        {"half a place is none", R"({"width":500,"height":800,"x":10})", WindowState{500, 800}},
        {"a switch that is not true or false", R"({"width":500,"height":800,"fullScreen":"yes"})",
         WindowState{500, 800}},
        {"smaller than every control needs", R"({"width":100,"height":800})", std::nullopt},
        {"larger than any screen", R"({"width":500,"height":100000})", std::nullopt},
        {"a size that is not a whole number", R"({"width":500.5,"height":800})", std::nullopt},
        {"not an object", R"([500,800])", std::nullopt},
        {"not JSON", "width=500", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseWindowState(c.text), c.state);
    }
    // JSON allows blanks before the object and the object itself is good, so only the length of
    // the text can be the reason for the refusal.
    EXPECT_EQ(ParseWindowState(std::string(5000, ' ') + R"({"width":500,"height":800})"),
              std::nullopt)
        << "a file larger than ours";
}

TEST(WindowStateFile, IsKeptAndADamagedOneIsSetAside) {
    testing::TempFolder folder;
    // Having no file is a success that holds nothing, unlike a damaged file, which is an error.
    // That is why the result is checked before it is looked into.
    const auto none = LoadWindowState(folder.Path());
    ASSERT_TRUE(none) << none.error();
    EXPECT_EQ(*none, std::nullopt) << "none yet";

    const WindowState state{.width = 600, .height = 900, .x = 10, .y = 30};
    EXPECT_TRUE(SaveWindowState(folder.Path(), state));
    const auto kept = LoadWindowState(folder.Path());
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(*kept, state);

    // The stream is a temporary, closed at the end of this statement, so the cut-off text is on
    // disk before the next load.
    std::ofstream(folder.Path() / WINDOW_STATE_FILE) << "{\"width\":";
    const auto damaged = LoadWindowState(folder.Path());
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.error().find("set aside"), std::string::npos) << damaged.error();
    // The damaged file must leave its old name, or the next load would meet it again.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / WINDOW_STATE_FILE));
    int aside = 0;
    // Only the start of the name is compared, so whatever follows the prefix in the new name does
    // not matter.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        aside += entry.path().filename().string().starts_with("window.json.damaged") ? 1 : 0;
    EXPECT_EQ(aside, 1) << "never deleted";
}

TEST(WindowedApp, OpensAsItWasLeftAndNeverSmallerThanItsControlsNeed) {
    App app(AppOptions{});
    // Within the dummy driver's 1024 x 768 desktop: a larger one is fitted to it.
    app.PlaceWindow({.width = 500, .height = 700, .x = 30, .y = 40});
    const Result<> opened = app.Open();
    ASSERT_TRUE(opened) << opened.error();
    SDL_Window* window = app.Window();
    // Opening can succeed without a window, and the size checks below would then have nothing to
    // ask.
    if (window == nullptr) GTEST_SKIP() << "no window on this video driver";
    int w = 0;
    int h = 0;
    // The minimum is read back from SDL, which shows that it was set on the window itself and not
    // merely applied to the size restored here.
    SDL_GetWindowMinimumSize(window, &w, &h);
    EXPECT_EQ(w, MIN_WINDOW_WIDTH);
    EXPECT_EQ(h, MIN_WINDOW_HEIGHT);
    ASSERT_TRUE(app.CurrentWindowState());
    EXPECT_EQ(app.CurrentWindowState()->width, 500);
    EXPECT_EQ(app.CurrentWindowState()->height, 700);

    // A window resized by the player is kept at its new size; full screen keeps the size it
    // comes back to.
    SDL_SetWindowSize(window, 520, 720);
    // A frame runs between the resize and the switch, while the window still has its own size. 520
    // x 720 is what must be reported after the switch, not the size of the full screen.
    app.Frame();
    app.ToggleFullScreen();
    app.Frame();
    const std::optional<WindowState> state = app.CurrentWindowState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->width, 520);
    EXPECT_EQ(state->height, 720);
    // Compared with the app's own answer instead of true, so the test also holds on a video driver
    // that does not go full screen.
    EXPECT_EQ(state->is_full_screen, app.IsFullScreen());
}

}  // namespace
}  // namespace kestrune
