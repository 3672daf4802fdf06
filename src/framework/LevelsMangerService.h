#pragma once
// The player's progress through the levels: the saved index, which level asset belongs to an
// index, the asynchronous loads of level templates (the next one preloaded during play), and
// the creation and destruction of the level instance.
//
// A level is never created from an empty template: when the template of the level to play is
// not there yet (its preload still running, or failed), it is loaded at once, synchronously,
// and a preload that finishes later fills the same slot without harm.
#include <memory>

#include "framework/IService.h"
#include "framework/configs/AssetReference.h"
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
class LevelController;

class LevelsMangerService : public IService {
public:
    static constexpr const char* CURRENT_LEVEL_KEY = "CurrenLevelIndex";
    // The level index never goes past this, so the level numbers shown and reported (index
    // plus one or two) stay far from the int limits whatever the saved value says.
    static constexpr int MAX_LEVEL_INDEX = 1000000000;

    LevelsMangerService(SceneObjectsService& objects, ResourcesService& resources,
                        StyleService& style)
        : _gameObjectsService(objects), _resourcesService(resources), _styleService(style) {}
    void Dispose() override;

    void Init() override;
    // Replaces the level instance by a new instance of the current level.
    void LoadCurrentLevel();
    // Advances to the next level after a win (and saves it).
    void IncreaseLevelIndex();

    int CurrentLevelIndex() const { return _currentLevelIndex; }
    bool IsReady() const { return _isReady; }
    // The level root's controller, or null before the first load.
    LevelController* CurrentLevelController() const { return _levelController; }
    // The level instance in the scene, or null.
    platform::Node* CurrentLevel() const { return _levelInstance; }
    // The resource path of the level being played (empty before the first load).
    const std::string& CurrentLevelPath() const;
    // A preloaded next template is held (loaded, not merely requested).
    bool HasNextTemplate() const;
    // The templates held now (null while not loaded), for tools and tests.
    const platform::Node* CurrentTemplate() const { return _current ? _current->Get() : nullptr; }
    const platform::Node* NextTemplate() const { return _next ? _next->Get() : nullptr; }

    platform::Event<> OnLevelLoaded;
    platform::Event<> OnLevelRemoved;

    // Testing and authoring: start at this index without reading or writing the saved one.
    static inline int s_startLevelOverride = -1;

private:
    // One template slot: its reference and the load that fills it. Shared with the load's
    // completion, so a preload promoted to current before it finished still lands there.
    struct LevelTemplate {
        AssetReference reference;
        platform::AssetHandle<platform::Node> handle;
        std::shared_ptr<const platform::Node> loaded;  // a synchronous load
        const platform::Node* Get() const { return loaded ? loaded.get() : handle.Result(); }
    };

    void OnGameStarted_Handler();
    const platform::Node& EnsureCurrentTemplate();
    bool ProgressIsSaved() const { return s_startLevelOverride < 0; }

    SceneObjectsService& _gameObjectsService;
    ResourcesService& _resourcesService;
    StyleService& _styleService;
    GameService* _gameService = nullptr;
    std::shared_ptr<LevelTemplate> _current;
    std::shared_ptr<LevelTemplate> _next;
    platform::Node* _levelInstance = nullptr;
    LevelController* _levelController = nullptr;
    int _prevLevelIndex = -1;
    int _currentLevelIndex = 0;
    bool _isDebugMode = false;
    bool _isReady = false;
    platform::EventToken _gameStartedToken = 0;
};

}  // namespace game
