// The options screen: the sound and ambient switches, the game services' buttons, the rating
// invitation, the version and, where the consent service has a form, the privacy options.
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/input/toggle.hpp"
#include "platform/ui/label.hpp"
#include "screens/options/options_rules.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr LabelOutline CAPTION_OUTLINE{{0, 0, 0, 0.5f}, 1};
constexpr Vec2 OPTIONS_SIZE{520, 720};
constexpr Vec2 OPTIONS_TITLE_PLATE{420, 74};
constexpr Vec2 SWITCH_SIZE{200, 90};
constexpr Vec2 WIDE_BUTTON{340, 80};

// Returns the label so that a switch can rewrite its caption later; callers that only need the
// text drawn ignore the result.
Label* AddCaption(const ElementFactory& f, Element& button, std::string_view name,
                  std::string_view text, int size, Vec2 box = {400, 100}, float line_space = 1) {
    Element& caption = button.AddChild(f.CreateLabel(name, BOLD_FONT, text, size, WHITE, box,
                                                     TextAnchor::MiddleCenter, line_space));
    Label* label = caption.GetComponent<Label>();
    if (label != nullptr) label->outline = CAPTION_OUTLINE;
    return label;
}

}  // namespace

// Builds the whole screen anew under `view`, from the back forwards: dimmer, loading text, panel,
// then the panel's contents. The switches take their first state from isSound and isBGM, so those
// must be loaded before this runs.
void Game::ShowInfo(Element& view) {
    const ElementFactory& f = Factory();
    const Popups& popups = GetPopups();
    Element& dimmer = popups.AddDimmer(view, "Info", WIN_SIZE);
    popups.AddLoadingText(dimmer).name = "LoadingText";
    Element& panel = popups.AddPanel(dimmer, OPTIONS_SIZE, SAFE_POSITION, BANNER_HEIGHT);

    // The handler runs long after this method returns, so it holds Refs, which are looked up again
    // at the close, and not the local references.
    popups
        .AddCloseButton(panel, {250, 350},
                        [this, shown = Ref<Element>(dimmer), inner = Ref<Element>(panel)] {
                            CloseInfo(shown, inner);
                        })
        .name = "Close";
    Element& plate = popups.AddTitlePlate(panel, "OPTIONS", {0, 300}, OPTIONS_TITLE_PLATE);
    // AddTitlePlate gives the plate one child, its caption, so child 0 is the text that gets the
    // name.
    if (plate.ChildCount() > 0) plate.Child(0).name = "OptionsText";

    AddSwitch(panel, {-110, 190}, "SoundSwitch", "SOUND", "", isSound,
              [this](bool ison, Label* caption) { OnSoundSwitch(ison, caption); });
    AddSwitch(panel, {110, 190}, "AmbientSwitch", "AMBIENT", "AmbientText", isBGM,
              [this](bool ison, Label* caption) { OnAmbientSwitch(ison, caption); });

    Element& achievements = panel.AddChild(
        f.CreateButton("", "Images/bt_blue", WIDE_BUTTON, [this] { OnAchievement(); }));
    achievements.position = {0, 70};
    AddCaption(f, achievements, "AcievementsText", "ACHIEVEMENTS", 35);
    Element& leaderboard = panel.AddChild(
        f.CreateButton("", "Images/bt_blue", WIDE_BUTTON, [this] { OnLeaderBoard(); }));
    leaderboard.position = {0, -30};
    AddCaption(f, leaderboard, "LeaderboardText", "LEADERBOARD", 35);

    Element& invitation = panel.AddChild(f.CreateLabel(
        "ReviewNow", COMMON_FONT, RatingInvitation(PROJECT_NAME), 28, WHITE, {500, 140}));
    invitation.position = {0, -150};
    // Five stars 50 apart, symmetrical about the panel's centre line. The zero size asks for the
    // picture's own size.
    for (const float x : {100.0f, 50.0f, 0.0f, -50.0f, -100.0f}) {
        panel.AddChild(f.CreateImage("Star", "Images/star", {0, 0})).position = {x, -210};
    }
    // Goes straight to OnReview, without the question that ShowReviewAlert puts first.
    Element& rate =
        panel.AddChild(f.CreateButton("", "Images/bt_green", WIDE_BUTTON, [this] { OnReview(); }));
    rate.position = {0, -290};
    AddCaption(f, rate, "RateNow", "RATE NOW", 35);

    Element& version = panel.AddChild(f.CreateLabel(
        "ProjectVersion", COMMON_FONT, "v" + std::string(PROJECT_VERSION), 23, WHITE, {60, 40}));
    version.position = {210, -320};
    if (Label* label = version.GetComponent<Label>()) label->outline = CAPTION_OUTLINE;

    // The button hangs below the panel: the panel is 720 tall, so its lower edge is at -360, and a
    // button 40 tall centred at -390 covers -370 to -410. Without a form nothing is built and the
    // rest of the layout stays the same.
    if (IsConsentFormAvailable()) {
        // The consent service's own form: no button sound of the game's.
        Element& privacy =
            panel.AddChild(f.CreateButton("Privacy Options", "Images/bt_gray_small", {180, 40},
                                          [this] { ShowPrivacyOptionsForm(); }));
        privacy.position = {160, -390};
        AddCaption(f, privacy, "Privacy Options Label", "Privacy Options", 18, {200, 50});
    }
}

// Builds one switch as a grey face, a green check of the same size over it and a caption on top.
// `word` is used only for the first caption; `on_change` gets the new state and the caption's
// label and must write the new text itself.
void Game::AddSwitch(Element& panel, Vec2 position, std::string_view name, std::string_view word,
                     std::string_view caption_name, bool is_on,
                     std::function<void(bool, Label*)> on_change) {
    const ElementFactory& f = Factory();
    Element& face = panel.AddChild(f.CreateImage(name, "Images/bt_gray", SWITCH_SIZE));
    face.position = position;
    Element& check = face.AddChild(f.CreateImage("Toggle", "Images/bt_green", SWITCH_SIZE));
    // Added after the check, so the green picture does not cover the words.
    Label* caption =
        AddCaption(f, face, caption_name, SwitchCaption(word, is_on), 32, {200, 100}, 0.8f);
    auto& toggle = face.AddComponent<Toggle>(is_on);
    // The check is a child of the face that carries the toggle, so the two are removed together
    // with the panel.
    toggle.SetCheckMark(&check);
    // Attached once the switch shows its state, so building the screen changes nothing.
    toggle.on_value_changed = [change = std::move(on_change), shown = Ref<Label>(caption)](
                                  bool ison) { change(ison, shown.Get()); };
}

// The new state is stored before the button sound is asked for, so PlaySound runs under the new
// setting. The word here must match the one ShowInfo gives AddSwitch, or the caption would change
// its wording at the first touch.
void Game::OnSoundSwitch(bool ison, Label* caption) {
    isSound = ison;
    // The label comes from a Ref and may be null; the setting is still changed and saved then.
    if (caption != nullptr) caption->text = SwitchCaption("SOUND", ison);
    Write(_prefs, IsSoundKey(), ison);
    PlaySound(sounds.buttonSound, 1);
    // Switching on only changes the setting and does not restart a reel or bonus sound that was
    // stopped earlier.
    if (ison) return;
    // The background source is left alone here, since the ambient switch governs it.
    if (reelSource != nullptr) reelSource->Stop();
    if (bonusSource != nullptr) bonusSource->Stop();
    // A clip waiting for its delay would still sound after the player switched sound off.
    if (audioSource != nullptr) audioSource->Stop();
}

// Unlike the sound switch, this one acts both ways: on starts the background source and off stops
// it.
void Game::OnAmbientSwitch(bool ison, Label* caption) {
    isBGM = ison;
    if (caption != nullptr) caption->text = SwitchCaption("AMBIENT", ison);
    Write(_prefs, IsBGMKey(), ison);
    PlaySound(sounds.buttonSound, 1);
    // Tested only after the flag, caption and preference are updated, so the choice is kept even
    // when there is no source to act on.
    if (backgroundSource == nullptr) return;
    if (ison) {
        backgroundSource->Play();
    } else {
        backgroundSource->Stop();
    }
}

// The rating question and the ad never follow the same close: when the question takes over, the
// screen is already destroyed and the close is not counted towards the ad.
void Game::CloseInfo(Ref<Element> dimmer, Ref<Element> panel) {
    if (AskForReviewOnClose(dimmer)) return;
    GetPopups().CloseWithAdCadence(dimmer, panel);
}

}  // namespace kestrune
