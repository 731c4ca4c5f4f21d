#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/theme.hpp"
#include "engine/xoshiro256.hpp"
#include "platform/core/ref.hpp"
#include "screens/lobby/lobby_layout.hpp"

namespace kestrune {

class ButtonController;
class Element;
class Game;
class MainViewLayout;
class Number;
class Paging;

// What the lobby opens with from the player's state.
struct LobbyStart {
    int32_t page = 0;       // the page of the machine last opened
    std::string vip_badge;  // the badge of the player's VIP rank
};

// The lobby: a pager of the fourteen machine pictures between the top bar (settings, VIP badge,
// credits and the buy button) and the bottom bar (ranking, free coins, hourly bonus); opening a
// machine from it and going back to it. Built once, on the first frame; hidden, never
// destroyed, while a machine is shown.
class Lobby {
  public:
    explicit Lobby(Game& game);

    static constexpr std::array<Theme, THEME_COUNT> THEME = LOBBY_ORDER;  // the lobby's order

    void InitMainView(const LobbyStart& start);
    void StartGame(Theme theme);
    void OnBack();
    void GoLobby();

    Paging* Pager() const;  // the lobby's pager, none before InitMainView
    // Opens the machine of a lobby page as a tap on its picture does.
    void OpenLobbyPage(int32_t page);
    LobbyFrame GetLobbyFrame() const;
    // After the window changed size, or the banner's height: the lobby laid out anew.
    void Place();
    void PlaceBottom();

    Ref<Element> mainBottom;
    Ref<Number> creditNumber_main;
    Ref<ButtonController> vipObject_main;

  private:
    Game& _game;
    Ref<MainViewLayout> _main_view_layout;
    Ref<Paging> _pager;
    // The sparks' own chance: how long the lobby is looked at must not change what a seeded
    // spin draws.
    Xoshiro256 _spark_random{0x5eed5ba1c};
};

}  // namespace kestrune
