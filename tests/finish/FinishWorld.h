#pragma once
// A scene for the finish section's components with what they reach for in the game: the
// shipped assets (the finish prefab, its materials, the game configuration), the player store,
// and a service registry with the routine runner, the resources and the vibration service.
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "economy/PlayerStore.h"
#include "framework/AssetRoutineRunner.h"
#include "framework/GameHost.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/VibrationService.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/store/KeyValueStore.h"
#include "testing/TestDirs.h"

namespace finish_tests {

inline std::string FinishStoreFile(const std::string& name) {
    std::string dir = testing_support::FreshDir(name);
    std::filesystem::create_directories(dir);
    return dir + "/player.json";
}

class FinishWorld {
public:
    explicit FinishWorld(const std::string& name)
        : store(std::make_unique<platform::KeyValueStore>(
              platform::KeyValueStore::Open(FinishStoreFile(name)))),
          assets(COILRUN_ASSET_DIR),
          materials(assets) {
        platform::Time::Reset();
        platform::Time::SetFixedStep(1.0f / 60.0f);
        game::PlayerStore::Bind(store.get());
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        platform::MaterialLibrary::SetCurrent(&materials);
        game::GameHost::Bind(&assets, nullptr);
        platform::Scene::SetCurrent(&scene);
        runner = scene.CreateNode("Runner")->AddComponent<game::AssetRoutineRunner>();
        hub = std::make_unique<game::ServicesHub>(
            game::ServicesHub::ForTesting{}, [this](game::ServicesHub& h) {
                h.Register<game::ICoroutineRunnerService>(runner);
                auto& resources = h.Create<game::ResourcesService>();
                h.Create<game::VibrationService>(resources, *runner);
            });
    }
    ~FinishWorld() {
        hub.reset();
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
    template <class Done>
    int FramesUntil(Done&& done, int limit = 60 * 30) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // An instance of the shipped finish section.
    platform::Node* Finish() {
        return scene.Instantiate(assets.LoadPrefab("Prefabs/Level/Finish"));
    }

    std::unique_ptr<platform::KeyValueStore> store;
    platform::Assets assets;
    platform::MaterialLibrary materials;
    platform::Scene scene{"FinishTest"};
    game::AssetRoutineRunner* runner = nullptr;
    std::unique_ptr<game::ServicesHub> hub;
};

}  // namespace finish_tests
