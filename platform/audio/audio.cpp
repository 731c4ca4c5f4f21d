#include "platform/audio/audio.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/mixer_library.hpp"
#include "platform/resources/resources.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {
namespace {

constexpr int SAMPLE_RATE = 44100;
// 512 frames (12 ms) is still well under what a player notices between a tap and its click,
// and closing the device waits about three buffers for SDL's audio thread to drain.
constexpr int CHUNK_FRAMES = 512;
// Nobody listens to the dummy driver, so its buffer is as short as it comes cheap: every test
// and headless run closes its device, and each close would otherwise wait tens of milliseconds.
constexpr int DUMMY_CHUNK_FRAMES = 64;
constexpr int ONE_SHOT_GROUP = 1;
// Delays arrive as floats; a start due within a microsecond is due now.
constexpr double START_TOLERANCE = 1e-6;
constexpr std::uintmax_t MAX_SOUND_BYTES = 64u << 20;

bool OpenMixer(const MixerLibrary& mixer) {
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool is_dummy = driver != nullptr && SDL_strcmp(driver, "dummy") == 0;
    return mixer.open_audio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, 2,
                            is_dummy ? DUMMY_CHUNK_FRAMES : CHUNK_FRAMES) == 0;
}

// The samples of a plain WAV file, from its first bytes; nothing for any other file.
std::optional<WavPcm> PcmOf(const std::filesystem::path& file, std::uintmax_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> head(
        static_cast<std::size_t>(std::min<std::uintmax_t>(bytes, WAV_HEAD_BYTES)));
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
        return std::nullopt;
    return ReadWavPcm(head, bytes);
}

}  // namespace

Audio::Audio(Resources& resources, MixerLoader& mixer_loader)
    : _resources(resources), _mixer_loader(mixer_loader) {}

bool Audio::Open() {
    if (is_open || is_tried) return is_open;
    is_tried = true;
    // Loading since the app opened; this waits only when that is not done yet.
    const Result<MixerLibrary>& library = _mixer_loader.Get();
    if (!library) {
        Logger::Warn("audio: " + library.error() + "; sound is off");
        return false;
    }
    _mixer = &*library;
    const MixerLibrary& mixer = *_mixer;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        is_subsystem_started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    is_open = SDL_WasInit(SDL_INIT_AUDIO) != 0 && OpenMixer(mixer);
    if (!is_open) {
        // No sound card (or no sound server): mix into the dummy driver, so the
        // game runs the same way, silently.
        Logger::Log("audio: no sound device, using the dummy driver", SDL_GetError());
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
            // Started (by us or the app) on a driver that has no device: swap the driver.
            if (SDL_AudioInit("dummy") == 0) is_open = OpenMixer(mixer);
        } else {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            is_subsystem_started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (is_subsystem_started) is_open = OpenMixer(mixer);
        }
    }
    if (!is_open) {
        Logger::Log("audio: the mixer did not open; sound is off", Mix_GetError());
        return false;
    }
    mixer.allocate_channels(CHANNELS);
    // Channels 0 ... MAX_SOURCES - 1 are the sources' own; one-shots use the rest.
    mixer.reserve_channels(MAX_SOURCES);
    mixer.group_channels(MAX_SOURCES, CHANNELS - 1, ONE_SHOT_GROUP);
    _channel_clips.resize(CHANNELS);
    return true;
}

Audio::~Audio() {
    if (is_open) _mixer->halt_channel(-1);
    _sources.clear();
    _channel_clips.clear();
    _clips.clear();
    if (is_open) _mixer->close_audio();
    if (is_subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipPtr Audio::Clip(std::string_view name) {
    const std::string key(name);
    if (const auto found = _clips.find(key); found != _clips.end()) return found->second;
    const std::optional<std::filesystem::path> file = _resources.SoundFile(name);
    if (!file) {
        Logger::Log("audio: no sound", key);
        return nullptr;
    }
    AudioClipPtr clip;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(*file, error);
    if (!error && bytes > 0 && bytes <= MAX_SOUND_BYTES) {
        if (const std::optional<WavPcm> pcm = PcmOf(*file, bytes)) {
            // Read at its first play, from the file.
            clip = std::make_shared<AudioClip>(key, *file, *pcm);
        } else if (Open()) {
            // Any other file is decoded now, so that one that does not decode is known as none.
            if (Mix_Chunk* chunk = _mixer->LoadFile(file->c_str())) {
                clip = std::make_shared<AudioClip>(key, *_mixer, chunk);
            } else {
                Logger::Log("audio: sound does not decode", file->string());
            }
        }
    }
    // A file not there yet (the web page brings the sounds after its first frame) is looked
    // for again at the next ask; one that is there but does not play is known as none.
    if (!error) _clips.emplace(key, clip);
    return clip;
}

bool Audio::Ready(const AudioClip& clip) {
    if (!Open()) return false;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (_mixer->query_spec(&rate, &format, &channels) == 0) return false;
    return clip.Load(*_mixer, rate, channels, format == AUDIO_S16LSB);
}

AudioSource& Audio::CreateSource() {
    const int index = static_cast<int>(_sources.size());
    // Beyond the reserved channels a source can still play one-shots, but has no own clip.
    const int channel = index < MAX_SOURCES ? index : -1;
    if (channel < 0) Logger::Log("audio: too many sources; this one plays one-shots only");
    _sources.push_back(std::make_unique<AudioSource>(*this, channel));
    return *_sources.back();
}

void Audio::Update(double now_seconds) {
    _now = std::max(_now, now_seconds);
    for (const std::unique_ptr<AudioSource>& source : _sources) {
        if (source->is_pending && _now >= source->_start_at - START_TOLERANCE) {
            source->is_pending = false;
            source->StartOwnClip();
        }
        if (is_open && source->_channel >= 0) {
            const int volume =
                static_cast<int>(std::clamp(source->volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
            _mixer->volume(source->_channel, volume);
        }
    }
}

int Audio::PlayingChannels() const {
    return is_open ? _mixer->playing(-1) : 0;
}

int Audio::FreeChannelFor(const AudioClipPtr& clip) {
    const int channel = _mixer->group_available(ONE_SHOT_GROUP);
    if (channel < MAX_SOURCES || channel >= CHANNELS) return -1;
    _channel_clips[static_cast<size_t>(channel)] = clip;
    return channel;
}

}  // namespace kestrune
