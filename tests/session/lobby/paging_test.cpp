// The pager on its own, on a bare stage: how drags, buttons, keys and the wheel turn its pages,
// and the sparks that run round the picture in the middle.
#include "screens/lobby/paging.hpp"

#include <gtest/gtest.h>

#include "engine/xoshiro256.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "screens/lobby/page.hpp"
#include "screens/lobby/pager_rules.hpp"
#include "screens/lobby/particle.hpp"

namespace kestrune {
namespace {

constexpr int32_t PAGES = 14;
constexpr float HALF_STEP = 180;

struct Pager : ::testing::Test {
    Stage stage;
    VirtualClock clock;
    Element& view = stage.FindLayer("MainView")->AddChild({.name = "ScrollView"});
    Element& content = view.AddChild({.name = "Content"});
    Element& prev = stage.FindLayer("MainView")->AddChild({.name = "Prev"});
    Element& next = stage.FindLayer("MainView")->AddChild({.name = "Next"});
    Paging& pager = view.AddComponent<Paging>();
    int sounds = 0;

    void SetUp() override {
        prev.AddComponent<Button>();
        next.AddComponent<Button>();
        pager.SetPages(PAGES, HALF_STEP, &prev, &next, 3, [this] { ++sounds; });
    }
    float X(int32_t page) const { return PagerRules{PAGES, HALF_STEP}.ContentX(page); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            stage.RunFrame(clock.NextFrameNs());
    }
    // A finger moves the content by `by` units, then lets go; the glide runs out.
    void Drag(float by) {
        pager.OnDragBegin({});
        content.position.x += by;
        pager.OnDrag({});
        pager.OnDragEnd({});
        Frames(120);
    }
    bool Clickable(Element& button) { return button.GetComponent<Button>()->IsInteractable(); }
};

TEST_F(Pager, OpensAtItsPageWithTheButtonsOfItsEnds) {
    EXPECT_FLOAT_EQ(content.position.x, X(3));
    EXPECT_EQ(pager.CurrentPage(), 3);
    pager.Adjust(0);
    EXPECT_FALSE(Clickable(prev));
    EXPECT_TRUE(Clickable(next));
    pager.Adjust(13);
    EXPECT_TRUE(Clickable(prev));
    EXPECT_FALSE(Clickable(next));
}

// The threshold is 45 units (a quarter of the half step); however far the finger goes, one drag
// turns one page.
TEST_F(Pager, ADragTurnsOnePageOnlyPastTheThreshold) {
    struct Case {
        float by;
        int32_t page;
    };
    const Case cases[] = {{-40, 3}, {40, 3}, {-46, 4}, {46, 2}, {-900, 4}, {900, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        pager.Adjust(3);
        Drag(c.by);
        EXPECT_EQ(pager.CurrentPage(), c.page);
        EXPECT_NEAR(content.position.x, X(c.page), 0.01f);
        EXPECT_FALSE(pager.IsGliding());
    }
}

TEST_F(Pager, ADragPastAnEndSettlesOnTheEndPage) {
    pager.Adjust(0);
    Drag(300);
    EXPECT_EQ(pager.CurrentPage(), 0);
    pager.Adjust(13);
    Drag(-300);
    EXPECT_EQ(pager.CurrentPage(), 13);
    EXPECT_FALSE(Clickable(next));
}

TEST_F(Pager, TheButtonsPlayTheirSoundAndTurnOnePage) {
    next.GetComponent<Button>()->Click();
    Frames(120);
    EXPECT_EQ(pager.CurrentPage(), 4);
    prev.GetComponent<Button>()->Click();
    prev.GetComponent<Button>()->Click();
    Frames(120);
    EXPECT_EQ(pager.CurrentPage(), 3) << "two quick taps count from the page shown";
    EXPECT_EQ(sounds, 3);
}

// Keys and the wheel count from the page being glided to, so quick presses each turn a page.
TEST_F(Pager, KeysAndTheWheelTurnAPageEachEvenWhileGliding) {
    EXPECT_TRUE(pager.Turn(1));
    EXPECT_TRUE(pager.Turn(1));
    Frames(120);
    EXPECT_EQ(pager.CurrentPage(), 5);

    PointerEvent wheel;
    wheel.scroll = {0, -1};  // one notch down
    pager.OnScroll(wheel);
    Frames(120);
    EXPECT_EQ(pager.CurrentPage(), 6);
    wheel.scroll = {0, 0.4f};  // a touchpad's fractions add up
    pager.OnScroll(wheel);
    pager.OnScroll(wheel);
    EXPECT_FALSE(pager.IsGliding());
    pager.OnScroll(wheel);
    Frames(120);
    EXPECT_EQ(pager.CurrentPage(), 5);

    pager.Adjust(13);
    EXPECT_FALSE(pager.Turn(1)) << "nothing beyond the last page";
}

TEST(PagerRules, PlacesAndRoundsPagesAsTheContentMoves) {
    const PagerRules rules{PAGES, HALF_STEP};
    EXPECT_FLOAT_EQ(rules.ContentX(0), 2340);
    EXPECT_FLOAT_EQ(rules.ContentX(13), -2340);
    EXPECT_EQ(rules.RoundedPage(rules.ContentX(5)), 5);
    EXPECT_EQ(rules.RoundedPage(rules.ContentX(5) - 180), 6) << "a half goes to the even page";
    EXPECT_EQ(rules.RoundedPage(rules.ContentX(6) - 180), 6);
    EXPECT_EQ(rules.NearestPage(rules.ContentX(5) - 180), 5) << "the nearest: the lower wins";
    EXPECT_EQ(rules.NearestPage(9000), 0);
    EXPECT_FLOAT_EQ(DragThreshold(HALF_STEP), 45);
}

TEST(SparkPath, RunsClockwiseRoundTheRectangleStoppingAtEachCorner) {
    struct Case {
        Vec2 from;
        float distance;
        Vec2 to;
    };
    const Case cases[] = {
        {{-175, 260}, 100, {-75, 260}},     // along the top, to the right
        {{150, 260}, 100, {175, 260}},      // stops at the corner
        {{175, 260}, 100, {175, 160}},      // down the right edge
        {{175, -260}, 100, {75, -260}},     // along the bottom, to the left
        {{-175, -260}, 100, {-175, -160}},  // up the left edge
        {{-175, 200}, 100, {-175, 260}},
    };
    for (const auto& c : cases) {
        const Vec2 to = SparkStep(c.from, c.distance);
        EXPECT_FLOAT_EQ(to.x, c.to.x) << c.from.x << "," << c.from.y;
        EXPECT_FLOAT_EQ(to.y, c.to.y) << c.from.x << "," << c.from.y;
    }
}

// Only the picture in the middle sparkles; its sparks fade out and go.
TEST(Sparkles, LightTheMiddlePageOnlyAndTheirSparksFadeAway) {
    Stage stage;
    VirtualClock clock;
    Xoshiro256 random(3);
    Element& view = stage.FindLayer("MainView")->AddChild({.name = "ScrollView"});
    Element& middle = view.AddChild({.name = "Middle"});
    Element& aside = view.AddChild({.name = "Aside", .position = {360, 0}});
    Page& lit = middle.AddComponent<Page>(view, random);
    Page& dark = aside.AddComponent<Page>(view, random);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            stage.RunFrame(clock.NextFrameNs());
    };
    auto sparks = [](const Page& page) {
        std::size_t count = 0;
        for (const auto& child : page.Holder()->Children())
            count += child->GetComponent<Particle>() != nullptr ? 1 : 0;
        return count;
    };
    frames(120);
    EXPECT_TRUE(lit.IsCentre());
    EXPECT_FALSE(dark.IsCentre());
    EXPECT_FLOAT_EQ(middle.scale.x, 1.1f);
    EXPECT_FLOAT_EQ(aside.scale.x, 1);
    EXPECT_EQ(sparks(dark), 0u);
    // Four sparks every five frames, each living 50 frames.
    EXPECT_GE(sparks(lit), 36u);
    EXPECT_LE(sparks(lit), 44u);
    EXPECT_EQ(&middle.Child(0), lit.Holder()) << "the sparkles lie behind the picture";

    view.position.x = 150;  // the view dragged aside
    frames(60);
    EXPECT_FALSE(lit.IsCentre());
    EXPECT_FLOAT_EQ(middle.scale.x, 1);
    EXPECT_EQ(sparks(lit), 0u);
}

}  // namespace
}  // namespace kestrune
