// A landscape window and a wide screen in full screen: the portrait frame stands whole in the
// middle, every screen's controls, bars and texts inside it, and only the screens' own
// backgrounds and the pop-ups' dimmers reach the sides.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

constexpr float TOLERANCE = 1;  // design units

bool InsideAcross(const Rect& r, const Rect& frame) {
    return r.x >= frame.x - TOLERANCE && r.x + r.width <= frame.x + frame.width + TOLERANCE;
}

bool Inside(const Rect& r, const Rect& frame) {
    return InsideAcross(r, frame) && r.y >= frame.y - TOLERANCE &&
           r.y + r.height <= frame.y + frame.height + TOLERANCE;
}

bool Draws(const Element& element) {
    const Image* image = element.GetComponent<Image>();
    if (image != nullptr && image->color.a > 0) return true;
    const Label* label = element.GetComponent<Label>();
    return label != nullptr && !label->text.empty();
}

// What may cover the whole window: a screen's background and a pop-up's dimmer.
bool IsBackdrop(const Element& element, const Game& game) {
    for (const char* name : {"BG", "Lobby", "Patterns"}) {
        if (element.name == name && game.mainView->IsAncestorOf(element)) return true;
    }
    if (game.gameView->ChildCount() > 0 && &game.gameView->Child(0) == &element) return true;
    const Image* image = element.GetComponent<Image>();
    return image != nullptr && image->GetSprite() == nullptr && image->color.a < 1 &&
           element.Parent() != nullptr && element.Parent()->Parent() == &element.GetStage().Root();
}

// Every shown control, and every element that draws, outside the frame; the machine pictures
// turned out of sight behind the pager's mask and the sparks around them are left out.
void CollectOutside(const Element& element, const Game& game, const Rect& frame,
                    bool is_controls_only, std::vector<std::string>& outside) {
    if (!element.IsActiveInHierarchy() || element.name == "Content") return;
    // A control whole, within reach; a picture or a text across (a label's box may stand
    // taller than its line, as it does on a phone).
    const bool is_control = element.GetComponent<Button>() != nullptr;
    const bool is_out = is_control ? !Inside(element.WorldRect(), frame)
                                   : !is_controls_only && Draws(element) &&
                                         !InsideAcross(element.WorldRect(), frame);
    if (is_out && !IsBackdrop(element, game)) {
        const Rect r = element.WorldRect();
        outside.push_back((element.name.empty() ? std::string("(unnamed)") : element.name) +
                          " at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") size (" +
                          std::to_string(r.width) + ", " + std::to_string(r.height) + ")");
    }
    for (const auto& child : element.Children())
        CollectOutside(*child, game, frame, is_controls_only, outside);
}

std::vector<std::string> OutsideOf(testing::TestGame& run, const Rect& frame,
                                   bool is_controls_only = false) {
    run.app().Frames(2);
    std::vector<std::string> outside;
    CollectOutside(run.stage().Root(), run.game(), frame, is_controls_only, outside);
    return outside;
}

std::string First(const std::vector<std::string>& outside) {
    return outside.empty() ? "" : outside.front();
}

struct WideScreen {
    const char* name;
    Vec2 pixels;
};

void PrintTo(const WideScreen& screen, std::ostream* out) {
    *out << screen.name;
}

class LandscapeFrame : public ::testing::TestWithParam<WideScreen> {
  protected:
    void SetUp() override {
        SecurePrefs prefs(folder.Path(), LogSink{});
        Write(prefs, DailyKey({}), std::chrono::floor<std::chrono::days>(testing::Day(1)));
        run = std::make_unique<testing::TestGame>(
            folder.Path(), testing::TestGameOptions{.screen = GetParam().pixels});
        run->Start();
    }
    Game& game() { return run->game(); }
    // Both shapes are wider than 3:4, so their height sets the scale: the frame is a tablet's
    // 852 x 1136 in the middle of the window, whatever the game thinks its window is.
    static Rect Frame() {
        return Rect::Centered({0, 0}, {MAX_FRAME_ASPECT * DESIGN_HEIGHT, DESIGN_HEIGHT});
    }
    void ExpectInside(const std::string& screen) {
        SCOPED_TRACE(screen);
        const std::vector<std::string> outside = OutsideOf(*run, Frame());
        EXPECT_TRUE(outside.empty())
            << outside.size() << " outside the frame, first: " << First(outside);
    }
    void Close(Element* view, const char* name) {
        if (Element* cover = view->Find(name)) cover->Destroy();
        run->app().Frames(1);
    }

    testing::TempFolder folder;
    std::unique_ptr<testing::TestGame> run;
};

TEST_P(LandscapeFrame, TheFrameIsPortraitAndCentredAndTheWindowWider) {
    const ScreenGeometry& g = run->app().GetApp().Geometry();
    EXPECT_LE(g.WIN_SIZE.x / g.WIN_SIZE.y, MAX_FRAME_ASPECT + 1e-4f);
    EXPECT_GE(g.WIN_SIZE.x, DESIGN_WIDTH);
    EXPECT_FLOAT_EQ(g.WIN_SIZE.y, DESIGN_HEIGHT) << "the frame fills the height";
    EXPECT_GT(g.window_size.x, g.WIN_SIZE.x);
    EXPECT_FLOAT_EQ(g.SAFE_POSITION.x, 0);
    // The sides are the lobby's own background, not the window's black.
    const Element* lobby = run->Find("MainView", "Lobby");
    ASSERT_NE(lobby, nullptr);
    EXPECT_GE(lobby->WorldRect().width, g.window_size.x - TOLERANCE);
}

TEST_P(LandscapeFrame, EveryScreensControlsStayInsideThePortraitFrame) {
    ExpectInside("lobby");
    game().ShowConfirm(*game().mainView, "QUIT?", "body", "QUIT", "CANCEL", nullptr);
    ExpectInside("a question");
    game().mainView->Child(game().mainView->ChildCount() - 1).Destroy();
    game().ShowInfo(*game().mainView);
    ExpectInside("options");
    Close(game().mainView, "Info");
    game().ShowDaily();
    ExpectInside("daily bonus");
    Close(game().mainView, "DailyBonus");

    const std::vector<std::pair<const char*, std::function<void()>>> popups = {
        {"Shop", [&] { game().ShowShop(); }},
        {"Free", [&] { game().ShowFree(); }},
        {"VIP", [&] { game().ShowVIP(); }},
        {"VIP Promotion", [&] { game().ShowVIPPromotion(); }},
    };
    for (const auto& [name, show] : popups) {
        show();
        ExpectInside(name);
        Close(game().shopView, name);
    }
    game().ShowAlert(*game().shopView, "Purchase Completed!", "body", "OK", nullptr);
    ExpectInside("a message");
    game().shopView->Child(0).Destroy();

    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        const auto theme = static_cast<Theme>(n);
        game().StartGame(theme);
        ExpectInside(std::string("machine ") + std::string(ThemeName(theme)));
        game().ShowPaytable(theme);
        ExpectInside(std::string("paytable ") + std::string(ThemeName(theme)));
        Close(game().gameView, "Paytable");
    }
}

// Full screen switched on over a machine with the shop open, and off again: the machine's screen
// and the dimmer follow the window, without building anything anew.
TEST(LandscapeFrameSwitch, AScreenAlreadyBuiltFollowsTheWindowBothWays) {
    testing::TempFolder folder;
    {
        SecurePrefs prefs(folder.Path(), LogSink{});
        Write(prefs, DailyKey({}), std::chrono::floor<std::chrono::days>(testing::Day(1)));
    }
    testing::TestGame run(folder.Path());
    Game& game = run.Start();
    game.StartGame(Theme::triplex4);
    game.ShowShop();
    run.app().Frames(1);
    const Element* screen = &game.gameView->Child(0);

    const ScreenGeometry wide = ComputeScreenGeometry({1920, 1080}, 160);
    game.OnGeometryChanged(wide);
    const Rect frame = Rect::Centered({0, 0}, wide.WIN_SIZE);
    std::vector<std::string> outside = OutsideOf(run, frame);
    EXPECT_TRUE(outside.empty()) << First(outside);
    EXPECT_EQ(&game.gameView->Child(0), screen) << "the same screen, laid out again";
    EXPECT_NEAR(screen->WorldRect().width, wide.window_size.x, TOLERANCE) << "its pattern";
    EXPECT_NEAR(game.shopView->Child(0).WorldRect().width, wide.window_size.x, TOLERANCE)
        << "the shop's dimmer";
    EXPECT_NEAR(game.gameView->Find("Top")->WorldRect().width, wide.WIN_SIZE.x, TOLERANCE);

    // Back in the design window, as the screens were built for it (where a label's box, the
    // shop's strike line, may stand wider than the window, as it always did).
    const ScreenGeometry portrait = ComputeScreenGeometry({640, 1136}, 160);
    game.OnGeometryChanged(portrait);
    outside = OutsideOf(run, Rect::Centered({0, 0}, portrait.WIN_SIZE), true);
    EXPECT_TRUE(outside.empty()) << First(outside);
    EXPECT_NEAR(game.shopView->Child(0).WorldRect().width, DESIGN_WIDTH, TOLERANCE);
    EXPECT_NEAR(screen->WorldRect().width, DESIGN_WIDTH, TOLERANCE);
    EXPECT_NEAR(game.gameView->Find("Top")->WorldRect().width, DESIGN_WIDTH, TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Screens, LandscapeFrame,
                         ::testing::Values(WideScreen{"window1600x900", {1600, 900}},
                                           WideScreen{"fullscreen1920x1080", {1920, 1080}}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace kestrune
