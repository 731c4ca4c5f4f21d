#pragma once

#include "play/reel/reel_code.hpp"

namespace kestrune {

// Who hears a reel's milestones. Each report names the reel; OnReelBroke also carries the
// cells the reel still has to pass.
class ReelListener {
  public:
    virtual ~ReelListener() = default;
    virtual void OnReelBroke(ReelCode code) = 0;     // a stop order took effect
    virtual void OnReelStopped(ReelCode code) = 0;   // the reel has come to rest
    virtual void OnReelAdjusted(ReelCode code) = 0;  // a nudge slide is done
};

}  // namespace kestrune
