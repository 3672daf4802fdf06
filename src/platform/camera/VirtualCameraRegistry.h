#pragma once
// The scene's live virtual cameras, in the order they were last activated.
#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

class VirtualCamera;

class VirtualCameraRegistry : public SceneModule {
public:
    explicit VirtualCameraRegistry(Scene&) {}

    void Add(VirtualCamera* camera);
    void Remove(VirtualCamera* camera);
    bool Contains(const VirtualCamera* camera) const;
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }

    // The one a brain shows: highest priority; among equals the most recently activated.
    VirtualCamera* Best() const;

    // Increases on every activation, so later activations sort after earlier ones.
    std::uint64_t NextActivation() { return ++_activations; }

private:
    std::vector<VirtualCamera*> _cameras;
    std::uint64_t _activations = 0;
};

}  // namespace platform
