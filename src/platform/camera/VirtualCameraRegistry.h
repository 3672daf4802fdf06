#pragma once
// The scene's live virtual cameras, in the order they were last activated.
#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

class VirtualCamera;

class VirtualCameraRegistry : public SceneModule {
public:
    // Room for a level's cameras up front: the finish's switch on in play.
    explicit VirtualCameraRegistry(Scene&) { _cameras.reserve(CAMERAS_RESERVED); }

    void Add(VirtualCamera* camera);
    void Remove(VirtualCamera* camera);
    bool Contains(const VirtualCamera* camera) const;
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }

    // The one a brain shows: highest priority; among equals the most recently activated.
    VirtualCamera* Best() const;

    // Increases on every activation, so later activations sort after earlier ones.
    std::uint64_t NextActivation() { return ++_activations; }

private:
    static constexpr std::size_t CAMERAS_RESERVED = 32;
    std::vector<VirtualCamera*> _cameras;
    std::uint64_t _activations = 0;
};

}  // namespace platform
