/*
 * Checks what a Stage does within one frame and in which order: new components start, fixed steps
 * run, updates follow and sequences come last. The tests hang logging components on elements under
 * a layer, advance the stage by the virtual clock or by an exact step length, and compare the log
 * and counters. They also change the tree from inside an update and hide elements, to pin down
 * when components start, pause and disappear.
 */
#include "platform/core/stage.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/clock.hpp"
#include "tests/platform/core/recorder.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;

struct StageTest : ::testing::Test {
    Stage stage;
    VirtualClock clock;
    Element& layer = *stage.FindLayer("GameView");
    std::vector<std::string> log;

    void Frame() { stage.RunFrame(clock.NextFrameNs()); }
};

Sequence LogAfterAFrame(std::vector<std::string>& log) {
    co_await WaitFrames(1);
    log.push_back("sequence");
}

TEST_F(StageTest, OneFrameRunsStartFixedStepsUpdateThenSequences) {
    Recorder& recorder = layer.AddChild({.name = "Reel"}).AddComponent<Recorder>(log);
    // Fixed steps are logged on request; without this flag the recorder only counts them.
    recorder.is_logging_steps = true;
    stage.StartSequence(LogAfterAFrame(log));
    // Adding the component has already logged its enable entry, which is not part of the frame
    // under test.
    log.clear();

    // A step is 5,000,000 ns, so three use 15,000,000 and 1,666,666 ns wait for the next frame.
    Frame();  // 16,666,666 ns: three fixed steps, the rest carried over

    EXPECT_THAT(log, ElementsAre("Reel:start", "Reel:fixed", "Reel:fixed", "Reel:fixed",
                                 "Reel:update", "sequence"));
    EXPECT_FLOAT_EQ(recorder.last_dt, 1.0f / 60);
}

TEST_F(StageTest, SixtyVirtualFramesMakeExactlyOneSecondAndTwoHundredFixedSteps) {
    Recorder& recorder = layer.AddChild({.name = "Reel"}).AddComponent<Recorder>(log);
    for (int i = 0; i < 60; ++i)
        Frame();
    // Sixty frames of 16,666,666 ns would end 40 ns short of a second, so the clock has to spread
    // the remainder over its frames for this to be exact.
    EXPECT_EQ(stage.TimeNs(), NS_PER_SECOND);
    EXPECT_EQ(recorder.fixed_steps, 200);
    EXPECT_EQ(recorder.updates, 60);
}

TEST_F(StageTest, AComponentMadeDuringAnUpdateStartsInTheNextFrame) {
    struct Spawner : Component {
        Spawner(Element& e, std::vector<std::string>& into) : Component(e), log(into) {}
        std::string_view Kind() const override { return "Spawner"; }
        void Update(float) override {
            // The stage is going through its running components when this adds one. The newcomer
            // is enabled at once but starts, and so gets its first update, no earlier than the
            // next frame.
            if (!is_done) GetElement().AddChild({.name = "Spawned"}).AddComponent<Recorder>(log);
            is_done = true;
        }
        std::vector<std::string>& log;
        bool is_done = false;
    };
    layer.AddChild({.name = "Host"}).AddComponent<Spawner>(log);
    Frame();
    EXPECT_THAT(log, ElementsAre("Spawned:enable"));
    Frame();
    EXPECT_THAT(log, ElementsAre("Spawned:enable", "Spawned:start"));
}

TEST_F(StageTest, AHiddenElementsComponentsFreezeAndResumeWhereTheyWere) {
    Element& reel = layer.AddChild({.name = "Reel", .is_active = false});
    Recorder& recorder = reel.AddComponent<Recorder>(log);
    Frame();
    EXPECT_FALSE(recorder.IsStarted()) << "Start waits until the element is shown";

    reel.SetActive(true);
    Frame();
    const int steps_when_hidden = recorder.fixed_steps;
    // Hiding the parent layer must freeze the component just as hiding its own element does.
    layer.SetActive(false);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(recorder.fixed_steps, steps_when_hidden);
    EXPECT_EQ(recorder.updates, 1);

    layer.SetActive(true);
    Frame();
    EXPECT_EQ(recorder.updates, 2);
    // A frame holds three or four fixed steps, depending on the time carried over, so the test
    // asks for more steps and not for an exact number.
    EXPECT_GT(recorder.fixed_steps, steps_when_hidden);
}

TEST_F(StageTest, AComponentMayDestroyItsOwnElementAndItsSiblingsDuringUpdate) {
    struct Destroyer : Component {
        Destroyer(Element& e, Ref<Element> target) : Component(e), other(target) {}
        std::string_view Kind() const override { return "Destroyer"; }
        void Update(float) override {
            // The Ref turns false once its element is gone, so a target destroyed earlier is
            // skipped.
            if (other) other->Destroy();
            // This comes last because the component belongs to the element it destroys, and
            // nothing here may rely on that element afterwards.
            GetElement().Destroy();
        }
        Ref<Element> other;
    };
    Element& second = layer.AddChild({.name = "Second"});
    Recorder& victim = second.AddComponent<Recorder>(log);
    layer.AddChild({.name = "First"}).AddComponent<Destroyer>(Ref<Element>(second));
    second.MoveToFront();
    Frame();
    EXPECT_EQ(layer.ChildCount(), 0u);
    // The destroyed elements have been released by the end of the frame, so references such as
    // victim must not be read any more.
    EXPECT_EQ(stage.PendingFreeCount(), 0u);
    EXPECT_EQ(stage.RunningComponentCount(), 0u);
    (void)victim;
}

// Each fixed step and frame calls only the components whose class has a FixedUpdate or an
// Update (its own or a base class's), in the order they started; one destroyed on the way
// leaves the others where they were.
TEST_F(StageTest, StepsAndFramesReachTheComponentsThatHaveThemInTheOrderTheyStarted) {
    struct Logging : Component {
        Logging(Element& e, std::vector<std::string>& into) : Component(e), log(into) {}
        std::string_view Kind() const override { return "Logging"; }
        void Note(std::string_view what) {
            log.push_back(GetElement().name + ":" + std::string(what));
        }
        std::vector<std::string>& log;
    };
    struct Stepped : Logging {
        using Logging::Logging;
        void FixedUpdate(float) override { Note("fixed"); }
    };
    // Declares no FixedUpdate of its own. It must still be called for every step, because the
    // override it inherits counts.
    struct SteppedByItsBase : Stepped {
        using Stepped::Stepped;
    };
    struct Updated : Logging {
        using Logging::Logging;
        void Update(float) override { Note("update"); }
    };
    struct Idle : Logging {
        using Logging::Logging;
    };
    layer.AddChild({.name = "a"}).AddComponent<Stepped>(log);
    layer.AddChild({.name = "b"}).AddComponent<Idle>(log);
    Element& c = layer.AddChild({.name = "c"});
    c.AddComponent<Updated>(log);
    layer.AddChild({.name = "d"}).AddComponent<SteppedByItsBase>(log);
    layer.AddChild({.name = "e"}).AddComponent<Updated>(log);
    const std::int64_t one_step = FixedStep::STEP_NS;

    // A frame of exactly one step length gives one fixed step with nothing carried over, so the
    // log can be compared entry by entry. Every fixed step comes before any update, which puts d
    // ahead of c.
    stage.RunFrame(one_step);
    EXPECT_THAT(log, ElementsAre("a:fixed", "d:fixed", "c:update", "e:update"));
    EXPECT_EQ(stage.RunningComponentCount(), 5u) << "the idle one has started too";

    // Removes a component from the middle of the start order; d and e must keep their places.
    c.Destroy();
    log.clear();
    stage.RunFrame(one_step);
    EXPECT_THAT(log, ElementsAre("a:fixed", "d:fixed", "e:update"));
    layer.AddChild({.name = "f"}).AddComponent<Stepped>(log);
    log.clear();
    stage.RunFrame(one_step);
    // f starts in this frame and already gets its fixed step, after d because it started later.
    EXPECT_THAT(log, ElementsAre("a:fixed", "d:fixed", "f:fixed", "e:update"));
    // Five had started, c left and f joined: a, b, d, e and f remain.
    EXPECT_EQ(stage.RunningComponentCount(), 5u);
}

}  // namespace
}  // namespace kestrune
