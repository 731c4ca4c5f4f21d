#pragma once

#include <functional>

#include "screens/element_factory.hpp"

namespace kestrune {

class Element;

// The one way a screen is built: the screen writes its layout as data (an ImageSpec, ButtonSpec
// or LabelSpec per element, each place, size and sprite named), and the builder makes each
// element with the factory and attaches it under its parent where the description places it.
// A screen keeps its description beside it, in one function or struct of its own, and the code
// that builds it reads as a walk down that description.
class ScreenBuilder {
  public:
    explicit ScreenBuilder(const ElementFactory& factory) : _factory(factory) {}

    Element& Add(Element& parent, const ImageSpec& image) const;
    // A button; `on_click` none leaves it without a click handler (the caller adds its own).
    Element& Add(Element& parent, const ButtonSpec& button,
                 std::function<void()> on_click = nullptr) const;
    Element& Add(Element& parent, const LabelSpec& label) const;

    const ElementFactory& Factory() const { return _factory; }

  private:
    const ElementFactory& _factory;
};

}  // namespace kestrune
