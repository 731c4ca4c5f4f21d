/*
 * Looks up the sound clips, hands them to the audio sources and plays effects through one of those
 * sources. CreateSources comes first and keeps the device, so that TakeArrivedSounds can look the
 * clips up again later and fill the sources still without one. The clips, sources, switches and
 * volumes live on the Game, whose own PlaySound and ApplyVolumes forward to this class.
 */
#include "session/audio/game_audio.hpp"

#include <string>
#include <string_view>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/play_sound.hpp"
#include "screens/options/options_rules.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

GameSounds LoadSounds(Audio* audio) {
    GameSounds s;
    if (audio == nullptr) return s;
    // A clip the device has made already is given again; a sound whose file has not come
    // gives none.
    auto clip = [audio](std::string_view name) {
        return audio->Clip("Sounds/" + std::string(name));
    };
    s.backgroundSound = clip("backgroundSound");
    s.buttonSound = clip("buttonSound");
    s.stopSound = clip("stopSound");
    s.winSound = clip("winSound");
    s.loseSound = clip("loseSound");
    s.adjustSound = clip("adjustSound");
    s.creditSound = clip("creditSound");
    s.themeSound = clip("themeSound");
    s.slideSound = clip("slideSound");
    s.bonusWinSound = clip("bonusWinSound");
    s.bonusSound = clip("bonusSound");
    s.bonusStopSound = clip("bonusStopSound");
    s.bonusReelSound = clip("bonusReelSound");
    s.bonusResultSound = clip("bonusResultSound");
    // A missing file still adds an entry, a null one, so the list has three entries with any
    // device, and its front can be null although the list is not empty.
    for (const char* name : {"reelSound/00", "reelSound/01", "reelSound/02"}) {
        s.reelSound.push_back(clip(name));
    }
    return s;
}

}  // namespace

GameAudio::GameAudio(Game& game) : _game(game) {}

void GameAudio::CreateSources(Audio* audio) {
    Game& game = _game;
    _device = audio;
    game.sounds = LoadSounds(audio);
    if (audio == nullptr) return;
    game.audioSource = &audio->CreateSource();
    game.reelSource = &audio->CreateSource();
    game.reelSource->loop = true;
    if (!game.sounds.reelSound.empty()) game.reelSource->clip = game.sounds.reelSound.front();
    game.bonusSource = &audio->CreateSource();
    game.bonusSource->loop = true;
    game.bonusSource->clip = game.sounds.bonusSound;
    game.backgroundSource = &audio->CreateSource();
    // The base level, which ApplyVolumes later multiplies by the player's music volume.
    game.backgroundSource->volume = MUSIC_SOURCE_VOLUME;
    game.backgroundSource->loop = true;
    game.backgroundSource->clip = game.sounds.backgroundSound;
}

void GameAudio::TakeArrivedSounds() {
    Game& game = _game;
    if (_device == nullptr) return;
    // Has to be read before the next line replaces the clips.
    const bool had_music = game.sounds.backgroundSound != nullptr;
    game.sounds = LoadSounds(_device);
    // The sources keep the clips they were given; those still without one take theirs.
    if (game.reelSource != nullptr && game.reelSource->clip == nullptr &&
        !game.sounds.reelSound.empty())
        game.reelSource->clip = game.sounds.reelSound.front();
    if (game.bonusSource != nullptr && game.bonusSource->clip == nullptr)
        game.bonusSource->clip = game.sounds.bonusSound;
    // Music that had its clip before is left alone, so a later batch of files does not start it a
    // second time.
    if (game.backgroundSource == nullptr || had_music) return;
    game.backgroundSource->clip = game.sounds.backgroundSound;
    if (game.isBGM && !game.isPlaying && game.backgroundSource->clip != nullptr)
        game.backgroundSource->Play();
}

void GameAudio::PlaySound(const AudioClipPtr& clip, float volumn, float delay) {
    if (_game.audioSource == nullptr) return;
    // The namespace is spelled out because the member of the same name hides the free function.
    // The sound switch is passed along and not tested here.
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
    // _audio is used without a null check, so it must be set before the first sound is played.
    _audio->PlaySound(clip, volumn, delay);
}

void Game::ApplyVolumes() {
    _audio->ApplyVolumes();
}

}  // namespace kestrune
