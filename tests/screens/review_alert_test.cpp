// The rate-the-app question of the running game and what its answer stores.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The members are initialised in this order: run must exist before Start() can give the game, and
// the game must have started before the stage is searched for its view. Reordering them would use
// a game that is not there yet.
struct ReviewAlert : ::testing::Test {
    testing::TestGame run;
    Game& game = run.Start();
    Element& view = *run.stage().FindLayer("GameView");
};

TEST_F(ReviewAlert, IsAskedOnlyWhenTheCallerSaysSo) {
    run.game().ShowReviewAlert(view, false);
    EXPECT_EQ(view.ChildCount(), 0u);
}

TEST_F(ReviewAlert, AcceptingStoresTheAnswerAndOpensTheStorePage) {
    run.game().ShowReviewAlert(view, true);
    ASSERT_EQ(view.ChildCount(), 1u);
    view.SetActive(true);                  // shown, as over a machine
    ASSERT_TRUE(run.app().TapName("Ok"));  // RATE NOW
    EXPECT_TRUE(run.game().isReview);
    // The stored answer is read as raw text with an empty fallback, so a missing entry reads
    // differently from the expected "True".
    EXPECT_EQ(run.prefs().GetString("isReview1.2.5", ""), "True");
    EXPECT_THAT(run.OpenedPages(), ElementsAre("https://example.org/kestrune/rate/"));
    EXPECT_EQ(view.ChildCount(), 0u);
}

TEST_F(ReviewAlert, RefusingStoresNothingAndMayAskAgain) {
    view.SetActive(true);
    run.game().ShowReviewAlert(view, true);
    ASSERT_TRUE(run.app().TapName("Cancel"));  // LATER
    EXPECT_FALSE(run.game().isReview);
    EXPECT_EQ(run.prefs().GetString("isReview1.2.5", ""), "");
    EXPECT_THAT(run.OpenedPages(), IsEmpty());
    // Asking again shows that a refusal blocks nothing. One child, not two, means that the refused
    // question had also left the view.
    run.game().ShowReviewAlert(view, true);
    EXPECT_EQ(view.ChildCount(), 1u);
}

}  // namespace
}  // namespace kestrune
