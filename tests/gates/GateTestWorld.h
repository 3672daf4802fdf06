#pragma once
// A scene with the game's real assets and components, the routine runner in the service
// registry, and a snake level built from a real model: what a gate touches in the game.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "framework/AssetRoutineRunner.h"
#include "framework/ServicesHub.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/MaterialLibrary.h"
#include "snake/SnakeTestSupport.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/control/ScaleTrigger.h"
#include "snake/control/TriggersSequence.h"

namespace gate_tests {

// A snake's level on a real model: 10 base nodes, 10 nodes per level, a cap of 100 nodes.
// Records what its events report.
struct TestSnake {
    explicit TestSnake(int startLevel)
        : config(snake_tests::MakeConfig()),
          model(root, config),
          level(config, model, nullptr, root) {
        model.Initialize();
        level.Initialize(startLevel);
        level.OnLevelChanged.Subscribe([this](int l) { changes.push_back(l); });
        level.OnSnakeDied.Subscribe([this] { ++deaths; });
    }

    platform::Node root{"Snake"};
    game::SnakeConfig config;
    game::SnakeModel model;
    game::SnakeLevel level;
    std::vector<int> changes;
    int deaths = 0;
};

class GateTestWorld : private platform::PrefabSource {
public:
    GateTestWorld() : assets(COILRUN_ASSET_DIR), materials(assets) {
        platform::Time::Reset();
        platform::Time::SetFixedStep(1.0f / 60.0f);
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        platform::MaterialLibrary::SetCurrent(&materials);
        platform::Scene::SetCurrent(&scene);
        runner = scene.CreateNode("Runner")->AddComponent<game::AssetRoutineRunner>();
        hub = std::make_unique<game::ServicesHub>(
            game::ServicesHub::ForTesting{},
            [this](game::ServicesHub& h) { h.Register<game::ICoroutineRunnerService>(runner); });
    }
    ~GateTestWorld() override {
        hub.reset();
        platform::MaterialLibrary::SetCurrent(nullptr);
        if (platform::Scene::Current() == &scene)
            platform::Scene::SetCurrent(nullptr);
        platform::Time::SetFixedStep(0.0f);
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            platform::Time::Advance(0.0f);
            assets.Update();
            scene.Frame();
        }
    }

    // The template of a prefab document as a level file `file` would give it: nested
    // prefabs come from the game's assets, overrides are read as the level's own.
    std::unique_ptr<platform::Node> Build(const nlohmann::json& document,
                                          const std::string& file = "Levels/Test/Gates.json") {
        platform::PrefabLoader loader(assets.Components(), this);
        return loader.Build(document, file);
    }

    // A gate placed as a level places it: the shipped prefab with the operation and operand
    // overridden. It wakes at once (label written, look chosen).
    game::TriggersSequence* PlaceGate(const std::string& type, int operand,
                                      const std::string& name = "Gate") {
        nlohmann::json doc = {
            {"prefab", "Prefabs/Level/Gate"},
            {"name", name},
            {"overrides", {{".", {{"ScaleTrigger", {{"_type", type}, {"_level", operand}}}}}}}};
        std::unique_ptr<platform::Node> tree = Build(doc);
        platform::Node* gate = scene.Instantiate(*tree);
        return gate->GetComponent<game::TriggersSequence>();
    }

    platform::Assets assets;
    platform::MaterialLibrary materials;
    platform::Scene scene{"GateTest"};
    game::AssetRoutineRunner* runner = nullptr;
    std::unique_ptr<game::ServicesHub> hub;

private:
    std::shared_ptr<const platform::Node> NestedPrefab(const std::string& path,
                                                       const platform::DataLocation&) override {
        return assets.LoadPrefabShared(path);
    }
};

}  // namespace gate_tests
