/*
 * Keeps at most one screen open on the layer (the sign-in dialog or one of the boards) and, apart
 * from it, one short notice. Every screen is built first and then passed to Open, which closes the
 * one before, takes the key focus and notes the window size; CloseScreen undoes this. Those who
 * asked for a sign-in wait in a list until FinishSignIn answers them or a board takes the dialog's
 * place. What to do with a name, a sign-out or a board that needs new contents is left to the
 * owner's hooks.
 */
#include "platform/game_services/service_screen_host.hpp"

#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {
namespace {

// Half a second shown and half a second hidden, so a full blink takes one second.
constexpr float CARET_BLINK_SECONDS = 0.5f;

}  // namespace

ServiceScreenHost::ServiceScreenHost(Element& layer, KeyFocus& focus,
                                     const ScreenGeometry& geometry, std::string text_font,
                                     std::string title_font, ServiceScreenHooks hooks)
    : _layer(layer),
      _focus(focus),
      _geometry(geometry),
      _text_font(std::move(text_font)),
      _title_font(std::move(title_font)),
      _hooks(std::move(hooks)) {}

// The focus holder's callbacks capture `this`, so the focus is given back before the host goes.
// Token 0 means none is held.
ServiceScreenHost::~ServiceScreenHost() {
    if (_focus_token != 0) _focus.Release(_focus_token);
}

ServiceScreenFrame ServiceScreenHost::Frame() const {
    // The cover spans the whole window, a landscape one's sides too.
    return {_geometry.window_size, _geometry.SAFE_SIZE, _geometry.SAFE_POSITION};
}

// Without resources on the stage the screens are built with an empty pair of fonts.
ServiceFonts ServiceScreenHost::Fonts() const {
    Resources* resources = _layer.GetStage().resources;
    if (resources == nullptr) return {};
    return {resources->GetFont(_text_font), resources->GetFont(_title_font)};
}

// ---- the sign-in dialog

void ServiceScreenHost::AskForName(std::string_view suggested,
                                   std::function<void(SignInStatus)> on_status) {
    // A request made while the dialog is open only joins the list: the typed name stays, the new
    // suggestion is ignored, and all who wait get the same answer.
    _waiting.push_back(std::move(on_status));
    if (_shown != ServiceScreen::SignIn) {
        _name = TextField::Suggesting(suggested, MAX_PLAYER_NAME_CHARACTERS);
        OpenSignIn();
    }
}

// Builds from _name and not from a suggestion, so it serves both the first opening and a rebuild
// after a resize.
Element& ServiceScreenHost::OpenSignIn() {
    Element& cover =
        BuildSignInDialog(_layer, Frame(), Fonts(), _name.Text(),
                          {.accept = _hooks.accept_name, .cancel = _hooks.cancel_sign_in});
    Open(cover, ServiceScreen::SignIn,
         {.on_key = [this](FocusKey key) { OnNameKey(key); },
          .on_text = [this](std::string_view text) { OnNameText(text); }});
    // Looked up after Open, which resets _name_field by way of CloseScreen.
    Element* field = cover.Find("PlayerName");
    _name_field = field != nullptr ? field->GetComponent<Label>() : nullptr;
    _is_caret_on = true;
    RefreshNameField();
    // Must follow RefreshNameField, which clears the problem line and would wipe this note.
    if (IsNameLocked()) ShowSignInProblem(cover, _hooks.locked_note);
    cover.StartSequence(BlinkCaret());
    return cover;
}

// A locked name stops editing only; Accept and Cancel still reach the owner, so a sign-in on its
// way can be cancelled.
void ServiceScreenHost::OnNameKey(FocusKey key) {
    switch (key) {
        case FocusKey::Backspace:
            if (IsNameLocked()) return;
            _name.Backspace();
            RefreshNameField();
            break;
        case FocusKey::Accept:
            if (_hooks.accept_name) _hooks.accept_name();
            break;
        case FocusKey::Cancel:
            if (_hooks.cancel_sign_in) _hooks.cancel_sign_in();
            break;
        case FocusKey::Other:
            break;
    }
}

void ServiceScreenHost::OnNameText(std::string_view text) {
    if (IsNameLocked()) return;  // the name on its way stays as sent
    _name.Type(text);
    RefreshNameField();
}

// Clears the problem line as well, because the note was about the name before the edit.
void ServiceScreenHost::RefreshNameField() {
    if (Label* field = _name_field.Get()) ShowNameField(*field, _name, _is_caret_on);
    ShowProblem("");
}

// Redraws the field directly: going through RefreshNameField would erase a shown problem within
// half a second.
Sequence ServiceScreenHost::BlinkCaret() {
    while (true) {
        co_await WaitSeconds(CARET_BLINK_SECONDS);
        _is_caret_on = !_is_caret_on;
        if (Label* field = _name_field.Get()) ShowNameField(*field, _name, _is_caret_on);
    }
}

// Does nothing unless the sign-in dialog is the open screen, so a late problem cannot land on a
// board.
void ServiceScreenHost::ShowProblem(std::string_view problem) {
    if (Element* dialog = _screen.Get(); dialog != nullptr && _shown == ServiceScreen::SignIn) {
        ShowSignInProblem(*dialog, problem);
    }
}

// The list is moved out and the dialog closed before anyone is called. A callback may then open a
// board or ask for a name again without its new screen being closed or its request lost.
void ServiceScreenHost::FinishSignIn(SignInStatus status) {
    auto waiting = std::move(_waiting);
    _waiting.clear();
    CloseScreen();
    for (auto& on_status : waiting) {
        if (on_status) on_status(status);
    }
}

// ---- the boards

void ServiceScreenHost::ShowLeaderboard(const LeaderboardView& view) {
    // Showing a board that is already open builds a fresh cover, and Open destroys the old one;
    // this is also how new contents get on screen.
    Element& cover =
        BuildLeaderboard(_layer, Frame(), Fonts(), view,
                         {.close = [this] { CloseScreen(); }, .sign_out = _hooks.sign_out});
    Open(cover, ServiceScreen::Leaderboard, ClosingKeys());
}

void ServiceScreenHost::ShowAchievements(const std::vector<AchievementRowView>& rows,
                                         std::string_view player) {
    Element& cover =
        BuildAchievements(_layer, Frame(), Fonts(), rows, player,
                          {.close = [this] { CloseScreen(); }, .sign_out = _hooks.sign_out});
    Open(cover, ServiceScreen::Achievements, ClosingKeys());
}

// The boards take no text, and other keys, Backspace among them, do nothing.
KeyFocus::Holder ServiceScreenHost::ClosingKeys() {
    return {.on_key =
                [this](FocusKey key) {
                    if (key == FocusKey::Accept || key == FocusKey::Cancel) CloseScreen();
                },
            .on_text = nullptr};
}

// ---- the one open screen

void ServiceScreenHost::Open(Element& cover, ServiceScreen shown, KeyFocus::Holder holder) {
    // A sign-in dialog that another screen replaces was not answered: it counts as cancelled.
    std::vector<std::function<void(SignInStatus)>> cancelled;
    // Replacing the dialog with itself, as a resize does, keeps the list; only a change to a
    // different screen empties it.
    if (_shown == ServiceScreen::SignIn && shown != ServiceScreen::SignIn) cancelled.swap(_waiting);
    // Has to come before the assignments below, which it would otherwise reset. _screen still
    // refers to the old cover here, so the new one, already on the layer, is not destroyed.
    CloseScreen();
    _screen = &cover;
    _shown = shown;
    _built_for = _geometry.window_size;
    _focus_token = _focus.Take(std::move(holder));
    // Called last, when the new screen is fully recorded, since a callback may use the host again.
    for (auto& on_status : cancelled) {
        if (on_status) on_status(SignInStatus::Canceled);
    }
}

// With nothing open this changes nothing. It does not touch the waiting callbacks: FinishSignIn
// and Open take them out themselves.
void ServiceScreenHost::CloseScreen() {
    if (_focus_token != 0) {
        _focus.Release(_focus_token);
        _focus_token = 0;
    }
    if (Element* screen = _screen.Get()) screen->Destroy();
    _screen.Reset();
    _name_field.Reset();
    _shown = ServiceScreen::None;
}

void ServiceScreenHost::FitLayer() {
    _layer.size = _geometry.WIN_SIZE;
}

// Open records the new size, so one resize causes one rebuild. The host keeps the typed name but
// not the boards' contents, so the owner is asked to show those again.
void ServiceScreenHost::RebuildIfResized() {
    if (_shown == ServiceScreen::None || _built_for == _geometry.window_size) return;
    switch (_shown) {
        case ServiceScreen::SignIn:  // the name typed so far and whoever waits for it stay
            OpenSignIn();
            break;
        case ServiceScreen::Leaderboard:
            if (_hooks.reopen_leaderboard) _hooks.reopen_leaderboard();
            break;
        case ServiceScreen::Achievements:
            if (_hooks.reopen_achievements) _hooks.reopen_achievements();
            break;
        case ServiceScreen::None:
            break;
    }
}

// ---- notices

void ServiceScreenHost::Notify(std::string_view caption, std::string_view text) {
    // A new notice replaces the one still shown. It is held apart from _screen, so opening or
    // closing a screen leaves it in place.
    if (Element* shown = _notice.Get()) shown->Destroy();
    Element& notice = BuildNotice(_layer, Frame(), Fonts(), caption, text);
    _notice = &notice;
    notice.StartSequence(RemoveAfter(&notice, NOTICE_SECONDS));
}

// Takes a Ref by value, because the coroutine runs on after Notify has returned and the notice may
// be gone by the time the wait ends.
Sequence ServiceScreenHost::RemoveAfter(Ref<Element> element, float seconds) {
    co_await WaitSeconds(seconds);
    if (Element* shown = element.Get()) shown->Destroy();
}

}  // namespace kestrune
