// Pictures of the options screen (its switches on, then off) and of every machine's paytable on
// every review shape, for people to look at: written only when KESTRUNE_SHOTS_DIR names a folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "session/game.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

// Each review shape gets a fresh game and its own folder, so nothing carries over from one shape
// to the next. A failed ASSERT leaves the whole test, so the shapes and machines after it get no
// pictures.
TEST(OptionsShots, TheOptionsScreenAndEveryPaytable) {
    const auto shots = testing::ShotsFolder();
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    for (const testing::ReviewShape& shape : testing::ReviewShapes(true)) {
        SCOPED_TRACE(shape.name);
        const std::filesystem::path out = testing::ShapeFolder(*shots, shape);
        testing::TestGame run(shape.options);
        run.Start();
        HeadlessApp& app = run.app();
        ASSERT_TRUE(run.CollectDaily());
        app.Wait(1);
        ASSERT_TRUE(app.TapName("Settings"));
        app.Wait(0.5);
        ASSERT_TRUE(app.Screenshot(out / "options.png"));
        // Both switches are tapped from their starting state in a new game, so the second picture
        // shows them off only as long as a new game starts with them on.
        ASSERT_TRUE(app.TapName("SoundSwitch"));
        ASSERT_TRUE(app.TapName("AmbientSwitch"));
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "options_switches_off.png"));
        ASSERT_TRUE(app.TapName("Close"));
        app.Wait(0.5);

        // Machines are numbered from 1, hence the inclusive bound. Every round ends back in the
        // lobby, so the next machine is opened from the same place.
        for (int32_t number = 1; number <= THEME_COUNT; ++number) {
            const auto theme = static_cast<Theme>(number);
            SCOPED_TRACE(std::string(ThemeName(theme)));
            run.Open(theme);
            app.Wait(0.5);
            ASSERT_TRUE(app.TapName("PaytableButton"));
            app.Wait(0.5);
            ASSERT_TRUE(
                app.Screenshot(out / ("paytable_" + std::string(ThemeName(theme)) + ".png")));
            ASSERT_TRUE(app.TapSprite("Images/bt_close"));
            run.game().GoLobby();
            app.Wait(0.5);
        }
    }
}

}  // namespace
}  // namespace kestrune
