// Physics queries as the game makes them, per query, in a level-like world: a road of long
// ground pieces with holes, a water volume under it all, obstacles, gates, food and snake
// body parts, at the density of 2,000 colliders along 1,000 units of track. The argument is
// the collider count (the track grows with it), to show the cost stays flat.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

constexpr int kGround = static_cast<int>(LayerType::Ground);
constexpr int kHoles = static_cast<int>(LayerType::Holes);

struct Level {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("Bench");
    PhysicsWorld* world = nullptr;
    float length = 0.0f;
    std::vector<Node*> snakeParts;
};

Level BuildLevel(int colliders) {
    Level level;
    Scene& scene = *level.scene;
    level.world = &scene.Module<PhysicsWorld>();
    level.length = static_cast<float>(colliders) * 0.5f;
    std::mt19937 rng(7u);
    auto range = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto box = [&](const char* name, int layer, glm::vec3 pos, glm::vec3 size, bool trigger,
                   Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        n->SetLayer(layer);
        n->SetLocalPosition(pos);
        auto* c = n->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->isTrigger = trigger;
        return n;
    };
    int placed = 0;
    // Road in 50-unit pieces, every fifth piece with a hole volume in it; water below.
    for (float z = 0.0f; z < level.length; z += 50.0f, ++placed) {
        box("Road", kGround, {0, -0.5f, z + 25.0f}, {8, 1, 50}, false);
        if (static_cast<int>(z / 50.0f) % 5 == 4) {
            box("Hole", kHoles, {0, -0.4f, z + 25.0f}, {3, 1, 4}, false);
            ++placed;
        }
    }
    box("Water", 0, {0, -6, level.length * 0.5f}, {60, 2, level.length + 40}, true);
    ++placed;
    // Snakes: roots with a trigger every third body part, as the body physics lays them.
    for (int s = 0; placed < colliders / 4; ++s) {
        Node* root = scene.CreateNode("Snake");
        root->SetLayer(static_cast<int>(LayerType::Snake));
        root->SetLocalPosition({range(-3, 3), 0.5f, range(0, level.length)});
        for (int i = 0; i < 30 && placed < colliders / 4; i += 3, ++placed) {
            Node* part = box("SnakePart", static_cast<int>(LayerType::SnakePart), {0, 0, -0.3f * i},
                             {1, 1, 1}, true, root);
            part->SetLocalScale({0.6f, 0.6f, 0.3f});
            level.snakeParts.push_back(part);
        }
    }
    for (; placed < colliders; ++placed) {
        float z = range(0, level.length);
        switch (placed % 8) {
            case 0: {
                Node* n =
                    box("Obstacle", static_cast<int>(LayerType::Obstacles),
                        {range(-3, 3), 0.75f, z}, {range(0.5f, 2), 1.5f, range(0.3f, 1.5f)}, false);
                n->SetLocalEulerAngles({0, range(0, 90), 0});
                break;
            }
            case 1:
                box("Gate", static_cast<int>(LayerType::InteractiveItems), {range(-2, 2), 1, z},
                    {3, 2, 0.3f}, true);
                break;
            default: {
                Node* n = scene.CreateNode("Food");
                n->SetLayer(static_cast<int>(LayerType::Food));
                n->SetLocalPosition({range(-3, 3), 0.3f, z});
                auto* c = n->AddComponent<SphereCollider>();
                c->SetRadius(0.3f);
                c->isTrigger = true;
            }
        }
    }
    level.world->Step();
    return level;
}

// A walk along the track: each query happens somewhere else, as snakes spread over a level do.
struct Walker {
    explicit Walker(float length) : length(length) {}
    glm::vec3 Next() {
        z += 7.31f;
        if (z > length)
            z -= length;
        x = x > 2.5f ? -2.5f : x + 0.77f;
        return {x, 0.5f, z};
    }
    float length;
    float z = 0.0f;
    float x = 0.0f;
};

void BM_RaycastRoadEdge(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    const LayerMask ground = LayerMask::GetMask({"Ground", "Holes"});
    Walker walk(level.length);
    RaycastHit hit;
    for (auto _ : state) {
        glm::vec3 p = walk.Next() + glm::vec3(0, 1, 0);
        benchmark::DoNotOptimize(level.world->Raycast(p, {0, -1, 0}, 100.0f, hit, ground));
    }
}
BENCHMARK(BM_RaycastRoadEdge)->Arg(100)->Arg(2000);

void BM_RaycastSideways(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    const LayerMask obstacles = LayerMask::GetMask({"Obstacles", "SnakePart"});
    Walker walk(level.length);
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            level.world->Raycast(walk.Next(), {1, 0, 0}, 0.8f, hit, obstacles));
    }
}
BENCHMARK(BM_RaycastSideways)->Arg(100)->Arg(2000);

// A long ray down the track: the cast stops searching once a hit bounds it.
void BM_RaycastAlongTrack(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    const LayerMask obstacles = LayerMask::GetMask({"Obstacles"});
    Walker walk(level.length);
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            level.world->Raycast(walk.Next(), {0, 0, 1}, 50.0f, hit, obstacles));
    }
}
BENCHMARK(BM_RaycastAlongTrack)->Arg(100)->Arg(2000);

void BM_BoxCastGround(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    const LayerMask ground = LayerMask::GetMask({"Ground", "Holes"});
    Walker walk(level.length);
    RaycastHit hit;
    const glm::quat identity(1, 0, 0, 0);
    for (auto _ : state) {
        glm::vec3 p = walk.Next() + glm::vec3(0, 1, 0);
        benchmark::DoNotOptimize(
            level.world->BoxCast(p, glm::vec3(0.1f), identity, {0, -1, 0}, hit, 2.5f, ground));
    }
}
BENCHMARK(BM_BoxCastGround)->Arg(100)->Arg(2000);

void BM_OverlapBoxSensor(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    Walker walk(level.length);
    Collider* buffer[10];
    const glm::quat identity(1, 0, 0, 0);
    for (auto _ : state) {
        // The food sensor's zone ahead of the head, seeing everything.
        benchmark::DoNotOptimize(level.world->OverlapBox(walk.Next() + glm::vec3(0, 0, 1),
                                                         {1, 0.5f, 1}, identity, buffer, 10));
    }
}
BENCHMARK(BM_OverlapBoxSensor)->Arg(100)->Arg(2000);

void BM_OverlapSphere(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    Walker walk(level.length);
    Collider* buffer[10];
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.world->OverlapSphere(walk.Next(), 1.0f, buffer, 10));
    }
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(2000);

// One snake moves, then a query: the first query after any transform change checks every
// collider's transform version once.
void BM_QueryAfterMove(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    const LayerMask ground = LayerMask::GetMask({"Ground", "Holes"});
    Walker walk(level.length);
    RaycastHit hit;
    Node* snake = level.snakeParts.front()->Parent();
    for (auto _ : state) {
        glm::vec3 p = walk.Next();
        snake->SetLocalPosition(p);
        benchmark::DoNotOptimize(
            level.world->Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, 100.0f, hit, ground));
    }
}
BENCHMARK(BM_QueryAfterMove)->Arg(100)->Arg(2000);

// Something without a collider moves (the camera, say), then a query: the version check of
// every collider alone, nothing to rebuild.
void BM_QueryAfterUnrelatedMove(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    const LayerMask ground = LayerMask::GetMask({"Ground", "Holes"});
    Walker walk(level.length);
    RaycastHit hit;
    Node* camera = level.scene->CreateNode("Camera");
    for (auto _ : state) {
        glm::vec3 p = walk.Next();
        camera->SetLocalPosition(p);
        benchmark::DoNotOptimize(
            level.world->Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, 100.0f, hit, ground));
    }
}
BENCHMARK(BM_QueryAfterUnrelatedMove)->Arg(100)->Arg(2000);

// A frame's trigger pass, with every snake moving a step first.
void BM_TriggerStep(benchmark::State& state) {
    Level level = BuildLevel(static_cast<int>(state.range(0)));
    std::vector<Node*> snakes;
    for (Node* part : level.snakeParts) {
        if (snakes.empty() || snakes.back() != part->Parent())
            snakes.push_back(part->Parent());
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.2f;
        for (Node* s : snakes) {
            glm::vec3 p = s->LocalPosition();
            p.z += 0.2f;
            if (p.z > level.length)
                p.z -= level.length;
            s->SetLocalPosition(p);
        }
        level.world->Step();
    }
    state.counters["contacts"] = static_cast<double>(level.world->ContactCount());
}
BENCHMARK(BM_TriggerStep)->Arg(100)->Arg(2000);

}  // namespace
