#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/wav_pcm.hpp"

struct Mix_Chunk;

namespace kestrune {

struct MixerLibrary;

// A sound of the asset folder, mixed from its first play on; its name is its resource path
// ("Sounds/winSound"). Nothing of it is read before that play: a plain PCM WAV file in the
// device's own format is then mapped and mixed from the file's pages as they are played (nothing
// decoded, nothing copied); any other is decoded whole, as the mixer loads a file. A clip made
// from a decoded chunk has it from the start.
class AudioClip {
  public:
    // `chunk` was decoded by `mixer`, which frees it.
    AudioClip(std::string name, const MixerLibrary& mixer, Mix_Chunk* chunk);
    AudioClip(std::string name, std::filesystem::path file, WavPcm pcm);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // What the mixer plays; nullptr before the first play, and when the file did not load then.
    Mix_Chunk* Chunk() const { return _chunk; }

  private:
    friend class Audio;
    // Makes the chunk with `mixer` for the open device, which runs at `rate` with `channels`,
    // in 16-bit little-endian samples when `is_s16`; tried once. False when there is none.
    bool Load(const MixerLibrary& mixer, int rate, int channels, bool is_s16) const;

    std::string _name;
    std::filesystem::path _file;
    std::optional<WavPcm> _pcm;
    mutable const MixerLibrary* _mixer = nullptr;  // set with the chunk
    mutable Mix_Chunk* _chunk = nullptr;
    mutable bool is_tried = false;
    mutable void* _mapping = nullptr;  // the file's pages the chunk plays from
    mutable std::size_t _mapping_bytes = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace kestrune
