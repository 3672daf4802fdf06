#pragma once
// An asynchronous scene load (SceneManager::LoadSceneAsync). The scene's prefab is read in
// the background; once it is loaded and `allowSceneActivation` is true, the scene manager
// switches to it at the end of a frame and the operation is done. Held back, it waits with
// progress() at 0.9, as the last tenth is the switch itself.
#include <string>

#include "platform/assets/AssetHandle.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Node.h"

namespace platform {

class SceneLoadOperation final : public IAsyncOperation {
public:
    // May be set at any time before the switch; false holds the loaded scene back.
    bool allowSceneActivation = true;

    int buildIndex() const { return _buildIndex; }
    // 0 while reading, 0.9 once loaded, 1 when the scene is active (or the load failed).
    float progress() const {
        if (_done)
            return 1.0f;
        return _prefab.Status() == AsyncStatus::Succeeded ? 0.9f : 0.0f;
    }
    // True once the scene is active, or once the load has failed.
    bool IsDone() const override { return _done; }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

private:
    friend class SceneManager;
    explicit SceneLoadOperation(int buildIndex) : _buildIndex(buildIndex) {}

    int _buildIndex;
    AssetHandle<Node> _prefab;
    bool _done = false;
    std::string _error;
};

}  // namespace platform
