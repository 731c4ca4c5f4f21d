// The options screen: the sound and music switches with their volume sliders, the reminders'
// switch, the game services' buttons, the rating invitation, the version and, where the consent
// service has a form, the privacy options.
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/input/slider.hpp"
#include "platform/input/toggle.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/options/options_rules.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr LabelOutline CAPTION_OUTLINE{{0, 0, 0, 0.5f}, 1};
constexpr Vec2 OPTIONS_SIZE{520, 900};
constexpr Vec2 OPTIONS_TITLE_PLATE{420, 74};
constexpr Vec2 WIDE_SWITCH{420, 80};
constexpr Vec2 WIDE_BUTTON{340, 80};
constexpr Vec2 SLIDER_SIZE{180, 26};
constexpr Vec2 SLIDER_KNOB{44, 44};
constexpr Color SLIDER_TRACK{1, 1, 1, 0.3f};

// The slider's gauge and knob where its value puts them.
void ShowVolume(Element& slider, float volume) {
    if (Element* fill = slider.Find("Fill")) {
        if (Image* gauge = fill->GetComponent<Image>()) gauge->fill_amount = volume;
    }
    if (Element* knob = slider.Find("Knob")) knob->position.x = (volume - 0.5f) * slider.size.x;
}

Label* AddCaption(const ElementFactory& f, Element& button, std::string_view name,
                  std::string_view text, int size, Vec2 box = {400, 100}, float line_space = 1) {
    Element& caption = button.AddChild(f.CreateLabel(name, BOLD_FONT, text, size, WHITE, box,
                                                     TextAnchor::MiddleCenter, line_space));
    Label* label = caption.GetComponent<Label>();
    if (label != nullptr) label->outline = CAPTION_OUTLINE;
    return label;
}

}  // namespace

void Game::ShowInfo(Element& view) {
    const ElementFactory& f = Factory();
    const Popups& popups = GetPopups();
    Element& dimmer = popups.AddDimmer(view, "Info", WIN_SIZE);
    popups.AddLoadingText(dimmer).name = "LoadingText";
    Element& panel = popups.AddPanel(dimmer, OPTIONS_SIZE, SAFE_POSITION, BANNER_HEIGHT);

    popups
        .AddCloseButton(panel, {250, 430},
                        [this, shown = Ref<Element>(dimmer), inner = Ref<Element>(panel)] {
                            CloseInfo(shown, inner);
                        })
        .name = "Close";
    Element& plate = popups.AddTitlePlate(panel, "OPTIONS", {0, 380}, OPTIONS_TITLE_PLATE);
    if (plate.ChildCount() > 0) plate.Child(0).name = "OptionsText";

    // Each sound switch with its volume below it; the music keeps its stored key "isBGM".
    AddSwitch(panel, {-110, 285}, "SoundSwitch", "SOUND", "", isSound,
              [this](bool ison, Label* caption) { OnSoundSwitch(ison, caption); });
    AddSwitch(panel, {110, 285}, "AmbientSwitch", "MUSIC", "AmbientText", isBGM,
              [this](bool ison, Label* caption) { OnAmbientSwitch(ison, caption); });
    AddVolumeSlider(
        panel, {-110, 205}, "EffectsVolume", soundVolume,
        [this](float volume) {
            soundVolume = volume;
            ApplyVolumes();
        },
        [this](float volume) {
            Write(_prefs, SoundVolumeKey(), VolumePercent(volume));
            PlaySound(sounds.buttonSound, 1);  // heard at the volume just set
        });
    AddVolumeSlider(
        panel, {110, 205}, "MusicVolume", musicVolume,
        [this](float volume) {
            musicVolume = volume;
            ApplyVolumes();
        },
        [this](float volume) { Write(_prefs, MusicVolumeKey(), VolumePercent(volume)); });
    AddSwitch(
        panel, {0, 115}, "RemindersSwitch", "REMINDERS", "RemindersText", isReminders,
        [this](bool ison, Label* caption) { OnRemindersSwitch(ison, caption); }, WIDE_SWITCH);

    Element& achievements = panel.AddChild(
        f.CreateButton("", "Images/bt_blue", WIDE_BUTTON, [this] { OnAchievement(); }));
    achievements.position = {0, 15};
    AddCaption(f, achievements, "AcievementsText", "ACHIEVEMENTS", 35);
    Element& leaderboard = panel.AddChild(
        f.CreateButton("", "Images/bt_blue", WIDE_BUTTON, [this] { OnLeaderBoard(); }));
    leaderboard.position = {0, -80};
    AddCaption(f, leaderboard, "LeaderboardText", "LEADERBOARD", 35);

    Element& invitation = panel.AddChild(f.CreateLabel(
        "ReviewNow", COMMON_FONT, RatingInvitation(PROJECT_NAME), 28, WHITE, {500, 120}));
    invitation.position = {0, -185};
    for (const float x : {100.0f, 50.0f, 0.0f, -50.0f, -100.0f}) {
        panel.AddChild(f.CreateImage("Star", "Images/star", {0, 0})).position = {x, -250};
    }
    Element& rate =
        panel.AddChild(f.CreateButton("", "Images/bt_green", WIDE_BUTTON, [this] { OnReview(); }));
    rate.position = {0, -330};
    AddCaption(f, rate, "RateNow", "RATE NOW", 35);

    Element& version = panel.AddChild(f.CreateLabel(
        "ProjectVersion", COMMON_FONT, "v" + std::string(PROJECT_VERSION), 23, WHITE, {60, 40}));
    version.position = {210, -360};
    if (Label* label = version.GetComponent<Label>()) label->outline = CAPTION_OUTLINE;

    if (IsConsentFormAvailable()) {
        // The consent service's own form: no button sound of the game's.
        Element& privacy =
            panel.AddChild(f.CreateButton("Privacy Options", "Images/bt_gray_small", {180, 40},
                                          [this] { ShowPrivacyOptionsForm(); }));
        privacy.position = {160, -415};
        AddCaption(f, privacy, "Privacy Options Label", "Privacy Options", 18, {200, 50});
    }
}

void Game::AddSwitch(Element& panel, Vec2 position, std::string_view name, std::string_view word,
                     std::string_view caption_name, bool is_on,
                     std::function<void(bool, Label*)> on_change, Vec2 size) {
    const ElementFactory& f = Factory();
    Element& face = panel.AddChild(f.CreateImage(name, "Images/bt_gray", size));
    face.position = position;
    Element& check = face.AddChild(f.CreateImage("Toggle", "Images/bt_green", size));
    Label* caption = AddCaption(f, face, caption_name, SwitchCaption(word, is_on), 32,
                                {size.x, size.y + 10}, 0.8f);
    auto& toggle = face.AddComponent<Toggle>(is_on);
    toggle.SetCheckMark(&check);
    // Attached once the switch shows its state, so building the screen changes nothing.
    toggle.on_value_changed = [change = std::move(on_change), shown = Ref<Label>(caption)](
                                  bool ison) { change(ison, shown.Get()); };
}

void Game::AddVolumeSlider(Element& panel, Vec2 position, std::string_view name, float volume,
                           std::function<void(float)> on_change,
                           std::function<void(float)> on_set) {
    const ElementFactory& f = Factory();
    // The track is the slider's touch target; gauge and knob only show the value.
    Element& track =
        panel.AddChild(f.CreateImage(name, "Images/vip_bar", SLIDER_SIZE, SLIDER_TRACK));
    track.position = position;
    Element& fill =
        track.AddChild(f.CreateImage("Fill", "Images/vip_bar", SLIDER_SIZE, ImageType::Filled));
    Element& knob = track.AddChild(f.CreateImage("Knob", "Images/coin", SLIDER_KNOB));
    for (Element* shown : {&fill, &knob}) {
        if (Image* image = shown->GetComponent<Image>()) image->is_raycast_target = false;
    }
    auto& slider = track.AddComponent<Slider>(volume);
    ShowVolume(track, slider.Value());
    slider.on_value_changed = [change = std::move(on_change), shown = track.GetRef()](float v) {
        if (Element* element = shown.Get()) ShowVolume(*element, v);
        change(v);
    };
    slider.on_value_committed = std::move(on_set);
}

void Game::OnSoundSwitch(bool ison, Label* caption) {
    isSound = ison;
    if (caption != nullptr) caption->text = SwitchCaption("SOUND", ison);
    Write(_prefs, IsSoundKey(), ison);
    PlaySound(sounds.buttonSound, 1);
    if (ison) return;
    if (reelSource != nullptr) reelSource->Stop();
    if (bonusSource != nullptr) bonusSource->Stop();
    // A clip waiting for its delay would still sound after the player switched sound off.
    if (audioSource != nullptr) audioSource->Stop();
}

void Game::OnAmbientSwitch(bool ison, Label* caption) {
    isBGM = ison;
    if (caption != nullptr) caption->text = SwitchCaption("MUSIC", ison);
    Write(_prefs, IsBGMKey(), ison);
    PlaySound(sounds.buttonSound, 1);
    if (backgroundSource == nullptr) return;
    if (ison) {
        backgroundSource->Play();
    } else {
        backgroundSource->Stop();
    }
}

void Game::OnRemindersSwitch(bool ison, Label* caption) {
    isReminders = ison;
    if (caption != nullptr) caption->text = SwitchCaption("REMINDERS", ison);
    Write(_prefs, IsRemindersKey(), ison);
    PlaySound(sounds.buttonSound, 1);
    // The schedule follows the switch at once: off takes the reminders away, on brings them.
    SendNotifications();
}

void Game::CloseInfo(Ref<Element> dimmer, Ref<Element> panel) {
    if (AskForReviewOnClose(dimmer)) return;
    GetPopups().CloseWithAdCadence(dimmer, panel);
}

}  // namespace kestrune
