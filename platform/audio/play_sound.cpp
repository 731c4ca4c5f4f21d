/*
 * Turns a delayed sound into the source's own clip and an undelayed one into a mixed one-shot.
 */
#include "platform/audio/play_sound.hpp"

namespace kestrune {

void PlaySound(AudioSource& source, const AudioClipPtr& clip, float volumn, float delay,
               bool isSound) {
    if (!isSound) return;
    if (delay > 0) {
        source.clip = clip;
        source.PlayDelayed(delay);
        return;
    }
    source.PlayOneShot(clip, volumn);
}

}  // namespace kestrune
