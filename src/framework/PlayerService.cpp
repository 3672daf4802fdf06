/*
 * Links the snake of the current level to the rest of the game: it spawns the snake under the
 * level's player root, passes its size changes on, and lets go of it when it dies or its level is
 * removed. A level must be loaded before SpawnPlayer is called, and its removal resets everything
 * held here.
 */
#include "framework/PlayerService.h"

#include <filesystem>

#include "framework/GameHost.h"
#include "framework/LevelsMangerService.h"
#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "level/ISnakePlayer.h"
#include "level/LevelController.h"
#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace game {

void PlayerService::Init() {
    _levelRemovedToken = _levels.OnLevelRemoved.Subscribe([this] { Release(); });
}

void PlayerService::Dispose() {
    _levels.OnLevelRemoved.Unsubscribe(&_levelRemovedToken);
}

// Runs on level removal and before each spawn. With no snake held, or after a death has already
// dropped it, only the fields are reset.
void PlayerService::Release() {
    if (_playerSnake) {
        _playerSnake->OnLevelChanged.Unsubscribe(&_levelChangedToken);
        _playerSnake->OnPlayerDied.Unsubscribe(&_diedToken);
    }
    _playerSnake = nullptr;
    _player = nullptr;
    _playerDead = false;
}

void PlayerService::SpawnPlayer() {
    // Ends the previous snake's subscriptions before their tokens are overwritten below, and
    // clears the dead flag for the new attempt.
    Release();
    LevelController* level = _levels.CurrentLevelController();
    if (!level)
        throw platform::InvalidOperationError("there is no level to spawn the player into");
    platform::Node* root = level->PlayerRoot();
    if (!root) {
        throw platform::DataError(_levels.CurrentLevelPath() +
                                  ".json: the LevelController has no _playerRoot");
    }
    // The error_code form doesn't throw on a file system error; such an error counts as a missing
    // template.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(
            GameHost::Assets().FileOf(ResourcesService::PLAYER_PREFAB_PATH), ec)) {
        // SpawnPlayer can run many times, so the message is logged once per service. The early
        // return leaves no snake held and raises no OnPlayerSpawned.
        if (!_missingTemplateReported) {
            platform::Log::Info("no player snake template at {}; levels play without a snake",
                                ResourcesService::PLAYER_PREFAB_PATH);
            _missingTemplateReported = true;
        }
        return;
    }
    platform::Node* snake = _objects.SpawnPlayer(*root);
    auto* player = snake->GetComponent<ISnakePlayer>();
    if (!player) {
        throw platform::DataError(std::string(ResourcesService::PLAYER_PREFAB_PATH) +
                                  ".json: the root has no player snake component");
    }
    // Stored only after the component is found, so a throw above leaves the service without a
    // player.
    _player = snake;
    _playerSnake = player;
    // Both subscriptions precede the snake's Init, so a size change or death reported during it is
    // not missed.
    _levelChangedToken = player->OnLevelChanged.Subscribe([this](int level) {
        if (OnPlayerLevelChanged.HasSubscribers())
            OnPlayerLevelChanged.Invoke(level);
    });
    _diedToken = player->OnPlayerDied.Subscribe([this] { OnPlayerDied_Handler(); });
    player->Init();
    if (OnPlayerSpawned.HasSubscribers())
        OnPlayerSpawned.Invoke(snake);
}

void PlayerService::OnPlayerDied_Handler() {
    // Size changes after death are not passed on. The component destroys itself right after
    // this report: nothing may reach it through this service any more (a touch that starts
    // play after a death on the menu would subscribe to it once it is freed).
    if (_playerSnake) {
        _playerSnake->OnLevelChanged.Unsubscribe(&_levelChangedToken);
        _playerSnake->OnPlayerDied.Unsubscribe(&_diedToken);
    }
    _playerSnake = nullptr;
    // Tells a snake that died from one never spawned, since the component pointer is null in both
    // cases; Release clears it.
    _playerDead = true;
}

}  // namespace game
