// The options screen: the sound and music switches with their volume sliders, the reminders'
// switch, the game services' buttons, the rating invitation, the version and, where the consent
// service has a form, the privacy options.
#include <array>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/input/slider.hpp"
#include "platform/input/toggle.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_placing.hpp"
#include "screens/options/options_rules.hpp"
#include "screens/options/options_screens.hpp"
#include "screens/screen_builder.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Vec2 SLIDER_SIZE{180, 26};
// Taller than the 26-unit track, so the knob stands out 9 units above and below it.
constexpr Vec2 SLIDER_KNOB{44, 44};
// The gauge has the same sprite and size as the track, so this faint colour marks the part not
// filled.
constexpr Color SLIDER_TRACK{1, 1, 1, 0.3f};

// ---- the screen's layout: every element's place, size and sprite -------------------------
constexpr Vec2 OPTIONS_SIZE{520, 900};
// Places are measured from the panel's centre with y upwards. Half the panel is 260 × 450, so the
// close button's centre lies 10 units inside the right edge and 20 below the top.
constexpr Vec2 CLOSE_AT{250, 430};
constexpr Vec2 TITLE_AT{0, 380};
constexpr Vec2 OPTIONS_TITLE_PLATE{420, 74};
constexpr Vec2 SOUND_AT{-110, 285};
constexpr Vec2 MUSIC_AT{110, 285};
// 80 below its switch: the 90-high switch ends at y = 240 and the 44-high knob begins at 227,
// which leaves 13 units between them.
constexpr Vec2 EFFECTS_VOLUME_AT{-110, 205};
constexpr Vec2 MUSIC_VOLUME_AT{110, 205};
constexpr Vec2 REMINDERS_AT{0, 115};
// As wide as the two sound switches together: they are 200 wide at x = ±110 and so reach from −210
// to 210.
constexpr Vec2 WIDE_SWITCH{420, 80};
constexpr Vec2 WIDE_BUTTON{340, 80};
constexpr Vec2 CAPTION_BOX{400, 100};

// An outlined white caption over a button.
LabelSpec Caption(std::string name, std::string text, int size, Vec2 box = CAPTION_BOX,
                  float line_space = 1) {
    return {.name = std::move(name),
            .font = BOLD_FONT,
            .text = std::move(text),
            .font_size = size,
            .size = box,
            .line_space = line_space,
            .outline = CAPTION_OUTLINE};
}

// The screen's fixed parts as data: Layout fills them in and ShowInfo adds them to the panel.
// Switches and sliders are not among them, because they carry state and callbacks and are built by
// AddSwitch and AddVolumeSlider.
struct OptionsLayout {
    ButtonSpec achievements;
    LabelSpec achievements_caption;
    ButtonSpec leaderboard;
    LabelSpec leaderboard_caption;
    LabelSpec invitation;
    std::array<ImageSpec, 5> stars;
    ButtonSpec rate;
    LabelSpec rate_caption;
    LabelSpec version;
    ButtonSpec privacy;  // only where the consent service has a form
    LabelSpec privacy_caption;
};

// y = −250 puts the row between the invitation, whose box ends at −245, and the rating button,
// whose top edge is at −290.
ImageSpec Star(float x) {
    return {.name = "Star", .sprite = "Images/star", .position = {x, -250}};
}

// Filled in anew at each opening. The privacy button is described in any case; ShowInfo decides
// whether to add it.
OptionsLayout Layout() {
    return {
        .achievements = {.sprite = "Images/bt_blue", .position = {0, 15}, .size = WIDE_BUTTON},
        .achievements_caption = Caption("AcievementsText", "ACHIEVEMENTS", 35),
        .leaderboard = {.sprite = "Images/bt_blue", .position = {0, -80}, .size = WIDE_BUTTON},
        .leaderboard_caption = Caption("LeaderboardText", "LEADERBOARD", 35),
        .invitation = {.name = "ReviewNow",
                       .text = RatingInvitation(PROJECT_NAME),
                       .font_size = 28,
                       .size = {500, 120},
                       .position = {0, -185}},
        .stars = {Star(100), Star(50), Star(0), Star(-50), Star(-100)},
        .rate = {.sprite = "Images/bt_green", .position = {0, -330}, .size = WIDE_BUTTON},
        .rate_caption = Caption("RateNow", "RATE NOW", 35),
        .version = {.name = "ProjectVersion",
                    .text = "v" + std::string(PROJECT_VERSION),
                    .font_size = 23,
                    .size = {60, 40},
                    .position = {210, -360},
                    .outline = CAPTION_OUTLINE},
        .privacy = {.name = "Privacy Options",
                    .sprite = "Images/bt_gray_small",
                    .position = {160, -415},
                    .size = {180, 40}},
        .privacy_caption = Caption("Privacy Options Label", "Privacy Options", 18, {200, 50}),
    };
}

// The slider's gauge and knob where its value puts them.
void ShowVolume(Element& slider, float volume) {
    // Finds the parts by the names AddVolumeSlider gives them; a part renamed there would stop
    // following the value.
    if (Element* fill = slider.Find("Fill")) {
        if (Image* gauge = fill->GetComponent<Image>()) gauge->fill_amount = volume;
    }
    // Measured from the track's centre: with a width of 180, volume 0 puts the knob at −90, 0.25
    // at −45 and 1 at 90.
    if (Element* knob = slider.Find("Knob")) knob->position.x = (volume - 0.5f) * slider.size.x;
}

}  // namespace

// Builds the screen afresh from the game's current settings, with everything hanging under the
// dimmer. The callbacks keep references to the game and to this object, so both must outlive the
// screen.
void OptionsScreens::ShowInfo(Element& view) {
    Game& game = _game;
    const ScreenBuilder build(game.Factory());
    const Popups& popups = game.GetPopups();
    const OptionsLayout layout = Layout();
    Element& dimmer = popups.AddDimmer(view, "Info", game.WIN_SIZE);
    popups.AddLoadingText(dimmer).name = "LoadingText";
    Element& panel = popups.AddPanel(dimmer, OPTIONS_SIZE, game.SAFE_POSITION, game.BANNER_HEIGHT);

    popups
        .AddCloseButton(panel, CLOSE_AT,
                        [this, shown = Ref<Element>(dimmer), inner = Ref<Element>(panel)] {
                            CloseInfo(shown, inner);
                        })
        .name = "Close";
    Element& plate = popups.AddTitlePlate(panel, "OPTIONS", TITLE_AT, OPTIONS_TITLE_PLATE);
    if (plate.ChildCount() > 0) plate.Child(0).name = "OptionsText";

    // Each sound switch with its volume below it; the music keeps its stored key "isBGM".
    AddSwitch(panel, SOUND_AT, "SoundSwitch", "SOUND", "", game.isSound,
              [this](bool ison, Label* caption) { OnSoundSwitch(ison, caption); });
    AddSwitch(panel, MUSIC_AT, "AmbientSwitch", "MUSIC", "AmbientText", game.isBGM,
              [this](bool ison, Label* caption) { OnAmbientSwitch(ison, caption); });
    // Moving the slider changes only the running volume; committing a value stores its percent.
    // The second callback does not set game.soundVolume itself and relies on the first having done
    // so.
    AddVolumeSlider(
        panel, EFFECTS_VOLUME_AT, "EffectsVolume", game.soundVolume,
        [&game](float volume) {
            game.soundVolume = volume;
            game.ApplyVolumes();
        },
        [&game](float volume) {
            Write(game.Prefs(), SoundVolumeKey(), VolumePercent(volume));
            game.PlaySound(game.sounds.buttonSound, 1);  // heard at the volume just set
        });
    AddVolumeSlider(
        panel, MUSIC_VOLUME_AT, "MusicVolume", game.musicVolume,
        [&game](float volume) {
            game.musicVolume = volume;
            game.ApplyVolumes();
        },
        [&game](float volume) { Write(game.Prefs(), MusicVolumeKey(), VolumePercent(volume)); });
    AddSwitch(
        panel, REMINDERS_AT, "RemindersSwitch", "REMINDERS", "RemindersText", game.is_reminders,
        [this](bool ison, Label* caption) { OnRemindersSwitch(ison, caption); }, WIDE_SWITCH);

    // The inner Add returns the button and the caption becomes its child, so moving the button
    // moves both. The leaderboard, rating and privacy buttons are nested the same way.
    build.Add(build.Add(panel, layout.achievements, [&game] { game.OnAchievement(); }),
              layout.achievements_caption);
    build.Add(build.Add(panel, layout.leaderboard, [&game] { game.OnLeaderBoard(); }),
              layout.leaderboard_caption);
    build.Add(panel, layout.invitation);
    for (const ImageSpec& star : layout.stars)
        build.Add(panel, star);
    build.Add(build.Add(panel, layout.rate, [&game] { game.OnReview(); }), layout.rate_caption);
    build.Add(panel, layout.version);

    // Asked once, while building: a form that becomes available later shows up at the next
    // opening.
    if (game.IsConsentFormAvailable()) {
        // The consent service's own form: no button sound of the game's.
        build.Add(build.Add(panel, layout.privacy, [&game] { game.ShowPrivacyOptionsForm(); }),
                  layout.privacy_caption);
    }
}

// Makes the check mark and the caption children of the face and puts the Toggle on the face
// itself. The caption is handed to `on_change`, so one handler can both save the setting and
// rewrite the text.
void OptionsScreens::AddSwitch(Element& panel, Vec2 position, std::string_view name,
                               std::string_view word, std::string_view caption_name, bool is_on,
                               std::function<void(bool, Label*)> on_change, Vec2 size) {
    const ScreenBuilder build(_game.Factory());
    Element& face = build.Add(panel, ImageSpec{.name = std::string(name),
                                               .sprite = "Images/bt_gray",
                                               .position = position,
                                               .size = size});
    Element& check =
        build.Add(face, ImageSpec{.name = "Toggle", .sprite = "Images/bt_green", .size = size});
    // The box is 10 units taller than the switch and the lines are set closer, to fit a caption of
    // two lines.
    Label* caption =
        LabelOf(build.Add(face, Caption(std::string(caption_name), SwitchCaption(word, is_on), 32,
                                        {size.x, size.y + 10}, 0.8f)));
    auto& toggle = face.AddComponent<Toggle>(is_on);
    toggle.SetCheckMark(&check);
    // Attached once the switch shows its state, so building the screen changes nothing.
    toggle.on_value_changed = [change = std::move(on_change), shown = Ref<Label>(caption)](
                                  bool ison) { change(ison, shown.Get()); };
}

// `on_change` runs at each change of value, after the gauge and knob have been redrawn; `on_set`
// runs when a value is committed.
void OptionsScreens::AddVolumeSlider(Element& panel, Vec2 position, std::string_view name,
                                     float volume, std::function<void(float)> on_change,
                                     std::function<void(float)> on_set) {
    const ScreenBuilder build(_game.Factory());
    // The track is the slider's touch target; gauge and knob only show the value.
    Element& track = build.Add(panel, ImageSpec{.name = std::string(name),
                                                .sprite = "Images/vip_bar",
                                                .position = position,
                                                .size = SLIDER_SIZE,
                                                .color = SLIDER_TRACK});
    build.Add(track, ImageSpec{.name = "Fill",
                               .sprite = "Images/vip_bar",
                               .size = SLIDER_SIZE,
                               .type = ImageType::Filled,
                               .is_touch_target = false});
    build.Add(track, ImageSpec{.name = "Knob",
                               .sprite = "Images/coin",
                               .size = SLIDER_KNOB,
                               .is_touch_target = false});
    auto& slider = track.AddComponent<Slider>(volume);
    // The handler below is not attached yet, so the starting value is drawn here, from what the
    // slider holds rather than from the argument.
    ShowVolume(track, slider.Value());
    slider.on_value_changed = [change = std::move(on_change), shown = track.GetRef()](float v) {
        if (Element* element = shown.Get()) ShowVolume(*element, v);
        change(v);
    };
    slider.on_value_committed = std::move(on_set);
}

// Switching on restarts nothing: a reel or bonus sound stopped earlier stays silent until
// something plays it again. The music source is left alone, as it has its own switch.
void OptionsScreens::OnSoundSwitch(bool ison, Label* caption) {
    Game& game = _game;
    game.isSound = ison;
    if (caption != nullptr) caption->text = SwitchCaption("SOUND", ison);
    Write(game.Prefs(), IsSoundKey(), ison);
    game.PlaySound(game.sounds.buttonSound, 1);
    if (ison) return;
    if (game.reelSource != nullptr) game.reelSource->Stop();
    if (game.bonusSource != nullptr) game.bonusSource->Stop();
    // A clip waiting for its delay would still sound after the player switched sound off.
    if (game.audioSource != nullptr) game.audioSource->Stop();
}

// Switching on starts the music again at once, unlike the sound switch. Without a music source the
// setting is still saved.
void OptionsScreens::OnAmbientSwitch(bool ison, Label* caption) {
    Game& game = _game;
    game.isBGM = ison;
    if (caption != nullptr) caption->text = SwitchCaption("MUSIC", ison);
    Write(game.Prefs(), IsBGMKey(), ison);
    game.PlaySound(game.sounds.buttonSound, 1);
    if (game.backgroundSource == nullptr) return;
    if (ison) {
        game.backgroundSource->Play();
    } else {
        game.backgroundSource->Stop();
    }
}

void OptionsScreens::OnRemindersSwitch(bool ison, Label* caption) {
    Game& game = _game;
    // Set before SendNotifications, which is given no argument and so has to find the new state in
    // the game.
    game.is_reminders = ison;
    if (caption != nullptr) caption->text = SwitchCaption("REMINDERS", ison);
    Write(game.Prefs(), IsRemindersKey(), ison);
    game.PlaySound(game.sounds.buttonSound, 1);
    // The schedule follows the switch at once: off takes the reminders away, on brings them.
    game.SendNotifications();
}

void OptionsScreens::CloseInfo(Ref<Element> dimmer, Ref<Element> panel) {
    // A true answer ends the closing here, so one press leads to the rating question or to the
    // ad-cadence close, not to both.
    if (_game.AskForReviewOnClose(dimmer)) return;
    _game.GetPopups().CloseWithAdCadence(dimmer, panel);
}

// The design's operations of these screens, on the controller.
void Game::ShowInfo(Element& view) {
    // ShowInfo and ShowPaytable both go through `_options_screens`, which has to be set up before
    // either screen is opened.
    _options_screens->ShowInfo(view);
}

void Game::ShowPaytable(Theme theme) {
    _options_screens->ShowPaytable(theme);
}

}  // namespace kestrune
