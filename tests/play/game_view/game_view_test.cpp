// The game screen as built for each of the fourteen machines on the screens a player has: tall
// phones, phones with a notch (an inset safe area) and tablets. What a player would notice is
// checked from the built tree: controls outside the safe area, buttons on top of each other,
// reels under the top bar or the displays, text that does not fit its box.
#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "platform/core/element.hpp"
#include "platform/core/rect.hpp"
#include "platform/resources/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/reel/reel.hpp"
#include "play/widgets/number.hpp"
#include "screens/button_controller.hpp"
#include "screens/game/game_screen.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::TestGame;
using testing::TestGameOptions;

using ScreenShape = testing::ReviewShape;

const std::vector<ScreenShape>& Shapes() {
    static const std::vector<ScreenShape> shapes = testing::UprightShapes();
    return shapes;
}

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float TOUCH = 0.5f;  // edges that meet are not an overlap
    return a.x + a.width > b.x + TOUCH && b.x + b.width > a.x + TOUCH &&
           a.y + a.height > b.y + TOUCH && b.y + b.height > a.y + TOUCH;
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float SLACK = 0.5f;
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
           inner.x + inner.width <= outer.x + outer.width + SLACK &&
           inner.y + inner.height <= outer.y + outer.height + SLACK;
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + "]";
}

void CollectNamed(const Element& element, std::string_view name, std::vector<const Element*>& out) {
    if (element.name == name) out.push_back(&element);
    for (const auto& child : element.Children())
        CollectNamed(*child, name, out);
}

void CollectSprites(const Element& element, std::string_view path,
                    std::vector<const Element*>& out) {
    const auto* image = element.GetComponent<Image>();
    if (image != nullptr && image->SpritePath() == path) out.push_back(&element);
    for (const auto& child : element.Children())
        CollectSprites(*child, path, out);
}

// Where an image at its native size shows anything: the world rectangle of its sprite's pixels
// that are not fully clear.
Rect VisibleRect(const Element& element) {
    const Sprite& sprite = *element.GetComponent<Image>()->GetSprite();
    const SDL_Surface* pixels = sprite.Surface();
    int top = pixels->h;
    int bottom = -1;
    for (int y = 0; y < pixels->h; ++y) {
        const auto* row = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x) {
            if (row[4 * x + 3] == 0) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const Rect whole = element.WorldRect();
    if (bottom < 0) return {whole.x, whole.y, whole.width, 0};
    const float unit = whole.height / static_cast<float>(pixels->h);
    return {whole.x, whole.y + static_cast<float>(pixels->h - 1 - bottom) * unit, whole.width,
            static_cast<float>(bottom - top + 1) * unit};
}

void CollectLabels(const Element& element, std::vector<const Label*>& out) {
    if (const auto* label = element.GetComponent<Label>()) out.push_back(label);
    for (const auto& child : element.Children())
        CollectLabels(*child, out);
}

TEST(GameView, EveryMachineFitsEveryScreenShape) {
    for (const ScreenShape& shape : Shapes()) {
        for (int32_t number = 1; number <= THEME_COUNT; ++number) {
            const auto theme = static_cast<Theme>(number);
            SCOPED_TRACE(std::string(shape.name) + ", " + std::string(ThemeName(theme)));
            TestGame h(shape.options);
            Game& game = h.Open(theme);
            const Element& root = game.gameView->Child(0);
            const Rect window = Rect::Centered({0, 0}, game.WIN_SIZE);
            const Rect safe = Rect::Centered(game.SAFE_POSITION, game.SAFE_SIZE);
            EXPECT_TRUE(Inside(root.WorldRect(), window));

            auto rect_of = [&](std::string_view name) {
                const Element* element = root.Find(name);
                EXPECT_NE(element, nullptr) << name;
                return element != nullptr ? element->WorldRect() : Rect{};
            };
            const std::vector<std::string_view> controls = {
                "LobbyButton",   "CreditBox", "VideoButton",    "BuyButton",
                "BetBox",        "WinBox",    "PaytableButton", "BetMinusButton",
                "BetPlusButton", "VipCard",   "SpinButton"};
            for (std::string_view name : controls) {
                EXPECT_TRUE(Inside(rect_of(name), safe))
                    << name << " " << Describe(rect_of(name)) << " outside " << Describe(safe);
            }
            // Buttons side by side never cover each other.
            const std::vector<std::vector<std::string_view>> rows = {
                {"LobbyButton", "CreditBox", "VideoButton"},
                {"BuyButton", "VideoButton"},
                {"BetBox", "WinBox"},
                {"PaytableButton", "BetMinusButton", "BetPlusButton", "VipCard", "SpinButton"}};
            for (const auto& row : rows) {
                for (std::size_t i = 0; i < row.size(); ++i) {
                    for (std::size_t k = i + 1; k < row.size(); ++k) {
                        EXPECT_FALSE(Overlap(rect_of(row[i]), rect_of(row[k])))
                            << row[i] << " " << row[k];
                    }
                }
            }
            // The reel windows lie between the top bar and the bet and win displays' captions.
            const float bar_bottom = rect_of("Top").y;
            const float displays_top = rect_of("BetBox").y + rect_of("BetBox").height + 20;
            std::vector<const Element*> windows;
            CollectNamed(root, "Panel", windows);
            EXPECT_EQ(windows.size(), static_cast<std::size_t>(3 * game.tables.MACHINE));
            for (const Element* panel : windows) {
                const Rect r = panel->WorldRect();
                EXPECT_TRUE(Inside(r, window)) << Describe(r);
                EXPECT_LE(r.y + r.height, bar_bottom) << Describe(r);
                EXPECT_GE(r.y, displays_top) << Describe(r);
            }
            // On a window taller than the design only the background's band below the bottom
            // row of buttons stretches (where the banner ad sits): the marquee, the reels'
            // surround and the deck behind the displays and the buttons keep their shape.
            std::vector<const Element*> found;
            CollectSprites(root, "Images/theme_" + std::string(ThemeName(theme)) + "/bg", found);
            ASSERT_EQ(found.size(), 1u);
            const Element& background = *found[0];
            const Sprite& sprite = *background.GetComponent<Image>()->GetSprite();
            const Rect drawn = background.WorldRect();
            const float fixed_bottom =
                drawn.y + drawn.height - static_cast<float>(sprite.Border()[3]);
            float lowest = drawn.y + drawn.height;
            for (std::string_view name :
                 {"PaytableButton", "BetMinusButton", "BetPlusButton", "VipCard", "SpinButton"}) {
                lowest = std::min(lowest, root.Find(name)->WorldRect().y);
            }
            lowest = std::min(lowest, root.Find("VipCard")->Parent()->WorldRect().y);
            EXPECT_LE(fixed_bottom, lowest);
            EXPECT_NEAR(drawn.y, -game.WIN_SIZE.y / 2, 0.5f) << "it rests on the window's edge";
            // Every text fits its box at its size.
            std::vector<const Label*> labels;
            CollectLabels(root, labels);
            for (const Label* label : labels) {
                EXPECT_TRUE(label->LayOut().fits)
                    << label->GetElement().name << " \"" << label->text << "\"";
            }
        }
    }
}

// The four machines stand 150 units apart at half scale: the bars above and below their reels
// meet between two rows without covering each other.
TEST(GameView, TheFourMachinesBarsKeepToTheirOwnMachines) {
    TestGame h;
    Game& game = h.Open(Theme::triplex4);
    const Element& root = game.gameView->Child(0);
    std::vector<const Element*> upper;
    std::vector<const Element*> lower;
    CollectSprites(root, "Images/theme_triplex4/bar1", upper);
    CollectSprites(root, "Images/theme_triplex4/bar2", lower);
    ASSERT_EQ(upper.size(), 4u);
    ASSERT_EQ(lower.size(), 4u);
    for (const Element* bar : upper) {
        for (const Element* other : lower) {
            EXPECT_FALSE(Overlap(VisibleRect(*bar), VisibleRect(*other)))
                << Describe(VisibleRect(*bar)) << " " << Describe(VisibleRect(*other));
        }
        EXPECT_GE(VisibleRect(*bar).height, 10) << "a bar still shows";
    }
}

TEST(GameView, TheFourMachineAndTheBonusMachineKeepTheirOwnParts) {
    TestGame h;
    Game& game = h.Open(Theme::triplex4);
    const Element& root = game.gameView->Child(0);
    for (int m = 0; m < 4; ++m) {
        for (int r = 0; r < 3; ++r) {
            const std::string name = "Reel_" + std::to_string(m) + "_" + std::to_string(r);
            EXPECT_NE(root.Find(name), nullptr) << name;
        }
    }
    EXPECT_EQ(root.Find("BetBox")->ChildCount(), 4u);  // the 8s, the bet, its caption, "4x"
    EXPECT_EQ(root.Find("BetBox")->Child(3).GetComponent<Label>()->text, "4x");
    EXPECT_FALSE(game.GetGameScreen().bonusObject);

    game.StartGame(Theme::bigbonus);
    ASSERT_TRUE(game.GetGameScreen().bonusObject);
    EXPECT_EQ(game.gameView->ChildCount(), 1u);  // the old screen is gone
    EXPECT_EQ(game.GetGameScreen().bonusObject->ItemCount(), 7u);
    EXPECT_FLOAT_EQ(game.GetGameScreen().reelObject[0][0]->GetElement().Parent()->position.x, -225);
    EXPECT_FLOAT_EQ(game.GetGameScreen().reelObject[0][0]->GetElement().scale.x, 0.82f);
    // The wheel shows its last value, 5, in the centre until it first turns.
    EXPECT_EQ(game.GetGameScreen().bonusObject->ItemAt(1)->GetType(), 5);
    EXPECT_FALSE(game.GetGameScreen().reelObject[1][0]);
    EXPECT_EQ(game.gameView->Child(0).Find("BetBox")->ChildCount(), 3u);
}

TEST(GameView, TheVIPCardShowsTheRankAndTheWayToTheNext) {
    const struct {
        int64_t vip;
        std::string badge;
        std::string text;
        float fill;
    } cases[] = {
        {0, "Images/vip_0", "0/2000", 0.0f},
        {4000, "Images/vip_1", "4000/6000", 0.5f},
        {600'000, "Images/vip_6", "600000", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vip);
        TestGame h;
        Write(h.prefs(), VIPKey(), c.vip);
        Game& game = h.Open(Theme::x5);
        const auto* card = game.GetGameScreen().vipObject_game.Get();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetIcon()->SpritePath(), c.badge);
        EXPECT_EQ(card->GetLabel()->text, c.text);
        EXPECT_FLOAT_EQ(card->GetGuage()->fill_amount, c.fill);
        EXPECT_EQ(card->GetGuage()->type, ImageType::Filled);
    }
}

TEST(GameView, TheDigitsLieOnTheirUnlitEightsInsideTheirBox) {
    for (const ScreenShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        TestGame h(shape.options);
        Write(h.prefs(), CreditKey(), int64_t{123'456});
        Game& game = h.Open(Theme::x5);
        EXPECT_EQ(game.GetGameScreen().creditNumber_game->GetElement().GetComponent<Label>()->text,
                  "123,456");
        for (std::string_view box : {"CreditBox", "BetBox", "WinBox"}) {
            const Element& display = *game.gameView->Child(0).Find(box);
            const auto* unlit = display.Child(0).GetComponent<Label>();
            const auto* live = display.Child(1).GetComponent<Label>();
            EXPECT_EQ(unlit->LayOut().font_size, live->LayOut().font_size) << box;
            // Seven-segment digits are as tall as their size.
            EXPECT_LE(live->LayOut().font_size, 0.7f * display.size.y) << box;
            EXPECT_EQ(unlit->anchor, TextAnchor::MiddleRight) << box;
        }
    }
}

}  // namespace
}  // namespace kestrune
