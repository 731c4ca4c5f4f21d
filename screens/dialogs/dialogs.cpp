#include "screens/dialogs/dialogs.hpp"

#include <memory>
#include <utility>

#include "platform/core/component.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_factory.hpp"
#include "screens/popups.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PANEL_SIZE{560, 360};
constexpr Color TITLE_YELLOW = Color::Bytes(255, 235, 4);
constexpr LabelOutline SHADOW{{0, 0, 0, 0.5f}, 1};

Element& AddAt(Element& parent, std::unique_ptr<Element> child, Vec2 position) {
    Element& added = parent.AddChild(std::move(child));
    added.position = position;
    return added;
}

Element& AddLabel(Element& parent, const ElementFactory& f, std::string_view name,
                  std::string_view font, std::string_view text, int size, Color color, Vec2 box,
                  Vec2 position, bool is_outlined) {
    Element& label = AddAt(parent, f.CreateLabel(name, font, text, size, color, box), position);
    if (is_outlined) {
        if (Label* shown = label.GetComponent<Label>()) shown->outline = SHADOW;
    }
    return label;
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
    dimmer.AddComponent<DialogMark>();
    panel = &popups.AddPanel(dimmer, PANEL_SIZE, place.safe_position, place.banner_height);
    return dimmer;
}

// A button's handler: the sound, the caller's answer, then the dialog goes. The answer runs
// first so that it may open another dialog on the same host.
template <class Answer>
std::function<void()> Closing(const Popups& popups, Ref<Element> dimmer, Answer answer) {
    return [sound = popups.button_sound, dimmer, answer = std::move(answer)] {
        Element* shown = dimmer.Get();
        if (shown == nullptr) return;  // answered already
        if (sound) sound();
        answer();
        if (Element* still = dimmer.Get()) still->Destroy();
    };
}

}  // namespace

Element& BuildAlert(const Popups& popups, const DialogPlace& place, std::string_view title,
                    std::string_view body, std::string_view ok, std::function<void()> on_ok) {
    const ElementFactory& f = popups.Factory();
    Element* panel = nullptr;
    Element& dimmer = AddFrame(popups, place, panel);
    AddLabel(*panel, f, "Title", BOLD_FONT, title, 35, TITLE_YELLOW, {500, 200}, {0, 100}, true);
    AddLabel(*panel, f, "Body", COMMON_FONT, body, 30, WHITE, {480, 200}, {0, 10}, false);
    auto handler = Closing(popups, &dimmer, [on_ok = std::move(on_ok)] {
        if (on_ok) on_ok();
    });
    Element& button = AddAt(
        *panel, f.CreateButton("", "Images/bt_blue", {240, 70}, std::move(handler)), {0, -120});
    AddLabel(button, f, "Ok", BOLD_FONT, ok, 32, WHITE, {240, 100}, {0, 0}, true);
    return dimmer;
}

Element& BuildConfirm(const Popups& popups, const DialogPlace& place, std::string_view title,
                      std::string_view body, std::string_view ok, std::string_view cancel,
                      std::function<void(bool)> on_answer) {
    const ElementFactory& f = popups.Factory();
    Element* panel = nullptr;
    Element& dimmer = AddFrame(popups, place, panel);
    AddLabel(*panel, f, "Title", BOLD_FONT, title, 40, TITLE_YELLOW, {520, 120}, {0, 120}, true);
    AddLabel(*panel, f, "Body", COMMON_FONT, body, 30, WHITE, {480, 200}, {0, 10}, false);
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(on_answer));
    auto accept = Closing(popups, &dimmer, [answer] {
        if (*answer) (*answer)(true);
    });
    auto refuse = Closing(popups, &dimmer, [answer] {
        if (*answer) (*answer)(false);
    });
    Element& yes = AddAt(
        *panel, f.CreateButton("", "Images/bt_green", {226, 70}, std::move(accept)), {125, -120});
    AddLabel(yes, f, "Ok", BOLD_FONT, ok, 32, WHITE, {240, 100}, {0, 0}, true);
    Element& no = AddAt(*panel, f.CreateButton("", "Images/bt_gray", {226, 70}, std::move(refuse)),
                        {-125, -120});
    AddLabel(no, f, "Cancel", BOLD_FONT, cancel, 32, WHITE, {240, 100}, {0, 0}, true);
    return dimmer;
}

bool IsDialog(const Element& popup) {
    return popup.GetComponent<DialogMark>() != nullptr;
}

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace

std::string ReviewTitle(std::string_view product_name) {
    return "<size=35>Enjoying " + Upper(product_name) + "?</size>";
}

std::string ReviewBody(std::string_view product_name) {
    const std::string name = Upper(product_name);
    return "Are your enjoying '" + name + "'? Please rate and review '" + name +
           "'!\n<size=45><color=#ffff00ff>★★★★★</color></size>";
}

bool HasCloseReviewChance(bool is_reviewed, int32_t spin_count) {
    return !is_reviewed && spin_count > 50;
}

}  // namespace kestrune
