/*
 * Builds interface elements through the factory, the screen builder, the credit display helper and
 * the pop-up helpers, then reads their components back. The fixture writes a small invented asset
 * set, makes a resource store from it and points the app's stage at that store, so picture lookups
 * run without the real files. Elements from the factory start without a parent, and a test hangs
 * them on a layer when it needs frames or touches to reach them. Some results are there at once,
 * while others, such as a late picture or a disabled face, are read after a frame has run. The
 * pop-up tests add recorded callbacks, so that the order of sound, advert and close can be
 * compared.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/awaited_sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/ad_cadence.hpp"
#include "screens/button_controller.hpp"
#include "screens/credit_display.hpp"
#include "screens/element_factory.hpp"
#include "screens/popups.hpp"
#include "screens/screen_builder.hpp"
#include "tests/support/ui_assets.hpp"

namespace kestrune {
namespace {

// A headless app (the real touch dispatcher) whose resources are a small made-up asset set.
class FactoryTest : public testing::Test {
  protected:
    // The body runs after the members below are built, so the app and its stage already exist
    // here. The sizes given matter, since tests expect them back as native sizes: 196 by 118 for
    // the spin button, 58 by 58 for the close button, 64 by 64 for the pop-up plate.
    FactoryTest() {
        assets.AddSprite("Images/bt_spin", 196, 118);
        assets.AddSprite("Images/bt_spin_auto", 196, 118);
        assets.AddSprite("Images/bt_rect_gray", 150, 60);
        assets.AddSprite("Images/popup", 64, 64);
        assets.AddSprite("Images/bt_close", 58, 58);
        assets.AddSprite("Images/shop_title", 500, 74);
        assets.AddFont("Fonts/ASAP-Bold");
        assets.AddFont("Fonts/RussoOne-Regular");
        assets.AddFont("Fonts/Digital-7MonoA");
        resources = assets.MakeResources();
        // The stage gets a plain pointer while the fixture keeps ownership. A test that replaces
        // the store destroys the one the stage points at, so it must set this pointer again before
        // anything looks up a picture.
        stage().resources = resources.get();
    }
    // Static because it is called while the app member is being initialised, before the fixture is
    // complete. The audio driver has to be set before the app is built, and the last argument of 0
    // leaves a driver already chosen in the environment as it is.
    static AppOptions Headless() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        AppOptions options;
        options.is_headless = true;
        // A folder that is not there keeps the app from finding pictures of its own; what the
        // tests see comes from the store set on the stage in the constructor.
        options.assets_dir = "/nonexistent";
        return options;
    }
    Stage& stage() { return app.GetStage(); }
    // The layer is dereferenced without a check, so the headless stage must already have one
    // called ShopView. Elements added here belong to the layer, and the references the tests keep
    // are borrowed.
    Element& Layer() { return *stage().FindLayer("ShopView"); }

    // The order of these members matters. They are destroyed from the bottom up, so the app and
    // its stage go before the store the stage points at, and that store goes before the asset set
    // it was made from. The factory comes last because it is built from the app's stage.
    ui_test::UiAssets assets;
    std::unique_ptr<Resources> resources;
    HeadlessApp app{Headless()};
    ElementFactory factory{app.GetStage()};
};

// The size counts as zero by a small tolerance and as a whole vector: 1e-6 in x still gives 196 by
// 118, while 1e-3 in x is kept as asked, with its y of 0 left at 0 and not filled in from the
// sprite.
TEST_F(FactoryTest, ASizeOfZeroOrWithinAHairOfItTakesTheSpritesNativeSize) {
    const struct {
        const char* file;
        Vec2 size;
        Vec2 expected;
    } cases[] = {
        {"Images/bt_spin", {0, 0}, {196, 118}},     {"Images/bt_spin", {1e-6f, 0}, {196, 118}},
        {"Images/bt_spin", {1e-3f, 0}, {1e-3f, 0}}, {"Images/bt_spin", {50, 20}, {50, 20}},
        {"Images/missing", {0, 0}, {100, 100}},  // no sprite: the default size stays
    };
    for (const auto& c : cases) {
        auto element =
            factory.CreateImage("Plate", c.file, c.size, Color{1, 0, 0, 0.5f}, ImageType::Simple);
        EXPECT_EQ(element->size, c.expected) << c.file << " " << c.size.x;
        const Image& image = *element->GetComponent<Image>();
        EXPECT_EQ(image.type, ImageType::Simple);
        EXPECT_EQ(image.color, (Color{1, 0, 0, 0.5f}));
        EXPECT_TRUE(image.is_raycast_target);
        EXPECT_EQ(element->name, "Plate");
        // The factory hands over a loose element that the caller owns. Until it is passed to
        // AddChild it is on no layer and dies with this pointer at the end of the pass.
        EXPECT_EQ(element->Parent(), nullptr);
        EXPECT_TRUE(element->IsActiveSelf());
    }
}

TEST_F(FactoryTest, TheBuilderPlacesEachDescribedElementUnderItsParent) {
    const ScreenBuilder builder(factory);
    // Unlike the factory, the builder attaches the element itself and returns a reference to it,
    // so the parent must outlive the use of that reference. Fields left out of the spec keep their
    // defaults.
    Element& column = builder.Add(Layer(), ImageSpec{.name = "Column",
                                                     .sprite = "Images/popup",
                                                     .position = {-25, 285},
                                                     .size = {76, 570},
                                                     .scale = {0.5f, 2},
                                                     .is_touch_target = false});
    EXPECT_EQ(column.Parent(), &Layer());
    EXPECT_EQ(column.position, (Vec2{-25, 285}));
    EXPECT_EQ(column.size, (Vec2{76, 570}));
    EXPECT_EQ(column.scale, (Vec2{0.5f, 2}));
    EXPECT_FALSE(column.GetComponent<Image>()->is_raycast_target);

    int clicks = 0;
    // The parent here is the column just made, which shows that a returned element can be built
    // upon at once. The handler holds the counter by reference, so the counter has to live as long
    // as the button can be clicked.
    Element& buy = builder.Add(column,
                               ButtonSpec{.name = "Buy",
                                          .sprite = "Images/bt_spin",
                                          .position = {225, 0},
                                          .disabled = "Images/bt_rect_gray"},
                               [&clicks] { ++clicks; });
    EXPECT_EQ(buy.Parent(), &column);
    EXPECT_EQ(buy.size, (Vec2{196, 118})) << "no size: the sprite's own";
    EXPECT_EQ(buy.GetComponent<Button>()->DisabledSprite(), "Images/bt_rect_gray");
    // Calls the button directly, without a touch, so this checks that the handler was wired and
    // says nothing about what lies over the button.
    buy.GetComponent<Button>()->Click();
    EXPECT_EQ(clicks, 1);

    const LabelOutline rim{{0, 0, 0, 0.7f}, 1};
    Element& price = builder.Add(buy, LabelSpec{.name = "Price",
                                                .text = "$0.99",
                                                .font_size = 28,
                                                .size = {140, 80},
                                                .anchor = TextAnchor::MiddleLeft,
                                                .line_space = 0.9f,
                                                .position = {0, 5},
                                                .outline = rim});
    const Label& text = *price.GetComponent<Label>();
    EXPECT_EQ(text.text, "$0.99");
    EXPECT_EQ(text.font_size, 28);
    EXPECT_EQ(text.anchor, TextAnchor::MiddleLeft);
    EXPECT_EQ(text.line_spacing, 0.9f);
    // Stops the test when there is no outline, because the next line reads through the optional.
    ASSERT_TRUE(text.outline.has_value());
    EXPECT_EQ(text.outline->color, rim.color);
    // The spec did not ask for this: a label does not take touches by default, so a price laid
    // over a button leaves the button clickable.
    EXPECT_FALSE(text.is_raycast_target);
    EXPECT_EQ(price.position, (Vec2{0, 5}));
}

TEST_F(FactoryTest, TheCreditDisplaysLiveFigureLiesOnItsEightsWithinThePlate) {
    const ScreenBuilder builder(factory);
    // With a caption the plate gets three children in a fixed order: unlit eights, caption, live
    // figure. The result holds references to those same elements, which is why the checks below
    // compare addresses and not contents.
    const CreditDisplay display = AddCreditDisplay(builder, Layer(),
                                                   {.position = {0, 310},
                                                    .plate_size = {540, 60},
                                                    .caption = "CREDITS",
                                                    .text = "1,234",
                                                    .digits_size = {350, 100},
                                                    .digits_at = {75, 5},
                                                    .slack = 10});
    EXPECT_EQ(display.plate.name, "CreditNumberBG");
    EXPECT_EQ(display.plate.position, (Vec2{0, 310}));
    ASSERT_EQ(display.plate.ChildCount(), 3u) << "the 8s, the caption, the live figure";
    EXPECT_EQ(&display.plate.Child(0), &display.unlit);
    EXPECT_EQ(display.plate.Child(1).GetComponent<Label>()->text, "CREDITS");
    EXPECT_EQ(&display.plate.Child(2), &display.live);
    const Label& eights = *display.unlit.GetComponent<Label>();
    const Label& live = *display.live.GetComponent<Label>();
    EXPECT_EQ(eights.text, CREDIT_EIGHTS);
    EXPECT_EQ(live.text, "1,234");
    EXPECT_EQ(eights.color, CREDIT_DIGITS_UNLIT);
    EXPECT_EQ(live.color, CREDIT_DIGITS_LIT);
    ASSERT_TRUE(live.outline.has_value());
    EXPECT_EQ(live.outline->color, CREDIT_DIGITS_OUTLINE);
    // The live digits must cover the unlit eights exactly, so fitting has to settle on one font
    // size for both labels. Were they fitted apart, a short figure such as 1,234 could come out
    // larger than the eights behind it.
    EXPECT_EQ(live.font_size, eights.font_size) << "segment for segment";
    EXPECT_LE(live.font_size, 42) << "no taller than the plate holds";
    EXPECT_GT(live.font_size, 0);
    // The slack widens the live label from 350 to 360 and moves its centre left by half of that,
    // from 75 to 70. The right edge therefore stays put, at 75 + 175 = 70 + 180 = 250, and the
    // extra room is all on the left.
    EXPECT_EQ(display.live.size, (Vec2{360, 100}));
    EXPECT_EQ(display.live.position, (Vec2{70, 5}));

    // The lobby's plate is a button and is laid out later.
    int opened = 0;
    // A click handler is what turns the plate into a button, and leaving out the caption leaves
    // two children instead of three. With fitting off the live label keeps the plain size of 45,
    // above the limit of 42 checked for the fitted plate.
    const CreditDisplay lobby = AddCreditDisplay(
        builder, Layer(),
        {.plate_name = "CreditBox", .on_click = [&opened] { ++opened; }, .is_fitted = false});
    ASSERT_NE(lobby.plate.GetComponent<Button>(), nullptr);
    lobby.plate.GetComponent<Button>()->Click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(lobby.plate.ChildCount(), 2u) << "no caption";
    EXPECT_EQ(lobby.live.GetComponent<Label>()->font_size, 45);
}

// The web page brings most pictures after its first frame: an image or a button made while its
// file is still to come draws nothing (no plain rectangle), and takes its picture at its own
// size once the resources are told files have come; a file that is there but damaged is not
// waited for.
TEST_F(FactoryTest, AnImageMadeBeforeItsPictureCameShowsItOnceItHasCome) {
    assets.AddSprite("Images/theme_triple", 350, 520);
    assets.AddSprite("Images/bt_play", 120, 40);
    // Four bytes are not a whole picture, so this file exists but cannot be decoded. That sets it
    // apart from the two files moved away below, which are missing for now and may still come.
    assets.AddSpriteFile("Images/damaged", 10, 10, {0x89, 'P', 'N', 'G'});
    // The sprites were added after the fixture built its store, so a new one is made to list them
    // and the stage is pointed at it again.
    resources = assets.MakeResources();
    stage().resources = resources.get();
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> later;
    for (const char* path : {"Images/theme_triple", "Images/bt_play"}) {
        // The manifest turns a sprite path into the name of its file on disk. It goes on listing
        // the sprite after the file is moved, and that is how a picture still to come differs from
        // one that was never known.
        const ResourceEntry* entry = resources->GetManifest().Find(path, ResourceKind::Sprite);
        ASSERT_NE(entry, nullptr);
        const std::filesystem::path file = resources->AssetsDir() / entry->file;
        // Keeps both names of each file, so that the loop further down can move it back to exactly
        // where it was.
        later.emplace_back(file, file.string() + ".later");
        std::filesystem::rename(later.back().first, later.back().second);
    }
    // The elements go onto a layer because the wait for a picture is worked off by the app's
    // frames. The size of zero asks for the native size, which cannot be known yet.
    Element& card = Layer().AddChild(
        factory.CreateImage("Card", "Images/theme_triple", {0, 0}, ImageType::Simple));
    Element& play = Layer().AddChild(factory.CreateButton("Play", "Images/bt_play", {0, 0}, {}));
    Element& damaged = Layer().AddChild(
        factory.CreateImage("Damaged", "Images/damaged", {0, 0}, ImageType::Simple));
    app.Frames(1);
    for (Element* waiting : {&card, &play}) {
        const Image& image = *waiting->GetComponent<Image>();
        EXPECT_EQ(image.GetSprite(), nullptr) << waiting->name;
        EXPECT_FALSE(image.is_plain_without_sprite) << waiting->name;  // draws nothing meanwhile
    }
    // The damaged picture is treated as a plain failure: the image may draw its rectangle, and no
    // waiting component is attached that would look for the file again.
    EXPECT_TRUE(damaged.GetComponent<Image>()->is_plain_without_sprite);
    EXPECT_EQ(damaged.GetComponent<AwaitedSprite>(), nullptr);

    for (const auto& [file, away] : later)
        std::filesystem::rename(away, file);
    app.Frames(1);  // not told yet: nothing looks again
    EXPECT_EQ(card.GetComponent<Image>()->GetSprite(), nullptr);
    // A file that was not found is remembered as missing, so putting it back is not enough. This
    // call drops that memory, and the next frame is when the waiting images look again.
    resources->ForgetMissing();
    app.Frames(1);
    // These are the sizes the sprites were added with. The request for a native size, made while
    // the files were away, is answered only now.
    const struct {
        Element* element;
        Vec2 size;
    } shown[] = {{&card, {350, 520}}, {&play, {120, 40}}};
    for (const auto& c : shown) {
        const Image& image = *c.element->GetComponent<Image>();
        ASSERT_NE(image.GetSprite(), nullptr) << c.element->name;
        EXPECT_EQ(c.element->size, c.size) << c.element->name;
        EXPECT_TRUE(image.is_plain_without_sprite);
        // The waiting component stays on the element after its work is done, so its state has to
        // be asked and not its presence.
        EXPECT_FALSE(c.element->GetComponent<AwaitedSprite>()->IsWaiting());
    }
}

// A button's pressed sprite asked for before its file came shows once it has.
TEST_F(FactoryTest, AStateSpriteAskedForBeforeItsFileCameShowsOnceItHas) {
    assets.AddSprite("Images/bt_play_on", 120, 40);
    resources = assets.MakeResources();
    stage().resources = resources.get();
    const ResourceEntry* entry =
        resources->GetManifest().Find("Images/bt_play_on", ResourceKind::Sprite);
    ASSERT_NE(entry, nullptr);
    const std::filesystem::path file = resources->AssetsDir() / entry->file;
    // Moved away before anything asks for it, so that the first lookup of the pressed sprite fails
    // and is remembered as missing.
    std::filesystem::rename(file, file.string() + ".later");
    Element& play = Layer().AddChild(factory.CreateButton("Play", "Images/bt_spin", {0, 0}, {}));
    Image& image = *play.GetComponent<Image>();
    image.state_sprite = "Images/bt_play_on";
    EXPECT_EQ(image.SpritePath(), "Images/bt_spin");  // the own sprite meanwhile
    std::filesystem::rename(file.string() + ".later", file);
    // The file is back, yet the answer is unchanged until the store is told to forget. No frame
    // runs in this test: the image picks its sprite at the moment it is asked, falling back to its
    // own while the state's sprite cannot be had.
    EXPECT_EQ(image.SpritePath(), "Images/bt_spin");
    resources->ForgetMissing();
    EXPECT_EQ(image.SpritePath(), "Images/bt_play_on");
}

TEST_F(FactoryTest, ImagesDefaultToSlicedWhiteAndTakeSpritesFromMemory) {
    auto from_path = factory.CreateImage("", "Images/bt_spin", {0, 0});
    EXPECT_EQ(from_path->GetComponent<Image>()->type, ImageType::Sliced);
    EXPECT_EQ(from_path->GetComponent<Image>()->color, WHITE);
    EXPECT_EQ(from_path->name, "");
    // The second form of CreateImage takes a sprite already in memory in place of a path. The
    // image shares that very sprite, as the pointer comparison below shows, and a size of zero
    // again takes the sprite's own 64 by 64.
    const SpritePtr downloaded = resources->GetSprite("Images/popup");
    auto from_memory = factory.CreateImage("Banner", downloaded, {0, 0}, ImageType::Filled);
    EXPECT_EQ(from_memory->GetComponent<Image>()->GetSprite(), downloaded);
    EXPECT_EQ(from_memory->size, (Vec2{64, 64}));
    EXPECT_EQ(from_memory->GetComponent<Image>()->type, ImageType::Filled);
}

// One non-empty state sprite, pressed or disabled, is enough to choose swapping; with both empty
// the button tints its image instead. A null click handler is accepted in each of these cases.
TEST_F(FactoryTest, ButtonsSwapSpritesOnlyWhenGivenAPressedOrADisabledSprite) {
    const struct {
        const char* pressed;
        const char* disabled;
        Button::Transition transition;
    } cases[] = {
        {"", "", Button::Transition::COLOR_TINT},
        {"", "Images/bt_rect_gray", Button::Transition::SPRITE_SWAP},
        {"Images/bt_spin_auto", "", Button::Transition::SPRITE_SWAP},
    };
    for (const auto& c : cases) {
        auto element =
            factory.CreateButton("Spin", "Images/bt_spin", {0, 0}, nullptr, c.pressed, c.disabled);
        const Button& button = *element->GetComponent<Button>();
        EXPECT_EQ(button.GetTransition(), c.transition) << c.pressed << "|" << c.disabled;
        EXPECT_EQ(button.PressedSprite(), c.pressed);
        EXPECT_EQ(button.DisabledSprite(), c.disabled);
        // The graphic whose look the transition changes is the image on the button's own element,
        // not one on a child.
        EXPECT_EQ(button.TargetGraphic(), element->GetComponent<Image>());
        EXPECT_EQ(element->GetComponent<Image>()->type, ImageType::Sliced);
    }
}

TEST_F(FactoryTest, ADisabledButtonShowsItsDisabledSprite) {
    Element& element = Layer().AddChild(factory.CreateButton("Hourly", "Images/bt_spin", {0, 0},
                                                             nullptr, "", "Images/bt_rect_gray"));
    Button& button = *element.GetComponent<Button>();
    button.SetInteractable(false);
    // The change of state reaches the image during a frame, so both directions need one before the
    // sprite path is read.
    app.Frames(1);
    EXPECT_EQ(element.GetComponent<Image>()->SpritePath(), "Images/bt_rect_gray");
    button.SetInteractable(true);
    app.Frames(1);
    EXPECT_EQ(element.GetComponent<Image>()->SpritePath(), "Images/bt_spin");
}

TEST_F(FactoryTest, LabelsFitTheirBoxAndKeepTheDefaultSizeForZero) {
    auto sized =
        factory.CreateLabel("Title", BOLD_FONT, "<size=35>SHOP</size>", 50,
                            Color::Bytes(255, 235, 4), {400, 100}, TextAnchor::MiddleLeft, 1.2f);
    const Label& title = *sized->GetComponent<Label>();
    EXPECT_EQ(title.font_size, 50);
    // The requested size is also the upper limit for best fit, so text may shrink to its box but
    // does not grow beyond 50. The size tag stays in the stored text as it was written.
    EXPECT_EQ(title.best_fit_max, 50);
    EXPECT_TRUE(title.is_best_fit);
    EXPECT_NE(title.font, nullptr);
    EXPECT_EQ(title.text, "<size=35>SHOP</size>");
    EXPECT_EQ(title.anchor, TextAnchor::MiddleLeft);
    EXPECT_FLOAT_EQ(title.line_spacing, 1.2f);
    EXPECT_EQ(sized->size, (Vec2{400, 100}));
    EXPECT_FALSE(title.is_raycast_target);

    auto unsized = factory.CreateLabel("", COMMON_FONT, "BET", 0, WHITE, {0, 0});
    // A bare label supplies the expected defaults, so the test keeps holding if those defaults
    // change. A font size of 0 means the size is left alone, whereas a box of zero by zero is
    // really applied.
    Element plain(stage());
    const Label& defaults = plain.AddComponent<Label>();
    const Label& bet = *unsized->GetComponent<Label>();
    EXPECT_EQ(bet.font_size, defaults.font_size);
    EXPECT_EQ(bet.best_fit_max, defaults.best_fit_max);
    EXPECT_TRUE(bet.is_best_fit);
    EXPECT_EQ(bet.anchor, TextAnchor::MiddleCenter);
    EXPECT_EQ(unsized->size, (Vec2{0, 0}));  // set always, also to nothing

    // An unknown font still gives a label, only with a null font, so code that reads the font must
    // allow for that.
    auto missing = factory.CreateLabel("", "Fonts/None", "x", 10, WHITE, {10, 10});
    EXPECT_EQ(missing->GetComponent<Label>()->font, nullptr);
}

// A button at the centre of the shop layer that counts its clicks.
struct CountedButton {
    // Borrowed: the layer owns the button. The click handlers hold this struct by reference, so it
    // must not be moved or copied away while the button lives.
    Element* element = nullptr;
    int clicks = 0;
};

TEST_F(FactoryTest, CaptionsAndIconsOnAButtonLeaveItClickableButAStrayImageBlocksIt) {
    CountedButton buy;
    buy.element = &Layer().AddChild(
        factory.CreateButton("Buy", "Images/bt_spin", {0, 0}, [&buy] { ++buy.clicks; }));
    buy.element->AddChild(factory.CreateLabel("Caption", BOLD_FONT, "BUY", 40, WHITE, {196, 118}));
    // With its centre at x 60 and a width of 58, the icon spans 31 to 89, well inside the button's
    // half width of 98.
    Element& icon = buy.element->AddChild(factory.CreateImage("Icon", "Images/bt_close", {0, 0}));
    icon.position = {60, 0};
    app.Tap({0, 0});   // on the caption
    app.Tap({60, 0});  // on the icon, a child: the touch bubbles to the button
    EXPECT_EQ(buy.clicks, 2);

    // Fully transparent and without a sprite, the image still takes touches. It covers x -80 to
    // -40 over the button, but as a sibling and not a child, so a touch on it does not climb to
    // the button.
    Element& stray = Layer().AddChild(factory.CreateImage("Stray", "", {40, 40}, CLEAR));
    stray.position = {-60, 0};
    app.Tap({-60, 0});
    EXPECT_EQ(buy.clicks, 2);
    // With the flag off the same point reaches the button below, so decoration laid over a button
    // from outside has to switch it off.
    stray.GetComponent<Image>()->is_raycast_target = false;
    app.Tap({-60, 0});
    EXPECT_EQ(buy.clicks, 3);
}

TEST_F(FactoryTest, TheButtonControllerKeepsItsPartsAndSwapsTheFace) {
    Element& spin = Layer().AddChild(
        factory.CreateButton("Spin", "Images/bt_spin", {0, 0}, nullptr, "Images/bt_rect_gray"));
    Element& icon = spin.AddChild(factory.CreateImage("Icon", "Images/bt_close", {0, 0}));
    Element& caption =
        spin.AddChild(factory.CreateLabel("", COMMON_FONT, "1/10", 18, WHITE, {120, 40}));
    // Init returns the controller itself, which allows the call to be chained to AddComponent. The
    // parts are borrowed pointers and each may be null, like the last one here.
    ButtonController& controller = spin.AddComponent<ButtonController>().Init(
        icon.GetComponent<Image>(), caption.GetComponent<Label>(), nullptr);
    EXPECT_EQ(controller.GetImage(), spin.GetComponent<Image>());
    EXPECT_EQ(controller.GetIcon(), icon.GetComponent<Image>());
    EXPECT_EQ(controller.GetLabel(), caption.GetComponent<Label>());
    EXPECT_EQ(controller.GetGuage(), nullptr);

    Button& button = *spin.GetComponent<Button>();
    controller.SetButtonImage("");  // no face: nothing changes
    EXPECT_EQ(controller.GetImage()->SpritePath(), "Images/bt_spin");
    controller.SetButtonImage("Images/bt_spin_auto");  // face only: the states stay
    EXPECT_EQ(controller.GetImage()->GetSprite()->Path(), "Images/bt_spin_auto");
    EXPECT_EQ(button.PressedSprite(), "Images/bt_rect_gray");
    // Giving a pressed sprite replaces the button's states together with the face. The disabled
    // sprite is not given and ends up empty, and the button still swaps because the pressed one is
    // set.
    controller.SetButtonImage("Images/bt_spin", "Images/bt_spin_auto");
    EXPECT_EQ(button.PressedSprite(), "Images/bt_spin_auto");
    EXPECT_EQ(button.DisabledSprite(), "");
    EXPECT_EQ(button.GetTransition(), Button::Transition::SPRITE_SWAP);

    Element& bare = Layer().AddChild(factory.CreateImage("", "Images/bt_spin", {0, 0}));
    // This element has an image but no button, and Init is not called. The controller must cope
    // with both and leave the face alone.
    ButtonController& lone = bare.AddComponent<ButtonController>();
    lone.SetButtonImage("Images/bt_spin_auto");  // no button: nothing happens
    EXPECT_EQ(bare.GetComponent<Image>()->GetSprite()->Path(), "Images/bt_spin");
}

// Adds the pop-up helpers with callbacks that write to a list, so the order of effects can be
// compared. The advert never ends by itself: its completion callback is stored, and a test calls
// it to play the moment the advert closes.
class PopupTest : public FactoryTest {
  protected:
    PopupTest() {
        popups.button_sound = [this] { events.push_back("sound"); };
        popups.show_interstitial = [this](std::function<void()> done) {
            events.push_back("ad");
            after_ad = std::move(done);
        };
    }
    // One pop-up as the shop builds it; returns its dimmer and panel.
    std::pair<Ref<Element>, Ref<Element>> Open() {
        Element& dimmer = popups.AddDimmer(Layer(), "ShopScreen", {640, 1136});
        popups.AddLoadingText(dimmer);
        Element& panel = popups.AddPanel(dimmer, {600, 800}, {0, -20}, 100);
        popups.AddTitlePlate(panel, "SHOP", {0, 370});
        // The references returned turn false once their element is destroyed. The tests rely on
        // this to see what a close has removed without touching a dead element.
        return {&dimmer, &panel};
    }

    // Must stand before the pop-ups, which are built with it. Pop-ups opened within one test share
    // this count of closes, while each test starts with a fresh one.
    AdCadence cadence;
    Popups popups{factory, cadence};
    std::vector<std::string> events;
    std::function<void()> after_ad;
};

TEST_F(PopupTest, APopUpIsModalAndItsPanelSitsAboveTheBanner) {
    CountedButton behind;
    behind.element = &stage()
                          .FindLayer("MainView")
                          ->AddChild(factory.CreateButton("Lobby", "Images/bt_spin", {0, 0},
                                                          [&behind] { ++behind.clicks; }));
    auto [dimmer, panel] = Open();
    EXPECT_EQ(dimmer->size, (Vec2{640, 1136}));
    EXPECT_EQ(dimmer->GetComponent<Image>()->color, (Color{0, 0, 0, 0.5f}));
    // The panel is raised by half the banner's height, which keeps it centred in the space left
    // above: -20 + 100 / 2 = 30. The x value is not changed, as the free function shows with 10.
    EXPECT_EQ(panel->position, (Vec2{0, 30}));
    EXPECT_EQ(PopupCentre({10, -20}, 100), (Vec2{10, 30}));
    app.Tap({0, 500});
    EXPECT_EQ(behind.clicks, 0);
}

TEST_F(PopupTest, TheCloseButtonSoundsFirst) {
    auto [dimmer, panel] = Open();
    // The handler keeps its own copy of the reference to the dimmer and checks it before use, so a
    // dimmer that is already gone does no harm. The close button hangs below that dimmer and is
    // not used again after the click.
    Element& close = popups.AddCloseButton(*panel.Get(), {270, 370}, [this, dimmer = dimmer] {
        events.push_back("close");
        if (dimmer) dimmer->Destroy();
    });
    EXPECT_EQ(close.size, (Vec2{58, 58}));
    close.GetComponent<Button>()->Click();
    EXPECT_EQ(events, (std::vector<std::string>{"sound", "close"}));
    EXPECT_FALSE(dimmer);
}

TEST_F(PopupTest, TheFifthCloseOfAnyScreenShowsTheAdWithTheDimmerKeptUntilItEnds) {
    // Each pass opens a new pop-up, so the count belongs to the shared cadence and not to one
    // screen. The first four closes remove the dimmer at once and show no advert.
    for (int close = 1; close <= 4; ++close) {
        auto [dimmer, panel] = Open();
        popups.CloseWithAdCadence(dimmer, panel);
        EXPECT_FALSE(dimmer) << close;
    }
    EXPECT_TRUE(events.empty());
    auto [dimmer, panel] = Open();
    popups.CloseWithAdCadence(dimmer, panel);
    // Only the advert is listed: closing through this call does not go by way of a button, so no
    // sound is recorded.
    EXPECT_EQ(events, (std::vector<std::string>{"ad"}));
    EXPECT_FALSE(panel);
    ASSERT_TRUE(dimmer);  // "LOADING..." stays and blocks touches while the ad shows
    EXPECT_EQ(dimmer->ChildCount(), 1u);
    // Plays the end of the advert, and that is what finally removes the dimmer. If the callback
    // were never called, the dimmer would stay and go on blocking the screen.
    after_ad();
    EXPECT_FALSE(dimmer);
}

}  // namespace
}  // namespace kestrune
