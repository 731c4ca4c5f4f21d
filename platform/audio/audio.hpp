#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"

namespace kestrune {

class Resources;

// The mixer: opens the sound device (SDL's dummy driver when there is no sound
// card), loads clips by name and makes the audio sources. Without any device all
// operations still work and play nothing.
class Audio {
  public:
    explicit Audio(Resources& resources);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool IsOpen() const { return isOpen; }

    // The clip of a sound resource ("Sounds/buttonSound"), decoded once; nullptr
    // when the name is unknown, the file does not decode, or there is no device.
    AudioClipPtr Clip(std::string_view name);

    // A new source, owned by this service and valid as long as it lives.
    AudioSource& CreateSource();

    // Advances the game clock that delayed plays wait on; call once per frame with
    // the app clock's seconds (virtual in tests, so delays are exact).
    void Update(double now_seconds);
    double Now() const { return _now; }

    // Number of mixer channels sounding right now (own clips and one-shots).
    int PlayingChannels() const;

    static constexpr int MAX_SOURCES = 8;
    static constexpr int CHANNELS = 32;

  private:
    friend class AudioSource;
    int FreeChannelFor(const AudioClipPtr& clip);

    Resources& _resources;
    bool isOpen = false;
    bool isSubsystemStarted = false;
    double _now = 0;
    std::unordered_map<std::string, AudioClipPtr> _clips;
    std::vector<std::unique_ptr<AudioSource>> _sources;
    // What each one-shot channel last played, so the chunk outlives its playback.
    std::vector<AudioClipPtr> _channel_clips;
};

}  // namespace kestrune
