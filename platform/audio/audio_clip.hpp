#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;

namespace kestrune {

// A decoded sound, ready to mix; its name is its resource path ("Sounds/winSound").
class AudioClip {
  public:
    AudioClip(std::string name, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    Mix_Chunk* Chunk() const { return _chunk; }

  private:
    std::string _name;
    Mix_Chunk* _chunk;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace kestrune
