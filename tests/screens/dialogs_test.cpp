// The two dialogs every message and question of the game goes through, on a bare stage.
#include "screens/dialogs/dialogs.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/clock.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/label.hpp"
#include "screens/ad_cadence.hpp"
#include "screens/element_factory.hpp"
#include "screens/popups.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;

// Builds a stage, factory, cadence and pop-ups without a running app. The order of the members
// matters: each is initialised from the ones above it, so moving popups above factory, or place
// above host, would use a member before it exists.
struct Dialogs : ::testing::Test {
    Stage stage;
    ElementFactory factory{stage};
    AdCadence cadence;
    Popups popups{factory, cadence};
    Element& host = *stage.FindLayer("ShopView");
    std::vector<std::string> log;
    DialogPlace place{&host, {640, 1136}, {0, -20}, 100};

    void SetUp() override {
        // The sound goes into the same log as the answers, so one comparison checks both what
        // happened and in which order.
        popups.button_sound = [this] { log.push_back("sound"); };
    }
    // The button whose caption has that name, in the newest dialog.
    Button& ButtonOf(std::string_view caption) {
        // New dialogs are added at the end, so the last child is the newest. The caption is a
        // child of its button, which is why the Button is taken from the label's parent. A dialog
        // must be open when this is called.
        Element* label = host.Child(host.ChildCount() - 1).Find(caption);
        EXPECT_NE(label, nullptr) << caption;
        return *label->Parent()->GetComponent<Button>();
    }
    std::string Text(std::string_view name) {
        return host.Child(host.ChildCount() - 1).Find(name)->GetComponent<Label>()->text;
    }
};

TEST_F(Dialogs, AnAlertShowsItsTextsAndClosesAfterItsCallback) {
    Element& dimmer = BuildAlert(popups, place, "Purchase Failed", "Try again later.", "OK",
                                 [this] { log.push_back("ok"); });
    EXPECT_EQ(dimmer.Parent(), &host);
    EXPECT_EQ(dimmer.size, (Vec2{640, 1136}));
    const Element& panel = dimmer.Child(0);
    EXPECT_EQ(panel.size, (Vec2{560, 360}));
    // The place asks for y -20 with a banner of 100, and the panel ends up 50 higher, at 30.
    EXPECT_EQ(panel.position, (Vec2{0, 30})) << "the pop-up centre, clear of the banner";
    EXPECT_EQ(Text("Title"), "Purchase Failed");
    EXPECT_EQ(Text("Body"), "Try again later.");
    EXPECT_EQ(Text("Ok"), "OK");
    Button& ok = ButtonOf("Ok");
    ok.Click();
    ok.Click();  // a second press in the same frame finds it answered
    EXPECT_THAT(log, ElementsAre("sound", "ok"));
    EXPECT_EQ(host.ChildCount(), 0u);
}

TEST_F(Dialogs, AQuestionAnswersOnceWithTheButtonPressed) {
    // Both rounds use the same host, so the first dialog must be gone before the second is built.
    for (const bool accept : {true, false}) {
        std::vector<bool> answers;
        BuildConfirm(popups, place, "BACK TO LOBBY?", "body", "TO LOBBY", "CANCEL",
                     [&](bool is_ok) { answers.push_back(is_ok); });
        EXPECT_EQ(Text("Ok"), "TO LOBBY");
        EXPECT_EQ(Text("Cancel"), "CANCEL");
        EXPECT_GT(ButtonOf("Ok").GetElement().position.x, 0) << "accept is on the right";
        // Both buttons are looked up before either is pressed, since the first press takes the
        // dialog off the host and a later lookup would find nothing.
        Button& pressed = ButtonOf(accept ? "Ok" : "Cancel");
        Button& other = ButtonOf(accept ? "Cancel" : "Ok");
        pressed.Click();
        other.Click();
        EXPECT_EQ(answers, std::vector<bool>{accept});
        EXPECT_EQ(host.ChildCount(), 0u);
    }
}

TEST_F(Dialogs, AnAnswerMayOpenTheNextDialogOnTheSameHost) {
    // The callback builds a second dialog while the first is being answered. One child afterwards
    // means that closing the first removed that dialog alone and left the new one standing.
    BuildConfirm(popups, place, "VIP RANK UP!", "body", "OK", "LATER",
                 [&](bool) { BuildAlert(popups, place, "next", "body", "OK", nullptr); });
    ButtonOf("Cancel").Click();
    // This has to stop the test on failure, because the next lines index the host's last child.
    ASSERT_EQ(host.ChildCount(), 1u);
    EXPECT_EQ(Text("Title"), "next");
    ButtonOf("Ok").Click();  // no callback: it only closes
    EXPECT_EQ(host.ChildCount(), 0u);
}

TEST(ReviewTexts, NameTheGameInCapitalsWithFiveYellowStars) {
    EXPECT_EQ(ReviewTitle("Kestrune"), "<size=35>Enjoying KESTRUNE?</size>");
    EXPECT_EQ(ReviewBody("Kestrune"),
              "Are your enjoying 'KESTRUNE'? Please rate and review 'KESTRUNE'!\n"
              "<size=45><color=#ffff00ff>★★★★★</color></size>");
}

}  // namespace
}  // namespace kestrune
