/*
 * These tests build small element trees under one of the stage's layers and check what happens as
 * they are attached, switched, moved and destroyed. Recorder components write each hook call into
 * one log, so the order across elements can be compared as a list. Destruction has two stages:
 * Destroy detaches the subtree and empties the references to it, and the next RunFrame frees the
 * memory. The last test checks the id table by itself, without a stage.
 */
#include "platform/core/element.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/stage.hpp"
#include "tests/platform/core/recorder.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;

struct ElementTest : ::testing::Test {
    Stage stage;
    // Members are initialised in declaration order, so stage must stay above this line.
    Element& layer = *stage.FindLayer("MainView");
    std::vector<std::string> log;
};

TEST_F(ElementTest, FindsTheFourLayersByNameAndNothingElse) {
    for (auto name : Stage::LAYER_NAMES) {
        ASSERT_NE(stage.FindLayer(name), nullptr);
        EXPECT_EQ(stage.FindLayer(name)->name, name);
    }
    EXPECT_EQ(stage.FindLayer("Lobby"), nullptr);
    // Layers are ordinary elements below the root, so a search by name from there reaches the same
    // object.
    EXPECT_EQ(stage.Root().Find("BannerView"), stage.FindLayer("BannerView"));
}

TEST_F(ElementTest, DestroyReleasesTheWholeSubtreeAtOnceAndFreesItAtTheFlush) {
    Element& popup = layer.AddChild({.name = "Popup"});
    Element& panel = popup.AddChild({.name = "Panel"});
    Recorder& recorder = panel.AddComponent<Recorder>(log);
    Ref<Element> popup_ref = popup;
    Ref<Element> panel_ref = panel;
    Ref<Recorder> recorder_ref = recorder;
    const std::size_t live_before = stage.Objects().LiveCount();

    popup.Destroy();

    EXPECT_FALSE(popup_ref);
    EXPECT_FALSE(panel_ref);
    EXPECT_FALSE(recorder_ref);
    EXPECT_EQ(recorder_ref.Get(), nullptr);
    EXPECT_EQ(layer.ChildCount(), 0u);
    // Three ids are released: Popup, Panel and the Recorder, since components have ids of their
    // own.
    EXPECT_EQ(stage.Objects().LiveCount(), live_before - 3);
    // Only the top of the subtree is queued, as it owns everything below it. The plain references
    // popup and panel must not be used after the RunFrame that follows.
    EXPECT_EQ(stage.PendingFreeCount(), 1u);
    stage.RunFrame(0);
    EXPECT_EQ(stage.PendingFreeCount(), 0u);
}

TEST_F(ElementTest, EnableRunsParentsFirstAndDisableAndDestroyRunChildrenFirst) {
    auto popup = std::make_unique<Element>(stage, "Popup");
    popup->AddComponent<Recorder>(log);
    popup->AddChild({.name = "Panel"}).AddComponent<Recorder>(log);
    popup->Child(0).AddChild({.name = "Close"}).AddComponent<Recorder>(log);
    EXPECT_TRUE(log.empty()) << "a detached element is not active";

    // Attaching to an active layer is what first enables the three recorders, so the log starts
    // here and not at AddComponent.
    Element& attached = layer.AddChild(std::move(popup));
    attached.SetActive(false);
    attached.SetActive(true);
    attached.Destroy();

    // Four passes of three hooks follow each other: attach or SetActive(true) enables,
    // SetActive(false) disables, and Destroy disables the whole subtree before the first destroy
    // hook runs.
    EXPECT_THAT(log, ElementsAre("Popup:enable", "Panel:enable", "Close:enable", "Close:disable",
                                 "Panel:disable", "Popup:disable", "Popup:enable", "Panel:enable",
                                 "Close:enable", "Close:disable", "Panel:disable", "Popup:disable",
                                 "Close:destroy", "Panel:destroy", "Popup:destroy"));
}

TEST_F(ElementTest, ActivityInTheHierarchyFollowsEveryAncestorAndMoves) {
    Element& game = *stage.FindLayer("GameView");
    Element& screen = layer.AddChild({.name = "Screen"});
    Element& hidden = screen.AddChild({.name = "Hidden", .is_active = false});
    Element& leaf = hidden.AddChild({.name = "Leaf"});
    EXPECT_TRUE(screen.IsActiveInHierarchy());
    EXPECT_FALSE(leaf.IsActiveInHierarchy());

    hidden.SetActive(true);
    EXPECT_TRUE(leaf.IsActiveInHierarchy());
    layer.SetActive(false);
    EXPECT_FALSE(leaf.IsActiveInHierarchy());
    // Switching an ancestor off leaves the element's own flag alone, so it becomes active again as
    // soon as every ancestor is.
    EXPECT_TRUE(leaf.IsActiveSelf());

    // GameView is active, so moving the leaf out from under the inactive layer activates it
    // without a SetActive call.
    leaf.SetParent(game);
    EXPECT_TRUE(leaf.IsActiveInHierarchy());
    EXPECT_EQ(leaf.Parent(), &game);
    EXPECT_EQ(hidden.ChildCount(), 0u);

    // A parent cannot move under its own descendant.
    screen.SetParent(hidden);
    // The refused move changes nothing; accepting it would have made a cycle cut off from the
    // root.
    EXPECT_EQ(screen.Parent(), &layer);
}

TEST_F(ElementTest, DestroyingFromADisableHookOfTheSameSubtreeIsSafe) {
    // Re-enters Destroy from inside a running Destroy: disabling Inner destroys Outer, whose
    // subtree contains the Inner being torn down.
    struct DestroysParent : Component {
        using Component::Component;
        std::string_view Kind() const override { return "DestroysParent"; }
        void OnDisable() override { GetElement().Parent()->Destroy(); }
    };
    Element& outer = layer.AddChild({.name = "Outer"});
    Element& inner = outer.AddChild({.name = "Inner"});
    inner.AddComponent<DestroysParent>();
    Ref<Element> outer_ref = outer;

    inner.Destroy();
    stage.RunFrame(0);

    EXPECT_FALSE(outer_ref);
    EXPECT_EQ(layer.ChildCount(), 0u);
}

TEST_F(ElementTest, SiblingOrderMoves) {
    struct Case {
        std::size_t from;
        std::size_t to;
        std::string order;
    };
    // The target is the index the child ends up at, counted after it was taken out: moving A from
    // 0 to 3 gives BCDA. An index past the end, such as 99, means last.
    for (const Case& c : {Case{0, 3, "BCDA"}, Case{3, 0, "DABC"}, Case{1, 2, "ACBD"},
                          Case{2, 99, "ABDC"}, Case{2, 2, "ABCD"}}) {
        Element& row = layer.AddChild({.name = "Row"});
        for (const char* n : {"A", "B", "C", "D"})
            row.AddChild({.name = n});
        row.Child(c.from).SetSiblingIndex(c.to);
        std::string order;
        for (const auto& child : row.Children())
            order += child->name;
        EXPECT_EQ(order, c.order) << c.from << " -> " << c.to;
        row.Destroy();
    }
    Element& row = layer.AddChild({.name = "Row"});
    Element& first = row.AddChild({.name = "A"});
    row.AddChild({.name = "B"});
    // Front is the end of the child list and back is index 0.
    first.MoveToFront();
    EXPECT_EQ(first.SiblingIndex(), 1u);
    first.MoveToBack();
    EXPECT_EQ(first.SiblingIndex(), 0u);
}

TEST_F(ElementTest, WorldTransformComposesPositionScaleAndRotation) {
    Element& panel = layer.AddChild({.name = "Panel", .position = {100, 50}, .scale = {2, 2}});
    Element& icon = panel.AddChild({.name = "Icon", .position = {10, -5}, .size = {20, 10}});
    // The parent's scale applies to the offset before its position is added: 100 + 2 * 10 = 120
    // and 50 + 2 * -5 = 40. The rectangle is centred there with the doubled size 40 x 20, so its
    // corner is at (100, 30).
    EXPECT_EQ(icon.World().position, (Vec2{120, 40}));
    EXPECT_EQ(icon.WorldRect(), (Rect{100, 30, 40, 20}));

    panel.rotation = 90;
    const WorldTransform world = icon.World();
    // A quarter turn takes the scaled offset (20, -10) to (10, 20), which added to (100, 50) gives
    // (110, 70). Sines and cosines are inexact in floats, hence the tolerance.
    EXPECT_NEAR(world.position.x, 110, 1e-3);
    EXPECT_NEAR(world.position.y, 70, 1e-3);
    const Vec2 back = panel.World().ToLocal(world.position);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, -5, 1e-3);
}

TEST(ObjectTable, AReleasedIdNeverMatchesTheObjectThatReusesItsSlot) {
    ObjectTable table;
    const ObjectId first = table.Acquire();
    table.Release(first);
    // If this freed the slot a second time, two later objects could be given the same one.
    table.Release(first);  // twice is harmless
    const ObjectId second = table.Acquire();
    // The slot is reused, so the index alone cannot tell old from new; the rest of the id must
    // differ for stale references to read as dead.
    EXPECT_EQ(first.index, second.index);
    EXPECT_FALSE(table.IsLive(first));
    EXPECT_TRUE(table.IsLive(second));
    EXPECT_FALSE(table.IsLive(ObjectId{}));
    EXPECT_EQ(table.LiveCount(), 1u);
}

}  // namespace
}  // namespace kestrune
