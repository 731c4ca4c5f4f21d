#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"

namespace kestrune {

class MixerLoader;
struct MixerLibrary;
class Resources;

// The mixer: opens the sound device (SDL's dummy driver when there is no sound
// card), loads clips by name and makes the audio sources. The device is opened by the first
// sound played (a run that plays none opens none), and a clip is read at its first play.
// Without any device, or without the mixer library, all operations still work and play nothing.
class Audio {
  public:
    // `mixer_loader` has the mixer library (it was loading while the app started) and outlives
    // this service.
    Audio(Resources& resources, MixerLoader& mixer_loader);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Whether the device is open now.
    bool IsOpen() const { return is_open; }
    // Opens the device now, as the first sound does; tried once. False when not even the dummy
    // driver opens.
    bool Open();

    // The clip of a sound resource ("Sounds/buttonSound"), made once; nullptr when the name is
    // unknown or the file is no sound. A plain WAV file is read at the clip's first play; any
    // other is decoded now (opening the device), and is none when it does not decode. A file
    // not there yet gives nullptr and is looked for again at the next ask.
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
    // The library's functions; only while the device is open.
    const MixerLibrary& Mixer() const { return *_mixer; }
    int FreeChannelFor(const AudioClipPtr& clip);
    // The device open and the clip's chunk made, at its first play.
    bool Ready(const AudioClip& clip);

    Resources& _resources;
    MixerLoader& _mixer_loader;
    const MixerLibrary* _mixer = nullptr;  // once the device is tried
    bool is_open = false;
    bool is_tried = false;
    bool is_subsystem_started = false;
    double _now = 0;
    std::unordered_map<std::string, AudioClipPtr> _clips;
    std::vector<std::unique_ptr<AudioSource>> _sources;
    // What each one-shot channel last played, so the chunk outlives its playback.
    std::vector<AudioClipPtr> _channel_clips;
};

}  // namespace kestrune
