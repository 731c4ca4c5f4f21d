// The screen the controller lays out against: the drag threshold, the banner's height, and a
// window that changes size.
#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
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

void Game::OnGeometryChanged(const ScreenGeometry& geometry) {
    SAFE_SIZE = geometry.SAFE_SIZE;
    WIN_SIZE = geometry.WIN_SIZE;
    _popups.window_size = geometry.window_size;
    SAFE_POSITION = geometry.SAFE_POSITION;
    BANNER_HEIGHT = geometry.BANNER_HEIGHT;
    SetDragThreshold();
    if (MainViewLayout* layout = _main_view_layout.Get()) layout->Place(GetLobbyFrame());
}

}  // namespace kestrune
