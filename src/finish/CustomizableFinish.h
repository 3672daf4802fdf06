#pragma once
// A finish block that takes its materials from the level style: a renderer, the material it
// shows once the snake has reached it and the one before. The level style hands them over;
// SetState switches between them.
#include <memory>

#include "level/CustomizableElement.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace game {

class CustomizableFinish : public platform::ComponentT<CustomizableFinish, CustomizableElement> {
public:
    static constexpr const char* kTypeName = "CustomizableFinish";

    platform::MeshRenderer* _meshRenderer = nullptr;

    CustomizableFinish() = default;
    CustomizableFinish(const CustomizableFinish& other)
        : ComponentT(other), _meshRenderer(other._meshRenderer) {}

    // Reached (true) or not yet (false).
    virtual void SetState(bool /*state*/) {}

    void Reflect(platform::FieldVisitor& v) override;
    // The renderer on the same node when none is authored.
    void Awake() override;

protected:
    void Show(const std::shared_ptr<platform::Material>& material);

    std::shared_ptr<platform::Material> _activeMaterial;
    std::shared_ptr<platform::Material> _inactiveMaterial;
};

}  // namespace game
