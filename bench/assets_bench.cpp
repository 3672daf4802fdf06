// A level is built from its JSON on the main thread when its asynchronous load completes,
// then copied into the scene: both happen in one frame, so their cost is a frame hitch.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Component.h"
#include "platform/core/TreeCopy.h"

namespace {

class Pickup : public platform::ComponentT<Pickup> {
public:
    static constexpr const char* kTypeName = "Pickup";
    int value = 1;
    float radius = 0.5f;
    glm::vec3 offset{0.0f};
    platform::Node* target = nullptr;
    void Reflect(platform::FieldVisitor& v) override {
        v("value", value);
        v("radius", radius);
        v("offset", offset);
        v("target", target);
    }
};

// About a level's size: rows of pickups along the track, each naming a node in its row.
nlohmann::json LevelJson(int rows) {
    nlohmann::json road = {{"name", "Road"}, {"children", nlohmann::json::array()}};
    for (int r = 0; r < rows; ++r) {
        nlohmann::json row = {{"name", fmt::format("Row{}", r)},
                              {"position", {0, 0, r * 4}},
                              {"children", nlohmann::json::array()}};
        for (int i = 0; i < 5; ++i) {
            row["children"].push_back(
                {{"name", fmt::format("P{}", i)},
                 {"position", {i - 2, 0, 0}},
                 {"components",
                  {{{"type", "Pickup"},
                    {"value", i + 1},
                    {"offset", {0, 0.5, 0}},
                    {"target", fmt::format("Road/Row{}/P{}", r, (i + 1) % 5)}}}}});
        }
        road["children"].push_back(std::move(row));
    }
    return {{"name", "Level"}, {"children", {road}}};
}

void BM_PrefabBuild(benchmark::State& state) {
    platform::ComponentRegistry registry;
    registry.Register<Pickup>();
    const nlohmann::json level = LevelJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::PrefabLoader loader(registry, nullptr);
        auto tree = loader.Build(level, "Levels/Bench.json");
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
}
BENCHMARK(BM_PrefabBuild)->Arg(20)->Arg(100);

void BM_CopyTree(benchmark::State& state) {
    platform::ComponentRegistry registry;
    registry.Register<Pickup>();
    platform::PrefabLoader loader(registry, nullptr);
    auto level = loader.Build(LevelJson(static_cast<int>(state.range(0))), "Levels/Bench.json");
    for (auto _ : state) {
        auto copy = platform::CopyTree(*level);
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
}
BENCHMARK(BM_CopyTree)->Arg(20)->Arg(100);

}  // namespace
