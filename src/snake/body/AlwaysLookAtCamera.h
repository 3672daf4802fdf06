#pragma once
// A billboard: every frame its forward axis is the main camera's, so flat pictures (the level
// plate's number) face the player square on from wherever the camera is.
#include "platform/core/Component.h"

namespace platform {
class Camera;
}

namespace game {

class AlwaysLookAtCamera : public platform::ComponentT<AlwaysLookAtCamera> {
public:
    static constexpr const char* kTypeName = "AlwaysLookAtCamera";

    AlwaysLookAtCamera() = default;
    // A copy takes its own camera when it starts.
    AlwaysLookAtCamera(const AlwaysLookAtCamera& other) : ComponentT(other) {}

    // Taken when the component starts; null when the scene has no camera then.
    platform::Camera* GetCamera() const { return _camera; }

    void Start() override;
    void Update() override;

private:
    platform::Camera* _camera = nullptr;
};

}  // namespace game
