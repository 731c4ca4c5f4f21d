#pragma once

#include <functional>
#include <string>

#include "platform/core/ref.hpp"
#include "platform/input/key_focus.hpp"
#include "platform/store/sandbox/sandbox_store.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

class App;
class Element;

// The sandbox store's own confirmation: a sheet over everything, on a layer of its own
// ("StoreView", the stage's last, kept in front of any made after it), with the product, its
// credits, its price and the notice that no real money is charged, and two buttons. Mouse or
// keys: while it is open it has the keyboard, and Enter buys, Escape (or Back) cancels. Drawn in
// the window's size at the moment it opens.
class StoreSheet final : public PurchaseConfirmation {
  public:
    static constexpr std::string_view LAYER = "StoreView";

    explicit StoreSheet(App& app);

    void Ask(const PurchaseQuestion& question, std::function<void(bool)> answer) override;
    bool IsOpen() const;
    // What its buttons and keys do.
    void Answer(bool is_confirmed);

  private:
    Element& Layer();

    App& _app;
    ElementFactory _factory;
    Ref<Element> _layer;
    Ref<Element> _sheet;
    std::function<void(bool)> _answer;
    KeyFocus::Token _keys = 0;
};

}  // namespace kestrune
