#pragma once

#include <string>
#include <thread>

#include <SDL_mixer.h>

#include "platform/system/result.hpp"

namespace kestrune {

// The functions of the mixer library the audio calls. On the desktop the library is loaded
// with dlopen, not with the program: it brings a codec library for every format it reads, and
// loading those is a good share of a start. The web page links it in.
struct MixerLibrary {
    // Each of the type the headers give its function.
    decltype(&Mix_OpenAudio) open_audio;
    decltype(&Mix_CloseAudio) close_audio;
    decltype(&Mix_QuerySpec) query_spec;
    decltype(&Mix_AllocateChannels) allocate_channels;
    decltype(&Mix_ReserveChannels) reserve_channels;
    decltype(&Mix_GroupChannels) group_channels;
    decltype(&Mix_GroupAvailable) group_available;
    decltype(&Mix_PlayChannelTimed) play_channel_timed;
    decltype(&Mix_HaltChannel) halt_channel;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_GetChunk) get_chunk;
    decltype(&Mix_LoadWAV_RW) load_wav_rw;
    decltype(&Mix_QuickLoad_RAW) quick_load_raw;
    decltype(&Mix_FreeChunk) free_chunk;

    // A whole clip decoded from a file (what Mix_LoadWAV does); nullptr when it does not decode.
    Mix_Chunk* LoadFile(const char* file) const;
};

// The soname loaded: the library these headers are of (Debian's libsdl2-mixer-2.0-0).
inline constexpr const char* MIXER_SONAME = "libSDL2_mixer-2.0.so.0";

// The library `soname` loaded (and kept for the rest of the run) with every function looked
// up, or why not: "... could not be loaded: ..." or "... has no Mix_...". Only loads: no call
// into the library, so any thread may do it.
Result<MixerLibrary> LoadMixerLibrary(const std::string& soname);

// The mixer library loaded on a thread of its own from the moment this is made, so that the
// start goes on meanwhile; the first Get waits for it. The app makes one as it starts, long
// before its first sound. (The web page has no threads and links the library in: Get has it.)
class MixerLoader {
  public:
    explicit MixerLoader(std::string soname = MIXER_SONAME);
    ~MixerLoader();
    MixerLoader(const MixerLoader&) = delete;
    MixerLoader& operator=(const MixerLoader&) = delete;

    // The library, or why there is none; from the thread that made this loader.
    const Result<MixerLibrary>& Get();

  private:
    std::string _soname;
    Result<MixerLibrary> _library;
    bool is_done = false;
    std::thread _thread;  // last: it starts once everything above exists
};

}  // namespace kestrune
