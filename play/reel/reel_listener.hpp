#pragma once

#include <cstdint>

namespace kestrune {

// Who hears a reel's milestones. Each report carries the reel code, machine x 10 + reel (both
// counted from 0); OnReelBroke adds 100 x the items the reel still has to pass.
class ReelListener {
  public:
    virtual ~ReelListener() = default;
    virtual void OnReelBroke(std::int32_t value) = 0;     // a stop order took effect
    virtual void OnReelStopped(std::int32_t value) = 0;   // the reel has come to rest
    virtual void OnReelAdjusted(std::int32_t value) = 0;  // a nudge slide is done
};

}  // namespace kestrune
