#pragma once

#include <functional>
#include <memory>

namespace kestrune {

class Stage;

// How the desktop's ad services answer: later, on the main thread, in the sequence phase of a
// frame, as a phone's services do. What a service posted is dropped once the service is gone.
class AdEventQueue {
  public:
    explicit AdEventQueue(Stage& stage) : _stage(stage) {}
    AdEventQueue(const AdEventQueue&) = delete;
    AdEventQueue& operator=(const AdEventQueue&) = delete;

    // Runs `event` after `seconds` of game time (0: in the next frame).
    void Post(float seconds, std::function<void()> event);

  private:
    Stage& _stage;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace kestrune
