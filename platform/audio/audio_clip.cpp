#include "platform/audio/audio_clip.hpp"

#include <SDL_mixer.h>

namespace kestrune {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : _name(std::move(name)), _chunk(chunk) {}

// The mixer stops any channel still playing the chunk before freeing it.
AudioClip::~AudioClip() {
    Mix_FreeChunk(_chunk);
}

}  // namespace kestrune
