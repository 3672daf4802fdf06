#include "framework/LevelsMangerService.h"

#include "economy/TinyPlayerData.h"
#include "framework/AssetLoading.h"
#include "framework/GameService.h"
#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "framework/ServicesHub.h"
#include "framework/StyleService.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

void LevelsMangerService::Dispose() {
    if (_gameService)
        _gameService->OnGameStarted.Unsubscribe(&_gameStartedToken);
}

void LevelsMangerService::Init() {
    _gameService = &ServicesHub::Container->Resolve<GameService>();
    _currentLevelIndex =
        ProgressIsSaved() ? TinyPlayerData::GetInt(CURRENT_LEVEL_KEY, 0) : s_startLevelOverride;
    if (_currentLevelIndex < 0) {
        platform::Log::Warning("saved level index {} is negative; starting at the first level",
                               _currentLevelIndex);
        _currentLevelIndex = 0;
    }
    _prevLevelIndex = _currentLevelIndex;
    _isDebugMode = _resourcesService.GameConfig().IsDebugMode();
    _gameStartedToken = _gameService->OnGameStarted.Subscribe([this] { OnGameStarted_Handler(); });

    const AssetReference* ref = _resourcesService.LoadLevelPrefab(_currentLevelIndex);
    if (!ref || !ref->RuntimeKeyIsValid()) {
        platform::Log::Error("no level asset for index {}", _currentLevelIndex);
        _isReady = true;
        return;
    }
    _current = AssetLoading::LoadAsync<platform::Node>(*ref);
    _current.OnCompleted([this](const platform::AssetHandle<platform::Node>& h) {
        if (h.Status() == platform::AsyncStatus::Failed) {
            platform::Log::Error("level {} did not load: {}", h.Path(), h.Error());
        }
        _isReady = true;
    });
}

void LevelsMangerService::LoadCurrentLevel() {
    if (_levelInstance) {
        if (platform::Scene* scene = _levelInstance->GetScene())
            scene->Destroy(_levelInstance);
        _levelInstance = nullptr;
        if (OnLevelRemoved.HasSubscribers())
            OnLevelRemoved.Invoke();
        if (_prevLevelIndex != _currentLevelIndex) {
            _current.Release();
            if (!_next.IsValid())
                throw platform::InvalidOperationError("Next level prefab reference is not valid");
            _current = _next;
            _next.Release();
        }
    }
    _prevLevelIndex = _currentLevelIndex;
    // A level is never created from an empty template: a preload still in flight is waited
    // for, and one that failed is loaded again, synchronously.
    if (!_current.IsValid() || !_current.IsDone() || !_current.Result()) {
        const AssetReference* ref = _resourcesService.LoadLevelPrefab(_currentLevelIndex);
        if (!ref || !ref->RuntimeKeyIsValid()) {
            throw platform::InvalidOperationError("Level prefab is not loaded");
        }
        GameHost::Assets().LoadPrefab(
            ref->path);  // throws with the file's error when it cannot load
        _current = AssetLoading::LoadAsync<platform::Node>(*ref);
        GameHost::Assets().Update();  // served from the cache just filled
        if (!_current.Result())
            throw platform::InvalidOperationError("Level prefab is not loaded");
    }
    _levelInstance = _gameObjectsService.LoadLevel(*_current.Result());
    _styleService.UpdateState();
    if (OnLevelLoaded.HasSubscribers())
        OnLevelLoaded.Invoke();
}

void LevelsMangerService::OnGameStarted_Handler() {
    if (_isDebugMode)
        return;
    _next.Release();
    const AssetReference* ref = _resourcesService.LoadLevelPrefab(_currentLevelIndex + 1);
    if (!ref || !ref->RuntimeKeyIsValid())
        return;
    auto handle = AssetLoading::LoadAsync<platform::Node>(*ref);
    handle.OnCompleted([this](const platform::AssetHandle<platform::Node>& h) {
        if (h.Status() != platform::AsyncStatus::Succeeded) {
            throw platform::InvalidOperationError("Level prefab is not loaded");
        }
        _next = h;
    });
}

void LevelsMangerService::IncreaseLevelIndex() {
    if (_isDebugMode)
        return;
    _currentLevelIndex += 1;
    TinyPlayerData::SetLevelLeftToNextStyle(TinyPlayerData::LevelLeftToNextStyle() - 1);
    if (ProgressIsSaved())
        TinyPlayerData::SetInt(CURRENT_LEVEL_KEY, _currentLevelIndex);
}

}  // namespace game
