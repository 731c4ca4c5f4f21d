#include "session/audio/game_audio.hpp"

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/app/app.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/play_sound.hpp"
#include "platform/resources/resources.hpp"
#include "screens/options/options_rules.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

// The clip of each sound whose file is there; the one already made when `had` has it.
GameSounds LoadSounds(Audio* audio, const Resources* resources, const GameSounds& had) {
    GameSounds s;
    if (audio == nullptr) return s;
    auto clip = [audio, resources](std::string_view name, const AudioClipPtr& made) {
        if (made != nullptr) return made;
        const std::string path = "Sounds/" + std::string(name);
        // Asked for only once its file is there: a clip asked for too early stays none.
        if (resources != nullptr) {
            const std::optional<std::filesystem::path> file = resources->SoundFile(path);
            std::error_code error;
            if (file && !std::filesystem::exists(*file, error)) return AudioClipPtr{};
        }
        return audio->Clip(path);
    };
    s.backgroundSound = clip("backgroundSound", had.backgroundSound);
    s.buttonSound = clip("buttonSound", had.buttonSound);
    s.stopSound = clip("stopSound", had.stopSound);
    s.winSound = clip("winSound", had.winSound);
    s.loseSound = clip("loseSound", had.loseSound);
    s.adjustSound = clip("adjustSound", had.adjustSound);
    s.creditSound = clip("creditSound", had.creditSound);
    s.themeSound = clip("themeSound", had.themeSound);
    s.slideSound = clip("slideSound", had.slideSound);
    s.bonusWinSound = clip("bonusWinSound", had.bonusWinSound);
    s.bonusSound = clip("bonusSound", had.bonusSound);
    s.bonusStopSound = clip("bonusStopSound", had.bonusStopSound);
    s.bonusReelSound = clip("bonusReelSound", had.bonusReelSound);
    s.bonusResultSound = clip("bonusResultSound", had.bonusResultSound);
    const char* reels[] = {"reelSound/00", "reelSound/01", "reelSound/02"};
    for (std::size_t i = 0; i < std::size(reels); ++i) {
        s.reelSound.push_back(
            clip(reels[i], i < had.reelSound.size() ? had.reelSound[i] : AudioClipPtr{}));
    }
    return s;
}

}  // namespace

GameAudio::GameAudio(Game& game) : _game(game) {}

void GameAudio::CreateSources(Audio* audio) {
    Game& game = _game;
    _device = audio;
    game.sounds = LoadSounds(audio, game.GetApp().GetResources(), {});
    if (audio == nullptr) return;
    game.audioSource = &audio->CreateSource();
    game.reelSource = &audio->CreateSource();
    game.reelSource->loop = true;
    if (!game.sounds.reelSound.empty()) game.reelSource->clip = game.sounds.reelSound.front();
    game.bonusSource = &audio->CreateSource();
    game.bonusSource->loop = true;
    game.bonusSource->clip = game.sounds.bonusSound;
    game.backgroundSource = &audio->CreateSource();
    game.backgroundSource->volume = MUSIC_SOURCE_VOLUME;
    game.backgroundSource->loop = true;
    game.backgroundSource->clip = game.sounds.backgroundSound;
}

void GameAudio::TakeArrivedSounds() {
    Game& game = _game;
    if (_device == nullptr) return;
    const bool had_music = game.sounds.backgroundSound != nullptr;
    game.sounds = LoadSounds(_device, game.GetApp().GetResources(), game.sounds);
    // The sources keep the clips they were given; those still without one take theirs.
    if (game.reelSource != nullptr && game.reelSource->clip == nullptr &&
        !game.sounds.reelSound.empty())
        game.reelSource->clip = game.sounds.reelSound.front();
    if (game.bonusSource != nullptr && game.bonusSource->clip == nullptr)
        game.bonusSource->clip = game.sounds.bonusSound;
    if (game.backgroundSource == nullptr || had_music) return;
    game.backgroundSource->clip = game.sounds.backgroundSound;
    if (game.isBGM && !game.isPlaying && game.backgroundSource->clip != nullptr)
        game.backgroundSource->Play();
}

void GameAudio::PlaySound(const AudioClipPtr& clip, float volumn, float delay) {
    if (_game.audioSource == nullptr) return;
    kestrune::PlaySound(*_game.audioSource, clip, volumn, delay, _game.isSound);
}

void GameAudio::ApplyVolumes() {
    const Game& game = _game;
    for (AudioSource* effects : {game.audioSource, game.reelSource, game.bonusSource}) {
        if (effects != nullptr) effects->SetVolume(game.soundVolume);
    }
    if (game.backgroundSource != nullptr)
        game.backgroundSource->SetVolume(MUSIC_SOURCE_VOLUME * game.musicVolume);
}

// ---- the controller's operations ---------------------------------------------------------

void Game::PlaySound(const AudioClipPtr& clip, float volumn, float delay) {
    _audio->PlaySound(clip, volumn, delay);
}

void Game::ApplyVolumes() {
    _audio->ApplyVolumes();
}

}  // namespace kestrune
