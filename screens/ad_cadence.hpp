#pragma once

namespace kestrune {

// Every fifth close of a pop-up screen shows an interstitial ad. The count is shared by all
// such screens, starts at 0 on every launch and is never stored.
class AdCadence {
  public:
    // Counts one close; true when this close is the one that shows the ad.
    bool CountClose();

    int Ads() const { return _ads; }
    bool isNoAD = false;  // nothing sets it today; with it set the closes are not counted

  private:
    int _ads = 0;
};

}  // namespace kestrune
