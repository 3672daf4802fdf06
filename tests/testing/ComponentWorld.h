#pragma once
// A scene for game components with what they reach for in the game: an asset root with every
// engine and game component registered and its material library, a fresh player store, a
// recording haptics device, and a service registry holding the routine runner, the resources and
// the vibration service. Suites wrap it with the helpers their components need.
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
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/IHaptics.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/store/KeyValueStore.h"
#include "testing/TestDirs.h"

namespace testing_support {

class RecordingHaptics : public platform::IHaptics {
public:
    void Play(platform::HapticPattern pattern) override { played.push_back(pattern); }
    bool IsSupported() const override { return true; }
    std::vector<platform::HapticPattern> played;
};

// The store file of a fresh data directory named after the world.
inline std::string WorldStoreFile(const std::string& name) {
    std::string dir = FreshDir(name);
    std::filesystem::create_directories(dir);
    return dir + "/player.json";
}

class ComponentWorld {
public:
    // `assetRoot` is the folder the assets load from; `name` names the data directory and the
    // scene.
    ComponentWorld(const std::string& assetRoot, const std::string& name)
        : store(std::make_unique<platform::KeyValueStore>(
              platform::KeyValueStore::Open(WorldStoreFile(name)))),
          assets(assetRoot),
          materials(assets),
          scene(name) {
        platform::Time::Reset();
        platform::Time::SetFixedStep(1.0f / 60.0f);
        game::PlayerStore::Bind(store.get());
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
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
    ~ComponentWorld() {
        hub.reset();
        game::GameHost::BindHaptics(nullptr);
        game::GameHost::Bind(nullptr, nullptr);
        platform::MaterialLibrary::SetCurrent(nullptr);
        game::PlayerStore::Bind(nullptr);
        if (platform::Scene::Current() == &scene)
            platform::Scene::SetCurrent(nullptr);
        platform::Time::SetFixedStep(0.0f);
    }
    ComponentWorld(const ComponentWorld&) = delete;
    ComponentWorld& operator=(const ComponentWorld&) = delete;

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            platform::Time::Advance(0.0f);
            assets.Update();
            scene.Frame();
        }
    }

    std::unique_ptr<platform::KeyValueStore> store;
    platform::Assets assets;
    platform::MaterialLibrary materials;
    RecordingHaptics haptics;
    platform::Scene scene;
    game::AssetRoutineRunner* runner = nullptr;
    std::unique_ptr<game::ServicesHub> hub;
};

}  // namespace testing_support
