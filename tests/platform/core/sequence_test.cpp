/*
 * Exercises coroutines that a Stage or an Element owns and that the stage resumes while it runs a
 * frame. Each test starts small sequences that write to a log, advances a virtual 60 Hz clock
 * frame by frame, and compares the log with the count of live sequences. The Alive counter shows
 * whether the locals of an ended coroutine were destroyed too, even when it never reached its last
 * line. The last test watches the pool from which coroutine frames are taken.
 */
#include "platform/core/sequence.hpp"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/clock.hpp"
#include "platform/core/stage.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;

// Counts the frames of sequences alive: a frame destroyed without resuming still runs this.
struct Alive {
    explicit Alive(int& counter) : count(counter) { ++count; }
    ~Alive() { --count; }
    int& count;
};

struct SequenceTest : ::testing::Test {
    Stage stage;
    VirtualClock clock;
    Element& layer = *stage.FindLayer("GameView");
    std::vector<std::string> log;
    int alive = 0;

    void Frame() { stage.RunFrame(clock.NextFrameNs()); }
    // Runs frames until the log has grown, returning the frame number then (0: never).
    std::int64_t FrameWhenLogged(std::size_t size, int limit = 400) {
        // The size is checked before a frame is run, so an entry that is already there costs no
        // frame. The limit keeps a sequence that never resumes from hanging the test.
        for (int i = 0; i < limit && log.size() < size; ++i)
            Frame();
        return log.size() >= size ? stage.FrameCount() : 0;
    }
};

// The parameters are references, and the coroutine keeps them across its waits, so the caller's
// log and counter must still exist whenever it resumes or is destroyed.
Sequence Steps(std::vector<std::string>& log, int& alive) {
    Alive guard(alive);
    log.push_back("begun");
    co_await WaitSeconds(1.5f);
    log.push_back("1.5 s");
    // A wait of zero seconds still gives up the current frame and resumes in the next one.
    co_await WaitSeconds(0);
    log.push_back("next frame");
    co_await WaitFrames(3);
    log.push_back("3 frames");
}

TEST_F(SequenceTest, RunsAtOnceThenResumesAtTheFirstFrameThatReachesEachWait) {
    stage.StartSequence(Steps(log, alive));
    EXPECT_THAT(log, ElementsAre("begun"));
    EXPECT_EQ(FrameWhenLogged(2), 90) << "1.5 s is exactly frame 90 on the 60 Hz clock";
    // The waits add up from frame 90: the zero wait ends at 91 and the three frames after that at
    // 94.
    EXPECT_EQ(FrameWhenLogged(3), 91);
    EXPECT_EQ(FrameWhenLogged(4), 94);
    EXPECT_EQ(stage.LiveSequenceCount(), 0u);
    EXPECT_EQ(alive, 0);
}

TEST_F(SequenceTest, HidingOrDestroyingTheOwnerEndsItsSequencesButNotTheStages) {
    for (bool is_destroying : {false, true}) {
        Element& light = layer.AddChild({.name = "Light"});
        // Both sequences log "begun" at once. Clearing the log further down drops those entries,
        // so what follows can come only from a resumed sequence.
        light.StartSequence(Steps(log, alive));
        stage.StartSequence(Steps(log, alive));
        Frame();
        ASSERT_EQ(stage.LiveSequenceCount(), 2u);

        if (is_destroying) {
            light.Destroy();
        } else {
            // The layer is hidden, not the light itself, so this also covers an owner hidden
            // through its parent.
            layer.SetActive(false);
        }
        EXPECT_EQ(stage.LiveSequenceCount(), 1u) << "ended at once, not at the next frame";
        EXPECT_EQ(alive, 1);

        // Showing the layer again must not revive the ended sequence; a revived one would log its
        // steps a second time.
        layer.SetActive(true);
        log.clear();
        // 200 frames are well past the 94 that Steps needs, so the stage's sequence finishes and
        // alive drops to 0.
        for (int i = 0; i < 200; ++i)
            Frame();
        EXPECT_THAT(log, ElementsAre("1.5 s", "next frame", "3 frames"))
            << "only the stage's sequence went on";
        EXPECT_EQ(alive, 0);
        if (!is_destroying) light.Destroy();
        log.clear();
    }
}

TEST_F(SequenceTest, StartingOnAHiddenElementIsRefused) {
    Element& hidden = layer.AddChild({.name = "Hidden", .is_active = false});
    // Calling Steps only creates the coroutine; its body first runs inside StartSequence. When the
    // start is refused, neither the log entry nor the Alive guard comes into being, and the
    // returned id tests false.
    const SequenceId id = hidden.StartSequence(Steps(log, alive));
    EXPECT_FALSE(id);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(alive, 0);
}

Sequence HidesItsOwnElement(Element& owner, std::vector<std::string>& log) {
    // Hiding the owner cannot destroy a coroutine that is still running, so the body goes on to
    // its next co_await and is ended there. "resumed" is never logged.
    owner.SetActive(false);
    log.push_back("went on to the wait");
    co_await WaitFrames(1);
    log.push_back("resumed");
}

TEST_F(SequenceTest, ASequenceThatHidesItsOwnerEndsAtItsNextWait) {
    Element& owner = layer.AddChild({.name = "Owner"});
    owner.StartSequence(HidesItsOwnElement(owner, log));
    Frame();
    EXPECT_THAT(log, ElementsAre("went on to the wait"));
    EXPECT_EQ(stage.LiveSequenceCount(), 0u);
}

Sequence Child(int& alive) {
    Alive guard(alive);
    co_await WaitSeconds(10);
}

Sequence Parent(SequenceId child, std::vector<std::string>& log) {
    // The awaited sequence is named by its id, not held, so it may end or be cancelled while the
    // parent waits. The result tells the two apart.
    const WaitResult result = co_await WaitFor(child);
    log.push_back(result.is_cancelled ? "cancelled" : "finished");
}

TEST_F(SequenceTest, WaitingForASequenceReportsWhetherItFinishedOrWasCancelled) {
    Element& owner = layer.AddChild({.name = "Owner"});
    const SequenceId doomed = owner.StartSequence(Child(alive));
    stage.StartSequence(Parent(doomed, log));
    const SequenceId finishing = stage.StartSequence(Child(alive));
    stage.StartSequence(Parent(finishing, log));
    // An empty id counts as finished: the parent does not suspend and logs before any frame has
    // run.
    stage.StartSequence(Parent(SequenceId{}, log));
    EXPECT_THAT(log, ElementsAre("finished")) << "nothing to wait for";

    owner.Destroy();
    Frame();
    EXPECT_THAT(log, ElementsAre("finished", "cancelled"));
    // Ten seconds are 600 frames at 60 Hz. With the frame already run above, the child's end and
    // the parent's wake-up both fall within these 601.
    for (int i = 0; i < 601; ++i)
        Frame();
    EXPECT_THAT(log, ElementsAre("finished", "cancelled", "finished"));
    EXPECT_EQ(stage.LiveSequenceCount(), 0u);
}

Sequence UntilFlag(const bool& flag, std::vector<std::string>& log) {
    // The predicate reads the caller's variable through the reference, so a change made between
    // two frames is seen at the next check.
    co_await WaitUntil([&] { return flag; });
    log.push_back("flag");
}

TEST_F(SequenceTest, WaitUntilChecksFromTheNextFrameOn) {
    bool flag = true;
    stage.StartSequence(UntilFlag(flag, log));
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_THAT(log, ElementsAre("flag"));

    flag = false;
    stage.StartSequence(UntilFlag(flag, log));
    for (int i = 0; i < 5; ++i)
        Frame();
    flag = true;
    Frame();
    EXPECT_THAT(log, ElementsAre("flag", "flag"));
}

Sequence Throws() {
    co_await WaitFrames(1);
    throw std::runtime_error("broken");
}

TEST_F(SequenceTest, AnErrorInASequenceReachesTheFrameAndEndsOnlyThatSequence) {
    stage.StartSequence(Throws());
    stage.StartSequence(Steps(log, alive));
    // The exception leaves through RunFrame. The sequence that threw is removed, while the other
    // is still in its 1.5 s wait and stays counted.
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_EQ(stage.LiveSequenceCount(), 1u);
}

TEST_F(SequenceTest, TheStageEndsItsSequencesWhenItGoes) {
    {
        Stage short_lived;
        short_lived.StartSequence(Steps(log, alive));
        // One sequence belongs to the stage and the other to an element in its tree; the stage's
        // end must destroy both.
        short_lived.Root().Child(0).StartSequence(Steps(log, alive));
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace kestrune

namespace kestrune {
namespace {

Sequence Pause(float seconds) {
    co_await WaitSeconds(seconds);
}

// A frame too big for the pool: its locals outweigh every size class.
Sequence Heavy(int& sum) {
    // The array is read after the wait, so it has to live in the coroutine frame, and volatile
    // keeps the compiler from dropping it. At twice MAX_POOLED_FRAME the frame cannot fit the
    // pool.
    volatile char scratch[detail::MAX_POOLED_FRAME * 2] = {};
    co_await WaitFrames(1);
    sum += scratch[0] + 1;
}

TEST_F(SequenceTest, FramesOfEndedSequencesAreUsedAgainAndBigOnesGoBackToTheHeap) {
    // Warm up: the frames of a spin's worth of sequences are made once.
    for (int i = 0; i < 5; ++i)
        stage.StartSequence(Pause(0.1f));
    // 0.1 s is 6 frames at 60 Hz, so ten frames let all five pauses end.
    for (int i = 0; i < 10; ++i)
        Frame();
    const std::size_t kept = detail::FreeSequenceFrames();
    // The count is not tied to one stage, so frames left by other tests in the same process may be
    // in it. Hence at least five, and later checks compare with kept.
    EXPECT_GE(kept, 5u);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i)
            stage.StartSequence(Pause(0.1f));
        EXPECT_EQ(detail::FreeSequenceFrames(), kept - 5) << "taken from the free ones";
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_EQ(detail::FreeSequenceFrames(), kept) << "and given back";
    }
    int sum = 0;
    stage.StartSequence(Heavy(sum));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(sum, 1);
    // Had the big frame been put into the pool when it ended, this count would be one higher.
    EXPECT_EQ(detail::FreeSequenceFrames(), kept);
}

}  // namespace
}  // namespace kestrune
