/*
 * Drives the counting number display and the sprite-sequence player through a Stage, frame by
 * frame, and checks what the label or image shows. Frames of exactly one fixed step let the timing
 * be checked as step counts, while separate tests with sixtieth-second frames show that the pace
 * follows the fixed steps and not the frames. The number tests collect each tick's value through
 * the audio callback; the sprite tests read the image's path after the frames have run.
 */
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/number.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "tests/support/ui_assets.hpp"

namespace kestrune {
namespace {

constexpr std::int64_t STEP_NS = 5'000'000;  // one fixed step per frame

class NumberTest : public testing::Test {
  protected:
    NumberTest() {
        Element& element = stage.FindLayer("GameView")->AddChild({.name = "Credit"});
        label = &element.AddComponent<Label>();
        number = &element.AddComponent<Number>();
        // The audio callback fires on each counting tick, after the shown value has changed, so it
        // doubles as a recorder. A number set directly adds nothing to the list.
        number->SetAudio([this] { shown.push_back(number->Shown()); });
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            stage.RunFrame(STEP_NS);
    }
    // Counts until the display rests; returns the fixed steps it took.
    int CountToRest(int limit = 100000) {
        int steps = 0;
        while (number->Shown() < number->Target() && steps < limit) {
            Steps(1);
            ++steps;
        }
        return steps;
    }

    Stage stage;
    Label* label = nullptr;
    Number* number = nullptr;
    std::vector<std::int64_t> shown;  // every tick's value
};

struct CountCase {
    std::int64_t target;
    std::size_t ticks;
    std::string last_text;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print the parameter
    // in test output.
    friend void PrintTo(const CountCase& c, std::ostream* out) { *out << "to " << c.target; }
};

class NumberCount : public NumberTest, public testing::WithParamInterface<CountCase> {};

TEST_P(NumberCount, CountsUpInTicksOfTheStepTableAndCompletesOnceOnTheTarget) {
    const CountCase& c = GetParam();
    number->SetNumber(0);
    EXPECT_EQ(label->text, "0");
    int completions = 0;
    number->SetNumberWithAnimation(c.target, [&] { ++completions; });
    EXPECT_TRUE(number->HasPendingCompletion());
    const int steps = CountToRest();
    EXPECT_EQ(shown.size(), c.ticks);
    // The first tick comes a full STEPS_PER_TICK after the start and the rest follow at the same
    // spacing, so 34 ticks take exactly 34 * 15 = 510 steps.
    EXPECT_EQ(steps, static_cast<int>(c.ticks) * Number::STEPS_PER_TICK);
    EXPECT_EQ(shown.back(), c.target);
    EXPECT_EQ(label->text, c.last_text);
    // Running on well past the target gives a repeated completion the chance to show itself.
    Steps(200);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(number->HasPendingCompletion());
}

INSTANTIATE_TEST_SUITE_P(Counts, NumberCount,
                         testing::Values(CountCase{1000, 34, "1,000"},
                                         CountCase{1'000'000, 42, "1,000,000"},
                                         CountCase{1, 1, "1"}));

TEST_F(NumberTest, CountsOnTheFixedStepAtSixtyFramesASecond) {
    int completions = 0;
    // A negative time marks a completion that never ran, which then fails the lower bound below.
    double done_at = -1;
    number->SetNumberWithAnimation(1000, [&] {
        ++completions;
        done_at = stage.Time();
    });
    // A frame of 16.67 ms holds three or four fixed steps of 5 ms, so the count can only end on a
    // frame boundary at or just after 2.55 s.
    for (int frame = 0; frame < 600 && completions == 0; ++frame)
        stage.RunFrame(16'666'667);
    // 34 ticks of 15 fixed steps: 2.55 s, reached in the frame that completes the last step.
    EXPECT_EQ(shown.size(), 34u);
    EXPECT_GE(done_at, 2.55 - 1e-6);
    EXPECT_LT(done_at, 2.55 + 1.0 / 60);
}

TEST_F(NumberTest, TheStepsFromZeroToAThousandFollowTheTable) {
    number->SetNumberWithAnimation(1000, nullptr);
    CountToRest();
    std::vector<std::int64_t> steps;
    std::int64_t before = 0;
    for (std::int64_t value : shown) {
        steps.push_back(value - before);
        before = value;
    }
    // Each step depends on what is left: 1000 - 2 * 321 = 358, then 358 - 10 * 31 = 48, then 48 -
    // 13 * 3 = 9, and nine single steps finish. A band is left once the remainder is 500, 50 or 10
    // or less.
    std::vector<std::int64_t> expected;
    expected.insert(expected.end(), 2, 321);
    expected.insert(expected.end(), 10, 31);
    expected.insert(expected.end(), 13, 3);
    expected.insert(expected.end(), 9, 1);
    EXPECT_EQ(steps, expected);
}

TEST_F(NumberTest, ALowerTargetShowsAtOnceAndAnEqualOneMovesNothing) {
    number->SetNumber(5000);
    int completions = 0;
    // Counting only goes up. A lower target is set at once, without ticks, and its completion is
    // neither kept nor run; a target equal to the shown value behaves the same way.
    number->SetNumberWithAnimation(1200, [&] { ++completions; });
    EXPECT_EQ(label->text, "1,200");
    EXPECT_FALSE(number->HasPendingCompletion());
    number->SetNumberWithAnimation(1200, [&] { ++completions; });
    Steps(300);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(NumberTest, SettingTheNumberMidCountDropsTheCompletionUnlessTheCallerRunsItFirst) {
    int completions = 0;
    number->SetNumberWithAnimation(900, [&] { ++completions; });
    // 45 steps are three ticks, which bring the display to 321, 642 and 673, so the count to 900
    // is still under way.
    Steps(45);
    ASSERT_TRUE(number->HasPendingCompletion());
    // Running the completion by hand also uses it up: the count stays at 1 through the 300 steps
    // that follow.
    number->RunPendingCompletion();  // what a caller does before it sets the display
    number->SetNumber(50);
    Steps(300);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(label->text, "50");

    // Adding 10 instead of 1 would make a wrongly run second completion stand out as 11.
    number->SetNumberWithAnimation(900, [&] { completions += 10; });
    Steps(45);
    number->SetNumber(60);  // as the display itself: the pending completion never runs
    Steps(300);
    EXPECT_EQ(completions, 1);
}

TEST_F(NumberTest, ReTargetingReplacesTheCompletion) {
    std::vector<int> calls;
    number->SetNumberWithAnimation(100, [&] { calls.push_back(1); });
    // Two ticks show 31 and then 62, so the new target arrives before the first count has reached
    // 100.
    Steps(30);
    number->SetNumberWithAnimation(200, [&] { calls.push_back(2); });
    CountToRest();
    Steps(30);
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(NumberTest, AHiddenCounterWaitsWhereItWas) {
    number->SetNumberWithAnimation(1000, nullptr);
    // Ten ticks reach 890: two of 321 and eight of 31. The 600 hidden steps would be 40 ticks,
    // more than the 24 still needed, so a count that went on while hidden would have finished.
    Steps(150);
    const std::int64_t before = number->Shown();
    label->GetElement().SetActive(false);
    Steps(600);
    EXPECT_EQ(number->Shown(), before);
    label->GetElement().SetActive(true);
    CountToRest();
    EXPECT_EQ(number->Shown(), 1000);
}

class SpriteAnimationTest : public testing::Test {
  protected:
    SpriteAnimationTest() {
        for (int frame = 0; frame < 3; ++frame) {
            // Each frame gets its own width, so the size taken by the image tells which sprite it
            // came from.
            assets.AddSprite("Images/bonus_frame/0" + std::to_string(frame), 240 + frame, 330);
        }
        assets.AddSprite("Images/single/00", 10, 10);
        resources = assets.MakeResources();
        stage.resources = resources.get();
    }
    // Points `image` at the newest animation's image, so Shown() follows the last one made and
    // must not be called before the first.
    SpriteAnimation& NewAnimation() {
        Element& element = stage.FindLayer("GameView")->AddChild({.name = "BonusEffect"});
        image = &element.AddComponent<Image>();
        return element.AddComponent<SpriteAnimation>();
    }
    std::string Shown() const { return image->SpritePath(); }

    // The order matters on destruction: members go in reverse, so the stage, which holds a plain
    // pointer to the resources, is gone before them, and the assets go last.
    ui_test::UiAssets assets;
    std::unique_ptr<Resources> resources;
    Stage stage;
    Image* image = nullptr;
};

TEST_F(SpriteAnimationTest, AtSevenFramesASecondTheImageChangesEvery28StepsAndLoops) {
    // There are 200 fixed steps in a second; 200 / 7 = 28.57 is cut down to 28, not rounded to 29.
    EXPECT_EQ(SpriteAnimation::StepsPerFrame(7), 28);
    EXPECT_EQ(SpriteAnimation::StepsPerFrame(5), 40);
    EXPECT_EQ(SpriteAnimation::StepsPerFrame(2), 100);
    SpriteAnimation& animation = NewAnimation();
    animation.SetSprites("Images/bonus_frame", 5);
    EXPECT_EQ(Shown(), "Images/bonus_frame/00");
    EXPECT_EQ(image->GetElement().size.x, 240.0f);
    EXPECT_TRUE(animation.isStopped);
    // The rate given here sets the pace, not the 5 given to SetSprites: the changes below lie 28
    // steps apart, not 40.
    animation.Play(7, true);
    std::vector<std::pair<int, std::string>> changes;
    std::string last = Shown();
    for (int step = 1; step <= 28 * 4; ++step) {
        stage.RunFrame(STEP_NS);
        if (Shown() != last) {
            last = Shown();
            changes.emplace_back(step, last);
        }
    }
    // The first tick shows frame 0 again, so the picture first changes on the second.
    const std::vector<std::pair<int, std::string>> expected{{56, "Images/bonus_frame/01"},
                                                            {84, "Images/bonus_frame/02"},
                                                            {112, "Images/bonus_frame/00"}};
    EXPECT_EQ(changes, expected);
}

TEST_F(SpriteAnimationTest, ChangesFramesOnTheFixedStepAtSixtyFramesASecond) {
    SpriteAnimation& animation = NewAnimation();
    animation.SetSprites("Images/bonus_frame", 5);
    animation.Play(7, true);
    double changed_at = -1;
    for (int frame = 0; frame < 120 && changed_at < 0; ++frame) {
        // Step 56 falls in the 17th frame, which ends at about 0.283 s, inside the one-frame
        // window checked below.
        stage.RunFrame(16'666'667);
        if (Shown() != "Images/bonus_frame/00") changed_at = stage.Time();
    }
    // The second tick, 56 fixed steps (0.28 s) in, shows the next picture.
    EXPECT_GE(changed_at, 0.28 - 1e-6);
    EXPECT_LT(changed_at, 0.28 + 1.0 / 60);
}

TEST_F(SpriteAnimationTest, StoppingHidesTheImageUnlessAskedToKeepIt) {
    SpriteAnimation& animation = NewAnimation();
    animation.SetSprites("Images/bonus_frame", 5);
    animation.Play(7, true);
    animation.Stop(false);
    EXPECT_FALSE(image->GetElement().IsActiveSelf());
    // Playing again must reactivate the element that the stop before it hid.
    animation.Play(7, false);
    EXPECT_TRUE(image->GetElement().IsActiveSelf());
    animation.Stop(true);
    EXPECT_TRUE(animation.isStopped);
    EXPECT_TRUE(image->GetElement().IsActiveSelf());
}

TEST_F(SpriteAnimationTest, OneFrameShowsWithoutRunningAndNoFramesShowNothing) {
    SpriteAnimation& single = NewAnimation();
    single.SetSprites("Images/single", 7);
    single.Play(7, true);
    EXPECT_TRUE(single.isStopped);
    EXPECT_EQ(Shown(), "Images/single/00");

    // From here `image` belongs to this second animation, so the final check looks at the one
    // without sprites.
    SpriteAnimation& none = NewAnimation();
    none.SetSprites("Images/missing", 7);
    none.Play(7, true);
    EXPECT_TRUE(none.isStopped);
    EXPECT_FALSE(image->GetElement().IsActiveSelf());
}

}  // namespace
}  // namespace kestrune
