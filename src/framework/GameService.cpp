#include "framework/GameService.h"

#include "framework/GameSceneReferences.h"
#include "framework/InputService.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "level/ISnakePlayer.h"
#include "level/LevelController.h"
#include "platform/core/Node.h"
#include "platform/core/RoutineFrames.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderWorld.h"
#include "snake/control/EnemiesService.h"

namespace game {
namespace {

// Play switches things on (a growing snake's parts, effects, cut-off tails): the worlds' lists
// get room for that once the level is built and its enemies are awake, from the level's own
// sizes, so no frame of play grows them.
constexpr std::size_t TWEENS_RESERVED_FOR_PLAY = 128;
// Routines started in play (camera blends, invincibility, gate steps) are small frames.
constexpr std::size_t ROUTINE_FRAMES_RESERVED_FOR_PLAY = 8;
constexpr std::size_t ROUTINES_RESERVED_FOR_PLAY = 64;
constexpr std::size_t ROUTINE_FRAME_LARGEST = 1024;

void ReserveWorldsForPlay() {
    platform::Node* root = GameSceneReferences::GameRoot();
    platform::Scene* scene = root ? root->GetScene() : nullptr;
    if (!scene)
        return;
    scene->ReserveHeadroom();
    if (auto* physics = scene->FindModule<platform::PhysicsWorld>())
        physics->ReserveHeadroom();
    if (auto* render = scene->FindModule<platform::RenderWorld>())
        render->ReserveHeadroom();
    if (auto* particles = scene->FindModule<platform::ParticleWorld>())
        particles->ReserveHeadroom();
    scene->Tweens().Reserve(TWEENS_RESERVED_FOR_PLAY);
    scene->Routines().Reserve(ROUTINES_RESERVED_FOR_PLAY);
    platform::RoutineFrames::Reserve(ROUTINE_FRAMES_RESERVED_FOR_PLAY, ROUTINE_FRAME_LARGEST);
}

}  // namespace

void GameService::Init() {
    // A level can go (developer tools reset it) while play runs: its objects still exist when
    // it is removed, so the subscriptions to them are dropped then, never after they are freed.
    _levelRemovedToken = _levels.OnLevelRemoved.Subscribe([this] { DropOutcomeSubscriptions(); });
}

void GameService::Dispose() {
    DropOutcomeSubscriptions();
    _levels.OnLevelRemoved.Unsubscribe(&_levelRemovedToken);
}

void GameService::LoadGame() {
    _levels.LoadCurrentLevel();
    _player.SpawnPlayer();
    LevelController* level = _levels.CurrentLevelController();
    if (level && _player.Player())
        level->SetCameraToPlayer(_player.Player());
    _input.SetActive(true);
}

void GameService::StartGame() {
    if (OnGameStarted.HasSubscribers())
        OnGameStarted.Invoke();
    _enemies.SetEnemiesActive(true);
    ReserveWorldsForPlay();
    DropOutcomeSubscriptions();
    _playing = true;
    if ((_watchedPlayer = _player.PlayerSnake()))
        _playerDiedToken =
            _watchedPlayer->OnPlayerDied.Subscribe([this] { OnPlayerLose_Handler(); });
    if ((_watchedLevel = _levels.CurrentLevelController())) {
        _levelDiedToken = _watchedLevel->OnPlayerDied.Subscribe([this] { OnPlayerLose_Handler(); });
        _levelWonToken = _watchedLevel->OnPlayerWon.Subscribe([this] { OnPlayerWin_Handler(); });
    }
}

void GameService::CheckPlayerAliveAtStart() {
    if (_playing && _player.IsPlayerDead())
        OnPlayerLose_Handler();
}

void GameService::StopGame() {
    _input.EnableInput(false);
    _enemies.SetEnemiesActive(false);
    DropOutcomeSubscriptions();
    _playing = false;
}

void GameService::ResetLevel() {
    _levels.LoadCurrentLevel();
}

void GameService::DropOutcomeSubscriptions() {
    if (_watchedPlayer)
        _watchedPlayer->OnPlayerDied.Unsubscribe(&_playerDiedToken);
    if (_watchedLevel) {
        _watchedLevel->OnPlayerDied.Unsubscribe(&_levelDiedToken);
        _watchedLevel->OnPlayerWon.Unsubscribe(&_levelWonToken);
    }
    _watchedPlayer = nullptr;
    _watchedLevel = nullptr;
}

void GameService::OnPlayerWin_Handler() {
    if (OnPlayerWin.HasSubscribers())
        OnPlayerWin.Invoke();
}

void GameService::OnPlayerLose_Handler() {
    // The snake removes its own root component once it has reported its death; nothing may
    // stay subscribed to it, even when no one ends play on this report.
    if (_watchedPlayer)
        _watchedPlayer->OnPlayerDied.Unsubscribe(&_playerDiedToken);
    _watchedPlayer = nullptr;
    if (OnPlayerLose.HasSubscribers())
        OnPlayerLose.Invoke();
}

}  // namespace game
