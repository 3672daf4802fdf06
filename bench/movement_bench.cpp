// One snake's steering step (road edge, sideways, slope and ground queries) as a frame makes
// it, on a track of road pieces with holes, obstacles and snake body parts beside the path.
// The argument is the collider count (the track grows with it): the cost should stay flat.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "platform/assets/JsonReader.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "snake/movement/BaseSnakeMovement.h"

using namespace platform;

namespace {

game::MovementConfig BenchConfig() {
    nlohmann::json j = {{"_roadWidth", 6},      {"_raycastHeightOffset", 1.5},
                        {"_borderOffset", 0.1}, {"_groundDistance", 0.3},
                        {"_forwardSpeed", 12},  {"_gravityAcceleration", 30}};
    game::MovementConfig config;
    JsonReader::ReadRecord(j, config, DataLocation{"bench-movement-config", {}, {}});
    return config;
}

struct Track {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("Bench");
    float length = 0.0f;
};

Track BuildTrack(int colliders) {
    Track track;
    Scene& scene = *track.scene;
    track.length = static_cast<float>(colliders) * 0.5f;
    std::mt19937 rng(11u);
    auto range = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto box = [&](LayerType layer, glm::vec3 pos, glm::vec3 size, bool trigger) {
        Node* n = scene.CreateNode("Box");
        n->SetLayer(static_cast<int>(layer));
        n->SetLocalPosition(pos);
        auto* c = n->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->isTrigger = trigger;
    };
    int placed = 0;
    for (float z = 0.0f; z < track.length; z += 20.0f, ++placed) {
        if (static_cast<int>(z / 20.0f) % 6 == 5)
            box(LayerType::Holes, {0, -0.25f, z + 10.0f}, {6, 0.5f, 20}, true);
        else
            box(LayerType::Ground, {0, -0.25f, z + 10.0f}, {6, 0.5f, 20}, false);
    }
    for (; placed < colliders; ++placed) {
        const LayerType layer = placed % 3 == 0 ? LayerType::SnakePart : LayerType::Obstacles;
        box(layer, {range(-3, 3), 0.5f, range(0, track.length)}, {0.6f, 1, 0.6f}, true);
    }
    scene.Module<PhysicsWorld>().Step();
    Scene::SetCurrent(&scene);
    return track;
}

// The strategy alone, its position advanced by hand: no node moves, so this is the queries'
// own cost. (In a frame, the first query after anything moved also pays the physics world's
// check of every collider's transform, once for all snakes.)
void BM_SteeringStep(benchmark::State& state) {
    Track track = BuildTrack(static_cast<int>(state.range(0)));
    const game::MovementConfig config = BenchConfig();
    game::BaseSnakeMovement steering;
    steering.SetConfig(config);
    steering.Initialize(LayerMask::GetMask({"Ground", "Holes"}), 0.4f, config.BorderOffset());
    steering.Position = {0, 0.4f, 1};
    float drag = 0.05f;
    int frame = 0;
    for (auto _ : state) {
        if (steering.Position.z > track.length || steering.Position.y < -2.0f) {
            // Back to the start after a fall (the next grounded step clears the fall speed)
            // or at the track's end.
            steering.Position = {0, 0.4f, 1};
        }
        if (++frame % 30 == 0)
            drag = -drag;  // weave between the edges
        const glm::vec3 step = steering.GetMovementVector(1.0f / 60.0f, {drag, 0, 1});
        steering.Position += step;
        benchmark::DoNotOptimize(step);
    }
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_SteeringStep)->Arg(100)->Arg(2000);

}  // namespace
