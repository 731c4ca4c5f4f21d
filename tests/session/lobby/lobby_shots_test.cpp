// Pictures of the lobby, the daily dialog and the dialogs on three screen shapes, for people to
// look at: written only when KESTRUNE_SHOTS_DIR names a folder.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

struct Shape {
    const char* name;
    Vec2 pixels;
    std::optional<Rect> safe;
    float dpi;
};

TEST(LobbyShots, OfEveryScreenShape) {
    const char* dir = std::getenv("KESTRUNE_SHOTS_DIR");
    if (dir == nullptr || dir[0] == '\0') GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    const std::filesystem::path out(dir);
    const Shape shapes[] = {
        {"phone_1080x1920", {1080, 1920}, std::nullopt, 420},
        {"inset_1080x2340", {1080, 2340}, Rect{0, 0, 1080, 2240}, 420},
        {"tablet_1536x2048", {1536, 2048}, std::nullopt, 264},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string name(shape.name);
        testing::TempFolder folder;
        {
            SecurePrefs prefs(folder.Path(), LogSink{});
            Write(prefs, VIPKey(), int64_t{1990});  // the first collect raises the rank
        }
        testing::TestGame run(folder.Path(),
                              {.screen = shape.pixels, .safe = shape.safe, .dpi = shape.dpi});
        Game& game = run.Start();
        HeadlessApp& app = run.app();
        app.Wait(2.7);
        ASSERT_TRUE(app.Screenshot(out / (name + "_daily_reveal.png")));
        app.Wait(5);
        ASSERT_TRUE(app.Screenshot(out / (name + "_daily_done.png")));
        ASSERT_TRUE(run.CollectDaily());
        app.Wait(0.5);
        ASSERT_TRUE(app.Screenshot(out / (name + "_vip_rank_up.png")));
        ASSERT_TRUE(app.TapName("Cancel"));
        app.Wait(1);
        ASSERT_TRUE(app.Screenshot(out / (name + "_lobby.png")));
        game.ShowAlert(*game.shopView, "FREE CREDITS EARNED", "You earned 300 Free Credits!", "OK",
                       nullptr);
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / (name + "_alert.png")));
        ASSERT_TRUE(app.TapName("Ok"));
        game.ShowReviewAlert(*game.mainView, true);
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / (name + "_review.png")));
        ASSERT_TRUE(app.TapName("Cancel"));
        ASSERT_TRUE(app.TapName("american"));
        game.isSpinning = true;
        game.OnBack();
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / (name + "_back_to_lobby.png")));
        ASSERT_TRUE(app.TapName("Ok"));
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / (name + "_lobby_again.png")));
    }
}

}  // namespace
}  // namespace kestrune
