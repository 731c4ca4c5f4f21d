#pragma once

namespace kestrune {

class Game;
struct ScreenGeometry;

// The screen the controller lays out against: the drag threshold, the banner's height, and a
// window that changes size. The geometry itself (SAFE_SIZE, WIN_SIZE, SAFE_POSITION,
// BANNER_HEIGHT) and the four views stay on the controller, which every screen reads.
class GameViews {
  public:
    explicit GameViews(Game& game);

    void SetDragThreshold();
    void ResizeViews(float banner_height, bool pixel);
    void OnGeometryChanged(const ScreenGeometry& geometry);

    float dragThresholdCM = 0.3f;
    static constexpr float inchToCm = 2.54f;

  private:
    Game& _game;
};

}  // namespace kestrune
