#pragma once
// The game's sounds by name (Configs/SoundConfig): effects on a game event, a menu and a play
// music loop crossfaded on state changes, the win fanfare over ducked music. It obeys the two
// player switches: the sound switch silences everything (no sound starts), the music switch
// only the music. Nothing here knows which output plays: it talks to the engine's mixer.
//
// Every clip is decoded and uploaded in Init; a missing or bad file is one warning naming the
// file and that sound stays silent. Play looks the name up without allocating and starts no
// sound while the game is paused.
#include <map>
#include <string>
#include <string_view>

#include "framework/IService.h"
#include "framework/configs/SoundConfig.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Event.h"

namespace game {

class SoundService : public IService {
public:
    static constexpr const char* CONFIG_PATH = "Configs/SoundConfig";

    explicit SoundService(ICoroutineRunnerService& runner) : _runner(runner) {}
    void Init() override;
    void Dispose() override;

    // Starts the named effect or music loop; unknown and silent names do nothing.
    void Play(std::string_view name);
    // Crossfades to the named music loop (the one playing goes on if it is that one).
    void PlayMusic(std::string_view name);
    void StopMusic();
    // Re-reads the switches: called after the player flips one.
    void ApplySwitches();

    bool IsLoaded(std::string_view name) const;
    std::string_view CurrentMusic() const { return _musicName; }
    const SoundConfig& Config() const { return _config; }
    // The pitch the last effect started with (1 is the clip as recorded).
    float LastPitch() const { return _lastPitch; }

    // Raised with the sound's name each time one starts.
    platform::Event<std::string_view> OnSoundStarted;

private:
    struct Sound {
        SoundEntry entry;
        int clip = -1;
        double lastPlayed = -1e9;
        int streak = 0;
    };

    Sound* Find(std::string_view name);
    const Sound* Find(std::string_view name) const;
    void Load(Sound& sound);
    void OnStateEntered_Handler(const std::string& state);
    void OnPlayerWin_Handler();
    void OnCoinsChanged_Handler(int coins);
    platform::Routine Fanfare(float delay);

    ICoroutineRunnerService& _runner;
    SoundConfig _config;
    std::map<std::string, Sound, std::less<>> _sounds;
    std::string _musicName;
    // The loop the current state asks for, playing or not (the switch may hold it back).
    std::string _wantedMusic;
    platform::VoiceHandle _music;
    int _coins = 0;
    platform::EventToken _stateToken = 0;
    platform::EventToken _clickToken = 0;
    platform::EventToken _coinsToken = 0;
    platform::EventToken _lengthToken = 0;
    platform::EventToken _incomeToken = 0;
    platform::EventToken _shopToken = 0;
    platform::EventToken _winToken = 0;
    platform::EventToken _loseToken = 0;
    platform::EventToken _spawnToken = 0;
    platform::EventToken _levelToken = 0;
    float _lastPitch = 1.0f;
    class PlayerService* _players = nullptr;
    class LevelsMangerService* _levels = nullptr;
};

}  // namespace game
