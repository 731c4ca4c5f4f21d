/*
 * Plays a source's own clip on its fixed channel, and one-shots on channels borrowed from Audio. A
 * delayed play only notes its start time; Audio::Update later calls StartOwnClip, the same path
 * Play takes. Whether the own clip still sounds is asked of the mixer each time.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include <SDL_mixer.h>

#include "platform/audio/audio.hpp"
#include "platform/audio/mixer_library.hpp"

namespace kestrune {
namespace {

// Rounds to the nearest mixer step: 0.7 of 128 is 89.6, which gives 90.
int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

AudioSource::AudioSource(Audio& audio, int channel) : _audio(audio), _channel(channel) {}

void AudioSource::Play() {
    is_pending = false;
    StartOwnClip();
}

void AudioSource::PlayDelayed(double delay) {
    if (delay <= 0) {
        Play();
        return;
    }
    // Comes first because it clears the pending flag; a second delayed play thus replaces the
    // first.
    Stop();
    is_pending = true;
    _start_at = _audio.Now() + delay;
}

void AudioSource::PlayOneShot(const AudioClipPtr& one_shot, float volume_scale) {
    if (!one_shot || !_audio.Ready(*one_shot)) return;
    const int channel = _audio.FreeChannelFor(one_shot);
    if (channel < 0) return;  // every channel busy: the sound is dropped, as mixers do
    const MixerLibrary& mixer = _audio.Mixer();
    // Set for each one-shot, as the channel keeps the volume of its previous sound.
    mixer.volume(channel, MixerVolume(volume * volume_scale));
    mixer.play_channel_timed(channel, one_shot->Chunk(), 0, -1);
}

void AudioSource::Stop() {
    is_pending = false;
    if (_channel >= 0 && _audio.IsOpen()) _audio.Mixer().halt_channel(_channel);
    _sounding = nullptr;
}

void AudioSource::SetVolume(float new_volume) {
    volume = new_volume;
    if (SoundingClip() != nullptr) _audio.Mixer().volume(_channel, MixerVolume(volume));
}

bool AudioSource::IsPlaying() const {
    return is_pending || SoundingClip() != nullptr;
}

const AudioClip* AudioSource::SoundingClip() const {
    if (_sounding == nullptr || _channel < 0 || !_audio.IsOpen()) return nullptr;
    const MixerLibrary& mixer = _audio.Mixer();
    // A sound that ended by itself leaves _sounding set, so the channel must be active and hold
    // this very chunk.
    if (mixer.playing(_channel) == 0 || mixer.get_chunk(_channel) != _sounding->Chunk())
        return nullptr;
    return _sounding;
}

void AudioSource::StartOwnClip() {
    // Cleared first, so each early return below leaves nothing marked as sounding.
    _sounding = nullptr;
    if (_channel < 0) return;
    if (_audio.IsOpen()) _audio.Mixer().halt_channel(_channel);
    if (!clip || !_audio.Ready(*clip)) return;
    // Replaced only after the halt above, so the previous clip is not let go while its channel
    // plays it.
    _sounding_clip = clip;
    const MixerLibrary& mixer = _audio.Mixer();
    mixer.volume(_channel, MixerVolume(volume));
    if (mixer.play_channel_timed(_channel, clip->Chunk(), loop ? -1 : 0, -1) == _channel)
        _sounding = clip.get();
}

}  // namespace kestrune
