#include "services/purchases/store_sheet.hpp"

#include <algorithm>
#include <utility>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/label.hpp"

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

constexpr float SHEET_HEIGHT = 540;
constexpr float COLUMN_WIDTH = 580;  // the contents, on a sheet of any width

// Keeps the sheet's layer in front of any the stage is given after it, and cancels the
// purchase when something else takes the sheet away.
class SheetKeeper final : public Component {
  public:
    SheetKeeper(Element& element, StoreSheet& sheet) : Component(element), _sheet(sheet) {}
    std::string_view Kind() const override { return "StoreSheetKeeper"; }
    void Update(float /*dt*/) override {
        Element* layer = GetElement().Parent();
        const Element* root = layer != nullptr ? layer->Parent() : nullptr;
        if (root != nullptr && layer->SiblingIndex() + 1 != root->ChildCount()) {
            layer->MoveToFront();
        }
    }
    void OnDestroy() override { _sheet.Answer(false); }

  private:
    StoreSheet& _sheet;
};

Element& Place(Element& parent, std::unique_ptr<Element> child, Vec2 position) {
    Element& placed = parent.AddChild(std::move(child));
    placed.position = position;
    return placed;
}

}  // namespace

StoreSheet::StoreSheet(App& app) : _app(app), _factory(app.GetStage()) {}

bool StoreSheet::IsOpen() const {
    return _sheet.Get() != nullptr;
}

void StoreSheet::Ask(const PurchaseQuestion& question, std::function<void(bool)> answer) {
    Answer(false);  // one question at a time; an earlier one still open is cancelled
    const ScreenGeometry& geometry = _app.Geometry();
    const Vec2 safe = geometry.SAFE_SIZE;
    const ElementFactory& f = _factory;
    Element& layer = Layer();
    layer.size = geometry.WIN_SIZE;
    layer.MoveToFront();

    Element& shade =
        Place(layer, f.CreateImage("StoreSheet", "", geometry.window_size, SHADE), {0, 0});
    const float bottom = geometry.SAFE_POSITION.y - safe.y * 0.5f;
    Element& sheet = Place(shade, f.CreateImage("StorePanel", "", {safe.x, SHEET_HEIGHT}, SHEET),
                           {geometry.SAFE_POSITION.x, bottom + SHEET_HEIGHT * 0.5f});
    const float w = std::min(COLUMN_WIDTH, safe.x - 40);
    const float top = SHEET_HEIGHT * 0.5f;
    const auto label = [&](std::string_view name, std::string_view font, std::string_view text,
                           int size, Color color, Vec2 box, TextAnchor anchor, Vec2 at) -> Label* {
        return Place(sheet, f.CreateLabel(name, font, text, size, color, box, anchor), at)
            .GetComponent<Label>();
    };

    Place(sheet, f.CreateImage("", "", {80, 8}, HANDLE), {0, top - 18});
    label("StoreName", COMMON_FONT, "Sandbox Store", 26, SOFT_INK, {w, 40}, TextAnchor::MiddleLeft,
          {0, top - 55});
    Place(sheet, f.CreateImage("", "", {w, 2}, RULE), {0, top - 85});
    const Vec2 product_box{w * 0.62f, 56};
    const float product_x = -w * 0.5f + product_box.x * 0.5f;
    label("StoreProduct", BOLD_FONT, question.title, 40, INK, product_box, TextAnchor::MiddleLeft,
          {product_x, top - 130});
    label("StoreCredits", COMMON_FONT, question.description, 30, SOFT_INK, {product_box.x, 44},
          TextAnchor::MiddleLeft, {product_x, top - 178});
    const Vec2 price_box{w * 0.38f, 60};
    label("StorePrice", BOLD_FONT, question.price_text, 44, INK, price_box, TextAnchor::MiddleRight,
          {w * 0.5f - price_box.x * 0.5f, top - 150});

    Element& notice = Place(sheet, f.CreateImage("", "", {w, 90}, NOTICE), {0, top - 265});
    Place(notice,
          f.CreateLabel("StoreNotice", COMMON_FONT,
                        "This is a sandbox purchase.\nNo real money is charged.", 27, NOTICE_INK,
                        {w - 30, 90}, TextAnchor::MiddleCenter),
          {0, 0});

    // Captioned as the game's questions are, so every way out of a question finds these too.
    const float button_x = w * 0.25f + 6;
    Element& cancel = Place(sheet,
                            f.CreateButton("StoreCancel", "Images/bt_gray", {w * 0.5f - 12, 80},
                                           [this] { Answer(false); }),
                            {-button_x, top - 380});
    if (Label* caption = Place(cancel,
                               f.CreateLabel("Cancel", BOLD_FONT, "Cancel", 34, WHITE,
                                             {w * 0.5f - 12, 80}, TextAnchor::MiddleCenter),
                               {0, 0})
                             .GetComponent<Label>()) {
        caption->outline = CAPTION_SHADOW;
    }
    Element& buy = Place(sheet,
                         f.CreateButton("StoreBuy", "Images/bt_green", {w * 0.5f - 12, 80},
                                        [this] { Answer(true); }),
                         {button_x, top - 380});
    if (Label* caption = Place(buy,
                               f.CreateLabel("Ok", BOLD_FONT, "Buy", 34, WHITE, {w * 0.5f - 12, 80},
                                             TextAnchor::MiddleCenter),
                               {0, 0})
                             .GetComponent<Label>()) {
        caption->outline = CAPTION_SHADOW;
    }
    label("StoreKeys", COMMON_FONT, "Enter buys, Escape cancels", 22, SOFT_INK, {w, 36},
          TextAnchor::MiddleCenter, {0, top - 470});

    shade.AddComponent<SheetKeeper>(*this);
    _sheet = &shade;
    _answer = std::move(answer);
    // Every key is the sheet's while it is open: none reaches the game under it.
    KeyFocus::Holder keys;
    keys.on_key = [this](FocusKey key) {
        if (key == FocusKey::Accept) Answer(true);
        if (key == FocusKey::Cancel) Answer(false);
    };
    _keys = _app.Focus().Take(std::move(keys));
}

Element& StoreSheet::Layer() {
    if (Element* layer = _layer.Get()) return *layer;
    Element& layer = _app.GetStage().Root().AddChild({.name = std::string(LAYER)});
    _layer = &layer;
    return layer;
}

void StoreSheet::Answer(bool is_confirmed) {
    // All is let go first: destroying the sheet comes back here, and finds nothing to do.
    Ref<Element> sheet = std::exchange(_sheet, {});
    std::function<void(bool)> answer = std::exchange(_answer, {});
    _app.Focus().Release(std::exchange(_keys, 0));
    if (Element* shown = sheet.Get()) shown->Destroy();
    if (answer) answer(is_confirmed);
}

}  // namespace kestrune
