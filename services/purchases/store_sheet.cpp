/*
 * Builds a purchase question out of stage elements, takes the keyboard for it and reports one yes
 * or no through a callback. Ask cancels any earlier question, adds the elements from a computed
 * layout and stores the callback; the buttons, the keys and the sheet's own destruction then all
 * lead into Answer. Answer empties the members before acting on what they held, so the first way
 * out decides and later ones find nothing. The layer is kept between questions, while the shade
 * and everything under it are made anew.
 */
#include "services/purchases/store_sheet.hpp"

#include <algorithm>
#include <utility>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/label.hpp"
#include "screens/screen_builder.hpp"

namespace kestrune {
namespace {

// The store's look, apart from the game's: a light sheet rising from the bottom of the screen.
constexpr Color SHADE{0, 0, 0, 0.6f};
constexpr Color SHEET = Color::Bytes(246, 246, 248);
constexpr Color HANDLE = Color::Bytes(196, 196, 204);
constexpr Color RULE = Color::Bytes(220, 220, 226);
constexpr Color INK = Color::Bytes(28, 28, 36);
constexpr Color SOFT_INK = Color::Bytes(96, 96, 110);
constexpr Color NOTICE = Color::Bytes(255, 243, 200);
constexpr Color NOTICE_INK = Color::Bytes(120, 80, 0);
constexpr LabelOutline CAPTION_SHADOW{{0, 0, 0, 0.5f}, 1};

// The layout's offsets are counted down from the top edge and rely on this height: the lowest
// line, centred 470 down and 36 high, ends at 488 and leaves 52 below it.
constexpr float SHEET_HEIGHT = 540;
constexpr float COLUMN_WIDTH = 580;  // the contents, on a sheet of any width

// Keeps the sheet's layer in front of any the stage is given after it, and cancels the
// purchase when something else takes the sheet away.
class SheetKeeper final : public Component {
  public:
    SheetKeeper(Element& element, StoreSheet& sheet) : Component(element), _sheet(sheet) {}
    std::string_view Kind() const override { return "StoreSheetKeeper"; }
    // The component sits on the shade, so the parent is the layer and the parent above it the
    // stage's root. The last child has an index one below the count: with 4 children, a layer at
    // index 3 stays and one at index 2 is moved.
    void Update(float /*dt*/) override {
        Element* layer = GetElement().Parent();
        const Element* root = layer != nullptr ? layer->Parent() : nullptr;
        if (root != nullptr && layer->SiblingIndex() + 1 != root->ChildCount()) {
            layer->MoveToFront();
        }
    }
    // When Answer itself destroys the shade, the callback has already been taken and this call
    // gives no second answer. When something else destroys it, the callback is still there and
    // gets false.
    void OnDestroy() override { _sheet.Answer(false); }

  private:
    // A plain reference, so the StoreSheet has to outlive the elements it built.
    StoreSheet& _sheet;
};

// ---- the sheet's layout: every element's place, size and colour ---------------------------
// Laid out on the safe area: the sheet across its bottom, the contents in a column down its
// middle (narrower on a narrow window).
struct StoreSheetLayout {
    ImageSpec shade;
    ImageSpec sheet;
    ImageSpec handle;
    LabelSpec store_name;
    ImageSpec rule;
    LabelSpec product;
    LabelSpec credits;
    LabelSpec price;
    ImageSpec notice;
    LabelSpec notice_text;
    ButtonSpec cancel;
    LabelSpec cancel_caption;
    ButtonSpec buy;
    LabelSpec buy_caption;
    LabelSpec keys;
};

// Only works out values and touches no element. The sheet is placed within the shade, its contents
// from the sheet's middle, and the captions and the notice's text within the element they are
// added to.
StoreSheetLayout SheetLayout(const ScreenGeometry& geometry, const PurchaseQuestion& question) {
    const Vec2 safe = geometry.SAFE_SIZE;
    // SAFE_POSITION is the middle of the safe area and y grows upwards. With a middle at 10 and a
    // height of 1000 the bottom is -490, which puts the sheet's middle at -220.
    const float bottom = geometry.SAFE_POSITION.y - safe.y * 0.5f;
    // A safe width of 720 gives the full 580; one of 500 gives 460, which leaves 20 on each side.
    const float w = std::min(COLUMN_WIDTH, safe.x - 40);
    // The sheet's upper edge measured from its own middle, 270.
    const float top = SHEET_HEIGHT * 0.5f;
    // Product and price share the column as 62 and 38 per cent, so their boxes meet without
    // overlapping; a change to one share needs the other changed too.
    const Vec2 product_box{w * 0.62f, 56};
    const float product_x = -w * 0.5f + product_box.x * 0.5f;
    const Vec2 price_box{w * 0.38f, 60};
    // At a column of 580 each button is 278 wide and centred 151 from the middle. Its outer edge
    // then falls on the column's edge at 290 and its inner one 12 from the middle, a gap of 24
    // between the two.
    const Vec2 button_size{w * 0.5f - 12, 80};
    const float button_x = w * 0.25f + 6;
    return {
        .shade = {.name = "StoreSheet", .size = geometry.window_size, .color = SHADE},
        .sheet = {.name = "StorePanel",
                  .position = {geometry.SAFE_POSITION.x, bottom + SHEET_HEIGHT * 0.5f},
                  .size = {safe.x, SHEET_HEIGHT},
                  .color = SHEET},
        .handle = {.position = {0, top - 18}, .size = {80, 8}, .color = HANDLE},
        .store_name = {.name = "StoreName",
                       .text = "Sandbox Store",
                       .font_size = 26,
                       .color = SOFT_INK,
                       .size = {w, 40},
                       .anchor = TextAnchor::MiddleLeft,
                       .position = {0, top - 55}},
        .rule = {.position = {0, top - 85}, .size = {w, 2}, .color = RULE},
        .product = {.name = "StoreProduct",
                    .font = BOLD_FONT,
                    .text = question.title,
                    .font_size = 40,
                    .color = INK,
                    .size = product_box,
                    .anchor = TextAnchor::MiddleLeft,
                    .position = {product_x, top - 130}},
        .credits = {.name = "StoreCredits",
                    .text = question.description,
                    .font_size = 30,
                    .color = SOFT_INK,
                    .size = {product_box.x, 44},
                    .anchor = TextAnchor::MiddleLeft,
                    .position = {product_x, top - 178}},
        .price = {.name = "StorePrice",
                  .font = BOLD_FONT,
                  .text = question.price_text,
                  .font_size = 44,
                  .color = INK,
                  .size = price_box,
                  .anchor = TextAnchor::MiddleRight,
                  .position = {w * 0.5f - price_box.x * 0.5f, top - 150}},
        .notice = {.position = {0, top - 265}, .size = {w, 90}, .color = NOTICE},
        .notice_text = {.name = "StoreNotice",
                        .text = "This is a sandbox purchase.\nNo real money is charged.",
                        .font_size = 27,
                        .color = NOTICE_INK,
                        .size = {w - 30, 90}},
        .cancel = {.name = "StoreCancel",
                   .sprite = "Images/bt_gray",
                   .position = {-button_x, top - 380},
                   .size = button_size},
        .cancel_caption = {.name = "Cancel",
                           .font = BOLD_FONT,
                           .text = "Cancel",
                           .font_size = 34,
                           .size = button_size,
                           .outline = CAPTION_SHADOW},
        .buy = {.name = "StoreBuy",
                .sprite = "Images/bt_green",
                .position = {button_x, top - 380},
                .size = button_size},
        .buy_caption = {.name = "Ok",
                        .font = BOLD_FONT,
                        .text = "Buy",
                        .font_size = 34,
                        .size = button_size,
                        .outline = CAPTION_SHADOW},
        .keys = {.name = "StoreKeys",
                 .text = "Enter buys, Escape cancels",
                 .font_size = 22,
                 .color = SOFT_INK,
                 .size = {w, 36},
                 .position = {0, top - 470}},
    };
}

}  // namespace

StoreSheet::StoreSheet(App& app) : _app(app), _factory(app.GetStage()) {}

// Answer empties _sheet on every way out, destruction from outside included, so a sheet taken away
// reads as closed.
bool StoreSheet::IsOpen() const {
    return _sheet.Get() != nullptr;
}

// Returns while the question is still open; the callback runs later, from Answer.
void StoreSheet::Ask(const PurchaseQuestion& question, std::function<void(bool)> answer) {
    Answer(false);  // one question at a time; an earlier one still open is cancelled
    const ScreenGeometry& geometry = _app.Geometry();
    const ScreenBuilder build(_factory);
    Element& layer = Layer();
    // The layer outlives a question, so its size and its place in front are set again for each
    // one.
    layer.size = geometry.WIN_SIZE;
    layer.MoveToFront();

    const StoreSheetLayout look = SheetLayout(geometry, question);
    // Parent of everything shown, so Answer has only this one element to destroy.
    Element& shade = build.Add(layer, look.shade);
    Element& sheet = build.Add(shade, look.sheet);
    build.Add(sheet, look.handle);
    build.Add(sheet, look.store_name);
    build.Add(sheet, look.rule);
    build.Add(sheet, look.product);
    build.Add(sheet, look.credits);
    build.Add(sheet, look.price);
    Element& notice = build.Add(sheet, look.notice);
    build.Add(notice, look.notice_text);

    // Captioned as the game's questions are, so every way out of a question finds these too.
    Element& cancel = build.Add(sheet, look.cancel, [this] { Answer(false); });
    build.Add(cancel, look.cancel_caption);
    Element& buy = build.Add(sheet, look.buy, [this] { Answer(true); });
    build.Add(buy, look.buy_caption);
    build.Add(sheet, look.keys);

    // Goes on the shade and not on the panel, since Update takes its element's parent for the
    // layer.
    shade.AddComponent<SheetKeeper>(*this);
    _sheet = &shade;
    // Stored only after the Answer(false) at the top, which would otherwise call the new callback
    // with false and drop it.
    _answer = std::move(answer);
    // Every key is the sheet's while it is open: none reaches the game under it.
    KeyFocus::Holder keys;
    keys.on_key = [this](FocusKey key) {
        if (key == FocusKey::Accept) Answer(true);
        if (key == FocusKey::Cancel) Answer(false);
    };
    // The token is kept because Answer needs it to give the keyboard back.
    _keys = _app.Focus().Take(std::move(keys));
}

// Made at the first question and used again after that; when the Ref no longer gives an element, a
// new layer is added under the root.
Element& StoreSheet::Layer() {
    if (Element* layer = _layer.Get()) return *layer;
    Element& layer = _app.GetStage().Root().AddChild({.name = std::string(LAYER)});
    _layer = &layer;
    return layer;
}

// Can be called with no question open: there is then no sheet to destroy and no callback to run.
void StoreSheet::Answer(bool is_confirmed) {
    // All is let go first: destroying the sheet comes back here, and finds nothing to do.
    Ref<Element> sheet = std::exchange(_sheet, {});
    // The exchange leaves an empty function behind, where a plain move would leave the member in
    // an unspecified state and the test at the end could not be relied on.
    std::function<void(bool)> answer = std::exchange(_answer, {});
    _app.Focus().Release(std::exchange(_keys, 0));
    if (Element* shown = sheet.Get()) shown->Destroy();
    // Comes last, when the sheet is gone and the keyboard released. The callback may therefore
    // call Ask again: nothing after it touches the members of the new question.
    if (answer) answer(is_confirmed);
}

}  // namespace kestrune
