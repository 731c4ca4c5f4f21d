#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "platform/core/component.hpp"

namespace kestrune {

// Tells its owner, once, that its element was destroyed, however that happened: closed by its
// own button or swept away with everything else on its view. The stage going away at the end
// of the program runs no hooks, so nothing is told then.
class DestroyNotice : public Component {
  public:
    DestroyNotice(Element& element, std::function<void()> on_destroy)
        : Component(element), _on_destroy(std::move(on_destroy)) {}
    std::string_view Kind() const override { return "DestroyNotice"; }

    void OnDestroy() override {
        if (auto told = std::exchange(_on_destroy, nullptr)) told();
    }

  private:
    std::function<void()> _on_destroy;
};

}  // namespace kestrune
