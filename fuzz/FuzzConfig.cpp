// Every configuration record the game reads from a file, over any file content: the configs
// under Configs/, a level style, the scene list and a material. The document is read as the
// asset store reads a file (comments allowed) and then as each record in turn. Contract: each
// either loads or fails with one DataError; nothing else may leave a loader, since the game
// falls back to defaults on a DataError only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "economy/ShopConfig.h"
#include "framework/configs/EffectsConfig.h"
#include "framework/configs/GameConfig.h"
#include "framework/configs/MiscConfigs.h"
#include "framework/configs/StyleConfig.h"
#include "platform/assets/AssetWorker.h"
#include "platform/assets/Assets.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/SceneList.h"
#include "platform/core/Errors.h"
#include "platform/render/MaterialLibrary.h"

namespace {

template <class T>
void ReadAs(const nlohmann::json& document) {
    T record;
    try {
        platform::JsonReader::ReadRecord(document, record,
                                         platform::DataLocation{"Fuzz.json", {}, {}});
    } catch (const platform::DataError&) {
    }
}

struct Setup {
    std::filesystem::path root;
    platform::Assets assets{COILRUN_ASSET_DIR};
    platform::MaterialLibrary materials{assets};

    Setup() {
        fuzzing::QuietLog();
        root = std::filesystem::canonical(fuzzing::ScratchDir());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    fuzzing::WriteFile(setup.root / "Fuzz.json", data, size);
    platform::JsonDocument document;
    try {
        document = platform::AssetWorker::ReadDocument(setup.root, "Fuzz");
    } catch (const platform::DataError&) {
        return 0;
    }
    ReadAs<game::GameConfig>(*document);
    ReadAs<game::UpgradesConfig>(*document);
    ReadAs<game::ScreensConfig>(*document);
    ReadAs<game::EffectsConfig>(*document);
    ReadAs<game::CounterNProgressBarConfig>(*document);
    ReadAs<game::StyleConfig>(*document);
    ReadAs<game::ShopConfig>(*document);
    ReadAs<platform::SceneList>(*document);
    try {
        setup.materials.ParseMaterial(*document, "Materials/Fuzz.json");
    } catch (const platform::DataError&) {
    }
    return 0;
}
