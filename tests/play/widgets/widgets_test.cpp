/*
 * Checks the small animated widgets and the hold button by running a stage for a set time and
 * comparing colour, scale, position or reports with values worked out by hand. The fixture turns
 * seconds into frames of a chosen length, and a bare coloured graphic stands in wherever a widget
 * needs something to tint. Some widgets advance on frame time, the number on fixed steps and the
 * blinking on the app clock, so frame lengths and the time already run are part of what a test
 * sets up.
 */
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/core/graphic.hpp"
#include "platform/core/stage.hpp"
#include "play/reel/item.hpp"
#include "play/widgets/effect.hpp"
#include "play/widgets/float.hpp"
#include "play/widgets/hold_button.hpp"
#include "play/widgets/number.hpp"
#include "play/widgets/object_animation.hpp"
#include "play/widgets/text_animation.hpp"

namespace kestrune {
namespace {

// A plain coloured graphic, enough for the widgets that only read and write a colour.
class Swatch : public Graphic {
  public:
    using Graphic::Graphic;
    std::string_view Kind() const override { return "Swatch"; }
};

// A stage driven frame by frame with exact frame lengths.
class WidgetTest : public testing::Test {
  protected:
    static constexpr std::int64_t MS = 1'000'000;

    Element& NewElement() { return stage.FindLayer("GameView")->AddChild({.name = "Widget"}); }
    // Runs frames of `frame_ms` until `seconds` have passed.
    void Run(double seconds, std::int64_t frame_ms = 10) {
        // Adding 0.5 before the cast rounds to the nearest frame; without it a product such as
        // 51.999 would lose a frame.
        const auto frames =
            static_cast<int>(seconds * 1000.0 / static_cast<double>(frame_ms) + 0.5);
        for (int i = 0; i < frames; ++i)
            stage.RunFrame(frame_ms * MS);
    }

    Stage stage;
};

TEST_F(WidgetTest, AFlashFromClearRisesToFullOpacityAndEndsClearAgain) {
    Element& element = NewElement();
    auto& image = element.AddComponent<Swatch>();
    image.color = {1, 1, 1, 0};
    auto& effect = element.AddComponent<Effect>();
    Run(0.01);  // Start
    effect.RunEffect(2, 1, 0, 1);
    Run(1.0);
    // Alpha rises from 0 to 1 in one second, so a 10 ms frame moves it by 0.01; the tolerance
    // allows for being about one frame off.
    EXPECT_NEAR(image.color.a, 1.0f, 0.011f);
    Run(0.5);
    EXPECT_NEAR(image.color.a, 0.5f, 0.011f);
    Run(0.52);  // past 2 s: the flash is over
    EXPECT_FALSE(effect.isRunningEffect);
    EXPECT_EQ(image.color, (Color{1, 1, 1, 0}));
}

TEST_F(WidgetTest, AFlashPaintsWhiteAndGivesTheImageItsOwnColourBack) {
    Element& element = NewElement();
    auto& image = element.AddComponent<Swatch>();
    image.color = {0.2f, 0.4f, 0.6f, 0.8f};
    auto& effect = element.AddComponent<Effect>();
    effect.RunEffect(1, 0, 0.5f, 1);  // without end
    // With 0 as the second argument the flash has no end: after more than seven periods it is
    // still running, and only StopEffect restores the colour.
    Run(7.3);
    EXPECT_TRUE(effect.isRunningEffect);
    EXPECT_EQ(image.color.r, 1.0f);
    effect.StopEffect();
    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
}

TEST_F(WidgetTest, APopSwellsAndShrinksEachPeriodThenRemovesItsElement) {
    Element& element = NewElement();
    auto& effect = element.AddComponent<Effect>();
    element.scale = {0, 0};
    // The Ref becomes false when the element is destroyed, so the removal can be checked without
    // touching `element`, which must not be used after that.
    Ref<Element> banner = &element;
    effect.RunPop(1, 2, 0.75f, 1);
    Run(0.5);
    EXPECT_NEAR(element.scale.x, 1.0f, 0.021f);
    Run(0.5);
    EXPECT_NEAR(element.scale.x, 0.75f, 0.021f);
    Run(0.5);
    EXPECT_NEAR(element.scale.y, 1.0f, 0.021f);
    // This brings the total to 2.02 s, just past the two periods of one second.
    Run(0.52);
    EXPECT_FALSE(banner);
}

TEST_F(WidgetTest, APopGrowsToItsMaximumIn100MillisecondsAndSettles67MillisecondsLater) {
    Element& element = NewElement();
    auto& pop = element.AddComponent<ObjectAnimation>();
    // Status 1 is growing, 0 settling and -1 finished. Scale changes by 3 per second, so 1 to 1.3
    // takes 0.1 s and 1.3 to 1.1 takes 0.067 s; other scales would take other times.
    pop.Pop(1, 1.3f, 1.1f);
    EXPECT_EQ(element.scale.x, 1.0f);
    // Frames of 5 ms until each phase ends.
    auto frames_while = [&](int status) {
        int frames = 0;
        while (pop.status == status && frames < 1000) {
            stage.RunFrame(5 * MS);
            ++frames;
        }
        return frames;
    };
    EXPECT_NEAR(frames_while(1), 20, 1);  // 0.1 s
    // Each phase ends exactly on its goal, although a whole frame's change could have carried the
    // scale past it.
    EXPECT_FLOAT_EQ(element.scale.x, 1.3f);
    EXPECT_NEAR(frames_while(0), 13, 1);  // 0.067 s
    EXPECT_EQ(pop.status, -1);
    EXPECT_FLOAT_EQ(element.scale.x, 1.1f);
    EXPECT_FLOAT_EQ(element.scale.y, 1.1f);
}

TEST_F(WidgetTest, AFloatRestsAtItsBaseAndReachesItsHeightHalfWayThroughThePeriod) {
    Element& element = NewElement();
    element.position = {7, 0};
    auto& bob = element.AddComponent<Float>();
    // The height follows base + height * (1 - p * p), with p going from -1 to 1 over the period:
    // 10 at the start, 40 after one second, 32.5 at 1.5 s and 10 again at 2 s.
    bob.RunFloat(2, 10, 30);
    bob.RunFloat(5, 0, 0);  // ignored while floating
    Run(1.0);
    EXPECT_NEAR(element.position.y, 40.0f, 0.01f);
    Run(0.5);
    EXPECT_NEAR(element.position.y, 10 + 30 * 0.75f, 0.2f);  // p = 0.5: 1 - 0.25
    Run(0.5);
    EXPECT_NEAR(element.position.y, 10.0f, 0.01f);
    EXPECT_EQ(element.position.x, 7.0f);
    // Stopping puts y at the value given, not back at the float's base.
    bob.StopFloat(-4);
    EXPECT_EQ(element.position.y, -4.0f);
    EXPECT_FALSE(bob.isFloating);
}

struct HoldCase {
    const char* name;
    double held_seconds;
    bool leaves_first;
    std::vector<bool> reports;
    friend void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }
};

class HoldButtonTest : public WidgetTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(HoldButtonTest, ReportsAHoldOnceOrAShortPressOnRelease) {
    const HoldCase& c = GetParam();
    Element& element = NewElement();
    auto& hold = element.AddComponent<HoldButton>();
    std::vector<bool> reports;
    hold.Init([&](bool held) { reports.push_back(held); }, 1.5f);
    Run(0.01);
    hold.OnPointerDown({});
    Run(c.held_seconds);
    if (c.leaves_first) {
        hold.OnPointerLeave({});
        // Half a second held plus this second would make up the 1.5 s threshold, so a timer that
        // kept running after the leave would report true.
        Run(1.0);  // time after a leave does not count
    }
    hold.OnPointerUp({});
    // The whole list is compared, so a hold already reported at the threshold must not be followed
    // by a second report on release.
    EXPECT_EQ(reports, c.reports);
}

// With 10 ms frames, 1.48 s and 1.51 s lie closely on either side of the 1.5 s threshold. The
// lambda supplies test names, which GoogleTest requires to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Holds, HoldButtonTest,
    testing::Values(HoldCase{"ReleasedAfterOneSecond", 1.0, false, {false}},
                    HoldCase{"ReleasedJustBeforeTheThreshold", 1.48, false, {false}},
                    HoldCase{"HeldToTheThreshold", 1.51, false, {true}},
                    HoldCase{"LeftBeforeTheThreshold", 0.5, true, {false}},
                    HoldCase{"HeldThenLeft", 1.6, true, {true}}),
    [](const testing::TestParamInfo<HoldCase>& param) { return std::string(param.param.name); });

TEST_F(WidgetTest, BlinkingLabelsFollowTheAppClockAndPauseAtTheNextFrame) {
    Element& element = NewElement();
    auto& label = element.AddComponent<Swatch>();
    auto& blink = element.AddComponent<TextAnimation>();
    // Time run before the blink starts tells the clocks apart: counted from StartBlink, the fade
    // would be only half way up at the next check.
    Run(0.25);
    blink.StartBlink(label, 1, -3);  // the minimum is clamped to 0
    EXPECT_EQ(blink.blinkingMinAlpha, 0.0f);
    Run(0.25);  // app clock 0.5 s: the top of the fade
    EXPECT_NEAR(label.color.a, 1.0f, 0.03f);
    Run(0.25);
    EXPECT_NEAR(label.color.a, 0.5f, 0.03f);
    blink.PauseBlink(0, 1);
    Run(0.01);
    EXPECT_FALSE(blink.isBlinking);
    EXPECT_EQ(label.color.a, 1.0f);
}

TEST_F(WidgetTest, APauseLeavesADestroyedLabelAlone) {
    Element& element = NewElement();
    Element& text = element.AddChild({.name = "Text"});
    auto& label = text.AddComponent<Swatch>();
    auto& blink = element.AddComponent<TextAnimation>();
    blink.StartBlink(label, 1, 0);
    blink.PauseBlink(0.1f, 1);
    // The label goes before the pause falls due, while the blinking widget lives on the parent and
    // still has to finish the pause.
    text.Destroy();
    Run(0.2);
    EXPECT_FALSE(blink.isBlinking);
}

// A frame shorter than a fixed step runs no fixed step: what runs on the frame time has moved,
// what counts fixed steps has not.
TEST_F(WidgetTest, EachWidgetAdvancesOnItsOwnClock) {
    Element& element = NewElement();
    auto& image = element.AddComponent<Swatch>();
    auto& flash = element.AddComponent<Effect>();
    auto& bob = NewElement().AddComponent<Float>();
    auto& pop = NewElement().AddComponent<ObjectAnimation>();
    auto& hold = NewElement().AddComponent<HoldButton>();
    auto& cell = NewElement().AddComponent<Item>();
    auto& count = NewElement().AddComponent<Number>();
    image.color = {1, 1, 1, 0};
    flash.RunEffect(1, 0, 0, 1);
    bob.RunFloat(1, 0, 10);
    pop.Pop(1, 2, 1);
    hold.Init(nullptr, 1.5f);
    hold.OnPointerDown({});
    cell.RunEffect(0);
    count.SetNumberWithAnimation(1000, nullptr);

    // 4 ms is less than the 5 ms fixed step, so the number's timer stays at 0. The pop has grown
    // by 3 * 0.004 = 0.012.
    stage.RunFrame(4 * MS);
    EXPECT_FLOAT_EQ(flash.timer, 0.004f);
    EXPECT_FLOAT_EQ(bob.timer, 0.004f);
    EXPECT_FLOAT_EQ(pop.GetElement().scale.x, 1.012f);
    EXPECT_FLOAT_EQ(hold.timer, 0.004f);
    EXPECT_FLOAT_EQ(cell.timerEffect, 0.004f);
    EXPECT_EQ(count.timer, 0);

    stage.RunFrame(1 * MS);  // completes the first fixed step
    EXPECT_EQ(count.timer, 1);
}

TEST_F(WidgetTest, AWidgetOnAHiddenElementWaitsWhereItWas) {
    Element& element = NewElement();
    auto& pop = element.AddComponent<ObjectAnimation>();
    pop.Pop(1, 2, 1);
    // After 0.1 s the scale is near 1.3 on its way to 2. Had the hidden second counted, the pop
    // would have finished and settled back at 1, below `before`.
    Run(0.1, 5);
    const float before = element.scale.x;
    element.SetActive(false);
    Run(1.0, 5);
    EXPECT_EQ(element.scale.x, before);
    element.SetActive(true);
    Run(0.05, 5);
    EXPECT_GT(element.scale.x, before);
}

}  // namespace
}  // namespace kestrune
