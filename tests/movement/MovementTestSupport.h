#pragma once
// Small builders shared by the movement tests: a movement config read through the game's JSON
// reader, boxes on physics layers, and a component that steers its node with a SnakeMovement
// inside the scene's update pass, as the snake's controller does.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/JsonReader.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "snake/movement/SnakeMovement.h"

namespace movement_tests {

// Road width 6, rays from 1.5 above the root, border 0.1, hover 0.3 (the root rests at 0.4,
// the body radius used below), gravity 20, 12 units per second: 0.2 per frame at 60 fps.
inline game::MovementConfig MakeConfig(const nlohmann::json& overrides = nlohmann::json::object()) {
    nlohmann::json j = {
        {"_roadWidth", 6},        {"_raycastHeightOffset", 1.5}, {"_borderOffset", 0.1},
        {"_groundDistance", 0.3}, {"_gravityAcceleration", 20},  {"_forwardSpeed", 12},
        {"_swallowSpeed", 10},    {"_pushDuration", 0.5},        {"_backwardPushStrength", 100},
        {"_sidePushStrength", 1},
    };
    j.update(overrides);
    game::MovementConfig config;
    platform::JsonReader::ReadRecord(j, config,
                                     platform::DataLocation{"test-movement-config", {}, {}});
    return config;
}

inline constexpr float BODY_RADIUS = 0.4f;
inline constexpr float STEP = 1.0f / 60.0f;

inline platform::Node* AddBox(platform::Scene& scene, const char* name, platform::LayerType layer,
                              glm::vec3 center, glm::vec3 size, bool trigger = false,
                              glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
    platform::Node* node = scene.CreateNode(name);
    node->SetLayer(static_cast<int>(layer));
    node->SetPosition(center);
    node->SetEulerAngles(eulerDegrees);
    auto* box = node->AddComponent<platform::BoxCollider>();
    box->SetSize(size);
    box->isTrigger = trigger;
    return node;
}

// Asks its movement for this frame's step in Update and moves its node by it.
class SteerDriver : public platform::ComponentT<SteerDriver> {
public:
    static constexpr const char* kTypeName = "SteerDriver";

    game::SnakeMovement* movement = nullptr;
    glm::vec3 input{0.0f};
    glm::vec3 last{0.0f};

    void Update() override {
        last = movement->GetMovementVector(platform::Time::DeltaTime(), input);
        GetNode().SetPosition(GetNode().Position() + last);
    }
};

// A scene with a snake root steered by a SnakeMovement; tests add the track.
class SteeringScene {
public:
    explicit SteeringScene(const game::MovementConfig& movementConfig) : config(movementConfig) {
        platform::Time::Reset();
        platform::Time::SetFixedStep(STEP);
        snake = scene.CreateNode("Snake");
        snake->SetLayer(static_cast<int>(platform::LayerType::Snake));
        movement = std::make_unique<game::SnakeMovement>(*snake, config, BODY_RADIUS);
        driver = snake->AddComponent<SteerDriver>();
        driver->movement = movement.get();
    }
    ~SteeringScene() {
        platform::Time::SetFixedStep(0.0f);
        platform::Time::Reset();
    }

    // One frame with this input; returns the step the root took.
    glm::vec3 Step(glm::vec3 input) {
        driver->input = input;
        platform::Time::Advance(0.0f);
        scene.Frame();
        return driver->last;
    }
    glm::vec3 Position() const { return snake->Position(); }
    void Place(glm::vec3 p) { snake->SetPosition(p); }
    float FallSpeed() const { return movement->BaseMovement().FallSpeed(); }

    game::MovementConfig config;
    platform::Scene scene;
    platform::Node* snake = nullptr;
    std::unique_ptr<game::SnakeMovement> movement;
    SteerDriver* driver = nullptr;
};

}  // namespace movement_tests
