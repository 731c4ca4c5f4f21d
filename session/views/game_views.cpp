// The screen the controller lays out against: the drag threshold, the banner's height, and a
// window that changes size.
#include "session/views/game_views.hpp"

#include <algorithm>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/ui/image.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/game_view/layout_elements.hpp"
#include "screens/game/game_screen_placing.hpp"
#include "screens/lobby/lobby.hpp"
#include "session/game.hpp"

namespace kestrune {

GameViews::GameViews(Game& game) : _game(game) {}

// The threshold is a physical length turned into pixels by the screen's dpi, so it has to be set
// again whenever the geometry changes.
void GameViews::SetDragThreshold() {
    App& app = _game.GetApp();
    app.Input().SetDragThreshold(DragThresholdPixels(app.Geometry().dpi, dragThresholdCM));
}

void GameViews::ResizeViews(float banner_height, bool pixel) {
    // The app keeps the report, so that a window of another size recomputes it.
    App& app = _game.GetApp();
    app.ReportBannerHeight(banner_height, pixel);
    // Read back from the app's geometry rather than taken from the argument, whose unit depends on
    // `pixel`. The lobby's bottom is placed after this, once the new height is known.
    _game.BANNER_HEIGHT = app.Geometry().BANNER_HEIGHT;
    _game.GetLobby().PlaceBottom();
}

namespace {

// The open pop-ups' dimmers (see-through, pictureless touch targets over the whole window, right
// under a layer) cover the window at its new size too.
void CoverTheWindow(Element* layer, Vec2 old_window, Vec2 window) {
    if (layer == nullptr) return;
    constexpr float TOLERANCE = 1;
    for (const auto& child : layer->Children()) {
        // Skips whatever is not a dimmer: children without an image, pictures, opaque images and
        // images that take no touches.
        const Image* image = child->GetComponent<Image>();
        if (image == nullptr || image->GetSprite() != nullptr || image->color.a >= 1 ||
            !image->is_raycast_target)
            continue;
        // Both sides must reach the old window, give or take one unit. With an old window of 1280
        // by 720, a child of 1279.5 by 720 is resized, while a panel of 1280 by 400 keeps its
        // size.
        if (child->size.x >= old_window.x - TOLERANCE && child->size.y >= old_window.y - TOLERANCE)
            child->size = window;
    }
}

}  // namespace

void GameViews::OnGeometryChanged(const ScreenGeometry& geometry) {
    Game& game = _game;
    Popups& popups = game._popups;
    // Taken before the sizes below are overwritten, as CoverTheWindow knows a dimmer by the old
    // size. The larger side wins on each axis: 1280 by 800 and 1422 by 720 give 1422 by 800.
    const Vec2 old_window{std::max(game.WIN_SIZE.x, popups.window_size.x),
                          std::max(game.WIN_SIZE.y, popups.window_size.y)};
    game.SAFE_SIZE = geometry.SAFE_SIZE;
    game.WIN_SIZE = geometry.WIN_SIZE;
    popups.window_size = geometry.window_size;
    game.SAFE_POSITION = geometry.SAFE_POSITION;
    game.BANNER_HEIGHT = geometry.BANNER_HEIGHT;
    // Takes the dpi from the app, not from `geometry`, so the app must already hold the new
    // values.
    SetDragThreshold();
    game.GetLobby().Place();
    const MachineTables& tables = game.tables;
    // A game screen is laid out again only when it has been built and a theme is set; Child(0)
    // needs that child to exist.
    if (game.gameView != nullptr && game.gameView->ChildCount() > 0 && tables._theme != Theme{}) {
        const GameLayout layout(tables._theme, tables.MACHINE,
                                {.win_size = ToLayoutVec(game.WIN_SIZE),
                                 .safe_size = ToLayoutVec(game.SAFE_SIZE),
                                 .safe_position = ToLayoutVec(game.SAFE_POSITION),
                                 .window_width = geometry.window_size.x});
        PlaceGameScreen(game.gameView->Child(0), layout);
    }
    // The same rule as for `old_window`, so a dimmer sized now is recognised at the next change.
    const Vec2 window{std::max(game.WIN_SIZE.x, geometry.window_size.x),
                      std::max(game.WIN_SIZE.y, geometry.window_size.y)};
    for (Element* layer : {game.mainView, game.gameView, game.shopView, game.bannerView})
        CoverTheWindow(layer, old_window, window);
}

// ---- the controller's operations ---------------------------------------------------------

void Game::SetDragThreshold() {
    // This and the two forwards below use `_views` unchecked, so it must be set before any of them
    // is called.
    _views->SetDragThreshold();
}

void Game::ResizeViews(float banner_height, bool pixel) {
    _views->ResizeViews(banner_height, pixel);
}

void Game::OnGeometryChanged(const ScreenGeometry& geometry) {
    _views->OnGeometryChanged(geometry);
}

}  // namespace kestrune
