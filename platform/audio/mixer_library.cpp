#include "platform/audio/mixer_library.hpp"

#include <system_error>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace kestrune {

Mix_Chunk* MixerLibrary::LoadFile(const char* file) const {
    SDL_RWops* stream = SDL_RWFromFile(file, "rb");
    return stream != nullptr ? load_wav_rw(stream, 1) : nullptr;
}

#ifndef __EMSCRIPTEN__
namespace {

template <class Function>
bool Resolve(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr && missing.empty()) missing = name;
    return function != nullptr;
}

}  // namespace

Result<MixerLibrary> LoadMixerLibrary(const std::string& soname) {
    // Never unloaded: the mixer's state lives as long as the process.
    void* library = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        return Failure(soname + " could not be loaded: " + (why != nullptr ? why : "unknown"));
    }
    MixerLibrary mixer{};
    std::string missing;
    Resolve(library, "Mix_OpenAudio", mixer.open_audio, missing);
    Resolve(library, "Mix_CloseAudio", mixer.close_audio, missing);
    Resolve(library, "Mix_QuerySpec", mixer.query_spec, missing);
    Resolve(library, "Mix_AllocateChannels", mixer.allocate_channels, missing);
    Resolve(library, "Mix_ReserveChannels", mixer.reserve_channels, missing);
    Resolve(library, "Mix_GroupChannels", mixer.group_channels, missing);
    Resolve(library, "Mix_GroupAvailable", mixer.group_available, missing);
    Resolve(library, "Mix_PlayChannelTimed", mixer.play_channel_timed, missing);
    Resolve(library, "Mix_HaltChannel", mixer.halt_channel, missing);
    Resolve(library, "Mix_Playing", mixer.playing, missing);
    Resolve(library, "Mix_Volume", mixer.volume, missing);
    Resolve(library, "Mix_GetChunk", mixer.get_chunk, missing);
    Resolve(library, "Mix_LoadWAV_RW", mixer.load_wav_rw, missing);
    Resolve(library, "Mix_QuickLoad_RAW", mixer.quick_load_raw, missing);
    Resolve(library, "Mix_FreeChunk", mixer.free_chunk, missing);
    if (!missing.empty()) return Failure(soname + " has no " + missing);
    return mixer;
}

MixerLoader::MixerLoader(std::string soname) : _soname(std::move(soname)) {
    try {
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
    if (_thread.joinable()) _thread.join();
}

const Result<MixerLibrary>& MixerLoader::Get() {
    if (!is_done) {
        if (_thread.joinable()) {
            _thread.join();
        } else {
            _library = LoadMixerLibrary(_soname);
        }
        is_done = true;
    }
    return _library;
}

}  // namespace kestrune
