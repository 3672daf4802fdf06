/*
 * Level templates move through two slots, current and next, and the instance in the scene is built
 * from the current one. Init settles the index and starts loading its template; the start of play
 * requests the following index into the next slot. IncreaseLevelIndex changes only the number, and
 * the next LoadCurrentLevel notices that it differs from the index last loaded and promotes the
 * next slot. A move to a new level therefore needs play to have started before the index is
 * increased and the level loaded.
 */
#include "framework/LevelsMangerService.h"

#include <algorithm>

#include "economy/TinyPlayerData.h"
#include "framework/AssetLoading.h"
#include "framework/AssetRoutineRunner.h"
#include "framework/GameSceneReferences.h"
#include "framework/GameService.h"
#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "framework/ServicesHub.h"
#include "framework/StyleService.h"
#include "level/LevelController.h"
#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Scene.h"

namespace game {

void LevelsMangerService::Dispose() {
    if (_gameService)
        _gameService->OnGameStarted.Unsubscribe(&_gameStartedToken);
}

void LevelsMangerService::Init() {
    // Resolved here because GameService takes this service in its constructor, so neither could be
    // built first if each required the other.
    _gameService = &ServicesHub::Container->Resolve<GameService>();
    _currentLevelIndex =
        ProgressIsSaved() ? TinyPlayerData::GetInt(CURRENT_LEVEL_KEY, 0) : s_startLevelOverride;
    if (_currentLevelIndex < 0) {
        platform::Log::Warning("saved level index {} is negative; starting at the first level",
                               _currentLevelIndex);
        _currentLevelIndex = 0;
    } else if (_currentLevelIndex > MAX_LEVEL_INDEX) {
        platform::Log::Warning("saved level index {} is past {}; playing level index {}",
                               _currentLevelIndex, MAX_LEVEL_INDEX, MAX_LEVEL_INDEX);
        _currentLevelIndex = MAX_LEVEL_INDEX;
    }
    // Equal indices mean "same level": a reload before any win keeps the current slot instead of
    // promoting the next.
    _prevLevelIndex = _currentLevelIndex;
    _isDebugMode = _resourcesService.GameConfig().IsDebugMode();
    _gameStartedToken = _gameService->OnGameStarted.Subscribe([this] { OnGameStarted_Handler(); });

    const AssetReference* ref = _resourcesService.LoadLevelPrefab(_currentLevelIndex);
    if (!ref || !ref->RuntimeKeyIsValid()) {
        platform::Log::Error("no level asset for index {}", _currentLevelIndex);
        // Readiness means the attempt is over, not that it succeeded: a missing reference or a
        // failed load also sets it, so a wait on IsReady can end. EnsureCurrentTemplate tries
        // again when the level is needed and throws if it still can't be had.
        _isReady = true;
        return;
    }
    _current = std::make_shared<LevelTemplate>();
    _current->reference = *ref;
    _current->handle = AssetLoading::LoadAsync<platform::Node>(*ref);
    _current->handle.OnCompleted([this](const platform::AssetHandle<platform::Node>& h) {
        if (h.Status() == platform::AsyncStatus::Failed)
            platform::Log::Error("level {} did not load: {}", h.Path(), h.Error());
        _isReady = true;
    });
}

const std::string& LevelsMangerService::CurrentLevelPath() const {
    static const std::string none;
    return _current ? _current->reference.path : none;
}

bool LevelsMangerService::HasNextTemplate() const {
    // The slot exists from the moment of the request, so its template has to be checked as well.
    return _next && _next->Get();
}

const platform::Node& LevelsMangerService::EnsureCurrentTemplate() {
    // A template already loaded is reused, so replaying a level costs no new load.
    if (_current) {
        if (const platform::Node* ready = _current->Get())
            return *ready;
    }
    if (!_current || !_current->reference.RuntimeKeyIsValid()) {
        const AssetReference* ref = _resourcesService.LoadLevelPrefab(_currentLevelIndex);
        if (!ref || !ref->RuntimeKeyIsValid())
            throw platform::InvalidOperationError("Level prefab is not loaded");
        _current = std::make_shared<LevelTemplate>();
        _current->reference = *ref;
    }
    // The preload has not finished (or failed): load it now. A failure throws with the
    // file's own message. The store keeps a synchronously loaded template for its lifetime.
    _current->loaded = GameHost::Assets().LoadPrefabShared(_current->reference.path);
    return *_current->loaded;
}

void LevelsMangerService::LoadCurrentLevel() {
    // On the first load there is no instance, so nothing is removed, no removal is reported and no
    // slot is promoted.
    if (_levelInstance) {
        if (platform::Scene* scene = _levelInstance->GetScene())
            scene->Destroy(_levelInstance);
        // Both pointers are cleared before the event, so its subscribers can't reach the removed
        // level through this service.
        _levelInstance = nullptr;
        _levelController = nullptr;
        if (OnLevelRemoved.HasSubscribers())
            OnLevelRemoved.Invoke();
        // Example: play at index 4 preloads 5 and a win sets the index to 5; 4 differs from 5, so
        // the slot for 5 becomes current. After a loss both are still 4 and the template stays.
        if (_prevLevelIndex != _currentLevelIndex) {
            // Instances are deep copies, so the old template may go before its instance does.
            _current.reset();
            // Only the reference has to be valid here; a slot whose load is still pending is
            // accepted and filled by EnsureCurrentTemplate below.
            if (!_next || !_next->reference.RuntimeKeyIsValid())
                throw platform::InvalidOperationError("Next level prefab reference is not valid");
            _current = std::move(_next);
            _next.reset();
        }
    }
    _prevLevelIndex = _currentLevelIndex;
    const platform::Node& levelTemplate = EnsureCurrentTemplate();
    _levelInstance = _gameObjectsService.LoadLevel(levelTemplate);
    _levelController = _levelInstance->GetComponent<LevelController>();
    if (!_levelController) {
        throw platform::DataError(_current->reference.path +
                                  ".json: the level's root has no LevelController");
    }
    _styleService.UpdateState();
    // The style goes on before OnLevelLoaded, so subscribers find the level already styled.
    if (const StyleConfig* style = _styleService.Style())
        _levelController->ApplyStyle(*style);
    if (OnLevelLoaded.HasSubscribers())
        OnLevelLoaded.Invoke();
}

void LevelsMangerService::OnGameStarted_Handler() {
    // In debug mode the index never advances, so a next template would never be used.
    if (_isDebugMode)
        return;
    // An earlier attempt's preload is dropped; if it is still running it fills a slot that
    // nobody holds any more.
    _next.reset();
    // The index is at most 1000000000, so adding one can't overflow an int.
    const AssetReference* ref = _resourcesService.LoadLevelPrefab(_currentLevelIndex + 1);
    if (!ref || !ref->RuntimeKeyIsValid())
        return;
    AssetRoutineRunner* runner = GameSceneReferences::AssetRoutineRunner();
    if (!runner)
        throw platform::NullReferenceError("the asset routine runner is not set");
    auto slot = std::make_shared<LevelTemplate>();
    // Set before the load starts, so a slot promoted early already knows which asset to load
    // synchronously.
    slot->reference = *ref;
    _next = slot;
    runner->GetLoadingTask<platform::Node>().StartLoading(
        *ref, [slot](const platform::AssetHandle<platform::Node>& h) {
            // A failed preload throws before touching the slot, which stays empty, so the level is
            // loaded on demand if it is reached.
            if (h.Status() != platform::AsyncStatus::Succeeded)
                throw platform::InvalidOperationError("Level prefab is not loaded");
            slot->handle = h;
        });
}

void LevelsMangerService::IncreaseLevelIndex() {
    if (_isDebugMode)
        return;
    // At the maximum the index stays put, so the next load sees no change and replays the same
    // level.
    _currentLevelIndex = std::min(_currentLevelIndex + 1, MAX_LEVEL_INDEX);
    TinyPlayerData::SetLevelLeftToNextStyle(
        platform::SaturatingSub(TinyPlayerData::LevelLeftToNextStyle(), 1));
    if (ProgressIsSaved())
        TinyPlayerData::SetInt(CURRENT_LEVEL_KEY, _currentLevelIndex);
}

}  // namespace game
