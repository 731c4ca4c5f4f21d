// Pictures of the lobby, the daily dialog and the dialogs on every review shape, for people to
// look at: written only when KESTRUNE_SHOTS_DIR names a folder.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "play/spin/spin_cycle.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

// Plays one fixed walk through the lobby for each review shape and saves a picture at every stop,
// checking only that the pictures are written and the taps land. Each step starts from the dialog
// or screen the last one left, so the order matters, and a failed step ends the whole test,
// leaving the later shapes without pictures.
TEST(LobbyShots, OfEveryScreenShape) {
    const auto shots = testing::ShotsFolder();
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    for (const testing::ReviewShape& shape : testing::ReviewShapes(true)) {
        SCOPED_TRACE(shape.name);
        const std::filesystem::path out = testing::ShapeFolder(*shots, shape);
        testing::TempFolder folder;
        {
            // The block ends the life of these prefs before the game opens the same folder.
            SecurePrefs prefs(folder.Path(), LogSink{});
            Write(prefs, VIPKey(), int64_t{1990});  // the first collect raises the rank
        }
        testing::TestGame run(folder.Path(), shape.options);
        Game& game = run.Start();
        HeadlessApp& app = run.app();
        // Catches the reveal partway; the further 5 seconds bring it to 7.7, when it can be
        // collected.
        app.Wait(2.7);
        ASSERT_TRUE(app.Screenshot(out / "lobby_daily_reveal.png"));
        app.Wait(5);
        ASSERT_TRUE(app.Screenshot(out / "lobby_daily_done.png"));
        ASSERT_TRUE(run.CollectDaily());
        app.Wait(0.5);
        ASSERT_TRUE(app.Screenshot(out / "lobby_vip_rank_up.png"));
        ASSERT_TRUE(app.TapName("Cancel"));
        app.Wait(1);
        ASSERT_TRUE(app.Screenshot(out / "lobby.png"));
        game.ShowAlert(*game.shopView, "FREE CREDITS EARNED", "You earned 300 Free Credits!", "OK",
                       nullptr);
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "lobby_alert.png"));
        ASSERT_TRUE(app.TapName("Ok"));
        game.ShowReviewAlert(*game.mainView, true);
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "lobby_review.png"));
        ASSERT_TRUE(app.TapName("Cancel"));
        ASSERT_TRUE(app.TapName("american"));
        // Set by hand, with no real spin: going back asks its question only while the reels are
        // spinning, and otherwise leaves at once.
        game.GetSpinCycle().isSpinning = true;
        game.OnBack();
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "lobby_back_to_lobby.png"));
        ASSERT_TRUE(app.TapName("Ok"));
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "lobby_again.png"));
    }
}

}  // namespace
}  // namespace kestrune
