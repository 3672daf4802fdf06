/*
 * Runs the active scene's frame and replaces scenes only at points where no scene code is running.
 * LoadScene either activates at once or parks the prefab, and LoadSceneAsync queues an operation;
 * SwitchDueScenes takes up both at the end of Frame. All routes end in Activate, which tears down
 * the old scene and fills the new one. The flags _inFrame and _switching tell LoadScene when it
 * must wait.
 */
#include "platform/assets/SceneManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/TreeCopy.h"

namespace platform {

namespace {

// Sets a flag for the length of a scope, also when the scope is left by an exception.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

// The list is loaded through _assets and _listPath, so both members must be declared before _list.
SceneManager::SceneManager(Assets& assets, std::string sceneListPath)
    : _assets(assets),
      _listPath(std::move(sceneListPath)),
      _list(_assets.Load<SceneList>(_listPath)) {}

SceneManager::~SceneManager() {
    // The scene goes first: its components may still look at the manager while torn down.
    _active.reset();
}

const std::string& SceneManager::ScenePath(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        throw std::out_of_range(fmt::format("scene build index {} is not in {} ({} scenes)",
                                            buildIndex, _listPath, SceneCount()));
    }
    return _list->scenes[static_cast<std::size_t>(buildIndex)].path;
}

// The prefab is loaded before anything else changes, so a bad index or file throws to the caller
// with the old scene still running. A second call before the switch overwrites the first: the last
// one wins.
void SceneManager::LoadScene(int buildIndex) {
    std::shared_ptr<const Node> prefab = _assets.LoadPrefabShared(ScenePath(buildIndex));
    if (_inFrame || _switching) {
        _deferredIndex = buildIndex;
        _deferredPrefab = std::move(prefab);
        return;
    }
    Activate(buildIndex, *prefab);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const std::string& path = ScenePath(buildIndex);
    // The constructor is private to this friend class, which rules out make_shared.
    std::shared_ptr<SceneLoadOperation> op(new SceneLoadOperation(buildIndex));
    op->_prefab = _assets.LoadAsync<Node>(path);
    _async.push_back(op);
    return op;
}

void SceneManager::ReloadCurrentScene() {
    if (!_active || _active->BuildIndex() < 0) {
        throw InvalidOperationError(
            "ReloadCurrentScene: no scene loaded from the scene list is active");
    }
    LoadScene(_active->BuildIndex());
}

void SceneManager::Frame() {
    _assets.Update();
    if (_active) {
        // The flag ends with this block, before SwitchDueScenes runs.
        FlagScope inFrame(_inFrame);
        _active->Frame();
    }
    SwitchDueScenes();
}

// A parked synchronous load goes ahead of the asynchronous queue, which then waits for another
// frame.
void SceneManager::SwitchDueScenes() {
    // One switch per frame: a scene always runs at least one frame before it is replaced.
    if (_deferredPrefab) {
        // Emptied before Activate, so that a LoadScene call from an Awake can park a new prefab
        // here without it being cleared afterwards.
        std::shared_ptr<const Node> prefab = std::move(_deferredPrefab);
        _deferredPrefab.reset();
        Activate(_deferredIndex, *prefab);
        return;
    }
    // Failed loads are dropped until one can be activated or must wait. With scene 1 failed and 2
    // and 3 loaded, this call drops 1 and activates 2; 3 follows next frame. A front entry that is
    // held back blocks those behind it.
    while (!_async.empty()) {
        std::shared_ptr<SceneLoadOperation> op = _async.front();
        AsyncStatus status = op->_prefab.Status();
        if (status == AsyncStatus::Failed) {
            _async.pop_front();
            op->_error = op->_prefab.Error();
            op->_done = true;
            op->_prefab.Release();
            Log::Error("scene {} was not loaded: {}", op->_buildIndex, op->_error);
            continue;
        }
        if (status != AsyncStatus::Succeeded || !op->allowSceneActivation)
            return;
        _async.pop_front();
        // This pointer keeps the template alive during the copy, after the handle has been
        // released.
        std::shared_ptr<const Node> prefab = op->_prefab.SharedResult();
        op->_prefab.Release();
        // An activation error is stored in the operation for whoever started the load, instead of
        // leaving Frame. Synchronous loads let it through.
        try {
            Activate(op->_buildIndex, *prefab);
        } catch (const std::exception& e) {
            op->_error = e.what();
            Log::Error("scene {} was not activated: {}", op->_buildIndex, op->_error);
        }
        op->_done = true;
        return;
    }
}

// The root check and the copy come before the old scene is destroyed, so a failure in either
// leaves that scene active. The switching flag stays set until the OnSceneActivated handlers
// return, so a LoadScene call from them or from an Awake is deferred.
void SceneManager::Activate(int buildIndex, const Node& prefab) {
    if (prefab.ComponentCount() > 0) {
        throw DataError(fmt::format(
            "{}.json: node \"{}\": the root of a scene only groups its top-level nodes; "
            "put its components on a child",
            ScenePath(buildIndex), prefab.Name()));
    }
    FlagScope switching(_switching);
    std::unique_ptr<Node> tree = CopyTree(prefab);
    _active.reset();
    _active = std::make_unique<Scene>(prefab.Name());
    _active->SetBuildIndex(buildIndex);
    Scene::SetCurrent(_active.get());
    // All top-level nodes go in inactive and are switched on afterwards, in order, so that an
    // Awake may reach any node of the scene through the scene.
    std::vector<std::pair<Node*, bool>> added;
    added.reserve(tree->ChildCount());
    while (tree->ChildCount() > 0) {
        // Detaching shortens the child list, so taking index 0 each time moves the nodes over in
        // their authored order.
        std::unique_ptr<Node> child = tree->DetachChild(tree->Child(0));
        bool active = child->ActiveSelf();
        child->SetActive(false);
        added.emplace_back(_active->Add(std::move(child)), active);
    }
    for (auto& [node, active] : added) {
        if (active)
            node->SetActive(true);
    }
    OnSceneActivated.Invoke(*_active);
}

}  // namespace platform
