#pragma once
// A scene for level components with what they reach for in the game: the test asset root
// (configs, materials, small prefabs), the material library, the player store, and a service
// registry holding the vibration service with a recording haptics device.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "economy/PlayerStore.h"
#include "framework/AssetRoutineRunner.h"
#include "framework/GameHost.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/VibrationService.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/IHaptics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/store/KeyValueStore.h"
#include "testing/FakeSnakePlayer.h"
#include "testing/TestDirs.h"

namespace level_tests {

class RecordingHaptics : public platform::IHaptics {
public:
    void Play(platform::HapticPattern pattern) override { played.push_back(pattern); }
    bool IsSupported() const override { return true; }
    std::vector<platform::HapticPattern> played;
};

inline std::string StoreFile() {
    std::string dir = testing_support::FreshDir("level-world");
    std::filesystem::create_directories(dir);
    return dir + "/player.json";
}

class LevelTestWorld {
public:
    LevelTestWorld()
        : store(std::make_unique<platform::KeyValueStore>(
              platform::KeyValueStore::Open(StoreFile()))),
          assets(COILRUN_TEST_ASSETS),
          materials(assets) {
        platform::Time::Reset();
        platform::Time::SetFixedStep(1.0f / 60.0f);
        game::PlayerStore::Bind(store.get());
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        assets.Components().Register<testing_support::FakeSnakePlayer>();
        platform::MaterialLibrary::SetCurrent(&materials);
        game::GameHost::Bind(&assets, nullptr);
        game::GameHost::BindHaptics(&haptics);
        platform::Scene::SetCurrent(&scene);
        runner = scene.CreateNode("Runner")->AddComponent<game::AssetRoutineRunner>();
        hub = std::make_unique<game::ServicesHub>(
            game::ServicesHub::ForTesting{}, [this](game::ServicesHub& h) {
                h.Register<game::ICoroutineRunnerService>(runner);
                auto& resources = h.Create<game::ResourcesService>();
                h.Create<game::VibrationService>(resources, *runner);
            });
    }
    ~LevelTestWorld() {
        hub.reset();
        game::GameHost::BindHaptics(nullptr);
        game::GameHost::Bind(nullptr, nullptr);
        platform::MaterialLibrary::SetCurrent(nullptr);
        game::PlayerStore::Bind(nullptr);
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

    // A snake root on the layer "Snake" with a small volume; `player` gives it the player's
    // root component, so it is told apart from an enemy snake.
    platform::Node* Snake(const std::string& name, bool player, glm::vec3 at,
                          int layer = static_cast<int>(platform::LayerType::Snake)) {
        platform::Node* snake = scene.CreateNode(name);
        snake->SetLayer(layer);
        snake->SetPosition(at);
        snake->AddComponent<platform::SphereCollider>()->isTrigger = true;
        if (player)
            snake->AddComponent<testing_support::FakeSnakePlayer>();
        return snake;
    }

    std::unique_ptr<platform::KeyValueStore> store;
    platform::Assets assets;
    platform::MaterialLibrary materials;
    RecordingHaptics haptics;
    platform::Scene scene{"LevelTest"};
    game::AssetRoutineRunner* runner = nullptr;
    std::unique_ptr<game::ServicesHub> hub;
};

}  // namespace level_tests
