#pragma once
// Owns the active scene and switches scenes by build index (SceneList.h).
//
// The loop calls Frame() once per frame (after Time::Advance): it runs Assets::Update, then
// the active scene's Frame, then any scene switch that became due. So a switch never happens
// inside a scene's own frame: LoadScene called from a component or routine loads the prefab
// at once but replaces the scene only when that frame has ended; called outside a frame it
// replaces it before returning.
//
// Replacing a scene: the old scene is destroyed (its components get OnDisable and OnDestroy),
// a new Scene with the build index is created and made current, the scene prefab's root's
// children are copied into it as top-level nodes (references between them re-pointed), and
// only then are they activated, in order, so every Awake finds the whole scene in place.
// OnSceneActivated is raised last.
#include <deque>
#include <memory>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/assets/SceneList.h"
#include "platform/assets/SceneLoadOperation.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace platform {

class SceneManager {
public:
    // Reads the scene list at once (DataError when it is bad). The store must outlive this.
    explicit SceneManager(Assets& assets, std::string sceneListPath = "Scenes/SceneList");
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    int SceneCount() const { return static_cast<int>(_list->scenes.size()); }
    // Resource path of the scene at a build index; std::out_of_range outside the list.
    const std::string& ScenePath(int buildIndex) const;

    // Null until the first scene is loaded.
    Scene* ActiveScene() const { return _active.get(); }

    // Synchronous load, replacing the active scene (see the timing above). Throws
    // std::out_of_range for an index outside the list and DataError for a bad scene prefab.
    void LoadScene(int buildIndex);
    // Asynchronous load, replacing the active scene when loaded and allowed. Loads started
    // while another is pending switch in the order they were started.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // LoadScene of the active scene's build index; InvalidOperationError without one.
    void ReloadCurrentScene();

    void Frame();

    // Raised when a scene has become the active one, its nodes awake.
    Event<Scene&> OnSceneActivated;

private:
    void SwitchDueScenes();
    void Activate(int buildIndex, const Node& prefab);

    Assets& _assets;
    std::string _listPath;
    std::shared_ptr<const SceneList> _list;
    std::unique_ptr<Scene> _active;
    bool _inFrame = false;
    bool _switching = false;
    // A synchronous load asked for during a frame, switched in at its end.
    int _deferredIndex = -1;
    std::shared_ptr<const Node> _deferredPrefab;
    std::deque<std::shared_ptr<SceneLoadOperation>> _async;
};

}  // namespace platform
