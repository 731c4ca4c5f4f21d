/*
 * Fills a table of mixer function pointers, on the desktop by looking each one up in the loaded
 * library, under Emscripten from functions linked in. On the desktop the loader's constructor
 * starts a thread that writes the result, and the first Get joins that thread before reading it;
 * if no thread could be started, Get does the loading itself. No lock guards the result, so it
 * must not be read before that join.
 */
#include "platform/audio/mixer_library.hpp"

#include <system_error>
#include <utility>

#ifndef __EMSCRIPTEN__
#include "platform/system/loaded_library.hpp"
#endif

namespace kestrune {

Mix_Chunk* MixerLibrary::LoadFile(const char* file) const {
    SDL_RWops* stream = SDL_RWFromFile(file, "rb");
    // The 1 hands the stream over: the mixer closes it whether or not decoding succeeds, so it
    // must not be closed here.
    return stream != nullptr ? load_wav_rw(stream, 1) : nullptr;
}

#ifndef __EMSCRIPTEN__
Result<MixerLibrary> LoadMixerLibrary(const std::string& soname) {
    // Never unloaded: the mixer's state lives as long as the process.
    Result<LoadedLibrary> library = LoadedLibrary::Open(soname);
    if (!library) return Failure(std::move(library.error()));
    MixerLibrary mixer{};
    library->Resolve("Mix_OpenAudio", mixer.open_audio);
    library->Resolve("Mix_CloseAudio", mixer.close_audio);
    library->Resolve("Mix_QuerySpec", mixer.query_spec);
    library->Resolve("Mix_AllocateChannels", mixer.allocate_channels);
    library->Resolve("Mix_ReserveChannels", mixer.reserve_channels);
    library->Resolve("Mix_GroupChannels", mixer.group_channels);
    library->Resolve("Mix_GroupAvailable", mixer.group_available);
    library->Resolve("Mix_PlayChannelTimed", mixer.play_channel_timed);
    library->Resolve("Mix_HaltChannel", mixer.halt_channel);
    library->Resolve("Mix_Playing", mixer.playing);
    library->Resolve("Mix_Volume", mixer.volume);
    library->Resolve("Mix_GetChunk", mixer.get_chunk);
    library->Resolve("Mix_LoadWAV_RW", mixer.load_wav_rw);
    library->Resolve("Mix_QuickLoad_RAW", mixer.quick_load_raw);
    library->Resolve("Mix_FreeChunk", mixer.free_chunk);
    return library->Table(mixer);
}

MixerLoader::MixerLoader(std::string soname) : _soname(std::move(soname)) {
    try {
        // The lambda writes through `this`, so the loader must stay at one address until the
        // thread is joined.
        _thread = std::thread([this] { _library = LoadMixerLibrary(_soname); });
    } catch (const std::system_error&) {
        // No thread to be had: Get loads it.
    }
}
#else
// The page links the mixer in.
Result<MixerLibrary> LoadMixerLibrary(const std::string&) {
    return MixerLibrary{.open_audio = Mix_OpenAudio,
                        .close_audio = Mix_CloseAudio,
                        .query_spec = Mix_QuerySpec,
                        .allocate_channels = Mix_AllocateChannels,
                        .reserve_channels = Mix_ReserveChannels,
                        .group_channels = Mix_GroupChannels,
                        .group_available = Mix_GroupAvailable,
                        .play_channel_timed = Mix_PlayChannelTimed,
                        .halt_channel = Mix_HaltChannel,
                        .playing = Mix_Playing,
                        .volume = Mix_Volume,
                        .get_chunk = Mix_GetChunk,
                        .load_wav_rw = Mix_LoadWAV_RW,
                        .quick_load_raw = Mix_QuickLoad_RAW,
                        .free_chunk = Mix_FreeChunk};
}

// No threads in the page: Get takes the linked functions.
MixerLoader::MixerLoader(std::string soname) : _soname(std::move(soname)) {}
#endif

MixerLoader::~MixerLoader() {
    // Destroying a std::thread that is still joinable ends the program, so a loader whose Get was
    // never called waits here.
    if (_thread.joinable()) _thread.join();
}

const Result<MixerLibrary>& MixerLoader::Get() {
    if (!is_done) {
        if (_thread.joinable()) {
            _thread.join();
        } else {
            _library = LoadMixerLibrary(_soname);
        }
        // Later calls skip both branches; without the flag a second Get would find the thread
        // already joined and load again, overwriting the result earlier callers hold by reference.
        is_done = true;
    }
    return _library;
}

}  // namespace kestrune
