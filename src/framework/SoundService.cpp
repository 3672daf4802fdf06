/*
 * Turns game events into calls on the host's audio engine. Init fills a table of sounds keyed by
 * name, then subscribes to the events that trigger them; most handlers end in Play, which passes
 * music entries on to PlayMusic. Music is tracked by two names, the loop last asked for and the
 * one started, so that a loop held back by a switch can be resumed. PlayerService and
 * LevelsMangerService must be registered before Init, which resolves both. Dispose drops the
 * subscriptions and then the clips.
 */
#include "framework/SoundService.h"

#include <algorithm>

#include "economy/ShopController.h"
#include "economy/TinyPlayerData.h"
#include "finish/LevelFinishController.h"
#include "framework/GameHost.h"
#include "framework/GameSettingsManager.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "level/LevelController.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/UIButton.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"

namespace game {

namespace {

// These must match entry names in the sound configuration; a name without an entry stays silent.
constexpr const char* kWinSound = "level_won";
constexpr const char* kFinishSound = "finish_line";
constexpr const char* kFailSound = "level_failed";

}  // namespace

void SoundService::Init() {
    try {
        _config = *GameHost::Assets().Load<SoundConfig>(CONFIG_PATH);
    } catch (const std::exception& e) {
        // The game goes on without sound rather than not at all.
        platform::Log::Warning("[AUDIO] {}: the game plays silent", e.what());
        _config = SoundConfig{};
    }
    for (const SoundEntry& entry : _config.Sounds) {
        // A name listed twice shares one slot, and the later entry replaces both settings and
        // clip.
        Sound& sound = _sounds[entry.Name];
        sound.entry = entry;
        Load(sound);
    }
    GameHost::Audio().SetBusGain(platform::AudioBus::Music,
                                 GameSettingsManager::IsMusicEnabled() ? 1.0f : 0.0f);

    _stateToken = GameStateMachine::OnStateEntered().Subscribe(
        [this](const std::string& state) { OnStateEntered_Handler(state); });
    _clickToken = platform::UIButton::OnAnyClick().Subscribe([this] { Play("button_tap"); });
    // Read before subscribing, so the first change is compared with the real balance. Starting
    // from 0, a player going from 500 coins to 480 would hear the gain sound.
    _coins = TinyPlayerData::Coins();
    _coinsToken =
        TinyPlayerData::OnCurrencyChanged.Subscribe([this](int c) { OnCoinsChanged_Handler(c); });
    _lengthToken = TinyPlayerData::OnLengthUpgraded.Subscribe([this](int) { Play("purchase"); });
    _incomeToken = TinyPlayerData::OnIncomeUpgraded.Subscribe([this](int) { Play("purchase"); });
    _shopToken = ShopController::OnPurchased.Subscribe(
        [this](const ShopItemConfig&, int, int) { Play("purchase"); });

    _winToken = ResultState::OnPlayerWin.Subscribe([this] { OnPlayerWin_Handler(); });
    _loseToken = ResultState::OnPlayerLost.Subscribe([this] { Play(kFailSound); });
    // The snake lives as long as its attempt, so its subscription ends with it.
    _players = &ServicesHub::Container->Resolve<PlayerService>();
    _spawnToken = _players->OnPlayerSpawned.Subscribe([this](platform::Node* player) {
        // The controller must exist by the time the event is raised, as nothing looks for it again
        // later. A body without one just gets no eating sounds.
        SnakePlayer* snake = player ? player->GetComponent<SnakePlayer>() : nullptr;
        SnakePlayerController* controller = snake ? snake->SnakeController() : nullptr;
        if (!controller)
            return;
        controller->OnFoodEaten.Subscribe(
            [this](FoodType type) { Play(type == FoodType::Snake ? "enemy_eaten" : "food"); });
    });
    // The finish lives inside its level instance, so these subscriptions end with the level.
    _levels = &ServicesHub::Container->Resolve<LevelsMangerService>();
    _levelToken = _levels->OnLevelLoaded.Subscribe([this] {
        // The event carries no level, so the current one is asked for here. A finish of another
        // controller type adds no sounds.
        LevelController* level = _levels->CurrentLevelController();
        auto* finish =
            level ? dynamic_cast<LevelFinishController*>(level->FinishController()) : nullptr;
        if (!finish)
            return;
        finish->OnFinishLineCrossed.Subscribe([this] { Play(kFinishSound); });
        // Each column lit climbs in pitch through the config's streak.
        finish->OnMultiplierChanged.Subscribe([this](int) { Play("column_lit"); });
        finish->OnChestOpened.Subscribe([this] { Play("chest_open"); });
    });
}

// Many of these events are static and their handlers capture this, so one left subscribed would
// call into a freed service.
void SoundService::Dispose() {
    GameStateMachine::OnStateEntered().Unsubscribe(&_stateToken);
    platform::UIButton::OnAnyClick().Unsubscribe(&_clickToken);
    TinyPlayerData::OnCurrencyChanged.Unsubscribe(&_coinsToken);
    TinyPlayerData::OnLengthUpgraded.Unsubscribe(&_lengthToken);
    TinyPlayerData::OnIncomeUpgraded.Unsubscribe(&_incomeToken);
    ShopController::OnPurchased.Unsubscribe(&_shopToken);
    ResultState::OnPlayerWin.Unsubscribe(&_winToken);
    ResultState::OnPlayerLost.Unsubscribe(&_loseToken);
    if (_players)
        _players->OnPlayerSpawned.Unsubscribe(&_spawnToken);
    if (_levels)
        _levels->OnLevelLoaded.Unsubscribe(&_levelToken);
    // The clips go with the game scene that loaded them.
    GameHost::Audio().Clear();
    // The indices held here refer to clips the engine has just dropped.
    _sounds.clear();
    _music = {};
}

void SoundService::Load(Sound& sound) {
    const std::string& file = sound.entry.File;
    // Failures are caught per sound, so one bad file does not stop the rest from loading.
    try {
        platform::AudioClip clip = platform::WavFile::Read(GameHost::Assets().FileOf(file, ".wav"));
        clip.name = sound.entry.Name;
        sound.clip = GameHost::Audio().AddClip(clip);
        if (sound.clip < 0)
            platform::Log::Warning("[AUDIO] sound '{}': {}: the output refused the clip",
                                   sound.entry.Name, file);
    } catch (const std::exception& e) {
        platform::Log::Warning("[AUDIO] sound '{}': {}; it stays silent", sound.entry.Name,
                               e.what());
        sound.clip = -1;
    }
}

// The map's std::less<> comparator accepts a string_view directly, so no temporary string is built
// for the lookup.
SoundService::Sound* SoundService::Find(std::string_view name) {
    auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : &it->second;
}

const SoundService::Sound* SoundService::Find(std::string_view name) const {
    auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : &it->second;
}

bool SoundService::IsLoaded(std::string_view name) const {
    const Sound* sound = Find(name);
    return sound && sound->clip >= 0;
}

void SoundService::Play(std::string_view name) {
    Sound* sound = Find(name);
    if (!sound || sound->clip < 0 || !GameSettingsManager::IsSoundEnabled())
        return;
    // Music leaves here, before the pause, interval and streak rules for effects; PlayMusic makes
    // its own pause check.
    if (sound->entry.Music) {
        PlayMusic(name);
        return;
    }
    platform::AudioEngine& audio = GameHost::Audio();
    if (audio.IsPaused())
        return;
    const SoundEntry& e = sound->entry;
    const double now = platform::Time::TimeSinceStart();
    const double since = now - sound->lastPlayed;
    // A dropped request leaves lastPlayed alone, so the interval runs from the last accepted one.
    // With MinInterval 0.05 and requests at 0, 0.03 and 0.06 seconds, the first and third pass.
    if (since < e.MinInterval)
        return;
    sound->streak = since <= e.StreakSeconds ? sound->streak + 1 : 0;
    sound->lastPlayed = now;
    // With PitchStep 0.1 and PitchMax 1.25, a streak plays at 1.0, 1.1, 1.2 and then 1.25; a gap
    // longer than StreakSeconds returns it to 1.0. The cap itself is at least 1, so a PitchMax of
    // 0 does not push the pitch to 0.
    const float pitch = std::min(1.0f + e.PitchStep * static_cast<float>(sound->streak),
                                 std::max(e.PitchMax, 1.0f));
    // Without a voice there is no event and the last pitch stands, though the streak and time
    // above have already moved on.
    if (!audio.Play(sound->clip, platform::AudioBus::Effects, e.Volume, pitch).Valid())
        return;
    _lastPitch = pitch;
    if (OnSoundStarted.HasSubscribers())
        OnSoundStarted.Invoke(e.Name);
}

void SoundService::PlayMusic(std::string_view name) {
    // Recorded before any check, so ApplySwitches can start the loop later if a switch holds it
    // back now.
    _wantedMusic.assign(name);
    platform::AudioEngine& audio = GameHost::Audio();
    const bool allowed =
        GameSettingsManager::IsSoundEnabled() && GameSettingsManager::IsMusicEnabled();
    if (!allowed) {
        StopMusic();
        return;
    }
    // The name alone is not enough: a loop the engine no longer plays has to be started again.
    if (_musicName == name && audio.IsPlaying(_music))
        return;
    const Sound* sound = Find(name);
    // Tested before the fade below, so an unusable name or a paused engine leaves the present loop
    // playing.
    if (!sound || sound->clip < 0 || !sound->entry.Music || audio.IsPaused())
        return;
    audio.Fade(_music, 0.0f, _config.CrossfadeSeconds, true);
    // Starts at volume 0 and rises to the entry's volume over the same time as the old loop fades
    // out.
    _music = audio.Play(sound->clip, platform::AudioBus::Music, 0.0f, 1.0f, true);
    if (!_music.Valid()) {
        // The old loop is already fading, so no loop counts as current and the next request starts
        // afresh.
        _musicName.clear();
        return;
    }
    audio.Fade(_music, sound->entry.Volume, _config.CrossfadeSeconds);
    _musicName.assign(name);
    if (OnSoundStarted.HasSubscribers())
        OnSoundStarted.Invoke(sound->entry.Name);
}

// Keeps _wantedMusic, which is what lets ApplySwitches bring the loop back.
void SoundService::StopMusic() {
    GameHost::Audio().Fade(_music, 0.0f, _config.CrossfadeSeconds, true);
    _music = {};
    _musicName.clear();
}

void SoundService::ApplySwitches() {
    // With only the sound switch off, the bus stays at 1 and PlayMusic fades the loop out; with
    // the music switch off, the bus goes to 0 as well.
    GameHost::Audio().SetBusGain(platform::AudioBus::Music,
                                 GameSettingsManager::IsMusicEnabled() ? 1.0f : 0.0f);
    if (!_wantedMusic.empty()) {
        // A copy, because PlayMusic assigns its argument to _wantedMusic and a view of that same
        // string would alias the target.
        std::string wanted = _wantedMusic;
        PlayMusic(wanted);
    }
}

// Any other state leaves the music as it is, so a loop carries on through it.
void SoundService::OnStateEntered_Handler(const std::string& state) {
    if (state == "MainMenuState")
        PlayMusic(_config.MenuMusic);
    else if (state == "GameplayState")
        PlayMusic(_config.PlayMusic);
}

void SoundService::OnPlayerWin_Handler() {
    _runner.StartCoroutine(Fanfare(_config.FanfareDelay));
}

platform::Routine SoundService::Fanfare(float delay) {
    if (delay > 0.0f)
        co_await platform::WaitSeconds{delay};
    // Looked up after the wait, since the sound switch may have changed meanwhile, and before
    // ducking, so the music is not lowered for a silent fanfare.
    const Sound* win = Find(kWinSound);
    if (!win || win->clip < 0 || !GameSettingsManager::IsSoundEnabled())
        co_return;
    platform::AudioEngine& audio = GameHost::Audio();
    // The duck takes its length from the clip, so a replaced fanfare needs no new duration in the
    // configuration.
    audio.Duck(platform::AudioBus::Music, _config.DuckLevel,
               static_cast<float>(audio.ClipSeconds(win->clip)), _config.DuckFadeSeconds);
    Play(kWinSound);
}

void SoundService::OnCoinsChanged_Handler(int coins) {
    const int before = _coins;
    // Stored for losses too: going from 100 to 90 is silent, and then 90 to 95 counts as a gain
    // and plays.
    _coins = coins;
    if (coins > before)
        Play("coins_count");
}

}  // namespace game
