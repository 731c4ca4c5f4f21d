#pragma once

#include "platform/audio/audio_clip.hpp"

namespace kestrune {

class Audio;

// A player of sounds with its own clip (played, delayed or looped on the source's
// own mixer channel) and any number of one-shots mixed over it. Made by Audio.
class AudioSource {
  public:
    AudioSource(Audio& audio, int channel);
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    AudioClipPtr clip;    // the source's own clip; none plays nothing
    float volume = 1.0f;  // 0 ... 1, for the own clip and as a factor of every one-shot
    bool loop = false;    // the own clip repeats until Stop

    // Starts the own clip from its beginning, replacing what the own channel played.
    void Play();
    // Starts the own clip after `delay` seconds of game time (Audio::Update drives it);
    // what the own channel played stops at once.
    void PlayDelayed(double delay);
    // Plays `one_shot` once at volume × `volume_scale`, mixed with everything else.
    void PlayOneShot(const AudioClipPtr& one_shot, float volume_scale = 1.0f);
    // Stops the own clip and a pending delayed start; one-shots play out.
    void Stop();
    // A new volume, heard at once on the own clip while it sounds (a music slider moved).
    void SetVolume(float new_volume);
    // True while the own clip sounds or waits for its delayed start.
    bool IsPlaying() const;

    // The own channel's clip while it sounds; for tests and diagnostics.
    const AudioClip* SoundingClip() const;

  private:
    friend class Audio;
    void StartOwnClip();

    Audio& _audio;
    int _channel;
    bool is_pending = false;
    double _start_at = 0;  // game-clock seconds of the pending start
    const AudioClip* _sounding = nullptr;
    AudioClipPtr _sounding_clip;  // kept alive while its channel may still play it
};

}  // namespace kestrune
