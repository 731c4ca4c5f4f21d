// The desktop's keys over the whole game: the way out (Escape's QUIT? question, Ctrl+Q), the
// lobby's paging keys, Enter on a dialog's default button, and the keyboard's focus over the
// buttons of the screens and pop-ups, pressed as a player does through the app.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/label.hpp"
#include "screens/control_focus.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/lobby/paging.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/lobby/lobby_keys.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/kept_folder_game.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

class DesktopKeys : public testing::KeptFolderGame {
  protected:
    void SetUp() override {
        // The daily bonus already collected today: nothing lies over the lobby.
        Store(DailyKey({}), std::chrono::floor<std::chrono::days>(testing::Day(1)));
        Start();
    }
    Game& game() { return run->game(); }
    void Press(std::string_view key) { ASSERT_TRUE(run->app().Key(key)) << key; }
    Element& Layer(std::string_view name) { return *run->stage().FindLayer(name); }
    // The control that wears the focus ring, or none.
    const Element* Focused() { return WithRing(run->stage().Root()); }
    std::string FocusedName() {
        const Element* focused = Focused();
        return focused != nullptr ? focused->name : "(none)";
    }
    static const Element* WithRing(const Element& element) {
        for (const auto& child : element.Children()) {
            if (child->name == FOCUS_RING_NAME && child->IsActiveInHierarchy()) return &element;
            if (const Element* found = WithRing(*child)) return found;
        }
        return nullptr;
    }
    std::string TopTitle(std::string_view layer) {
        Element& view = Layer(layer);
        if (view.ChildCount() == 0) return "";
        const Element* title = view.Child(view.ChildCount() - 1).Find("Title");
        return title != nullptr ? title->GetComponent<Label>()->text : "";
    }
};

// Counts the SDL_QUIT events handed to SDL's queue, as closing the window hands one.
struct QuitWatch {
    QuitWatch() { SDL_AddEventWatch(&Count, this); }
    ~QuitWatch() { SDL_DelEventWatch(&Count, this); }
    QuitWatch(const QuitWatch&) = delete;
    QuitWatch& operator=(const QuitWatch&) = delete;
    static int Count(void* self, SDL_Event* event) {
        if (event->type == SDL_QUIT) ++static_cast<QuitWatch*>(self)->quits;
        return 1;
    }
    int quits = 0;
};

TEST_F(DesktopKeys, EscapeInTheLobbyAsksToQuitAndOnlyQuitQuits) {
    QuitWatch watch;
    Press("Escape");
    EXPECT_EQ(TopTitle("MainView"), QUIT_TITLE);
    Press("Escape");  // its refusing button: CANCEL
    EXPECT_EQ(TopTitle("MainView"), "");
    EXPECT_TRUE(run->app().GetApp().IsRunning());

    Press("Escape");
    Press("Return");  // the confirming button, QUIT
    EXPECT_FALSE(run->app().GetApp().IsRunning());
    EXPECT_EQ(watch.quits, 1) << "the quit goes the way a closed window's does";
}

TEST_F(DesktopKeys, CtrlQQuitsFromAnywhereAndQAloneDoesNot) {
    QuitWatch watch;
    game().ShowShop();
    run->app().Frames(1);
    Press("Q");
    EXPECT_TRUE(run->app().GetApp().IsRunning());
    Press("Ctrl+Q");
    EXPECT_FALSE(run->app().GetApp().IsRunning());
    EXPECT_EQ(watch.quits, 1);
}

TEST_F(DesktopKeys, PagingKeysTurnTheLobby) {
    struct Case {
        const char* key;
        int32_t from;
        int32_t to;
    };
    const Case cases[] = {{"Home", 5, 0},   {"End", 5, 13},   {"PageDown", 5, 6},
                          {"PageUp", 5, 4}, {"PageUp", 0, 0}, {"PageDown", 13, 13},
                          {"End", 13, 13},  {"Home", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.from));
        game().GetLobby().Pager()->Adjust(c.from);
        Press(c.key);
        run->app().Wait(1.5);
        EXPECT_EQ(game().GetLobby().Pager()->CurrentPage(), c.to);
    }
    EXPECT_FALSE(game().isPlaying);
}

TEST_F(DesktopKeys, EnterPressesADialogsDefaultButton) {
    std::vector<bool> answers;
    game().ShowConfirm(Layer("MainView"), "VIP RANK UP!", "body", "OK", "LATER",
                       [&](bool is_ok) { answers.push_back(is_ok); });
    int oks = 0;
    game().ShowAlert(Layer("ShopView"), "Purchase Failed", "body", "OK", [&] { ++oks; });
    Press("Return");  // the message on top: its one button
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(answers.empty());
    Press("Return");  // then the question: its confirming button
    EXPECT_EQ(answers, std::vector<bool>{true});
    Press("Return");  // nothing open: the lobby's own Enter opens the machine in the middle
    EXPECT_TRUE(game().isPlaying);
}

TEST_F(DesktopKeys, EnterCollectsTheDailyBonus) {
    Store(DailyKey({}), std::chrono::floor<std::chrono::days>(testing::Day(0)));
    Start();
    ASSERT_TRUE(game().GetBonuses().isDailyView);
    const int64_t before = game().Credit();
    run->app().Wait(8);
    Press("Return");
    run->app().Wait(3);
    EXPECT_FALSE(game().GetBonuses().isDailyView);
    EXPECT_GT(game().Credit(), before);
}

TEST_F(DesktopKeys, TabAndTheArrowsMoveAVisibleFocusOverAPopupAndEnterPressesIt) {
    game().ShowShop();
    run->app().Frames(1);
    EXPECT_EQ(Focused(), nullptr) << "no ring before the keyboard is used";
    Press("Tab");
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(FocusedName(), "") << "the close button, top right, comes first";
    Press("Shift+Tab");  // wraps round to the last one: the video button, bottom left
    EXPECT_EQ(FocusedName(), "FreeCoinsVideo");
    Press("Up");
    EXPECT_EQ(FocusedName(), "VIPRow");
    Press("Up");
    EXPECT_EQ(FocusedName(), "Pack1");
    Press("Right");
    EXPECT_EQ(FocusedName(), "Buy1");
    Press("Left");
    EXPECT_EQ(FocusedName(), "Pack1");

    // The ring is drawn over its control, larger than it, and takes no touch.
    const Element* ring = Focused()->Find(FOCUS_RING_NAME);
    ASSERT_NE(ring, nullptr);
    EXPECT_GT(ring->size.x, Focused()->size.x);
    EXPECT_EQ(ring->SiblingIndex(), Focused()->ChildCount() - 1);

    Press("Tab");
    Press("Shift+Tab");
    EXPECT_EQ(FocusedName(), "Pack1");
    // Back to the close button and press it: the shop closes.
    while (FocusedName() != "")
        Press("Shift+Tab");
    Press("Return");
    run->app().Frames(2);
    EXPECT_EQ(Layer("ShopView").ChildCount(), 0u);
}

TEST_F(DesktopKeys, AScreenOpenedByTheKeyboardTakesTheFocusAndGivesItBackWhenItCloses) {
    // Tab along the lobby's top bar to the settings button.
    for (int i = 0; i < 10 && FocusedName() != "Settings"; ++i)
        Press("Tab");
    ASSERT_EQ(FocusedName(), "Settings");
    Press("Return");
    ASSERT_NE(Layer("MainView").Find("Info"), nullptr) << "the options screen is open";
    EXPECT_EQ(FocusedName(), "Close") << "its first control has the focus";
    Press("Escape");
    run->app().Frames(2);
    EXPECT_EQ(Layer("MainView").Find("Info"), nullptr);
    EXPECT_EQ(FocusedName(), "Settings") << "the lobby has its focus back";

    // A tap hides the ring until the keyboard moves it again.
    run->app().Tap({0, 0});
    EXPECT_EQ(Focused(), nullptr);
}

TEST_F(DesktopKeys, TheRingOfAMachinesPictureGoesRoundThePicture) {
    for (int i = 0; i < 10 && FocusedName() != "american"; ++i)
        Press("Tab");
    ASSERT_EQ(FocusedName(), "american");
    const Element* page = Focused();
    const Element* ring = page->Find(FOCUS_RING_NAME);
    const Element& picture = page->Child(page->ChildCount() - 2);  // the ring came last
    EXPECT_GT(ring->size.x, picture.size.x) << "the page has no size of its own";
    EXPECT_GT(ring->size.y, picture.size.y);
    Press("Return");
    EXPECT_TRUE(game().isPlaying) << "Enter opens the machine";
}

// The top bar's buttons reach up to the window's edge: their ring is drawn whole inside it, and
// still stands clear of the button on the sides that have room.
TEST_F(DesktopKeys, TheRingOfAButtonAtTheWindowsEdgeStaysInTheWindow) {
    const Rect window = Rect::Centered({0, 0}, game().WIN_SIZE);
    for (int i = 0; i < 10 && FocusedName() != "Settings"; ++i)
        Press("Tab");
    ASSERT_EQ(FocusedName(), "Settings");
    const Rect button = Focused()->WorldRect();
    const Rect ring = Focused()->Find(FOCUS_RING_NAME)->WorldRect();
    EXPECT_LE(ring.y + ring.height, window.y + window.height + 0.5f) << "its top is in sight";
    EXPECT_GE(ring.y + ring.height, button.y + button.height - 0.5f);
    EXPECT_LT(ring.y, button.y) << "below the button it stands clear";
    EXPECT_LT(ring.x, button.x);
    EXPECT_GT(ring.x + ring.width, button.x + button.width);
}

TEST_F(DesktopKeys, TheMachinesScreenIsPlayedFromTheKeyboard) {
    Press("Return");  // the machine in the middle
    ASSERT_TRUE(game().isPlaying);
    for (int i = 0; i < 12 && FocusedName() != "PaytableButton"; ++i)
        Press("Tab");
    ASSERT_EQ(FocusedName(), "PaytableButton");
    Press("Return");
    EXPECT_NE(Layer("GameView").Find("Paytable"), nullptr);
    Press("Escape");
    run->app().Frames(2);
    EXPECT_EQ(Layer("GameView").Find("Paytable"), nullptr);
    EXPECT_EQ(FocusedName(), "PaytableButton");
}

}  // namespace
}  // namespace kestrune
