/*
 * Gives a clip its mixer chunk on demand and releases it at the end. Load makes one attempt and
 * remembers the outcome: samples already in the device's format are played straight from the
 * mapped file, and other files, or a failed mapping, go through the mixer's own loader. The
 * destructor undoes whichever way was taken.
 */
#include "platform/audio/audio_clip.hpp"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/audio/mixer_library.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {

// Marked as tried, so Load returns at once and never turns to the file path, which stays empty
// here.
AudioClip::AudioClip(std::string name, const MixerLibrary& mixer, Mix_Chunk* chunk)
    : _name(std::move(name)), _mixer(&mixer), _chunk(chunk), is_tried(true) {}

AudioClip::AudioClip(std::string name, std::filesystem::path file, WavPcm pcm)
    : _name(std::move(name)), _file(std::move(file)), _pcm(pcm) {}

// The mixer stops any channel still playing the chunk before freeing it; only then do the
// file's pages go.
AudioClip::~AudioClip() {
    if (_chunk != nullptr) _mixer->free_chunk(_chunk);
    if (_mapping != nullptr) ::munmap(_mapping, _mapping_bytes);
}

bool AudioClip::Load(const MixerLibrary& mixer, int rate, int channels, bool is_s16) const {
    if (is_tried) return _chunk != nullptr;
    is_tried = true;
    _mixer = &mixer;
    // Raw samples are mixed unconverted, so all three must match: 22050 Hz mono on a 44100 Hz
    // stereo device would run four times too fast.
    const bool is_device_format = is_s16 && _pcm && _pcm->bits == 16 &&
                                  static_cast<int>(_pcm->rate) == rate &&
                                  static_cast<int>(_pcm->channels) == channels;
#ifndef __EMSCRIPTEN__
    if (is_device_format) {
        const int fd = ::open(_file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        // The file as it was checked: its samples still lie within it.
        if (fd >= 0 && ::fstat(fd, &info) == 0 &&
            static_cast<std::uint64_t>(info.st_size) >= _pcm->data_offset + _pcm->data_bytes &&
            _pcm->data_bytes <= UINT32_MAX) {
            // Mapped from the file's start because mmap needs a page-aligned offset, which the
            // samples' own offset need not be. Unmapping therefore needs this whole length.
            const auto bytes = static_cast<std::size_t>(_pcm->data_offset + _pcm->data_bytes);
            void* mapping = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapping != MAP_FAILED) {
                auto* samples = static_cast<Uint8*>(mapping) + _pcm->data_offset;
                _chunk = mixer.quick_load_raw(samples, static_cast<Uint32>(_pcm->data_bytes));
                if (_chunk != nullptr) {
                    _mapping = mapping;
                    _mapping_bytes = bytes;
                } else {
                    ::munmap(mapping, bytes);
                }
            }
        }
        // The mapping stays valid once the descriptor is closed.
        if (fd >= 0) ::close(fd);
        if (_chunk != nullptr) return true;
    }
#else
    (void)is_device_format;
#endif
    _chunk = mixer.LoadFile(_file.c_str());
    if (_chunk == nullptr) Logger::Log("audio: sound does not decode", _file.string());
    return _chunk != nullptr;
}

}  // namespace kestrune
