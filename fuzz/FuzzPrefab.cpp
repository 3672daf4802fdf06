// Prefab and level documents, built the way a level load builds them: read as the asset store
// reads a file, built by the prefab loader with every component type the game registers and
// nested prefabs from the shipped assets, then created in a scene of its own (components wake
// with the fields read), as the level check does. Contract: a document either builds or fails
// with one DataError naming the file; what components report while they wake is logged, and
// nothing may crash.
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/GameComponents.h"
#include "platform/EngineComponents.h"
#include "platform/assets/AssetWorker.h"
#include "platform/assets/Assets.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/TreeCopy.h"
#include "platform/render/MaterialLibrary.h"

namespace {

class ShippedPrefabs final : public platform::PrefabSource {
public:
    explicit ShippedPrefabs(platform::Assets& assets) : _assets(assets) {}
    std::shared_ptr<const platform::Node> NestedPrefab(
        const std::string& path, const platform::DataLocation& from) override {
        try {
            return _assets.LoadPrefabShared(path);
        } catch (const platform::DataError& e) {
            // Worded as the asset store words a nested template it cannot have: where it is
            // named, then why.
            throw platform::DataError(
                from.Describe(fmt::format("prefab \"{}\": {}", path, e.what())));
        }
    }

private:
    platform::Assets& _assets;
};

struct Setup {
    std::filesystem::path root;
    platform::Assets assets{COILRUN_ASSET_DIR};
    platform::MaterialLibrary materials{assets};
    ShippedPrefabs nested{assets};

    Setup() {
        fuzzing::QuietLog();
        root = std::filesystem::canonical(fuzzing::ScratchDir());
        std::filesystem::create_directories(root / "Levels");
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        platform::MaterialLibrary::SetCurrent(&materials);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    fuzzing::WriteFile(setup.root / "Levels/Fuzz.json", data, size);
    std::unique_ptr<platform::Node> tree;
    try {
        platform::JsonDocument document =
            platform::AssetWorker::ReadDocument(setup.root, "Levels/Fuzz");
        platform::PrefabLoader loader(setup.assets.Components(), &setup.nested);
        tree = loader.Build(*document, "Levels/Fuzz.json");
    } catch (const platform::DataError& e) {
        fuzzing::Require(std::string(e.what()).find(".json") != std::string::npos,
                         "a data error that names no file", e.what());
        return 0;
    }
    // A template is copied into every scene that uses it.
    std::unique_ptr<platform::Node> copy = platform::CopyTree(*tree);
    {
        platform::Scene scene("FuzzLevel");
        platform::Scene* previous = platform::Scene::Current();
        platform::Scene::SetCurrent(&scene);
        scene.Instantiate(*copy);
        platform::Scene::SetCurrent(previous);
    }
    return 0;
}
