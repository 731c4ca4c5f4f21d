// The lobby in the running game: its fourteen machines in order, paging by finger, wheel and
// keys, opening a machine and coming back, and the way out of every pop-up by Escape.
#include "screens/lobby/lobby.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/reel/reel.hpp"
#include "play/spin/spin_cycle.hpp"
#include "screens/game/game_screen.hpp"
#include "screens/lobby/paging.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/lobby/lobby_keys.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/kept_folder_game.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

class Lobby : public testing::KeptFolderGame {
  protected:
    void SetUp() override {
        // The daily bonus already collected today: nothing lies over the lobby.
        Store(DailyKey({}), std::chrono::floor<std::chrono::days>(testing::Day(1)));
        Start();
    }
    Game& game() { return run->game(); }
    int32_t Page() { return game().GetLobby().Pager()->CurrentPage(); }
    void Key(SDL_Keycode key) {
        HandleLobbyKey(game(), key);
        run->app().Frames(1);
    }
    void Settle() { run->app().Wait(1.5); }
    Element& Layer(std::string_view name) { return *run->stage().FindLayer(name); }
    std::size_t Dialogs(std::string_view layer) { return Layer(layer).ChildCount(); }
};

TEST_F(Lobby, ShowsTheFourteenMachinesInLobbyOrder) {
    const char* names[] = {"american", "x5",         "x2345",        "triple",  "bigbonus",
                           "deluxe",   "wildcherry", "tripledouble", "rwb",     "x10",
                           "x50",      "x100",       "triple9",      "triplex4"};
    Element* content = run->Find("MainView", "Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->ChildCount(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        const Element& page = content->Child(i);
        EXPECT_EQ(page.name, names[i]);
        EXPECT_FLOAT_EQ(page.position.x, 180 + 360.0f * static_cast<float>(i) - 2520);
        const Element& picture = page.Child(page.ChildCount() - 1);
        EXPECT_EQ(picture.GetComponent<Image>()->SpritePath(),
                  std::string("Images/theme_") + names[i]);
    }
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(run->Find("MainView", "Prev")->GetComponent<Button>()->IsInteractable());
}

// The first frame decodes the machine pictures it shows (the page and the edge of its
// neighbour); the others are decoded when a turn brings them into view.
TEST_F(Lobby, DecodesOnlyTheMachinePicturesInView) {
    const Element* content = run->Find("MainView", "Content");
    ASSERT_NE(content, nullptr);
    auto decoded = [&] {
        std::vector<bool> pages;
        for (std::size_t i = 0; i < content->ChildCount(); ++i) {
            const Element& page = content->Child(i);
            const Image* picture = page.Child(page.ChildCount() - 1).GetComponent<Image>();
            pages.push_back(picture->GetSprite() != nullptr && picture->GetSprite()->IsDecoded());
        }
        return pages;
    };
    run->app().GetApp().Paint();
    std::vector<bool> expected(14, false);
    expected[0] = expected[1] = true;
    EXPECT_EQ(decoded(), expected);

    Key(SDLK_RIGHT);
    Settle();
    run->app().GetApp().Paint();
    expected[2] = true;
    EXPECT_EQ(decoded(), expected);
}

TEST_F(Lobby, OpensAtTheMachineLastPlayed) {
    Store(ThemeIndexKey(), 13);
    Start();
    EXPECT_EQ(Page(), 13);
    EXPECT_FALSE(run->Find("MainView", "Next")->GetComponent<Button>()->IsInteractable());
    EXPECT_TRUE(run->Find("MainView", "Prev")->GetComponent<Button>()->IsInteractable());
}

TEST_F(Lobby, PagesByFingerWheelAndKeys) {
    HeadlessApp& app = run->app();
    app.Drag({100, 0}, {70, 0}, 0.3);  // the content moves less than the threshold
    Settle();
    EXPECT_EQ(Page(), 0);
    app.Drag({200, 0}, {-250, 0}, 0.5);  // far, but one page at most
    Settle();
    EXPECT_EQ(Page(), 1);
    app.Drag({-200, 0}, {100, 0}, 0.5);
    Settle();
    EXPECT_EQ(Page(), 0);

    app.GetApp().Input().Wheel({0, 0}, {0, -1});
    app.GetApp().Input().Wheel({0, 0}, {0, -1});
    Settle();
    EXPECT_EQ(Page(), 2);

    Key(SDLK_RIGHT);
    Key(SDLK_RIGHT);
    Key(SDLK_RIGHT);
    Settle();
    EXPECT_EQ(Page(), 5);
    Key(SDLK_LEFT);
    Settle();
    EXPECT_EQ(Page(), 4);
}

TEST_F(Lobby, EnterOpensTheMachineInTheMiddleAndEscapeComesBack) {
    Key(SDLK_RIGHT);
    Key(SDLK_RETURN);
    EXPECT_TRUE(game().isPlaying);
    EXPECT_FALSE(Layer("MainView").IsActiveSelf());
    EXPECT_TRUE(Layer("GameView").IsActiveSelf());
    EXPECT_EQ(game().tables._theme, Theme::x5) << "the machine of page 1 is built";
    Key(SDLK_RIGHT);  // the lobby's keys wait while a machine is shown
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(game().isPlaying);
    EXPECT_TRUE(Layer("MainView").IsActiveSelf());
    EXPECT_FALSE(Layer("GameView").IsActiveSelf());
    EXPECT_EQ(Page(), 1);
}

// The interstitial is not ready here, so the loading cover goes at once; the screen may sleep
// again; the reels stop where they are.
TEST_F(Lobby, ComingBackStopsTheReelsAndLetsTheScreenSleep) {
    ASSERT_TRUE(run->app().TapName("american"));
    Element& reel_element = Layer("GameView").AddChild({.name = "Reel_0_0"});
    Reel& reel = reel_element.AddComponent<Reel>();
    const std::vector<int32_t> strip = {11, 20, 30, 40, 50, 60, 70, 0, 10};
    reel.InitReel(nullptr, "american", 0, 0, strip, 0);
    game().GetGameScreen().reelObject[0][0] = &reel;
    reel.SpinReel(0);
    run->app().GetApp().KeepScreenAwake(true);
    run->app().Wait(0.5);
    ASSERT_TRUE(reel.IsSpinning());

    game().GoLobby();
    run->app().Frames(1);
    EXPECT_FALSE(reel.IsSpinning());
    EXPECT_FALSE(run->app().GetApp().IsScreenKeptAwake());
    EXPECT_EQ(Dialogs("MainView"), 1u) << "the LOADING cover is gone";
}

// However often machines are opened and left, the lobby is the same afterwards: no element and
// no timed sequence stays behind.
TEST_F(Lobby, OpeningEachMachineAndComingBackLeavesNothingBehind) {
    ASSERT_TRUE(run->app().TapName("american"));
    Key(SDLK_ESCAPE);
    run->app().Wait(1);
    const nlohmann::json before = testing::StructureOf(run->app().Dump());
    const std::size_t sequences = run->stage().LiveSequenceCount();
    for (int32_t page = 0; page < THEME_COUNT; ++page) {
        SCOPED_TRACE(page);
        game().GetLobby().OpenLobbyPage(page);
        run->app().Frames(2);
        EXPECT_TRUE(game().isPlaying);
        Key(SDLK_ESCAPE);
        run->app().Frames(2);
        EXPECT_FALSE(game().isPlaying);
        EXPECT_EQ(Page(), page);
    }
    game().GetLobby().OpenLobbyPage(0);
    Key(SDLK_ESCAPE);
    run->app().Wait(1);
    EXPECT_EQ(testing::StructureOf(run->app().Dump()), before);
    EXPECT_EQ(run->stage().LiveSequenceCount(), sequences);
    EXPECT_LE(Layer("GameView").ChildCount(), 1u) << "one machine's screen at most";
}

TEST_F(Lobby, EscapeTakesTheWayOutOfTheTopmostPopup) {
    // A message over the shop layer: its one button.
    int oks = 0;
    game().ShowAlert(Layer("ShopView"), "FREE CREDITS EARNED", "You earned 300 Free Credits!", "OK",
                     [&] { ++oks; });
    // A question over the lobby, under it: it waits its turn.
    std::vector<bool> answers;
    game().ShowConfirm(Layer("MainView"), "VIP RANK UP!", "body", "OK", "LATER",
                       [&](bool is_ok) { answers.push_back(is_ok); });
    Key(SDLK_RIGHT);
    Key(SDLK_RETURN);
    EXPECT_EQ(Page(), 0) << "the lobby's keys wait under a pop-up";
    EXPECT_FALSE(game().isPlaying);

    Key(SDLK_ESCAPE);
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(answers.empty());
    Key(SDLK_ESCAPE);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "Escape refuses";
    EXPECT_EQ(Dialogs("ShopView"), 0u);
    EXPECT_EQ(Dialogs("MainView"), 1u);
    EXPECT_FALSE(game().isPlaying);
}

TEST_F(Lobby, TheDailyDialogIsLeftOnlyByCollecting) {
    Store(DailyKey({}), std::chrono::floor<std::chrono::days>(testing::Day(0)));
    Start();
    ASSERT_TRUE(game().GetBonuses().isDailyView);
    run->app().Wait(8);
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(game().GetBonuses().isDailyView);
    EXPECT_EQ(game().Credit(), 2500);
}

TEST_F(Lobby, EscapeDuringASpinAsksBeforeLeavingTheMachine) {
    ASSERT_TRUE(run->app().TapName("american"));
    const std::size_t screen = Dialogs("GameView");  // the machine's own screen, when built
    game().GetSpinCycle().isSpinning = true;
    game().GetSpinCycle().isAuto = true;
    Key(SDLK_ESCAPE);
    ASSERT_EQ(Dialogs("GameView"), screen + 1);
    Element& question = Layer("GameView").Child(screen);
    ASSERT_NE(question.Find("Title"), nullptr);
    EXPECT_EQ(question.Find("Title")->GetComponent<Label>()->text, "BACK TO LOBBY?");
    Key(SDLK_ESCAPE);  // CANCEL: the spin goes on
    EXPECT_TRUE(game().isPlaying);
    EXPECT_TRUE(game().GetSpinCycle().isSpinning);
    EXPECT_EQ(Dialogs("GameView"), screen);

    Key(SDLK_ESCAPE);
    ASSERT_TRUE(run->app().TapName("Ok"));  // TO LOBBY
    EXPECT_FALSE(game().isPlaying);
    EXPECT_FALSE(game().GetSpinCycle().isSpinning);
    EXPECT_FALSE(game().GetSpinCycle().isAuto) << "auto-spin goes off";
}

}  // namespace
}  // namespace kestrune
