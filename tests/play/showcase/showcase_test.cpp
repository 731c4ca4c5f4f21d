/*
 * Checks the reel and gallery modes of the showcase, and the command-line options that choose
 * between them. The mode tests build a headless app, start the showcase on it, find the resulting
 * component by element name in the stage, then advance frames by hand and read state back. Nothing
 * moves between those calls, so time in these tests is a count of frames. The gallery tests first
 * put their own resources on the stage, because the app itself is given an asset folder that does
 * not exist.
 */
#include "play/showcase/showcase.hpp"

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/reel/reel.hpp"
#include "play/showcase/gallery.hpp"
#include "play/showcase/reel_showcase.hpp"
#include "tests/support/status_within.hpp"
#include "tests/support/test_pictures.hpp"
#include "tests/support/ui_assets.hpp"

namespace kestrune {
namespace {

// The final 0 passed to setenv keeps a driver already set in the environment, so a developer can
// still choose another one.
AppOptions HeadlessOptions(const std::string& assets_dir) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on the build machines
    AppOptions options;
    options.is_headless = true;
    options.assets_dir = assets_dir;
    options.seed = 7;
    return options;
}

// Returns null when the root element or its component is absent; callers assert on the result
// before using it.
ReelShowcase* FindShowcase(HeadlessApp& app) {
    Element* root = app.GetStage().FindLayer("GameView")->Find("ReelShowcase");
    return root != nullptr ? root->GetComponent<ReelShowcase>() : nullptr;
}

TEST(ReelShowcase, TheFourMachineThemeSpinsTwelveReelsAndStopsThemAllEveryRound) {
    HeadlessApp app(HeadlessOptions("/nonexistent"));
    ASSERT_TRUE(StartShowcase(app.GetApp(), {.reels_theme = "triplex4"}));
    ReelShowcase* showcase = FindShowcase(app);
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(showcase->Machines(), 4);
    Element& layer = *app.GetStage().FindLayer("GameView");
    for (int m = 0; m < 4; ++m) {
        for (int r = 0; r < 3; ++r) {
            const std::string name = "Reel_" + std::to_string(m) + "_" + std::to_string(r);
            Element* reel = layer.Find(name);
            ASSERT_NE(reel, nullptr) << name;
            EXPECT_EQ(reel->GetComponent<Reel>()->ItemCount(), 30u);
        }
    }
    // Each set's reels come to rest strictly left to right, each set on its own chain.
    std::vector<std::array<int, 3>> stopped_at(4, {-1, -1, -1});
    // A reel also reads as not spinning before its first kick. This latch keeps that rest from
    // being recorded as a stop.
    std::vector<std::array<bool, 3>> has_spun(4, {false, false, false});
    // Ends when the second round begins, or after 479 frames if it never does.
    for (int frame = 1; frame < 8 * 60 && showcase->Spins() < 2; ++frame) {
        app.Frames(1);
        for (std::size_t m = 0; m < 4; ++m) {
            for (std::size_t r = 0; r < 3; ++r) {
                const bool is_spinning =
                    showcase->ReelAt(static_cast<int>(m), static_cast<int>(r))->IsSpinning();
                has_spun[m][r] = has_spun[m][r] || is_spinning;
                // Only the first stop is kept, since the entry is no longer -1 afterwards; a later
                // round cannot overwrite it.
                if (stopped_at[m][r] < 0 && has_spun[m][r] && !is_spinning)
                    stopped_at[m][r] = frame;
            }
        }
    }
    EXPECT_GE(showcase->Spins(), 2);  // the next round began after all twelve stopped
    for (int m = 0; m < 4; ++m) {
        const auto& at = stopped_at[static_cast<std::size_t>(m)];
        // A reel that never stopped still holds -1. It fails here for reel 0, and in the
        // comparisons below for reels 1 and 2.
        EXPECT_GT(at[0], 0) << m;
        EXPECT_LT(at[0], at[1]) << m;
        EXPECT_LT(at[1], at[2]) << m;
        // At 60 frames a second, 0.60 s is 36 frames.
        EXPECT_GE(at[0], 36) << m;  // the first stop order comes 0.60 s in at the earliest
    }
}

TEST(ReelShowcase, TheBonusMachineTurnsItsWheelAfterTheReelsStop) {
    HeadlessApp app(HeadlessOptions("/nonexistent"));
    ASSERT_TRUE(StartShowcase(app.GetApp(), {.reels_theme = "bigbonus"}));
    ReelShowcase* showcase = FindShowcase(app);
    ASSERT_NE(showcase, nullptr);
    ASSERT_NE(showcase->Wheel(), nullptr);
    EXPECT_EQ(showcase->Wheel()->ItemCount(), 7u);
    // The offset is read from the reel's parent, so it applies to the whole set and not to one
    // reel's own position.
    EXPECT_FLOAT_EQ(showcase->ReelAt(0, 0)->GetElement().Parent()->position.x, -225.0f);
    bool has_turned = false;
    for (int i = 0; i < 20 * 60 && showcase->Spins() < 3; ++i) {
        app.Frames(1);
        // Latched on every frame, because the wheel may be at rest again by the time the loop
        // ends.
        has_turned = has_turned || showcase->Wheel()->IsSpinning();
    }
    EXPECT_TRUE(has_turned);
    EXPECT_GE(showcase->Spins(), 3);
}

TEST(ShowcaseOptions, RefuseAnUnknownThemeAndBothModesAtOnce) {
    const struct {
        std::vector<std::string> args;
        bool is_accepted;
    } cases[] = {
        {{"--reels", "deluxe"}, true},
        {{"--gallery"}, true},
        {{"--reels", "nosuch"}, false},
        {{"--reels", "deluxe", "--gallery"}, false},
    };
    for (const auto& c : cases) {
        CLI::App cli;
        ShowcaseOptions options;
        AddShowcaseOptions(cli, options);
        // CLI11 takes a vector of arguments last first, so "--reels deluxe" has to be passed as
        // "deluxe", "--reels".
        std::vector<std::string> args(c.args.rbegin(), c.args.rend());
        bool is_accepted = true;
        try {
            // A refusal can come from two places: the parser throws, or the parsed options fail
            // this check. The test accepts either one.
            cli.parse(args);
            is_accepted = CheckShowcaseOptions(options).has_value();
        } catch (const CLI::ParseError&) {
            is_accepted = false;
        }
        EXPECT_EQ(is_accepted, c.is_accepted) << c.args[0] << " " << c.args.size();
    }
}

class GalleryTest : public ::testing::Test {
  protected:
    GalleryTest() {
        // Fourteen sprites at twelve a page give one full page and a second with two, so both page
        // sizes get tested.
        for (int i = 0; i < 14; ++i) {
            assets.AddSprite("Images/sprite_" + std::to_string(i), 20 + i, 30);
        }
        assets.AddFont("Fonts/ASAP-Bold");
        assets.AddFont("Fonts/RussoOne-Regular");
        resources = assets.MakeResources();
    }
    // Gives -1 when there is no page at all, which keeps that apart from a page without tiles.
    int TilesShown(HeadlessApp& app) {
        Element* page = app.GetStage().FindLayer("MainView")->Find("Page");
        if (page == nullptr) return -1;
        int tiles = 0;
        for (const auto& child : page->Children())
            tiles += child->name == "Tile";
        return tiles;
    }
    ui_test::UiAssets assets;
    // Declared after the assets it was made from, so it is destroyed before them.
    std::unique_ptr<Resources> resources;
};

TEST_F(GalleryTest, ShowsTwelveSpritesAPageAndTurnsPagesByTapKeyAndScroll) {
    HeadlessApp app(HeadlessOptions("/nonexistent"));
    // The stage gets a plain pointer. The fixture owns the resources and outlives the app, which
    // is local to the test body.
    app.GetStage().resources = resources.get();
    ASSERT_TRUE(StartShowcase(app.GetApp(), {.is_gallery = true, .reels_theme = ""}));
    Element* root = app.GetStage().FindLayer("MainView")->Find("Gallery");
    ASSERT_NE(root, nullptr);
    Gallery& gallery = *root->GetComponent<Gallery>();
    EXPECT_EQ(gallery.SpriteCount(), 14u);
    EXPECT_EQ(gallery.PageCount(), 2);
    app.Frames(1);
    EXPECT_EQ(TilesShown(app), 12);
    EXPECT_NE(root->Find("Images/sprite_0"), nullptr);

    // Tap positions are measured from the middle of the window, so a positive x falls in the right
    // half.
    app.Tap({200, 0});  // right half
    EXPECT_EQ(gallery.Page(), 1);
    EXPECT_EQ(TilesShown(app), 2);
    app.Tap({-200, 0});
    EXPECT_EQ(gallery.Page(), 0);
    EXPECT_TRUE(app.Key("Right"));
    EXPECT_EQ(gallery.Page(), 1);
    PointerEvent scroll;
    scroll.scroll = {0, -1};
    gallery.OnScroll(scroll);
    EXPECT_EQ(gallery.Page(), 0);  // wraps around
}

// An asset folder whose pictures are cut-off files: the gallery lists them and shows the page
// at once, without the pictures that do not decode.
TEST(Gallery, AFolderOfCutOffPicturesIsShownPromptly) {
    ui_test::UiAssets assets;
    const auto cut = testing::TestPicture("text_chunk_cut_short.png");
    for (int i = 0; i < 6; ++i)
        assets.AddSpriteFile("Images/cut_" + std::to_string(i), 2, 2, cut);
    // With the six cut pictures this makes seven sprites, which fit on one page, so the whole one
    // is on the first page wherever it is listed.
    assets.AddSprite("Images/whole", 20, 30);
    assets.AddFont("Fonts/ASAP-Bold");
    assets.AddFont("Fonts/RussoOne-Regular");
    const auto status = testing::StatusWithin(std::chrono::seconds(20), [&] {
        // Made inside the timed body so that loading the cut pictures counts towards the 20
        // seconds. It is declared before the app, and so outlives it.
        auto resources = assets.MakeResources();
        HeadlessApp app(HeadlessOptions("/nonexistent"));
        app.GetStage().resources = resources.get();
        if (!StartShowcase(app.GetApp(), {.is_gallery = true, .reels_theme = ""})) return 1;
        app.Frames(2);
        Element* gallery = app.GetStage().FindLayer("MainView")->Find("Gallery");
        // Failures are reported as status 1. Running out of time gives no status, which also
        // differs from 0.
        return gallery != nullptr && gallery->Find("Images/whole") != nullptr ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "nothing: still loading when given up";
}

}  // namespace
}  // namespace kestrune
