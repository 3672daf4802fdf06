/*
 * Owns what the level services need to run: player store, assets, materials, scene and hub. The
 * constructor points global hooks such as PlayerStore, GameHost, MaterialLibrary and the current
 * Scene at its own members, then creates the services; the destructor drops the hub and clears the
 * hooks. Since the hooks are shared by the whole process, a second instance alive at the same time
 * would take them over from the first. A test normally calls FinishLoads once and then drives the
 * services with Frame.
 */
#pragma once
// The services of the level sequence and of play, built by hand over a small asset root
// (test levels B0..B2 and L0..L1, a stand-in snake template) in a scene driven frame by frame.
// The game's composition root is not involved, so a test sees every step of a load.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameComponents.h"
#include "economy/PlayerStore.h"
#include "economy/TinyPlayerData.h"
#include "framework/AssetRoutineRunner.h"
#include "framework/GameHost.h"
#include "framework/GameSceneReferences.h"
#include "framework/GameService.h"
#include "framework/InputService.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "framework/ServicesHub.h"
#include "framework/StyleService.h"
#include "framework/VibrationService.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/store/KeyValueStore.h"
#include "snake/control/EnemiesService.h"
#include "testing/FakeSnakePlayer.h"
#include "testing/TestDirs.h"

namespace framework_tests {

inline std::string FreshStoreFile(const std::string& name) {
    std::string dir = testing_support::FreshDir(name);
    // The directory has to exist before the store is opened on the file inside it.
    std::filesystem::create_directories(dir);
    return dir + "/player.json";
}

class LevelServices {
public:
    // `savedIndex` >= 0 is stored as the saved level index before the services start.
    // `saved`: further int values in the store before the services start (key, value).
    explicit LevelServices(const std::string& root = COILRUN_TEST_ASSETS, int savedIndex = -1,
                           const std::vector<std::pair<const char*, int>>& saved = {})
        : store(std::make_unique<platform::KeyValueStore>(
              platform::KeyValueStore::Open(FreshStoreFile("level-services")))),
          assets(root),
          materials(assets) {
        platform::Time::Reset();
        platform::Time::SetFixedStep(1.0f / 60.0f);
        // Bound before the SetInt calls below, which write to the bound store. An index of -1
        // stores nothing, which is different from a saved index of 0.
        game::PlayerStore::Bind(store.get());
        if (savedIndex >= 0)
            game::TinyPlayerData::SetInt(game::LevelsMangerService::CURRENT_LEVEL_KEY, savedIndex);
        // Written after savedIndex, so a pair with the same key replaces it.
        for (const auto& [key, value] : saved)
            game::TinyPlayerData::SetInt(key, value);
        // The component types are registered before any service exists to ask for a level or
        // template that uses them.
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        assets.Components().Register<testing_support::FakeSnakePlayer>();
        platform::MaterialLibrary::SetCurrent(&materials);
        game::GameHost::Bind(&assets, nullptr);
        platform::Scene::SetCurrent(&scene);

        gameRoot = scene.CreateNode("GameRoot");
        runner = scene.CreateNode("Bootstrapper")->AddComponent<game::AssetRoutineRunner>();
        assetRunner =
            scene.CreateNode("AssetRoutineRunner")->AddComponent<game::AssetRoutineRunner>();
        auto* refs = scene.CreateNode("References")->AddComponent<game::GameSceneReferences>();
        // The references are filled in before Init, so that it finds them set.
        refs->gameRoot = gameRoot;
        refs->assetRoutineRunner = assetRunner;
        refs->Init();

        hub = std::make_unique<game::ServicesHub>(
            game::ServicesHub::ForTesting{}, [this](game::ServicesHub& h) {
                // The runner is registered rather than created because it is a component that
                // belongs to its scene node; it is offered under its interface type.
                h.Register<game::ICoroutineRunnerService>(runner);
                // The order follows the constructor arguments: a service can be created only after
                // those it takes by reference. LevelsMangerService needs three of the earlier
                // ones, and GameService, which ties input, levels, player and enemies together,
                // comes last.
                auto& resources = h.Create<game::ResourcesService>();
                auto& style = h.Create<game::StyleService>(resources);
                auto& objects = h.Create<game::SceneObjectsService>(resources);
                auto& input = h.Create<game::InputService>(objects, *runner);
                auto& levels = h.Create<game::LevelsMangerService>(objects, resources, style);
                auto& player = h.Create<game::PlayerService>(objects, levels);
                auto& enemies = h.Create<game::EnemiesService>(*runner, player, resources);
                h.Create<game::VibrationService>(resources, *runner);
                h.Create<game::GameService>(input, levels, player, enemies);
            });
    }
    ~LevelServices() {
        // The services go first, while the store, assets and scene they refer to are still alive
        // and bound. Left to member destruction, the hub would go only after the hooks had been
        // cleared.
        hub.reset();
        game::GameHost::Bind(nullptr, nullptr);
        platform::MaterialLibrary::SetCurrent(nullptr);
        game::PlayerStore::Bind(nullptr);
        // A test may have made another scene current in the meantime; that one is left alone.
        if (platform::Scene::Current() == &scene)
            platform::Scene::SetCurrent(nullptr);
        // Ends the fixed 1/60 s step so that it does not carry over into later tests.
        platform::Time::SetFixedStep(0.0f);
    }

    template <class T>
    T& Get() {
        return hub->Resolve<T>();
    }
    game::LevelsMangerService& Levels() { return Get<game::LevelsMangerService>(); }
    game::GameService& Game() { return Get<game::GameService>(); }
    game::PlayerService& Player() { return Get<game::PlayerService>(); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            platform::Time::Advance(0.0f);
            // Assets are updated before the scene, so a load that completes now is already visible
            // to the scene's routines in the same frame.
            assets.Update();
            scene.Frame();
        }
    }
    // Lets every load asked for so far finish (in the next frame's asset update).
    void FinishLoads() {
        // Waiting for the worker is not enough by itself: its results are handed over by the asset
        // update inside Frame. Loads first asked for during that frame may need another call.
        assets.WaitForWorker();
        Frame();
    }

    // Members are destroyed in reverse order, so the hub goes before the scene, and the scene
    // before the materials and assets. The materials are built from the assets and must stay below
    // them.
    std::unique_ptr<platform::KeyValueStore> store;
    platform::Assets assets;
    platform::MaterialLibrary materials;
    platform::Scene scene{"LevelServices"};
    // These three point at objects owned by the scene and are not to be deleted here.
    platform::Node* gameRoot = nullptr;
    game::AssetRoutineRunner* runner = nullptr;
    game::AssetRoutineRunner* assetRunner = nullptr;
    std::unique_ptr<game::ServicesHub> hub;
};

}  // namespace framework_tests
