#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/vec2.hpp"
#include "platform/game_services/game_services.hpp"
#include "platform/game_services/player_name.hpp"
#include "platform/game_services/service_screens.hpp"
#include "platform/input/key_focus.hpp"
#include "platform/text/text_field.hpp"

namespace kestrune {

class Element;
class Label;
struct ScreenGeometry;

// Which of a game service's screens is open.
enum class ServiceScreen { None, SignIn, Leaderboard, Achievements };

// What a game service does when the player answers its screens, and how it lays its boards out
// again.
struct ServiceScreenHooks {
    std::function<void()> accept_name;     // Enter or OK on the sign-in dialog
    std::function<void()> cancel_sign_in;  // Esc or Cancel on it
    std::function<void()> sign_out;        // the sign-out button of the board screens
    // The open leaderboard or achievements screen built again, as the service has them now.
    std::function<void()> reopen_leaderboard;
    std::function<void()> reopen_achievements;
    // While true (a name on its way to a server) the name typed cannot change, and a dialog
    // built meanwhile says `locked_note`.
    std::function<bool()> is_name_locked{};
    std::string_view locked_note{};
};

// The screens of a game service on the service's own layer, whichever back end it is: one
// screen open at a time, holding the keyboard while it is open (Enter and Esc answer it; the
// sign-in dialog takes typed text), laid out again when the window changes size; the sign-in
// dialog's name with its blinking caret and everyone who waits for its answer; the short
// notices. The back end decides what the screens show and what an answer means. Main thread
// only.
class ServiceScreenHost {
  public:
    ServiceScreenHost(Element& layer, KeyFocus& focus, const ScreenGeometry& geometry,
                      std::string text_font, std::string title_font, ServiceScreenHooks hooks);
    ~ServiceScreenHost();
    ServiceScreenHost(const ServiceScreenHost&) = delete;
    ServiceScreenHost& operator=(const ServiceScreenHost&) = delete;

    ServiceScreen Showing() const { return _shown; }
    // The open screen's cover; none.
    Element* Screen() const { return _screen.Get(); }

    // `on_status` waits for the sign-in dialog's answer; the dialog opens, offering `suggested`
    // selected (typing replaces it), unless it is open already.
    void AskForName(std::string_view suggested, std::function<void(SignInStatus)> on_status);
    // The dialog with the name typed so far; whoever waits for the answer still does.
    Element& OpenSignIn();
    const TextField& Name() const { return _name; }
    // Why the name cannot be taken, on the open sign-in dialog; "" shows the keys' hint again.
    void ShowProblem(std::string_view problem);
    // The dialog goes and everyone who waited hears `status`.
    void FinishSignIn(SignInStatus status);

    void ShowLeaderboard(const LeaderboardView& view);
    void ShowAchievements(const std::vector<AchievementRowView>& rows, std::string_view player);
    void CloseScreen();

    // A notice over everything for a few seconds, replacing the one shown.
    void Notify(std::string_view caption, std::string_view text);

    // Every frame, first: the layer spans the window.
    void FitLayer();
    // Every frame, last: the open screen built again once the window changed size.
    void RebuildIfResized();

  private:
    ServiceScreenFrame Frame() const;
    ServiceFonts Fonts() const;
    bool IsNameLocked() const { return _hooks.is_name_locked && _hooks.is_name_locked(); }
    void OnNameKey(FocusKey key);
    void OnNameText(std::string_view text);
    void RefreshNameField();
    Sequence BlinkCaret();
    // Shows `cover` as the open screen with the keyboard, replacing any other.
    void Open(Element& cover, ServiceScreen shown, KeyFocus::Holder holder);
    // The keys of the leaderboard and the achievements: Enter and Esc close them.
    KeyFocus::Holder ClosingKeys();
    Sequence RemoveAfter(Ref<Element> element, float seconds);

    Element& _layer;
    KeyFocus& _focus;
    const ScreenGeometry& _geometry;
    std::string _text_font;  // by resource path
    std::string _title_font;
    ServiceScreenHooks _hooks;

    ServiceScreen _shown = ServiceScreen::None;
    Ref<Element> _screen;
    KeyFocus::Token _focus_token = 0;
    Vec2 _built_for;  // the window size the open screen was laid out in
    // The sign-in dialog: the name typed so far, whether the caret shows, who waits for the
    // answer.
    TextField _name{MAX_PLAYER_NAME_CHARACTERS};
    bool _is_caret_on = true;
    Ref<Label> _name_field;
    std::vector<std::function<void(SignInStatus)>> _waiting;
    Ref<Element> _notice;
};

}  // namespace kestrune
