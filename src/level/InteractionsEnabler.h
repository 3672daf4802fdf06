#pragma once
// Keeps an obstacle's collision shape switched on only while it is on screen: its position in
// the main camera's viewport must have 0 < x < 1, 0 < y < 1 and lie in front of the camera.
// Re-evaluated after every camera update (the brain's OnCameraUpdated) while enabled; the
// shape's enabled state is written only when it changes.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Camera;
class CameraBrain;
class Collider;
}  // namespace platform

namespace game {

class InteractionsEnabler : public platform::ComponentT<InteractionsEnabler> {
public:
    static constexpr const char* kTypeName = "InteractionsEnabler";

    InteractionsEnabler() = default;
    // A copy has the authored field only: no camera and no subscription yet.
    InteractionsEnabler(const InteractionsEnabler& other);

    platform::Collider* _collider = nullptr;

    // Whether the shape is on screen as last evaluated.
    bool IsActive() const { return _isActive; }
    // Evaluates now (also called after every camera update).
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void SetActive(bool active);

    platform::CameraBrain* _brain = nullptr;
    platform::EventToken _brainEvent = 0;
    platform::Camera* _camera = nullptr;
    bool _isActive = true;
};

}  // namespace game
