#pragma once

#include "platform/audio/audio_clip.hpp"

namespace kestrune {

class Audio;
class Game;

// The game's sound: the scene's clips loaded by name, the four sources made (effects, the
// looping reel and bonus sounds, the ambient music), every effect played through one door, and
// the player's two volumes put on the sources. The clips, the sources, the switches and the
// volumes themselves stay on the controller, which the spin cycle, the screens and the
// services all read.
class GameAudio {
  public:
    explicit GameAudio(Game& game);

    // Once, when the controller is made; without an audio device there are no sources. A sound
    // whose file is not in the asset folder yet (the web page brings the sounds after its first
    // frame) has no clip until TakeArrivedSounds.
    void CreateSources(Audio* audio);
    // Files have come: the sounds still without a clip take theirs, and the music starts when
    // it should be playing (switched on, in the lobby).
    void TakeArrivedSounds();
    void PlaySound(const AudioClipPtr& clip, float volumn, float delay);
    void ApplyVolumes();

  private:
    Game& _game;
    Audio* _device = nullptr;
};

}  // namespace kestrune
