#pragma once

#include <functional>
#include <string>

#include <SDL.h>

#include "platform/core/ref.hpp"
#include "platform/store/sandbox_store.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

class App;
class Element;

// The sandbox store's own confirmation: a sheet over everything on the window's top layer
// ("BannerView", kept in front of anything shown there later), with the product, its credits,
// its price and the notice that no real money is charged, and two buttons. Mouse or keys: Enter
// buys, Escape (or Back) cancels. Drawn in the window's size at the moment it opens.
class StoreSheet final : public PurchaseConfirmation {
  public:
    static constexpr std::string_view LAYER = "BannerView";

    explicit StoreSheet(App& app);

    void Ask(const PurchaseQuestion& question, std::function<void(bool)> answer) override;
    bool IsOpen() const;
    // The sheet's keys while it is open; true when the key was taken.
    bool OnKey(SDL_Keycode key);
    // What its buttons do.
    void Answer(bool is_confirmed);

  private:
    App& _app;
    ElementFactory _factory;
    Ref<Element> _sheet;
    std::function<void(bool)> _answer;
};

}  // namespace kestrune
