#pragma once
// A snake standing still for look development and screenshots: the real model, level and
// view of a snake whose head has run an authored route, so the body lies along it as it
// would in play (profile, width, head scale and hat included). It stands in for the snake's
// controller in sample scenes; nothing in a level uses it.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "snake/body/SnakeConfig.h"

namespace platform {
class Node;
}

namespace game {

class SnakeLevel;
class SnakeModel;
class SnakeView;

class SnakeViewPreview : public platform::ComponentT<SnakeViewPreview> {
public:
    static constexpr const char* kTypeName = "SnakeViewPreview";

    SnakeViewPreview();
    // Copies the authored fields; the copy builds its own snake when it starts.
    SnakeViewPreview(const SnakeViewPreview& other);
    ~SnakeViewPreview() override;

    SnakeConfig Config;
    // The head's route in world space, first point first; the head ends at the last point.
    std::vector<glm::vec3> Path;
    int Level = 1;
    // Head speed along the route, world units per second (the body's thickness settles
    // over the run as it does in play).
    float Speed = 8.0f;
    // A hat template to mount, usually a node under an inactive "templates" group.
    platform::Node* Hat = nullptr;
    bool MouthOpen = false;

    SnakeView* View() const { return _view.get(); }
    SnakeModel* Model() const { return _model.get(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    std::unique_ptr<SnakeModel> _model;
    std::unique_ptr<SnakeView> _view;
    std::unique_ptr<SnakeLevel> _level;
};

}  // namespace game
