/*
 * Builds the game's message and question dialogs and the texts of the rating question. A dialog
 * starts as a marked dimmer on its host; its panel, labels and buttons go under that dimmer, which
 * the caller gets back. A button's handler plays the sound, passes the answer on and destroys the
 * dimmer. The handlers outlive the build call, so they own what they use and hold the dimmer
 * through a Ref. The layout is in offsets from the panel's centre.
 */
#include "screens/dialogs/dialogs.hpp"

#include <memory>
#include <string>
#include <utility>

#include "platform/core/component.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_factory.hpp"
#include "screens/element_placing.hpp"
#include "screens/popups.hpp"
#include "screens/screen_builder.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PANEL_SIZE{560, 360};
constexpr Color TITLE_YELLOW = Color::Bytes(255, 235, 4);

// ---- the dialogs' layout: every element's place, size and sprite -------------------------
LabelSpec Title(std::string_view text, int size, Vec2 box, Vec2 position) {
    return {.name = "Title",
            .font = BOLD_FONT,
            .text = std::string(text),
            .font_size = size,
            .color = TITLE_YELLOW,
            .size = box,
            .position = position,
            .outline = CAPTION_OUTLINE};
}

// Spans y -90 to 110 around the panel's centre, so its box overlaps the title's and the buttons'
// edges. That costs no clicks, since labels take no touches.
LabelSpec Body(std::string_view text) {
    return {.name = "Body",
            .text = std::string(text),
            .font_size = 30,
            .size = {480, 200},
            .position = {0, 10}};
}

ButtonSpec Answer(std::string_view sprite, Vec2 position, Vec2 size) {
    return {.sprite = std::string(sprite), .position = position, .size = size};
}

// The box may be larger than the button it is put on: it is 100 high over a button 70 high, and
// touches still reach the button.
LabelSpec AnswerCaption(std::string_view name, std::string_view text) {
    return {.name = std::string(name),
            .font = BOLD_FONT,
            .text = std::string(text),
            .font_size = 32,
            .size = {240, 100},
            .outline = CAPTION_OUTLINE};
}

// Marks a dialog's dimmer.
class DialogMark final : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Dialog"; }
};

// The dimmer with the panel at the pop-up centre; no close button, no loading text.
Element& AddFrame(const Popups& popups, const DialogPlace& place, Element*& panel) {
    Element& dimmer = popups.AddDimmer(*place.parent, "", place.win_size);
    // The mark sits on the dimmer, not on the panel, so the dimmer is the element to hand to
    // IsDialog.
    dimmer.AddComponent<DialogMark>();
    panel = &popups.AddPanel(dimmer, PANEL_SIZE, place.safe_position, place.banner_height);
    return dimmer;
}

// A button's handler: the sound, the caller's answer, then the dialog goes. The answer runs
// first so that it may open another dialog on the same host.
template <class Answer>
std::function<void()> Closing(const Popups& popups, Ref<Element> dimmer, Answer answer) {
    // The sound is copied because `popups` is only a reference here and the press comes long after
    // this call has returned.
    return [sound = popups.button_sound, dimmer, answer = std::move(answer)] {
        Element* shown = dimmer.Get();
        if (shown == nullptr) return;  // answered already
        if (sound) sound();
        answer();
        // Looked up afresh, since the answer may already have removed the dialog. Destroying stays
        // the last step because it can take the button, and this handler with it.
        if (Element* still = dimmer.Get()) still->Destroy();
    };
}

}  // namespace

Element& BuildAlert(const Popups& popups, const DialogPlace& place, std::string_view title,
                    std::string_view body, std::string_view ok, std::function<void()> on_ok) {
    const ScreenBuilder build(popups.Factory());
    Element* panel = nullptr;
    Element& dimmer = AddFrame(popups, place, panel);
    build.Add(*panel, Title(title, 35, {500, 200}, {0, 100}));
    build.Add(*panel, Body(body));
    // Wrapped so that an empty `on_ok` still gives a working button: calling an empty
    // std::function would throw, and the dialog would stay.
    auto handler = Closing(popups, &dimmer, [on_ok = std::move(on_ok)] {
        if (on_ok) on_ok();
    });
    Element& button =
        build.Add(*panel, Answer("Images/bt_blue", {0, -120}, {240, 70}), std::move(handler));
    build.Add(button, AnswerCaption("Ok", ok));
    return dimmer;
}

Element& BuildConfirm(const Popups& popups, const DialogPlace& place, std::string_view title,
                      std::string_view body, std::string_view ok, std::string_view cancel,
                      std::function<void(bool)> on_answer) {
    const ScreenBuilder build(popups.Factory());
    Element* panel = nullptr;
    Element& dimmer = AddFrame(popups, place, panel);
    build.Add(*panel, Title(title, 40, {520, 120}, {0, 120}));
    build.Add(*panel, Body(body));
    // Both buttons need the one callback. Moving it into the first handler would leave the second
    // with nothing to call, so they share it.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(on_answer));
    auto accept = Closing(popups, &dimmer, [answer] {
        if (*answer) (*answer)(true);
    });
    auto refuse = Closing(popups, &dimmer, [answer] {
        if (*answer) (*answer)(false);
    });
    // The buttons mirror each other: 226 wide at x 125 and -125, they cover 12 to 238 and -238 to
    // -12. That leaves a gap of 24 between them and 42 to each side of the 560 wide panel.
    Element& yes =
        build.Add(*panel, Answer("Images/bt_green", {125, -120}, {226, 70}), std::move(accept));
    build.Add(yes, AnswerCaption("Ok", ok));
    Element& no =
        build.Add(*panel, Answer("Images/bt_gray", {-125, -120}, {226, 70}), std::move(refuse));
    build.Add(no, AnswerCaption("Cancel", cancel));
    return dimmer;
}

bool IsDialog(const Element& popup) {
    return popup.GetComponent<DialogMark>() != nullptr;
}

namespace {

// Changes only the ASCII letters a to z. Other bytes pass through untouched, so the multi-byte
// characters of a UTF-8 name stay whole.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace

// The size tag asks for 35 where a question's title is otherwise 40. "Abc" gives "Enjoying ABC?"
// inside the tag.
std::string ReviewTitle(std::string_view product_name) {
    return "<size=35>Enjoying " + Upper(product_name) + "?</size>";
}

std::string ReviewBody(std::string_view product_name) {
    const std::string name = Upper(product_name);
    return "Are your enjoying '" + name + "'? Please rate and review '" + name +
           "'!\n<size=45><color=#ffff00ff>★★★★★</color></size>";
}

// The bound is strict: 50 spins give false, 51 give true.
bool HasCloseReviewChance(bool is_reviewed, int32_t spin_count) {
    return !is_reviewed && spin_count > 50;
}

}  // namespace kestrune
