/*
 * Runs each posted event from a stage sequence after its wait, unless the queue has been destroyed
 * by then.
 */
#include "platform/ads/ad_event_queue.hpp"

#include <utility>

#include "platform/core/sequence.hpp"
#include "platform/core/stage.hpp"

namespace kestrune {
namespace {

Sequence Deliver(float seconds, std::weak_ptr<int> alive, std::function<void()> event) {
    co_await WaitSeconds(seconds);
    // The sequence holds a weak reference, so waiting never keeps the queue alive.
    if (alive.lock() && event) event();
}

}  // namespace

void AdEventQueue::Post(float seconds, std::function<void()> event) {
    _stage.StartSequence(Deliver(seconds, _alive, std::move(event)));
}

}  // namespace kestrune
