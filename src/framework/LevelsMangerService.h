#pragma once
// The player's progress through the levels: the saved index, which level asset belongs to an
// index, the asynchronous loads of level templates (the next one preloaded during play), and
// the creation and destruction of the level instance.
#include "framework/IService.h"
#include "platform/assets/AssetHandle.h"
#include "platform/core/Event.h"

namespace platform {
class Node;
}

namespace game {

class SceneObjectsService;
class ResourcesService;
class StyleService;
class GameService;

class LevelsMangerService : public IService {
public:
    static constexpr const char* CURRENT_LEVEL_KEY = "CurrenLevelIndex";

    LevelsMangerService(SceneObjectsService& objects, ResourcesService& resources,
                        StyleService& style)
        : _gameObjectsService(objects), _resourcesService(resources), _styleService(style) {}
    void Dispose() override;

    void Init() override;
    void LoadCurrentLevel();
    void IncreaseLevelIndex();

    int CurrentLevelIndex() const { return _currentLevelIndex; }
    bool IsReady() const { return _isReady; }
    // The level instance in the scene, or null.
    platform::Node* CurrentLevel() const { return _levelInstance; }
    bool HasNextTemplate() const { return _next.IsValid(); }

    platform::Event<> OnLevelLoaded;
    platform::Event<> OnLevelRemoved;

    // Testing and authoring: start at this index without reading or writing the saved one.
    static inline int s_startLevelOverride = -1;

private:
    void OnGameStarted_Handler();
    bool ProgressIsSaved() const { return s_startLevelOverride < 0; }

    SceneObjectsService& _gameObjectsService;
    ResourcesService& _resourcesService;
    StyleService& _styleService;
    GameService* _gameService = nullptr;
    platform::AssetHandle<platform::Node> _current;
    platform::AssetHandle<platform::Node> _next;
    platform::Node* _levelInstance = nullptr;
    int _prevLevelIndex = -1;
    int _currentLevelIndex = 0;
    bool _isDebugMode = false;
    bool _isReady = false;
    platform::EventToken _gameStartedToken = 0;
};

}  // namespace game
