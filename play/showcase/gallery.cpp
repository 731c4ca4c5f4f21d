/*
 * Shows the sprites of the resource manifest in a paged grid of tiles. Build copies paths and
 * sizes into two lists that share an index and opens page 0; from then on clicks and scrolls lead
 * to ShowPage, which replaces the whole page element. The backdrop that carries the component
 * takes the touches, because the tile and picture images are excluded from raycasts.
 */
#include "play/showcase/gallery.hpp"

#include <algorithm>
#include <string>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

namespace {

constexpr Color BACKDROP{0.10f, 0.10f, 0.12f, 1};
constexpr Color TILE{0.24f, 0.24f, 0.27f, 1};
constexpr Color CAPTION{0.85f, 0.85f, 0.85f, 1};
constexpr float CELL_WIDTH = 200;
constexpr float CELL_HEIGHT = 232;
constexpr float PICTURE_BOX = 170;

// Native size shrunk (never grown beyond 1.5 x) to fit the picture box.
float FitScale(Vec2 size) {
    // A side of 0 or less would break the division, so such a sprite keeps scale 1. A 340 x 170
    // sprite gets 0.5; a 50 x 50 one would get 3.4 and is held at 1.5.
    if (size.x <= 0 || size.y <= 0) return 1;
    return std::min({PICTURE_BOX / size.x, PICTURE_BOX / size.y, 1.5f});
}

}  // namespace

Gallery& BuildGallery(Element& host, const ElementFactory& factory, Vec2 win_size) {
    Element& root = host.AddChild(factory.CreateImage("Gallery", "", win_size, BACKDROP));
    auto& gallery = root.AddComponent<Gallery>();
    gallery.Build(factory, win_size);
    return gallery;
}

void Gallery::Build(const ElementFactory& factory, Vec2 win_size) {
    // Kept for later page turns; ShowPage does nothing until it is set.
    _factory.emplace(factory);
    _win_size = win_size;
    _paths.clear();
    _sizes.clear();
    if (Resources* resources = GetStage().resources) {
        for (const ResourceEntry& entry : resources->GetManifest().Entries()) {
            if (entry.kind != ResourceKind::Sprite) continue;
            _paths.push_back(entry.path);
            _sizes.push_back({static_cast<float>(entry.width), static_cast<float>(entry.height)});
        }
    }
    ShowPage(0);
}

// Rounds up: 25 sprites give (25 + 11) / 12 = 3 pages. No sprites still give one page, which keeps
// the remainders in NextPage and PreviousPage from dividing by zero.
int Gallery::PageCount() const {
    return std::max(1, static_cast<int>((_paths.size() + PER_PAGE - 1) / PER_PAGE));
}

void Gallery::NextPage() {
    ShowPage((_page + 1) % PageCount());
}

void Gallery::PreviousPage() {
    // Adding the page count before taking 1 keeps the value from going negative: page 0 of 3 leads
    // to (0 + 3 - 1) % 3 = 2.
    ShowPage((_page + PageCount() - 1) % PageCount());
}

void Gallery::ShowPage(int page) {
    if (!_factory) return;
    _page = std::clamp(page, 0, PageCount() - 1);
    if (Element* old = _shown.Get()) old->Destroy();
    Element& shown = GetElement().AddChild({.name = "Page", .size = _win_size});
    _shown = &shown;
    const ElementFactory& factory = *_factory;

    const float top = _win_size.y * 0.5f;
    const std::string title = "<color=#ffeb04ff>GALLERY</color>  page " +
                              std::to_string(_page + 1) + " of " + std::to_string(PageCount()) +
                              "  <size=20>(" + std::to_string(_paths.size()) + " sprites)</size>";
    Element& heading = shown.AddChild(factory.CreateLabel("Title", BOLD_FONT, title, 30, WHITE,
                                                          {600, 60}, TextAnchor::MiddleCenter));
    heading.position = {0, top - 50};
    Element& hint = shown.AddChild(factory.CreateLabel(
        "Hint", COMMON_FONT, "tap right or scroll down: next page    tap left: previous", 16,
        CAPTION, {600, 30}, TextAnchor::MiddleCenter));
    hint.position = {0, -top + 30};

    // The top 100 units are left to the heading, and half a cell more leads to the first row's
    // centre: a window 1280 high gives 640 - 100 - 116 = 424.
    const float grid_top = top - 100 - CELL_HEIGHT * 0.5f;
    const std::size_t first = static_cast<std::size_t>(_page) * PER_PAGE;
    for (int slot = 0; slot < PER_PAGE; ++slot) {
        const std::size_t at = first + static_cast<std::size_t>(slot);
        if (at >= _paths.size()) break;
        // Slot 5 is column 2, row 1: x is (2 - 1) * 210 = 210, and y lies one step of 244 below
        // the first row.
        const Vec2 centre{(static_cast<float>(slot % COLUMNS) - 1) * (CELL_WIDTH + 10),
                          grid_top - static_cast<float>(slot / COLUMNS) * (CELL_HEIGHT + 12)};
        Element& tile =
            shown.AddChild(factory.CreateImage("Tile", "", {CELL_WIDTH, CELL_HEIGHT}, TILE));
        tile.position = centre;
        // Touches go to the backdrop, which turns the pages.
        tile.GetComponent<Image>()->is_raycast_target = false;
        Element& picture =
            tile.AddChild(factory.CreateImage(_paths[at], _paths[at], {0, 0}, ImageType::Simple));
        picture.position = {0, 22};
        const float scale = FitScale(_sizes[at]);
        picture.scale = {scale, scale};
        picture.GetComponent<Image>()->is_raycast_target = false;
        const std::string caption = _paths[at] + "\n<color=#ffeb04ff>" +
                                    std::to_string(static_cast<int>(_sizes[at].x)) + " x " +
                                    std::to_string(static_cast<int>(_sizes[at].y)) + "</color>";
        Element& label =
            tile.AddChild(factory.CreateLabel("Path", COMMON_FONT, caption, 15, CAPTION,
                                              {CELL_WIDTH - 8, 44}, TextAnchor::LowerCenter));
        label.position = {0, -CELL_HEIGHT * 0.5f + 25};
    }
}

void Gallery::OnPointerClick(const PointerEvent& event) {
    // Local coordinates put the divide at the element's own x of 0, wherever the element lies; a
    // tap exactly there goes forward.
    const Vec2 local = GetElement().World().ToLocal(event.position);
    if (local.x >= 0) {
        NextPage();
    } else {
        PreviousPage();
    }
}

void Gallery::OnScroll(const PointerEvent& event) {
    // A purely sideways scroll has y 0 and turns no page.
    if (event.scroll.y < 0) {
        NextPage();
    } else if (event.scroll.y > 0) {
        PreviousPage();
    }
}

}  // namespace kestrune
