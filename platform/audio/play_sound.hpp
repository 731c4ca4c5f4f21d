#pragma once

#include "platform/audio/audio_source.hpp"

namespace kestrune {

// The one way sound effects are played. With sound off nothing plays (delayed
// clips included). With a delay the source takes the clip as its own and starts
// it after `delay` seconds, replacing what it played as its own clip; `volumn` is
// not applied then. Without a delay the clip plays once at `volumn`, mixed.
void PlaySound(AudioSource& source, const AudioClipPtr& clip, float volumn, float delay,
               bool isSound);

}  // namespace kestrune
