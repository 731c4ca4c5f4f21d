#pragma once

#include <functional>
#include <string_view>

#include "engine/theme.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class Element;
class Game;
class Label;

// The options screen (the sound and music switches with their volume sliders, the reminders'
// switch, the game services' buttons, the rating invitation, the version and the privacy
// options) and the paytable of the machine being played.
class OptionsScreens {
  public:
    explicit OptionsScreens(Game& game) : _game(game) {}
    OptionsScreens(const OptionsScreens&) = delete;
    OptionsScreens& operator=(const OptionsScreens&) = delete;

    // Over `view`: the lobby's or the game screen's.
    void ShowInfo(Element& view);
    // The payout picture of `theme`, over the game screen.
    void ShowPaytable(Theme theme);

  private:
    // A switch of the options screen: a gray face with a green check mark over it while on,
    // and its caption; `on_change` runs only when the player flips it.
    void AddSwitch(Element& panel, Vec2 position, std::string_view name, std::string_view word,
                   std::string_view caption_name, bool is_on,
                   std::function<void(bool, Label*)> on_change, Vec2 size = {200, 90});
    void OnSoundSwitch(bool ison, Label* caption);
    void OnAmbientSwitch(bool ison, Label* caption);
    void OnRemindersSwitch(bool ison, Label* caption);
    // A volume slider of the options screen showing `volume`; `on_change` hears every move.
    void AddVolumeSlider(Element& panel, Vec2 position, std::string_view name, float volume,
                         std::function<void(float)> on_change, std::function<void(float)> on_set);
    // The options screen's close: the rating question's chance, else the ad-cadence close.
    void CloseInfo(Ref<Element> dimmer, Ref<Element> panel);

    Game& _game;
};

}  // namespace kestrune
