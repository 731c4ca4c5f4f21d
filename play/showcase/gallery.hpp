#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

class Element;
struct ResourceEntry;

// For people who review art: every sprite of the asset set with its path and native size, a
// page at a time. A tap on the right half of the window, a scroll down or the arrow keys turn
// to the next page; the left half, a scroll up or the other arrows go back.
class Gallery : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Gallery"; }

    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 4;
    static constexpr int PER_PAGE = COLUMNS * ROWS;

    // Lists the sprites of the stage's resources and shows the first page.
    void Build(const ElementFactory& factory, Vec2 win_size);

    void NextPage();
    void PreviousPage();
    void ShowPage(int page);
    int Page() const { return _page; }
    int PageCount() const;
    std::size_t SpriteCount() const { return _paths.size(); }

    std::uint32_t Handles() const override { return POINTER_CLICK | POINTER_SCROLL; }
    void OnPointerClick(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

  private:
    std::optional<ElementFactory> _factory;
    Vec2 _win_size;
    std::vector<std::string> _paths;
    std::vector<Vec2> _sizes;
    int _page = 0;
    Ref<Element> _shown;
};

// The gallery on a window-sized dark backdrop under `host` (a view layer).
Gallery& BuildGallery(Element& host, const ElementFactory& factory, Vec2 win_size);

}  // namespace kestrune
