// The screen the controller lays out against: the drag threshold, the banner's height, and a
// window that changes size.
#include <algorithm>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/ui/image.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/game_view/layout_elements.hpp"
#include "screens/game/game_screen_placing.hpp"
#include "session/game.hpp"
#include "session/lobby/main_view_layout.hpp"

namespace kestrune {

void Game::SetDragThreshold() {
    _app.Input().SetDragThreshold(DragThresholdPixels(_app.Geometry().dpi, dragThresholdCM));
}

void Game::ResizeViews(float banner_height, bool pixel) {
    // The app keeps the report, so that a window of another size recomputes it.
    _app.ReportBannerHeight(banner_height, pixel);
    BANNER_HEIGHT = _app.Geometry().BANNER_HEIGHT;
    if (Element* bottom = mainBottom.Get()) {
        const LobbyFrame frame = GetLobbyFrame();
        PlaceBottomBar(*bottom, frame, BottomBarSize(frame));
    }
}

namespace {

// The open pop-ups' dimmers (see-through, pictureless touch targets over the whole window, right
// under a layer) cover the window at its new size too.
void CoverTheWindow(Element* layer, Vec2 old_window, Vec2 window) {
    if (layer == nullptr) return;
    constexpr float TOLERANCE = 1;
    for (const auto& child : layer->Children()) {
        const Image* image = child->GetComponent<Image>();
        if (image == nullptr || image->GetSprite() != nullptr || image->color.a >= 1 ||
            !image->is_raycast_target)
            continue;
        if (child->size.x >= old_window.x - TOLERANCE && child->size.y >= old_window.y - TOLERANCE)
            child->size = window;
    }
}

}  // namespace

void Game::OnGeometryChanged(const ScreenGeometry& geometry) {
    const Vec2 old_window{std::max(WIN_SIZE.x, _popups.window_size.x),
                          std::max(WIN_SIZE.y, _popups.window_size.y)};
    SAFE_SIZE = geometry.SAFE_SIZE;
    WIN_SIZE = geometry.WIN_SIZE;
    _popups.window_size = geometry.window_size;
    SAFE_POSITION = geometry.SAFE_POSITION;
    BANNER_HEIGHT = geometry.BANNER_HEIGHT;
    SetDragThreshold();
    if (MainViewLayout* layout = _main_view_layout.Get()) layout->Place(GetLobbyFrame());
    if (gameView != nullptr && gameView->ChildCount() > 0 && tables._theme != Theme{}) {
        const GameLayout layout(tables._theme, tables.MACHINE,
                                {.win_size = ToLayoutVec(WIN_SIZE),
                                 .safe_size = ToLayoutVec(SAFE_SIZE),
                                 .safe_position = ToLayoutVec(SAFE_POSITION),
                                 .window_width = geometry.window_size.x});
        PlaceGameScreen(gameView->Child(0), layout);
    }
    const Vec2 window{std::max(WIN_SIZE.x, geometry.window_size.x),
                      std::max(WIN_SIZE.y, geometry.window_size.y)};
    for (Element* layer : {mainView, gameView, shopView, bannerView})
        CoverTheWindow(layer, old_window, window);
}

}  // namespace kestrune
