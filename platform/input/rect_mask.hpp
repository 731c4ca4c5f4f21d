#pragma once

#include "platform/core/component.hpp"

namespace kestrune {

// Clips its element's children to the element's rectangle, both when painted and when
// touched: a touch outside the rectangle reaches nothing inside it. It draws nothing itself.
class RectMask final : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "RectMask"; }
};

}  // namespace kestrune
