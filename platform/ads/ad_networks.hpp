#pragma once

namespace kestrune {

class ConsentService;
class DisplayAdNetwork;
class VideoAdNetwork;

// The ad services a game is handed (owned elsewhere, outliving the game's screens). A service
// left out is not there: no ads of its kind are shown.
struct AdNetworks {
    DisplayAdNetwork* display = nullptr;
    VideoAdNetwork* video = nullptr;
    ConsentService* consent = nullptr;
};

}  // namespace kestrune
