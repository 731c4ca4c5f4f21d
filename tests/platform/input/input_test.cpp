#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/graphic.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/input/hit_test.hpp"
#include "platform/input/pointer_input.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/input/scroll_view.hpp"
#include "platform/input/toggle.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;

struct Picture : Graphic {
    Picture(Element& e, bool is_target = true) : Graphic(e) { is_raycast_target = is_target; }
    std::string_view Kind() const override { return "Picture"; }
};

// Writes the pointer events its element receives.
struct Listener : Component {
    Listener(Element& e, std::vector<std::string>& into) : Component(e), log(into) {}
    std::string_view Kind() const override { return "Listener"; }
    std::uint32_t Handles() const override {
        return POINTER_DOWN | POINTER_UP | POINTER_LEAVE | POINTER_ENTER;
    }
    void OnPointerDown(const PointerEvent&) override { Write("down"); }
    void OnPointerUp(const PointerEvent&) override { Write("up"); }
    void OnPointerEnter(const PointerEvent&) override { Write("enter"); }
    void OnPointerLeave(const PointerEvent&) override { Write("leave"); }
    void Write(const char* what) { log.push_back(GetElement().name + ":" + what); }
    std::vector<std::string>& log;
};

// A full-window backdrop with a click counter, a 200 x 100 button at the centre with an icon
// child on its right half and a caption over all of it, and a picture overlapping the button's
// left edge that is not its child.
struct InputTest : ::testing::Test {
    Stage stage;
    PointerInput input{stage};
    Element& layer = *stage.FindLayer("MainView");
    std::vector<std::string> log;
    int backdrop_clicks = 0;
    int button_clicks = 0;

    Element& backdrop = MakeButton("Backdrop", {0, 0}, {640, 1136}, backdrop_clicks);
    Element& button = MakeButton("Spin", {0, 0}, {200, 100}, button_clicks);
    Element& icon = AddPicture(button, "Icon", {60, 0}, {60, 60}, true);
    Element& caption = AddPicture(button, "Caption", {0, 0}, {200, 100}, false);
    Element& overlap = AddPicture(layer, "Overlap", {-100, 0}, {40, 40}, true);

    Element& MakeButton(const char* name, Vec2 at, Vec2 size, int& clicks) {
        Element& e = AddPicture(layer, name, at, size, true);
        e.AddComponent<Button>().AddClick([&clicks] { ++clicks; });
        return e;
    }
    static Element& AddPicture(Element& parent, const char* name, Vec2 at, Vec2 size,
                               bool is_target) {
        Element& e = parent.AddChild({.name = name, .position = at, .size = size});
        e.AddComponent<Picture>(is_target);
        return e;
    }
    // One design unit is one pixel here.
    void Tap(Vec2 at) {
        input.Down(1, at, at);
        input.Up(1, at, at);
    }
};

TEST_F(InputTest, TapsReachTheTopMostTouchTargetAndBubbleToItsButton) {
    struct Case {
        const char* where;
        Vec2 at;
        int button;
        int backdrop;
    };
    for (const Case& c :
         {Case{"the button's face under its caption", {-20, 20}, 1, 0},
          Case{"its icon, which passes the tap on", {60, 0}, 1, 0},
          Case{"a picture over it that is not its child", {-95, 0}, 0, 0},
          Case{"beside it", {150, 0}, 0, 1}, Case{"off the window", {0, 900}, 0, 0}}) {
        button_clicks = backdrop_clicks = 0;
        Tap(c.at);
        EXPECT_EQ(button_clicks, c.button) << c.where;
        EXPECT_EQ(backdrop_clicks, c.backdrop) << c.where;
    }
    EXPECT_EQ(HitTest(stage.Root(), {60, 0}), &icon);
    EXPECT_EQ(HitTest(stage.Root(), {-95, 0}), &overlap);
    (void)caption;
}

TEST_F(InputTest, ANonInteractableButtonSwallowsTapsAndAHiddenOneLetsThemThrough) {
    button.GetComponent<Button>()->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(button_clicks + backdrop_clicks, 0);
    button.SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(backdrop_clicks, 1);
}

TEST_F(InputTest, ReleasingOffThePressedButtonClicksNothingButItStillGetsItsUp) {
    button.AddComponent<Listener>(log);
    input.Down(1, {0, 0}, {0, 0});
    input.Move(1, {60, 0}, {60, 0});  // onto the icon: still over the button
    input.Move(1, {150, 0}, {150, 0});
    input.Up(1, {150, 0}, {150, 0});
    EXPECT_EQ(button_clicks, 0);
    EXPECT_EQ(backdrop_clicks, 0) << "the press began elsewhere";
    EXPECT_THAT(log, ElementsAre("Spin:enter", "Spin:down", "Spin:leave", "Spin:up"));
}

TEST_F(InputTest, AButtonHiddenWhilePressedGetsNoUpNoClickAndIsNotLeftPressed) {
    button.AddComponent<Listener>(log);
    input.Down(1, {0, 0}, {0, 0});
    button.SetActive(false);
    input.Up(1, {0, 0}, {0, 0});
    button.SetActive(true);
    EXPECT_THAT(log, ElementsAre("Spin:enter", "Spin:down"));
    EXPECT_EQ(button_clicks + backdrop_clicks, 0);
    EXPECT_FALSE(button.GetComponent<Button>()->IsPressed());
    EXPECT_EQ(button.GetComponent<Picture>()->state_tint, Button::NORMAL_TINT);
}

TEST_F(InputTest, ButtonStatesTintOrSwapTheTargetGraphic) {
    auto& b = *button.GetComponent<Button>();
    auto& face = *button.GetComponent<Picture>();
    input.Down(1, {0, 0}, {0, 0});
    EXPECT_EQ(face.state_tint, Button::PRESSED_TINT);
    input.Up(1, {0, 0}, {0, 0});
    EXPECT_EQ(face.state_tint, Button::NORMAL_TINT) << "a lifted finger does not hover";

    b.SetTransition(Button::Transition::SPRITE_SWAP);
    b.SetSpriteState("", "Images/bt_rect_gray");
    EXPECT_EQ(face.state_tint, WHITE);
    input.Down(1, {0, 0}, {0, 0});
    EXPECT_EQ(face.state_sprite, "") << "no pressed sprite: its own sprite";
    input.Up(1, {0, 0}, {0, 0});
    b.SetInteractable(false);
    EXPECT_EQ(face.state_sprite, "Images/bt_rect_gray");
}

TEST_F(InputTest, AClickHandlerMayDestroyItsOwnButton) {
    button.GetComponent<Button>()->AddClick([&] { button.Destroy(); });
    Tap({0, 0});
    stage.RunFrame(0);
    EXPECT_EQ(button_clicks, 1);
    Tap({0, 0});
    EXPECT_EQ(backdrop_clicks, 1);
}

TEST_F(InputTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Element& row = AddPicture(layer, "Sound", {0, -300}, {100, 50}, true);
    Element& mark = row.AddChild({.name = "Check"});
    auto& toggle = row.AddComponent<Toggle>(true);
    toggle.SetCheckMark(&mark);
    std::vector<bool> changes;
    toggle.on_value_changed = [&](bool on) { changes.push_back(on); };
    Tap({0, -300});
    Tap({0, -300});
    toggle.SetIsOn(true, false);
    EXPECT_THAT(changes, ElementsAre(false, true));
    EXPECT_TRUE(mark.IsActiveSelf());
}

// A masked horizontal scroll view 300 wide at y = 300, its content 1000 wide, with a button
// on the content.
struct ScrollTest : InputTest {
    Element& view =
        layer.AddChild({.name = "ScrollView", .position = {0, 300}, .size = {300, 200}});
    Element& content = view.AddChild({.name = "Content", .size = {1000, 200}});
    int page_clicks = 0;
    ScrollView& scroll = [this]() -> ScrollView& {
        view.AddComponent<RectMask>();
        content.AddComponent<Picture>(true);
        auto& s = view.AddComponent<ScrollView>();
        s.SetContent(&content);
        Element& page = AddPicture(content, "Page", {0, 0}, {200, 200}, true);
        page.AddComponent<Button>().AddClick([this] { ++page_clicks; });
        input.SetDragThreshold(10);
        return s;
    }();
};

TEST_F(ScrollTest, TheContentFollowsTheFingerOnceTheDragPassesTheThreshold) {
    input.Down(1, {0, 300}, {0, 300});
    input.Move(1, {-9, 300}, {-9, 300});
    EXPECT_FALSE(input.IsDragging(1));
    input.Move(1, {-12, 300}, {-12, 300});  // crosses the threshold: the drag begins here
    EXPECT_TRUE(scroll.IsDragging());
    input.Move(1, {-112, 300}, {-112, 300});
    input.Up(1, {-112, 300}, {-112, 300});
    EXPECT_FLOAT_EQ(content.position.x, -100);
    EXPECT_FALSE(scroll.IsDragging());
    EXPECT_EQ(page_clicks, 0) << "the drag took the press over";

    Tap({-100, 300});
    EXPECT_EQ(page_clicks, 1) << "the page moved with the content";
}

TEST_F(ScrollTest, TheMaskClipsTouchesAndTheWheelScrolls) {
    Tap({200, 300});  // the content reaches there, but outside the mask
    EXPECT_EQ(backdrop_clicks, 1);
    input.Wheel({0, 300}, {0, -2});
    EXPECT_FLOAT_EQ(content.position.x, -80);
    input.Wheel({0, 0}, {0, -2});  // over the button, not the view
    EXPECT_FLOAT_EQ(content.position.x, -80);
}

}  // namespace
}  // namespace kestrune
